/*
 * Turns a CColonyGraph into a Config_Graph XML document and back. Both writing entry points run
 * WriteTo, which asks Refusal first and puts nothing into the stream for a graph it refuses. The
 * stream and path forms of reading hand their text to the string_view Read, which fills a local
 * graph in a fixed order, properties, vertices, then edges, because each step uses values of the
 * one before. The caller's graph is replaced by a move at the very end. Errors found after parsing
 * travel as exceptions and leave as a FileResult.
 */
#include "files/CConfigGraphFile.h"

#include <exception>
#include <ostream>
#include <vector>

#include "files/CFileError.h"
#include "files/CTsplibColony.h"
#include "files/CXmlAttrs.h"
#include "files/FileKindTable.h"
#include "files/XmlFile.h"
#include "params/ParamTables.h"

namespace {

/** Why the reader would refuse the file of graph (a writer never writes what its reader refuses),
 *  or empty. */
std::string Refusal(const CColonyGraph& graph) {
    const int32_t n = graph.VertexCount();
    if (n == 0) {
        return {}; // the graph before the first Apply: an empty file, as ever
    }
    if (n > kMaxFileCities) {
        return std::to_string(n) + " cities: the file takes 3 to " + std::to_string(kMaxFileCities);
    }
    for (int32_t e = 0; e < graph.EdgeCount(); ++e) {
        const double d = graph.Dist(e);
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well; testing for "too small or too large" would let it through. One such edge refuses
        // the whole graph.
        if (!(d >= kMinFileDistance && d <= kMaxFileDistance)) {
            return "a distance of " + Params::NumberText(d) + ": the file takes " +
                   Params::NumberText(kMinFileDistance) + " to " + Params::NumberText(kMaxFileDistance);
        }
    }
    const double startPher = graph.Props().StartPher;
    // The same bounds that Read applies to StartPher: above zero, and up to the extent of the
    // largest distance. Change both together, or a saved file may not load again.
    if (!(startPher > 0.0 && startPher <= static_cast<double>(CTsplibColony::Extent(kMaxFileDistance)))) {
        return "a start pheromone of " + Params::NumberText(startPher);
    }
    return {};
}

FileResult WriteTo(std::ostream& out, const CColonyGraph& graph) {
    if (const std::string why = Refusal(graph); !why.empty()) {
        return FileResult::Failure(FC_INVALID_ARGUMENT, std::string(CConfigGraphFile::MsgCantSave) + "\n" + why,
                                   FileMessageKind::ErrorBox);
    }
    try {
        // One root child at a time: a graph of n cities has n * (n - 1) edges.
        CXmlChunkWriter root(out, CConfigGraphFile::RootName);
        const CGraphProps& p = graph.Props();
        pugi::xml_node props = root.Child("Graph_Prop");
        SetUIntAttr(props, "CitiesNum", static_cast<uint32_t>(graph.VertexCount()));
        SetBoolAttr(props, "SymMut", p.SymMut);
        SetBoolAttr(props, "SymDist", p.SymDist);
        SetDoubleAttr(props, "StartPher", p.StartPher);
        SetFloatAttr(props, Params::CitiesExtent.Key, p.CitiesExtent);
        for (int32_t u = 0; u < graph.VertexCount(); ++u) {
            const CVertex v = graph.Vertex(u);
            pugi::xml_node vertex = root.Child("Vertex");
            SetIntAttr(vertex, "ID", v.id);
            SetTextAttr(vertex, "Name", v.name);
            SetFloatAttr(vertex, "X", v.x);
            SetFloatAttr(vertex, "Y", v.y);
            pugi::xml_node edges = vertex.append_child("Edges");
            // The out-edges of u occupy one run of edge indexes with OutEnd excluded, so the same
            // e serves both Target and Dist.
            for (int32_t e = graph.OutBegin(u); e < graph.OutEnd(u); ++e) {
                const CVertex t = graph.Vertex(graph.Target(e));
                pugi::xml_node target = edges.append_child("Target");
                // The reader takes "ID" as the target's vertex number; a city id that differs from
                // its number (cities read from a file keep theirs) would make the file unreadable.
                SetIntAttr(target, "ID", graph.Target(e));
                SetTextAttr(target, "Name", t.name);
                SetFloatAttr(target, "X", t.x);
                SetFloatAttr(target, "Y", t.y);
                SetDoubleAttr(target, "Dist", graph.Dist(e));
            }
        }
        // Comes after the last vertex and inside the try, so that an exception from it gives
        // FC_FAILED and not a success.
        root.Finish();
        return FileResult::Success();
    } catch (const std::exception& e) {
        return FileResult::Failure(FC_FAILED, e.what(), FileMessageKind::ErrorBox);
    }
}

} // namespace

float CConfigGraphFile::ClampExtent(float extent) {
    const auto lo = static_cast<float>(Params::CitiesExtent.Lo);
    const auto hi = static_cast<float>(Params::CitiesExtent.Hi);
    // A value equal to a limit falls through and is returned as that limit. NaN fails both
    // comparisons and ends as lo. With limits 1 and 100, 42.5 stays, 250 gives 100 and -3 gives 1.
    if (extent > lo && extent < hi) {
        return extent;
    }
    if (extent >= hi) {
        return hi;
    }
    return lo;
}

FileResult CConfigGraphFile::Write(std::ostream& out, const CColonyGraph& graph) {
    return WriteTo(out, graph);
}

FileResult CConfigGraphFile::WriteFile(const std::filesystem::path& path, const CColonyGraph& graph) {
    return WriteXmlFile(path, [&](std::ostream& out) { return WriteTo(out, graph); });
}

FileResult CConfigGraphFile::Read(std::string_view data, CColonyGraph& cityGraph) {
    pugi::xml_document doc;
    FileResult loaded = LoadXml(doc, data, FileMsg::CantLoad);
    if (!loaded.Ok()) {
        return loaded;
    }
    const XmlReadStyle& style = kPlainBoxStyle;
    try {
        const pugi::xml_node root = CheckedRoot(doc, RootName, MsgWrongRoot, style);
        CColonyGraph graph;
        graph.SetProps(CGraphProps{});

        const auto propsList = ElementsByName(root, "Graph_Prop");
        if (propsList.empty()) {
            FailRead(style, MsgGraphProps);
        }
        // Only the first Graph_Prop element is used; further ones are not looked at.
        const CXmlAttrs pa(propsList.front(), style);
        const int32_t citiesNum = pa.Int("CitiesNum");
        CGraphProps props;
        props.SymMut = pa.Bool("SymMut");
        props.SymDist = pa.Bool("SymDist");
        // Every reset sets all pheromone to it and the choice rule weighs it: a positive number, and
        // no more than the largest Q, of which Apply gives each edge Q / n.
        props.StartPher =
            pa.DoubleAbove("StartPher", 0.0, static_cast<double>(CTsplibColony::Extent(kMaxFileDistance)));
        // Unlike StartPher, an extent outside its limits does not fail the read: it is moved to a
        // limit.
        props.CitiesExtent = ClampExtent(pa.Float(Params::CitiesExtent.Key));
        graph.SetProps(props);

        const auto vertices = ElementsByName(root, "Vertex");
        const auto count = static_cast<int64_t>(vertices.size());
        // The declared and the actual number must agree, and the range holds besides: 5 declared
        // with 4 vertices fails, and so does 2 declared with 2. The count is kept in 64 bits so
        // that a long list is not narrowed before this test.
        if (count != citiesNum || count < 3 || count > kMaxFileCities) {
            FailRead(style, MsgWrongNumber);
        }
        const auto n = static_cast<int32_t>(count);
        for (int32_t i = 0; i < n; ++i) {
            const CXmlAttrs a(vertices[static_cast<size_t>(i)], style);
            CVertex v;
            // The ID is read but its value dropped: cities numbered 1 to n in the file become 0 to
            // n - 1 here, and the targets have to use the latter.
            static_cast<void>(a.Int("ID"));
            // Targets name vertices by number, and so does the run: the number is the position.
            v.id = i;
            v.name = a.Text("Name");
            v.x = a.FloatIn("X", 0.0f, kMaxFileCoordinate);
            v.y = a.FloatIn("Y", 0.0f, kMaxFileCoordinate);
            graph.AddVertex(v);
        }
        // Edges wait for a second pass because a target may have a higher number than its source.
        // This way both ends of an edge are in the graph before it is added.
        for (int32_t j = 0; j < n; ++j) {
            // The edge list is taken by position, as the vertex's first child; its element name is
            // not compared here.
            const pugi::xml_node edges = ChildAt(vertices[static_cast<size_t>(j)], 0);
            if (!edges) {
                FailRead(style, MsgEdgesNodes);
            }
            // Exactly n - 1 targets count; further ones are ignored.
            pugi::xml_node target = edges.first_child();
            // Marks the targets already seen for city j, and starts blank for each city. With n =
            // 4 and j = 1, three passes must accept ids from 0, 2 and 3 without a repeat, so all
            // three are present at the end; 0, 2, 2 fails on the third.
            std::vector<uint8_t> named(static_cast<size_t>(n), 0);
            // When the siblings run out early, target becomes a null node and the next pass fails
            // on it.
            for (int32_t k = 0; k < n - 1; ++k, target = target.next_sibling()) {
                if (!target || !HasAttributeList(target)) {
                    FailRead(style, MsgEdgeNodes);
                }
                const CXmlAttrs a(target, style);
                // The range test on id has to stay ahead of the lookup in named: a negative id
                // cast to size_t would index far outside the vector.
                const int32_t id = a.Int("ID");
                const double dist = a.DoubleIn("Dist", kMinFileDistance, kMaxFileDistance);
                // A target outside the graph can come from no writer: the file is broken.
                if (id < 0 || id >= n) {
                    FailRead(style, MsgEdgeNodes);
                }
                // Each other city once, or a tour finds an edge missing.
                if (id == j || named[static_cast<size_t>(id)] != 0) {
                    a.OutOfRange("ID", "each city other than this one, once");
                }
                named[static_cast<size_t>(id)] = 1;
                graph.AddEdge(j, id, CEdge{false, dist, props.StartPher});
            }
        }
        cityGraph = std::move(graph);
        return FileResult::Success();
    } catch (const CFileError& e) {
        // CFileError is itself a std::exception, so its handler must stand first; otherwise its
        // own message, code and kind would give way to the general text.
        return e.Result();
    } catch (const std::exception&) {
        return FileResult::Failure(FC_FAILED, FileMsg::ExceptionOccured, style.Kind);
    }
}

FileResult CConfigGraphFile::Read(std::istream& in, CColonyGraph& cityGraph) {
    return ReadStreamThen(in, FileMsg::CantLoad, [&](std::string_view d) { return Read(d, cityGraph); });
}

FileResult CConfigGraphFile::ReadFile(const std::filesystem::path& path, CColonyGraph& cityGraph) {
    return ReadFileThen(path, FileMsg::CantLoad, [&](std::string_view d) { return Read(d, cityGraph); });
}

FileResult CConfigGraphFile::Summarize(const std::filesystem::path& path, FileSummary& summary) {
    CColonyGraph g;
    // A full read into a scratch graph, so figures are printed only for a file that loads. The
    // extent shown is the clamped one, not necessarily the number in the file.
    FileResult r = ReadFile(path, g);
    if (r.Ok()) {
        summary.Out << "cities: " << g.VertexCount() << "\nedges: " << g.EdgeCount()
                    << "\nsymmetric: " << (g.Props().SymDist ? "true" : "false")
                    << "\nstart pheromone: " << g.Props().StartPher << "\nextent: " << g.Props().CitiesExtent << "\n";
    }
    return r;
}
