/*
 * Turns one ant of a colony snapshot into an XML document. WriteTo writes the ant's state, the
 * graph properties and the three attribute lists, then follows TourWalk and adds one Vertex per
 * city with the rows of EdgeTable below it. The distances, pheromone and traveled flags come from
 * the ant's own graph; the colony's graph supplies the updated pheromone. Both public writers go
 * through WriteTo, so a stream and a file get the same content.
 */
#include "files/CAntGraphFile.h"

#include <cmath>
#include <exception>
#include <ostream>

#include "files/XmlFile.h"
#include "params/ParamTables.h"

// Follows the traveled flags from city to city. With edges 0->2, 2->1 and 1->0 traveled and start
// 0, the result is 0, 2, 1: the start is not repeated at the end.
std::vector<int32_t> CAntGraphFile::TourWalk(const CColonyGraph& g) {
    std::vector<int32_t> walk;
    const int32_t n = g.VertexCount();
    const int32_t s = g.Props().StartID;
    if (s < 0 || s >= n) {
        return walk;
    }
    std::vector<uint8_t> written(static_cast<size_t>(n), 0);
    int32_t c = s;
    for (;;) {
        walk.push_back(c);
        written[static_cast<size_t>(c)] = 1;
        // Staying at c is the default: without a traveled out-edge next is still c, which is
        // already marked as written, so the test below ends the walk.
        int32_t next = c;
        // There is no break on a match, which is what makes the last traveled edge in list order
        // win.
        for (int32_t e = g.OutBegin(c); e < g.OutEnd(c); ++e) {
            if (g.Traveled(e)) {
                next = g.Target(e);
            }
        }
        // Back at the start closes the tour; a city written before would repeat the walk for ever.
        if (next == s || next < 0 || next >= n || written[static_cast<size_t>(next)] != 0) {
            break;
        }
        c = next;
    }
    return walk;
}

// Needs two passes, because a probability can be computed only once the sum over all out-edges is
// known. With Q = 100, alpha = beta = 1, pheromone 1 and distances 50 and 25, the weights are 2
// and 4, the sum is 6 and the probabilities are 1/3 and 2/3.
std::vector<AntEdgeRow> CAntGraphFile::EdgeTable(const CColonyGraph& g, const CColonyGraph& colonyGraph, int32_t u) {
    std::vector<AntEdgeRow> rows;
    const CGraphProps& p = g.Props();
    const double q = static_cast<double>(p.CitiesExtent);
    double sum = 0.0;
    std::vector<double> weights;
    for (int32_t e = g.OutBegin(u); e < g.OutEnd(u); ++e) {
        const double w = std::pow(q / g.Dist(e), p.Beta) * std::pow(g.Pher(e), p.Alpha);
        weights.push_back(w);
        sum += w;
    }
    // Compares the number of out-edges of u, not their targets. When the counts differ, or u is
    // not a vertex of the colony's graph, UpdatedPher falls back to the ant's own pheromone, which
    // keeps the lookup by position inside u's range.
    const bool sameLayout =
        u < colonyGraph.VertexCount() && colonyGraph.OutEnd(u) - colonyGraph.OutBegin(u) == g.OutEnd(u) - g.OutBegin(u);
    // e is the edge index in the graph, while i counts from 0 within u's out-edges; weights and
    // the colony's edge range are both addressed through i.
    for (int32_t e = g.OutBegin(u), i = 0; e < g.OutEnd(u); ++e, ++i) {
        AntEdgeRow row;
        row.Edge = e;
        row.Target = g.Target(e);
        row.Probability = weights[static_cast<size_t>(i)] / sum;
        // The ant's graph is a copy of the colony's: the same position is the same edge.
        row.UpdatedPher = sameLayout ? colonyGraph.Pher(colonyGraph.OutBegin(u) + i) : g.Pher(e);
        rows.push_back(row);
    }
    return rows;
}

namespace {

FileResult WriteTo(std::ostream& out, const CColony& snapshot, const AttrList& algParams, const AttrList& mutations,
                   const AttrList& reset, int32_t key) {
    // The document is built in memory and saved as the last step, so an exception while it is
    // being filled leaves out untouched.
    try {
        const CAnt& ant = snapshot.AntAt(key);
        const CColonyGraph& g = ant.Graph;
        const CGraphProps& p = g.Props();

        pugi::xml_document doc;
        pugi::xml_node root = StartXmlDocument(doc, CAntGraphFile::RootName);
        pugi::xml_node a = AppendRootChild(root, "Ant");
        SetIntAttr(a, "AntID", ant.AntID);
        SetTextAttr(a, "AntName", AntSlotName(key));
        SetUIntAttr(a, "StartCity", static_cast<uint32_t>(ant.StartCity));
        SetUIntAttr(a, "CurrCity", static_cast<uint32_t>(ant.CurrCity));
        SetIntAttr(a, "Curr_Epoch", ant.Curr_Epoch);
        SetDoubleAttr(a, "TravelLength", ant.TravelLength);
        SetIntAttr(a, "LastReset", snapshot.LastReset);
        SetIntAttr(a, "NumOfResets", snapshot.NumOfResets);

        pugi::xml_node gp = AppendRootChild(root, "Graph_Prop");
        SetTextAttr(gp, "AlgName", p.GraphName);
        // The city count is taken from the colony's graph, unlike the properties around it, which
        // come from the ant's graph.
        SetUIntAttr(gp, "CitesNum", static_cast<uint32_t>(snapshot.Graph.VertexCount()));
        SetBoolAttr(gp, "SymMut", p.SymMut);
        SetBoolAttr(gp, "SymDist", p.SymDist);
        SetIntAttr(gp, "GraphID", p.GraphID);
        SetIntAttr(gp, "StartID", p.StartID);
        SetTextAttr(gp, "GraphName", p.GraphName);
        SetDoubleAttr(gp, "StartPher", p.StartPher);
        SetDoubleAttr(gp, Params::Alpha.Key, p.Alpha);
        SetDoubleAttr(gp, Params::Beta.Key, p.Beta);
        SetDoubleAttr(gp, Params::Evap.Key, p.Evap);
        SetFloatAttr(gp, Params::CitiesExtent.Key, p.CitiesExtent);

        SetAttrList(AppendRootChild(root, "Alg_Params"), algParams);
        SetAttrList(AppendRootChild(root, "Mutations"), mutations);
        SetAttrList(AppendRootChild(root, "Reset"), reset);

        // Vertices appear in the order of the walk, not by number. The table lists all out-edges
        // of a city, so a full tour of a complete graph of 100 cities without self-loops gives 100
        // * 99 = 9900 Target elements.
        for (const int32_t u : CAntGraphFile::TourWalk(g)) {
            const CVertex v = g.Vertex(u);
            pugi::xml_node vx = AppendRootChild(root, "Vertex");
            SetIntAttr(vx, "ID", v.id);
            SetTextAttr(vx, "Name", v.name);
            SetFloatAttr(vx, "X", v.x);
            SetFloatAttr(vx, "Y", v.y);
            pugi::xml_node edges = vx.append_child("Edges");
            for (const AntEdgeRow& row : CAntGraphFile::EdgeTable(g, snapshot.Graph, u)) {
                const CVertex t = g.Vertex(row.Target);
                pugi::xml_node tg = edges.append_child("Target");
                SetIntAttr(tg, "ID", t.id);
                SetTextAttr(tg, "Name", t.name);
                SetFloatAttr(tg, "X", t.x);
                SetFloatAttr(tg, "Y", t.y);
                SetDoubleAttr(tg, "Dist", g.Dist(row.Edge));
                SetDoubleAttr(tg, "Pher", g.Pher(row.Edge));
                SetDoubleAttr(tg, "Prob_of_choice", row.Probability);
                SetDoubleAttr(tg, "Updated_Pher", row.UpdatedPher);
                SetBoolAttr(tg, "Traveled", g.Traveled(row.Edge));
            }
        }
        SaveXml(doc, out);
        return FileResult::Success();
    } catch (const std::exception& e) {
        // Exceptions end here as a failed result that carries their text, so callers check the
        // result instead of catching.
        return FileResult::Failure(FC_FAILED, e.what(), FileMessageKind::ErrorBox);
    }
}

} // namespace

FileResult CAntGraphFile::Write(std::ostream& out, const CColony& snapshot, const AttrList& algParams,
                                const AttrList& mutations, const AttrList& reset, int32_t key) {
    return WriteTo(out, snapshot, algParams, mutations, reset, key);
}

FileResult CAntGraphFile::WriteFile(const std::filesystem::path& path, const CColony& snapshot,
                                    const AttrList& algParams, const AttrList& mutations, const AttrList& reset,
                                    int32_t key) {
    return WriteXmlFile(path,
                        [&](std::ostream& out) { return WriteTo(out, snapshot, algParams, mutations, reset, key); });
}
