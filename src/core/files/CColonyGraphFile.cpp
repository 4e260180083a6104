#include "files/CColonyGraphFile.h"

#include <cmath>
#include <exception>
#include <ostream>
#include <vector>

#include "engine/CAlgRegistry.h"
#include "engine/MutationReset.h"
#include "engine/ProcessSettings.h"
#include "files/CConfigGraphFile.h"
#include "files/CFileError.h"
#include "files/CXmlAttrs.h"
#include "files/ParamLists.h"
#include "files/XmlFile.h"
#include "params/ParamTables.h"

namespace {

constexpr int32_t kNamedKeys[5] = {Ant_LastIterBest, Ant_BestToDate, Ant_BestAfterReset, Ant_LastIterWorst,
                                   Ant_WorstToDate};
constexpr const char* kSummaryNames[5] = {"BestAnt", "BestToDateAnt", "BestAfterRstAnt", "WorstAnt", "WorstToDateAnt"};
constexpr int32_t kMaxAnts = 15;

void WriteAnt(CXmlChunkWriter& root, const CAnt& ant, int32_t position) {
    pugi::xml_node a = root.Child("Ant");
    SetIntAttr(a, "ID", ant.AntID);
    SetTextAttr(a, "Name", AntSlotName(position));
    SetUIntAttr(a, "StartCity", static_cast<uint32_t>(ant.StartCity));
    SetIntAttr(a, "Epoch", ant.Curr_Epoch);
    SetDoubleAttr(a, "Travel_Length", ant.TravelLength);
    pugi::xml_node path = a.append_child("Travel_Path");
    for (size_t i = 0; i < ant.Travel_Path.size(); ++i) {
        const CVertex v = ant.Travel_Path.At(i);
        pugi::xml_node c = path.append_child("City");
        SetIntAttr(c, "ID", v.id);
        SetTextAttr(c, "Name", v.name);
        SetFloatAttr(c, "X", v.x);
        SetFloatAttr(c, "Y", v.y);
    }
}

FileResult WriteTo(std::ostream& out, const CColony& colony, const CASTravelBase* alg) {
    const CColonyGraph& g = colony.Graph;
    if (g.VertexCount() < 3) {
        return FileResult::Failure(FC_INVALID_ARGUMENT, {}, FileMessageKind::None);
    }
    try {
        // One root child at a time: a graph of n cities has n * (n - 1) edges.
        CXmlChunkWriter root(out, CColonyGraphFile::RootName);
        const CGraphProps& p = g.Props();

        pugi::xml_node c = root.Child("Colony");
        SetTextAttr(c, "Alg", p.GraphName);
        SetUIntAttr(c, "Cities_Number", static_cast<uint32_t>(g.VertexCount()));
        SetIntAttr(c, "Ants_Number", kAntsNumber);
        SetIntAttr(c, "Init_Epoch", colony.Init_Epoch);
        SetIntAttr(c, "Curr_Epoch", colony.Curr_Epoch);
        SetIntAttr(c, "LastReset", colony.LastReset);
        SetIntAttr(c, "NumOfResets", colony.NumOfResets);
        SetIntAttr(c, "MaxRun", colony.MaxRun);

        const CAnt* named[5];
        for (int k = 0; k < 5; ++k) {
            named[k] = &colony.AntAt(kNamedKeys[k]);
            pugi::xml_node s = root.Child(kSummaryNames[k]);
            SetIntAttr(s, "ID", named[k]->AntID);
            SetTextAttr(s, "AntName", AntSlotName(named[k]->AntID));
            SetIntAttr(s, "Epoch", named[k]->Curr_Epoch);
        }

        AttrList list;
        if (alg != nullptr) {
            alg->WriteParams(list);
        }
        SetAttrList(root.Child("Alg_Params"), list);
        WriteMutationSettings(list, colony.MutRstCnt);
        SetAttrList(root.Child("Mutations"), list);
        WriteResetSettings(list);
        SetAttrList(root.Child("Reset"), list);

        pugi::xml_node gp = root.Child("Graph_Prop");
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

        for (int32_t u = 0; u < g.VertexCount(); ++u) {
            const CVertex v = g.Vertex(u);
            pugi::xml_node vx = root.Child("Vertex");
            SetIntAttr(vx, "ID", v.id);
            SetTextAttr(vx, "Name", v.name);
            SetFloatAttr(vx, "X", v.x);
            SetFloatAttr(vx, "Y", v.y);
            pugi::xml_node edges = vx.append_child("Edges");
            const int32_t outCount = g.OutEnd(u) - g.OutBegin(u);
            for (int32_t pos = 0; pos < outCount; ++pos) {
                const int32_t e = g.OutBegin(u) + pos;
                pugi::xml_node edge = edges.append_child("Edge");
                SetUIntAttr(edge, "Target", static_cast<uint32_t>(g.Target(e)));
                SetDoubleAttr(edge, "Dist", g.Dist(e));
                SetDoubleAttr(edge, "Pher", g.Pher(e));
                SetBoolAttr(edge, "Traveled", g.Traveled(e));
                for (int k = 0; k < 5; ++k) {
                    const CColonyGraph& ng = named[k]->Graph;
                    // The named graphs are copies of the colony's graph: the same position names
                    // the same edge. One that is not (an ant without a graph yet) shows the colony's.
                    const bool same = u < ng.VertexCount() && ng.OutEnd(u) - ng.OutBegin(u) == outCount;
                    const int32_t ne = same ? ng.OutBegin(u) + pos : -1;
                    pugi::xml_node ae = edge.append_child(AntSlotName(kNamedKeys[k]));
                    SetIntAttr(ae, "Epoch", named[k]->Curr_Epoch);
                    SetDoubleAttr(ae, "Pher", same ? ng.Pher(ne) : g.Pher(e));
                    SetBoolAttr(ae, "Traveled", same ? ng.Traveled(ne) : g.Traveled(e));
                }
            }
        }

        int32_t position = 0;
        for (const auto& [key, ant] : colony.Ants) {
            WriteAnt(root, ant, position++);
        }

        pugi::xml_node st = root.Child("Stat");
        SetDoubleAttr(st, Params::BranchTrsh.Key, Settings().BranchTrsh);
        SetIntAttr(st, Params::StatMask.Key, Settings().StatMask);

        root.Finish();
        return FileResult::Success();
    } catch (const std::exception& e) {
        return FileResult::Failure(FC_FAILED, e.what(), FileMessageKind::ErrorBox);
    }
}

/** The attributes of a parameter list element from the second on: the first is the empty
 *  namespace declaration. */
AttrList ReadParamList(pugi::xml_node root, const char* name, const XmlReadStyle& style) {
    const auto found = ElementsByName(root, name);
    if (found.empty() || !HasAttributeList(found.front())) {
        FailRead(style, CColonyGraphFile::MsgAlgParams);
    }
    AttrList list;
    bool first = true;
    for (const pugi::xml_attribute a : found.front().attributes()) {
        if (first) {
            first = false;
            continue;
        }
        list.emplace_back(a.name(), std::string(a.value()));
    }
    return list;
}

void ReadColonyTree(const pugi::xml_node root, ColonyGraphData& d, const XmlReadStyle& style) {
    // Colony and its counters.
    const auto colonies = ElementsByName(root, "Colony");
    if (colonies.empty() || !HasAttributeList(colonies.front())) {
        FailRead(style, CColonyGraphFile::MsgColony);
    }
    const CXmlAttrs ca(colonies.front(), style);
    const uint32_t citiesNumber = ca.UInt("Cities_Number");
    if (citiesNumber < 3) {
        FailRead(style, CColonyGraphFile::MsgNotEnoughNodes);
    }
    if (citiesNumber > static_cast<uint32_t>(kMaxFileCities)) {
        FailRead(style, CColonyGraphFile::MsgTooManyNodes);
    }
    const auto n = static_cast<int32_t>(citiesNumber);
    d.AlgName = ca.Text("Alg");
    CColony& colony = d.Colony;
    colony.Init_Epoch = ca.Int("Init_Epoch");
    colony.Curr_Epoch = ca.Int("Curr_Epoch");
    colony.LastReset = ca.Int("LastReset");
    colony.NumOfResets = ca.Int("NumOfResets");
    colony.MaxRun = ca.Int("MaxRun");
    // A run divides by MaxRun and counts epochs up from these.
    if (colony.MaxRun < 1 || colony.Init_Epoch < 0 || colony.Curr_Epoch < 0 || colony.LastReset < 0 ||
        colony.NumOfResets < 0) {
        FailRead(style, CColonyGraphFile::MsgColony);
    }

    d.AlgParams = ReadParamList(root, "Alg_Params", style);
    d.Mutations = ReadParamList(root, "Mutations", style);
    d.Reset = ReadParamList(root, "Reset", style);

    // Properties.
    const auto propsList = ElementsByName(root, "Graph_Prop");
    if (propsList.empty() || !HasAttributeList(propsList.front())) {
        FailRead(style, CColonyGraphFile::MsgGraphProps);
    }
    const CXmlAttrs pa(propsList.front(), style);
    CGraphProps props;
    props.SymMut = pa.Bool("SymMut");
    props.SymDist = pa.Bool("SymDist");
    props.GraphID = pa.Int("GraphID");
    props.StartID = pa.Int("StartID");
    props.StartPher = pa.Double("StartPher");
    props.Alpha = pa.Double(Params::Alpha.Key);
    props.Beta = pa.Double(Params::Beta.Key);
    props.Evap = pa.Double(Params::Evap.Key);
    props.CitiesExtent = CConfigGraphFile::ClampExtent(pa.Float(Params::CitiesExtent.Key));
    props.GraphName = pa.Text("GraphName");

    // The count is checked before the skeleton of n * (n - 1) edges is made for it.
    const auto vertices = ElementsByName(root, "Vertex");
    if (vertices.size() != citiesNumber) {
        FailRead(style, CColonyGraphFile::MsgVertexCount);
    }

    // Skeleton: every ordered pair, Dist 0, Pher 0.5, not traveled.
    CColonyGraph& g = d.Graph;
    g = CColonyGraph();
    g.SetProps(props);
    for (int32_t i = 0; i < n; ++i) {
        g.AddVertex(CVertex{});
    }
    for (int32_t u = 0; u < n; ++u) {
        for (int32_t v = 0; v < n; ++v) {
            if (u != v) {
                g.AddEdge(u, v, CEdge{false, 0.0, 0.5});
            }
        }
    }
    const auto edgeCount = static_cast<size_t>(g.EdgeCount());
    std::array<std::vector<double>, 5> namedPher;
    std::array<std::vector<uint8_t>, 5> namedTraveled;
    for (int k = 0; k < 5; ++k) {
        namedPher[static_cast<size_t>(k)].assign(edgeCount, 0.5);
        namedTraveled[static_cast<size_t>(k)].assign(edgeCount, 0);
    }
    static constexpr const char* missingChild[5] = {CColonyGraphFile::MsgBestAnt, CColonyGraphFile::MsgBestToDateAnt,
                                                    CColonyGraphFile::MsgBestAfterRstAnt, CColonyGraphFile::MsgWorstAnt,
                                                    CColonyGraphFile::MsgWorstToDateAnt};

    for (int32_t i = 0; i < n; ++i) {
        const pugi::xml_node vx = vertices[static_cast<size_t>(i)];
        const CXmlAttrs va(vx, style);
        CVertex v;
        v.id = va.Int("ID");
        v.name = va.Text("Name");
        v.x = va.Float("X");
        v.y = va.Float("Y");
        g.SetVertex(i, v);

        const pugi::xml_node edges = ChildAt(vx, 0);
        if (!edges) {
            continue; // the skeleton edges stay
        }
        for (pugi::xml_node item = edges.first_child(); item; item = item.next_sibling()) {
            if (!HasAttributeList(item)) {
                if (!item.next_sibling()) {
                    FailRead(style, CColonyGraphFile::MsgCityPaths);
                }
                continue;
            }
            const CXmlAttrs ea(item, style);
            const bool traveled = ea.Bool("Traveled");
            const double dist = ea.Double("Dist");
            const double pher = ea.Double("Pher");
            const int32_t target = ea.Int("Target");
            // A target outside the graph can come from no writer: the file is broken.
            if (target < 0 || target >= n) {
                FailRead(style, CColonyGraphFile::MsgCityPaths);
            }
            const int32_t e = g.FindEdge(i, target);
            if (e >= 0) {
                g.SetEdge(e, CEdge{traveled, dist, pher});
            }
            pugi::xml_node child = item.first_child();
            for (int k = 0; k < 5; ++k, child = child ? child.next_sibling() : child) {
                if (!child || !HasAttributeList(child)) {
                    FailRead(style, missingChild[k]);
                }
                const CXmlAttrs na(child, style);
                const double np = na.Double("Pher");
                const bool nt = na.Bool("Traveled");
                if (e >= 0) {
                    namedPher[static_cast<size_t>(k)][static_cast<size_t>(e)] = np;
                    namedTraveled[static_cast<size_t>(k)][static_cast<size_t>(e)] = nt ? 1 : 0;
                }
            }
        }
    }
    // Named graphs: the colony's graph with each ant's own pheromone and traveled flags, every
    // vertex visited (their distances are the colony's by construction).
    for (int k = 0; k < 5; ++k) {
        CColonyGraph& ng = d.NamedGraphs[static_cast<size_t>(k)];
        ng = g;
        double* ph = ng.MutablePher();
        for (size_t e = 0; e < edgeCount; ++e) {
            ph[e] = namedPher[static_cast<size_t>(k)][e];
            if (namedTraveled[static_cast<size_t>(k)][e] != 0) {
                ng.SetTraveled(static_cast<int32_t>(e), true);
            }
        }
        for (int32_t i = 0; i < n; ++i) {
            ng.SetVisited(i, true);
        }
    }

    // Ants, keyed by position.
    const auto ants = ElementsByName(root, "Ant");
    if (ants.size() > static_cast<size_t>(kMaxAnts)) {
        FailRead(style, CColonyGraphFile::MsgAntList);
    }
    for (size_t i = 0; i < ants.size(); ++i) {
        const CXmlAttrs aa(ants[i], style);
        CAnt ant;
        ant.AntID = aa.Int("ID");
        const uint32_t start = aa.UInt("StartCity");
        ant.Curr_Epoch = aa.Int("Epoch");
        ant.TravelLength = aa.Double("Travel_Length");
        // The run places each working ant by its id and walks from its start city.
        if (ant.AntID < 0 || ant.AntID >= kAntsNumber || start >= citiesNumber) {
            FailRead(style, CColonyGraphFile::MsgAntNode);
        }
        ant.StartCity = static_cast<int32_t>(start);
        ant.CurrCity = ant.StartCity;
        const pugi::xml_node path = ChildAt(ants[i], 0);
        if (!path) {
            continue; // skipped: its key stays empty
        }
        size_t entries = 0;
        for (pugi::xml_node city = path.first_child(); city; city = city.next_sibling()) {
            if (!HasAttributeList(city)) {
                FailRead(style, CColonyGraphFile::MsgPathNode);
            }
            const CXmlAttrs pc(city, style);
            CVertex v;
            v.id = pc.Int("ID");
            v.name = pc.Text("Name");
            v.x = pc.Float("X");
            v.y = pc.Float("Y");
            v.visited = true;
            // A tour names cities of the graph and closes after n steps.
            if (v.id < 0 || v.id >= n || ++entries > citiesNumber + 1) {
                FailRead(style, CColonyGraphFile::MsgPathNode);
            }
            ant.Travel_Path.Push(v);
        }
        colony.Ants[static_cast<int32_t>(i)] = std::move(ant);
    }

    const auto stats = ElementsByName(root, "Stat");
    if (stats.empty() || !HasAttributeList(stats.front())) {
        FailRead(style, CColonyGraphFile::MsgStat);
    }
    const CXmlAttrs sa(stats.front(), style);
    d.BranchTrsh = sa.Double(Params::BranchTrsh.Key);
    d.StatMask = sa.Int(Params::StatMask.Key);

    if (!CAlgRegistry::Instance().Contains(d.AlgName)) {
        FailRead(style, CColonyGraphFile::MsgUnknownAlg);
    }
    if (!ParamListsAcceptable(d.AlgName, d.AlgParams, d.Mutations, d.Reset)) {
        FailRead(style, CColonyGraphFile::MsgAlgParams);
    }
}

/** A working ant as a new run has it: on vertex 0 of a copy of the graph, no tour yet. */
CAnt FreshWorkingAnt(int32_t id, const CColonyGraph& graph) {
    CAnt ant;
    ant.AntID = id;
    ant.Graph = graph;
    ant.Graph.Props().GraphID = id;
    ant.Graph.Props().StartID = 0;
    ant.TravelLength = kNoTourLength;
    if (ant.Graph.VertexCount() > 0) {
        ant.Graph.SetVisited(0, true);
        ant.Travel_Path.PushVertex(ant.Graph, 0);
    }
    return ant;
}

} // namespace

FileResult CColonyGraphFile::Write(std::ostream& out, const CColony& colony, const CASTravelBase* alg) {
    return WriteTo(out, colony, alg);
}

FileResult CColonyGraphFile::WriteFile(const std::filesystem::path& path, const CColony& colony,
                                       const CASTravelBase* alg) {
    if (colony.Graph.VertexCount() < 3) {
        return FileResult::Failure(FC_INVALID_ARGUMENT, {}, FileMessageKind::None);
    }
    return WriteXmlFile(path, [&](std::ostream& out) { return WriteTo(out, colony, alg); });
}

FileResult CColonyGraphFile::Read(std::string_view bytes, ColonyGraphData& data) {
    pugi::xml_document doc;
    FileResult loaded = LoadXml(doc, bytes, FileMsg::CantLoad);
    if (!loaded.Ok()) {
        return loaded;
    }
    const XmlReadStyle& style = kPlainBoxStyle;
    try {
        const pugi::xml_node root = CheckedRoot(doc, RootName, MsgWrongRoot, style);
        ColonyGraphData d;
        ReadColonyTree(root, d, style);
        data = std::move(d);
        return FileResult::Success();
    } catch (const CFileError& e) {
        return e.Result();
    } catch (const std::exception&) {
        return FileResult::Failure(FC_FAILED, FileMsg::ExceptionOccured, style.Kind);
    }
}

FileResult CColonyGraphFile::Read(std::istream& in, ColonyGraphData& data) {
    return ReadStreamThen(in, FileMsg::CantLoad, [&](std::string_view d) { return Read(d, data); });
}

FileResult CColonyGraphFile::ReadFile(const std::filesystem::path& path, ColonyGraphData& data) {
    return ReadFileThen(path, FileMsg::CantLoad, [&](std::string_view d) { return Read(d, data); });
}

FileResult CColonyGraphFile::Commit(ColonyGraphData&& data, const ColonyGraphTargets& targets) {
    const ProcessSettings saved = Settings();
    try {
        // Everything is built aside first; the targets change only by the moves at the end.
        CitiesTable cities;
        for (int32_t i = 0; i < data.Graph.VertexCount(); ++i) {
            CVertex v = data.Graph.Vertex(i);
            v.visited = false;
            cities[i] = std::move(v);
        }

        CColony colony = data.Colony;
        colony.Graph = data.Graph;
        // The stagnation counter is never saved and survives a load; MutRstCnt comes with the
        // mutation settings, and stays when the file brings none.
        colony.StagnationCount = targets.Colony.StagnationCount;
        colony.MutRstCnt = targets.Colony.MutRstCnt;
        // A working ant the file did not bring would leave the run without it.
        for (int32_t i = 0; i < kAntsNumber; ++i) {
            if (!colony.Ants.contains(i)) {
                colony.Ants.emplace(i, FreshWorkingAnt(i, colony.Graph));
            }
        }
        for (int k = 0; k < 5; ++k) {
            if (colony.Ants.find(kNamedKeys[k]) == colony.Ants.end()) {
                // As a new colony has it: any tour is shorter than the best's, longer than the worst's.
                CAnt fresh = FreshWorkingAnt(0, colony.Graph);
                if (kNamedKeys[k] == Ant_LastIterWorst || kNamedKeys[k] == Ant_WorstToDate) {
                    fresh.TravelLength = 0.0;
                }
                colony.Ants[kNamedKeys[k]] = std::move(fresh);
            }
            CAnt& ant = colony.Ant(kNamedKeys[k]);
            CColonyGraph& ng = data.NamedGraphs[static_cast<size_t>(k)];
            CGraphProps props = data.Graph.Props();
            props.GraphID = ant.AntID;
            props.StartID = ant.StartCity;
            ng.SetProps(props);
            ant.Graph = ng;
        }
        auto giveGraph = [&colony](int32_t namedKey, bool always) {
            const CAnt& named = colony.Ant(namedKey);
            if (!always && named.Curr_Epoch != colony.Curr_Epoch) {
                return;
            }
            const auto it = colony.Ants.find(named.AntID);
            if (named.AntID >= 0 && named.AntID < kAntsNumber && it != colony.Ants.end()) {
                it->second.Graph = named.Graph;
            }
        };
        giveGraph(Ant_LastIterBest, true);
        giveGraph(Ant_LastIterWorst, true);
        giveGraph(Ant_BestToDate, false);
        giveGraph(Ant_BestAfterReset, false);
        giveGraph(Ant_WorstToDate, false);

        std::unique_ptr<CASTravelBase> alg = CAlgRegistry::Instance().Create(data.AlgName);
        alg->ReadParams(data.AlgParams);
        ReadMutationSettings(data.Mutations, colony.MutRstCnt);
        ReadResetSettings(data.Reset);
        Settings().StatMask = data.StatMask;
        Settings().BranchTrsh = data.BranchTrsh;

        targets.CityGraph = std::move(data.Graph);
        targets.Cities.swap(cities);
        targets.Algorithm = std::move(alg);
        targets.Colony = std::move(colony);
        return FileResult::Success();
    } catch (const std::exception&) {
        Settings() = saved;
        return FileResult::Failure(FC_FAILED, FileMsg::ExceptionOccured, FileMessageKind::PlainBox);
    }
}

FileResult CColonyGraphFile::Load(const std::filesystem::path& path, const ColonyGraphTargets& targets) {
    ColonyGraphData data;
    FileResult r = ReadFile(path, data);
    if (!r.Ok()) {
        return r;
    }
    return Commit(std::move(data), targets);
}
