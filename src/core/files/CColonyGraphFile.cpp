#include "files/CColonyGraphFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/CAlgRegistry.h"
#include "engine/LocalSearch.h"
#include "engine/CMMASTravel.h"
#include "engine/MutationReset.h"
#include "params/ProcessSettings.h"
#include "files/CConfigGraphFile.h"
#include "files/CFileError.h"
#include "files/CTsplibColony.h"
#include "files/CXmlAttrs.h"
#include "files/InstanceLimits.h"
#include "files/ParamLists.h"
#include "files/XmlFile.h"
#include "engine/AlgorithmTable.h"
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

/** An upper bound of the size of the file WriteTo writes, from the longest text each value can
 *  take: a double 24 characters, an int 11, a name escaped six times its length. Every ant is
 *  counted with at least a whole tour, so the bound holds after any further epochs too. */
uint64_t FileSizeBound(const CColony& colony) {
    constexpr uint64_t kEdge = 111 + 5 * 96 + 11; // the Edge element, its five named children, its end
    constexpr uint64_t kVertex = 100;             // Vertex and Edges elements without the name
    constexpr uint64_t kPathCity = 80;            // a City of a tour without the name
    constexpr uint64_t kFixed = 16 * 1024;        // declaration, colony, summaries, parameters, Stat
    const CColonyGraph& g = colony.Graph;
    uint64_t names = 0;
    uint64_t longest = 0;
    for (const CVertex& v : g.Topology().Vertices) {
        const uint64_t len = 6 * static_cast<uint64_t>(v.name.size());
        names += len;
        longest = std::max(longest, len);
    }
    uint64_t paths = 0;
    for (const auto& [key, ant] : colony.Ants) {
        const uint64_t cities = std::max<uint64_t>(ant.Travel_Path.size(), static_cast<uint64_t>(g.VertexCount()) + 1);
        paths += 200 + cities * (kPathCity + longest);
    }
    return kFixed + static_cast<uint64_t>(g.EdgeCount()) * kEdge + static_cast<uint64_t>(g.VertexCount()) * kVertex +
           names + paths;
}

} // namespace

FileResult CColonyGraphFile::Refusal(const CColony& colony) {
    const CColonyGraph& g = colony.Graph;
    if (g.VertexCount() < 3) {
        return FileResult::Failure(FC_INVALID_ARGUMENT, {}, FileMessageKind::None);
    }
    if (g.VertexCount() > kMaxFileCities || FileSizeBound(colony) > kMaxColonyGraphFileSize) {
        return FileResult::Failure(FC_INVALID_ARGUMENT, CColonyGraphFile::MsgTooLargeToSave, FileMessageKind::ErrorBox);
    }
    return FileResult::Success();
}

namespace {

FileResult WriteTo(std::ostream& out, const CColony& colony, const CASTravelBase* alg) {
    const CColonyGraph& g = colony.Graph;
    if (FileResult refused = CColonyGraphFile::Refusal(colony); !refused.Ok()) {
        return refused;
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
            alg->WriteParams(colony.Context->Settings, list);
        }
        SetAttrList(root.Child("Alg_Params"), list);
        WriteMutationSettings(colony.Context->Settings, list, colony.MutRstCnt);
        SetAttrList(root.Child("Mutations"), list);
        WriteResetSettings(colony.Context->Settings, list);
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
        if (const InstanceInfo* instance = g.Instance()) {
            // Only a colony of a library instance has this element; its extent is the instance's Q.
            pugi::xml_node in = root.Child(CColonyGraphFile::InstanceElement);
            SetTextAttr(in, "Name", instance->Name);
            SetTextAttr(in, "Type", instance->Asymmetric ? "ATSP" : "TSP");
            if (instance->Optimum) {
                SetDoubleAttr(in, "Optimum", *instance->Optimum);
            }
        }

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
        const ProcessSettings& ps = colony.Context->Settings;
        SetDoubleAttr(st, Params::BranchTrsh.Key, ps.BranchTrsh);
        SetIntAttr(st, Params::StatMask.Key, ps.StatMask);

        const ProcessSettings defaults;
        if (ps.Candidates != defaults.Candidates || ps.LocalSearch != defaults.LocalSearch ||
            ps.LsNeighbours != defaults.LsNeighbours || ps.MmasTrails != defaults.MmasTrails) {
            pugi::xml_node ro = root.Child(CColonyGraphFile::ResearchElement);
            SetIntAttr(ro, Params::Candidates.Key, ps.Candidates);
            SetTextAttr(ro, Params::LocalSearch.Key, LocalSearchName(ps.LocalSearch));
            SetIntAttr(ro, Params::LsNeighbours.Key, ps.LsNeighbours);
            SetTextAttr(ro, Params::MmasTrails.Key, CMMASTravel::TrailsName(ps.MmasTrails));
        }

        root.Finish();
        return FileResult::Success();
    } catch (const std::exception& e) {
        return FileResult::Failure(FC_FAILED, e.what(), FileMessageKind::ErrorBox);
    }
}

/** The elements of a colony graph document the reader looks at, found by name anywhere below the
 *  root in document order, as copies (the document is read one root child at a time). */
struct ColonyElements {
    pugi::xml_document Keep;
    pugi::xml_node Colony, AlgParams, Mutations, Reset, GraphProp, Stat, Instance, Research;
    std::vector<pugi::xml_node> Ants; ///< the first kMaxAnts + 1 of them
    size_t VertexCount = 0;
};

/** Reads the vertices as they come, once the colony's head (its counters and properties) is known. */
class ColonyTreeReader {
public:
    ColonyTreeReader(ColonyGraphData& d, const XmlReadStyle& style) : m_d(d), m_style(style) {}

    /** Takes every element of interest at or below top, in document order. */
    void Collect(pugi::xml_node top, bool includeTop) {
        pugi::xml_node cur = includeTop ? top : top.first_child();
        while (cur) {
            if (cur.type() == pugi::node_element) {
                Take(cur);
            }
            if (cur.first_child()) {
                cur = cur.first_child();
                continue;
            }
            while (cur && cur != top && !cur.next_sibling()) {
                cur = cur.parent();
            }
            if (!cur || cur == top) {
                break;
            }
            cur = cur.next_sibling();
        }
    }

    /** True when every vertex was handed to the reader (none came before the head was known). */
    bool VerticesRead() const {
        return !m_missedVertices;
    }
    /** Reads the whole colony once everything was collected; throws what the file breaks. */
    void Finish();
    /** Forget the vertices (for a second pass over the document). */
    void RestartVertices() {
        m_e.VertexCount = 0;
        m_missedVertices = false;
        m_vertexError = nullptr;
        m_secondPass = true;
    }
    bool SecondPass() const {
        return m_secondPass;
    }

private:
    pugi::xml_node Copy(pugi::xml_node n) {
        if (!m_e.Keep.first_child()) {
            m_e.Keep.append_child("Keep");
        }
        return m_e.Keep.first_child().append_copy(n);
    }
    void TakeFirst(pugi::xml_node& slot, pugi::xml_node n) {
        if (!slot && !m_secondPass) {
            slot = Copy(n);
        }
    }
    void Take(pugi::xml_node n);
    bool Head();
    /** The instance element of a colony of a library instance, or null when the file has none. */
    std::shared_ptr<const InstanceInfo> ReadInstance() const;
    void Vertex(pugi::xml_node vx);
    void BuildSkeleton();

    ColonyGraphData& m_d;
    const XmlReadStyle& m_style;
    ColonyElements m_e;
    uint32_t m_citiesNumber = 0;
    CGraphProps m_props;
    int32_t m_n = 0;
    bool m_headTried = false;
    bool m_headOk = false;
    bool m_missedVertices = false;
    bool m_secondPass = false;
    std::exception_ptr m_vertexError;
    std::shared_ptr<const InstanceInfo> m_instance;
    std::vector<uint8_t> m_edgeRead; ///< edges the file gave a distance
    /** The map's cities lie within it; a library instance's anywhere. */
    float MinCoordinate() const {
        return m_instance ? -std::numeric_limits<float>::max() : 0.0f;
    }
    float MaxCoordinate() const {
        return m_instance ? std::numeric_limits<float>::max() : kMaxFileCoordinate;
    }
    std::array<std::vector<double>, 5> m_namedPher;
    std::array<std::vector<uint8_t>, 5> m_namedTraveled;
};

void ColonyTreeReader::Take(pugi::xml_node n) {
    const std::string_view name = n.name();
    if (name == "Vertex") {
        Vertex(n);
    } else if (name == "Ant") {
        if (!m_secondPass && m_e.Ants.size() <= static_cast<size_t>(kMaxAnts)) {
            m_e.Ants.push_back(Copy(n));
        }
    } else if (name == "Colony") {
        TakeFirst(m_e.Colony, n);
    } else if (name == "Alg_Params") {
        TakeFirst(m_e.AlgParams, n);
    } else if (name == "Mutations") {
        TakeFirst(m_e.Mutations, n);
    } else if (name == "Reset") {
        TakeFirst(m_e.Reset, n);
    } else if (name == "Graph_Prop") {
        TakeFirst(m_e.GraphProp, n);
    } else if (name == "Stat") {
        TakeFirst(m_e.Stat, n);
    } else if (name == CColonyGraphFile::InstanceElement) {
        TakeFirst(m_e.Instance, n);
    } else if (name == CColonyGraphFile::ResearchElement) {
        TakeFirst(m_e.Research, n);
    }
}

/** The attributes of a parameter list element from the second on: the first is the empty
 *  namespace declaration. */
AttrList ParamList(pugi::xml_node found, const XmlReadStyle& style) {
    if (!found) {
        FailRead(style, CColonyGraphFile::MsgAlgParams);
    }
    AttrList list;
    bool first = true;
    for (const pugi::xml_attribute a : found.attributes()) {
        if (first) {
            first = false;
            continue;
        }
        list.emplace_back(a.name(), std::string(a.value()));
    }
    return list;
}

std::shared_ptr<const InstanceInfo> ColonyTreeReader::ReadInstance() const {
    if (!m_e.Instance) {
        return nullptr;
    }
    const XmlReadStyle& style = m_style;
    const CXmlAttrs ia(m_e.Instance, style);
    auto info = std::make_shared<InstanceInfo>();
    info->Name = ia.Text("Name");
    const std::string type = ia.Text("Type");
    if (type != "TSP" && type != "ATSP") {
        FailRead(style, CColonyGraphFile::MsgGraphProps);
    }
    info->Asymmetric = type == "ATSP";
    if (m_e.Instance.attribute("Optimum")) {
        const double optimum = ia.Double("Optimum");
        if (!(optimum > 0.0)) {
            FailRead(style, CColonyGraphFile::MsgGraphProps);
        }
        info->Optimum = optimum;
    }
    return info;
}

/** The colony's counters, parameter lists and properties; throws what they break. */
bool ColonyTreeReader::Head() {
    const XmlReadStyle& style = m_style;
    if (!m_e.Colony) {
        FailRead(style, CColonyGraphFile::MsgColony);
    }
    const CXmlAttrs ca(m_e.Colony, style);
    const uint32_t citiesNumber = ca.UInt("Cities_Number");
    if (citiesNumber < 3) {
        FailRead(style, CColonyGraphFile::MsgNotEnoughNodes);
    }
    if (citiesNumber > static_cast<uint32_t>(kMaxFileCities)) {
        FailRead(style, CColonyGraphFile::MsgTooManyNodes);
    }
    m_citiesNumber = citiesNumber;
    m_n = static_cast<int32_t>(citiesNumber);
    m_d.AlgName = ca.Text("Alg");
    CColony& colony = m_d.Colony;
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
    // The statistics make room for a whole run, and the counters must last through the next one.
    ca.IntIn("MaxRun", 1, kMaxFileRunEpochs);
    const int64_t lastEpoch = std::numeric_limits<int32_t>::max() - int64_t{colony.MaxRun};
    for (const char* counter : {"Init_Epoch", "Curr_Epoch", "LastReset", "NumOfResets"}) {
        ca.IntIn(counter, 0, lastEpoch);
    }

    m_d.AlgParams = ParamList(m_e.AlgParams, style);
    m_d.Mutations = ParamList(m_e.Mutations, style);
    m_d.Reset = ParamList(m_e.Reset, style);

    if (!m_e.GraphProp) {
        FailRead(style, CColonyGraphFile::MsgGraphProps);
    }
    const CXmlAttrs pa(m_e.GraphProp, style);
    CGraphProps props;
    props.SymMut = pa.Bool("SymMut");
    props.SymDist = pa.Bool("SymDist");
    props.GraphID = pa.Int("GraphID");
    props.StartID = pa.Int("StartID");
    props.Alpha = pa.DoubleIn(Params::Alpha.Key, Params::Alpha.Lo, Params::Alpha.Hi);
    props.Beta = pa.DoubleIn(Params::Beta.Key, Params::Beta.Lo, Params::Beta.Hi);
    props.Evap = pa.DoubleIn(Params::Evap.Key, Params::Evap.Lo, Params::Evap.Hi);
    props.GraphName = pa.Text("GraphName");
    m_instance = ReadInstance();
    if (m_instance) {
        // An instance's Q is derived from its distances (at least 1) and may lie far above the
        // map's extents, but not above what the largest distance a file may hold gives.
        props.CitiesExtent = pa.FloatIn(Params::CitiesExtent.Key, 1.0f, CTsplibColony::Extent(kMaxInstanceDistance));
    } else {
        props.CitiesExtent = CConfigGraphFile::ClampExtent(pa.Float(Params::CitiesExtent.Key));
    }
    // Every reset sets all pheromone to it and the choice rule weighs it: a positive number, and no
    // more than the largest Q, of which Apply gives each edge Q / n.
    props.StartPher =
        pa.DoubleAbove("StartPher", 0.0, static_cast<double>(CTsplibColony::Extent(kMaxInstanceDistance)));
    m_props = props;
    return true;
}

void ColonyTreeReader::BuildSkeleton() {
    // Skeleton: every ordered pair, Dist 0, Pher 0.5, not traveled.
    CColonyGraph& g = m_d.Graph;
    g = CColonyGraph();
    g.SetProps(m_props);
    const int32_t n = m_n;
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
    for (size_t k = 0; k < 5; ++k) {
        m_namedPher[k].assign(edgeCount, 0.5);
        m_namedTraveled[k].assign(edgeCount, 0);
    }
    m_edgeRead.assign(edgeCount, 0);
}

void ColonyTreeReader::Vertex(pugi::xml_node vx) {
    const size_t index = m_e.VertexCount++;
    if (!m_headTried) {
        if (!m_e.Colony || !m_e.GraphProp) {
            // The head comes later in this document: the vertices are read in a second pass.
            m_missedVertices = true;
            return;
        }
        m_headTried = true;
        try {
            m_headOk = Head();
            BuildSkeleton();
        } catch (const std::exception&) {
            m_headOk = false; // Finish reports it, in its order
        }
    }
    if (!m_headOk || m_vertexError || index >= m_citiesNumber) {
        return; // the count check or the first error decides
    }
    try {
        const XmlReadStyle& style = m_style;
        CColonyGraph& g = m_d.Graph;
        const int32_t n = m_n;
        const auto i = static_cast<int32_t>(index);
        static constexpr const char* missingChild[5] = {
            CColonyGraphFile::MsgBestAnt, CColonyGraphFile::MsgBestToDateAnt, CColonyGraphFile::MsgBestAfterRstAnt,
            CColonyGraphFile::MsgWorstAnt, CColonyGraphFile::MsgWorstToDateAnt};
        const CXmlAttrs va(vx, style);
        CVertex v;
        v.id = va.Int("ID");
        // Tours name cities by id, and the run takes the id for the vertex's position.
        if (v.id != i) {
            va.OutOfRange("ID", "the vertex's position, " + std::to_string(i));
        }
        v.name = va.Text("Name");
        v.x = va.FloatIn("X", MinCoordinate(), MaxCoordinate());
        v.y = va.FloatIn("Y", MinCoordinate(), MaxCoordinate());
        g.SetVertex(i, v);

        const pugi::xml_node edges = ChildAt(vx, 0);
        if (!edges) {
            return; // the skeleton edges stay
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
            // A library instance may have cities at one place, and distances far beyond the map's.
            const double dist = m_instance ? ea.DoubleIn("Dist", 0.0, kMaxInstanceDistance)
                                           : ea.DoubleIn("Dist", kMinFileDistance, kMaxFileDistance);
            const double pher = ea.DoubleIn("Pher", 0.0, std::numeric_limits<double>::max());
            const int32_t target = ea.Int("Target");
            // A target outside the graph can come from no writer: the file is broken.
            if (target < 0 || target >= n) {
                FailRead(style, CColonyGraphFile::MsgCityPaths);
            }
            const int32_t e = g.FindEdge(i, target);
            if (e >= 0) {
                g.SetEdge(e, CEdge{traveled, dist, pher});
                m_edgeRead[static_cast<size_t>(e)] = 1;
            }
            pugi::xml_node child = item.first_child();
            for (size_t k = 0; k < 5; ++k, child = child ? child.next_sibling() : child) {
                if (!child || !HasAttributeList(child)) {
                    FailRead(style, missingChild[k]);
                }
                const CXmlAttrs na(child, style);
                const double np = na.DoubleIn("Pher", 0.0, std::numeric_limits<double>::max());
                const bool nt = na.Bool("Traveled");
                if (e >= 0) {
                    m_namedPher[k][static_cast<size_t>(e)] = np;
                    m_namedTraveled[k][static_cast<size_t>(e)] = nt ? 1 : 0;
                }
            }
        }
    } catch (const std::exception&) {
        m_vertexError = std::current_exception();
    }
}

/** The length a run reports and compares is the ant's "Travel_Length"; it must be that of the tour
 *  in its path. The writer writes both exactly and the run sums the path in its order, so only the
 *  length of another tour differs by more than the rounding of such a sum. An ant without a whole
 *  tour has the length of the walk so far, or none yet. The value read is kept as it is. */
void CheckTravelLength(const CXmlAttrs& aa, const CAnt& ant, const CColonyGraph& g, int32_t position) {
    const CAntPath& path = ant.Travel_Path;
    const bool whole = path.size() == static_cast<size_t>(g.VertexCount()) + 1;
    if (!whole && ant.TravelLength == kNoTourLength) {
        return;
    }
    double sum = 0.0;
    for (size_t k = 1; k < path.size(); ++k) {
        const int32_t e = g.FindEdge(path.Id(k - 1), path.Id(k));
        sum += e >= 0 ? g.Dist(e) : 0.0;
    }
    constexpr double kRounding = 1e-9;
    if (std::fabs(ant.TravelLength - sum) > kRounding * std::max(std::fabs(sum), std::fabs(ant.TravelLength))) {
        aa.OutOfRange("Travel_Length", "the length of the tour in its 'Travel_Path', " + FormatDouble(sum) + " (ant '" +
                                           AntSlotName(position) + "')");
    }
}

/** Numbers of a parameter list must lie in their parameter's range (a ranking of fewer than two
 *  ants or a period of 0 would break the run); values that do not convert are left to the list's
 *  own check. */
void CheckRanges(ParamTable table, pugi::xml_node element, int32_t cities, const XmlReadStyle& style) {
    const CXmlAttrs attrs(element, style);
    for (const pugi::xml_attribute a : element.attributes()) {
        for (const ParamDef* p : table) {
            if (std::string_view(p->Key) != a.name()) {
                continue;
            }
            const bool numeric = p->Type == ParamType::Real || p->Type == ParamType::Int ||
                                 p->Type == ParamType::Float || p->Type == ParamType::Mask;
            double v = 0.0;
            if (!numeric || !ParseXmlDouble(a.value(), v)) {
                continue;
            }
            bool ok = v >= p->Lo && v <= p->High(cities);
            if (p->Type == ParamType::Mask) {
                ok = ok && (static_cast<int32_t>(v) & p->RequiredBits) == p->RequiredBits;
            }
            if (!ok) {
                attrs.OutOfRange(p->Key, Params::RangeText(*p, cities));
            }
        }
    }
}

void ColonyTreeReader::Finish() {
    const XmlReadStyle& style = m_style;
    // The checks in the order of the file's parts: head, vertex count, vertices, ants, statistics.
    Head();
    if (m_e.VertexCount != m_citiesNumber) {
        FailRead(style, CColonyGraphFile::MsgVertexCount);
    }
    if (m_vertexError) {
        std::rethrow_exception(m_vertexError);
    }
    const int32_t n = m_n;
    const uint32_t citiesNumber = m_citiesNumber;
    CColonyGraph& g = m_d.Graph;
    const auto edgeCount = static_cast<size_t>(g.EdgeCount());
    CColony& colony = m_d.Colony;
    if (m_instance) {
        // Also when the instance element came after the vertices that the skeleton was made for.
        g.SetProps(m_props);
        g.SetInstance(m_instance);
    }

    // Named graphs: the colony's graph with each ant's own pheromone and traveled flags, every
    // vertex visited (their distances are the colony's by construction).
    for (size_t k = 0; k < 5; ++k) {
        CColonyGraph& ng = m_d.NamedGraphs[k];
        ng = g;
        double* ph = ng.MutablePher();
        for (size_t e = 0; e < edgeCount; ++e) {
            ph[e] = m_namedPher[k][e];
            if (m_namedTraveled[k][e] != 0) {
                ng.SetTraveled(static_cast<int32_t>(e), true);
            }
        }
        for (int32_t i = 0; i < n; ++i) {
            ng.SetVisited(i, true);
        }
        m_namedPher[k] = {};
        m_namedTraveled[k] = {};
    }

    // Ants, keyed by position.
    const std::vector<pugi::xml_node>& ants = m_e.Ants;
    if (ants.size() > static_cast<size_t>(kMaxAnts)) {
        FailRead(style, CColonyGraphFile::MsgAntList);
    }
    for (size_t i = 0; i < ants.size(); ++i) {
        const CXmlAttrs aa(ants[i], style);
        CAnt ant;
        ant.AntID = aa.Int("ID");
        const uint32_t start = aa.UInt("StartCity");
        ant.Curr_Epoch = aa.IntIn("Epoch", 0, std::numeric_limits<int32_t>::max() - int64_t{colony.MaxRun});
        ant.TravelLength = aa.DoubleIn("Travel_Length", 0.0, std::numeric_limits<double>::max());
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
        std::vector<uint8_t> seen(citiesNumber, 0);
        for (pugi::xml_node city = path.first_child(); city; city = city.next_sibling()) {
            if (!HasAttributeList(city)) {
                FailRead(style, CColonyGraphFile::MsgPathNode);
            }
            const CXmlAttrs pc(city, style);
            CVertex v;
            v.id = pc.Int("ID");
            v.name = pc.Text("Name");
            v.x = pc.FloatIn("X", MinCoordinate(), MaxCoordinate());
            v.y = pc.FloatIn("Y", MinCoordinate(), MaxCoordinate());
            v.visited = true;
            // A tour names cities of the graph and closes after n steps.
            if (v.id < 0 || v.id >= n || ++entries > citiesNumber + 1) {
                FailRead(style, CColonyGraphFile::MsgPathNode);
            }
            // A tour visits each city once and may close on its start.
            const bool closes = entries == citiesNumber + 1 && v.id == ant.Travel_Path.At(0).id;
            if (!closes && seen[static_cast<size_t>(v.id)] != 0) {
                pc.OutOfRange("ID", "a city the tour has not visited yet");
            }
            seen[static_cast<size_t>(v.id)] = 1;
            ant.Travel_Path.Push(v);
        }
        colony.Ants[static_cast<int32_t>(i)] = std::move(ant);
    }

    if (!m_e.Stat) {
        FailRead(style, CColonyGraphFile::MsgStat);
    }
    const CXmlAttrs sa(m_e.Stat, style);
    m_d.BranchTrsh = sa.Double(Params::BranchTrsh.Key);
    m_d.StatMask = sa.Int(Params::StatMask.Key);

    if (!m_d.Algorithms->Contains(m_d.AlgName)) {
        FailRead(style, FileMsg::WithDetail(CColonyGraphFile::MsgUnknownAlg,
                                            "'Colony' attribute 'Alg' = \"" + EscapeForMessage(m_d.AlgName) +
                                                "\" names none of " + Params::AlgorithmNamesText()));
    }
    // The graph's name is the algorithm's, and the writer writes "Alg" from it: a name of another
    // algorithm would turn the colony into that one at the next save.
    if (m_props.GraphName != m_d.AlgName) {
        const CXmlAttrs ga(m_e.GraphProp, style);
        if (!m_d.Algorithms->Contains(m_props.GraphName)) {
            FailRead(style, FileMsg::WithDetail(CColonyGraphFile::MsgUnknownAlg,
                                                "'Graph_Prop' attribute 'GraphName' = \"" +
                                                    EscapeForMessage(m_props.GraphName) + "\" names none of " +
                                                    Params::AlgorithmNamesText()));
        }
        ga.OutOfRange("GraphName", "the colony's algorithm, \"" + m_d.AlgName + "\" ('Colony' attribute 'Alg')");
    }
    if (const AlgorithmDef* def = Params::FindAlgorithm(m_d.AlgName)) {
        CheckRanges(def->Params(), m_e.AlgParams, n, style);
    }
    CheckRanges(Params::MutationTable(), m_e.Mutations, n, style);
    CheckRanges(Params::ResetTable(), m_e.Reset, n, style);
    CheckRanges(Params::StatisticsTable(), m_e.Stat, n, style);
    if (m_e.Research) {
        CheckRanges(Params::ResearchTable(), m_e.Research, n, style);
        const CXmlAttrs ra(m_e.Research, style);
        m_d.Candidates = ra.Int(Params::Candidates.Key);
        m_d.LocalSearch = LocalSearchFromName(ra.Text(Params::LocalSearch.Key));
        m_d.LsNeighbours = ra.Int(Params::LsNeighbours.Key);
        // Files written before the trails option lack it: auto is what they ran with.
        if (m_e.Research.attribute(Params::MmasTrails.Key)) {
            m_d.MmasTrails = CMMASTravel::TrailsFromName(ra.Text(Params::MmasTrails.Key));
        }
        if (m_d.LocalSearch < 0 || m_d.MmasTrails < 0) {
            FailRead(style, CColonyGraphFile::MsgResearch);
        }
    }
    // The lists fix every parameter they hold; the rest stays at the (sound) defaults here.
    if (std::string why; !ParamListsAcceptable(*m_d.Algorithms, ProcessSettings{}, m_d.AlgName, m_d.AlgParams,
                                               m_d.Mutations, m_d.Reset, &why)) {
        FailRead(style, FileMsg::WithDetail(CColonyGraphFile::MsgAlgParams, why));
    }

    // What the run needs of the colony as a whole: an ant per city at the start, and a distance
    // on every edge (a vertex without its edges leaves them at none).
    if (citiesNumber < static_cast<uint32_t>(kAntsNumber)) {
        CXmlAttrs(m_e.Colony, style)
            .OutOfRange("Cities_Number", "a whole number from " + std::to_string(kAntsNumber) + " to " +
                                             std::to_string(kMaxFileCities) + ", a city for each of the ants");
    }
    for (int32_t u = 0; u < n; ++u) {
        for (int32_t e = g.OutBegin(u); e < g.OutEnd(u); ++e) {
            if (m_edgeRead[static_cast<size_t>(e)] == 0) {
                throw CFileError("'Vertex' " + std::to_string(u) + " has no 'Edge' with 'Target' = \"" +
                                     std::to_string(g.Target(e)) +
                                     "\": every city needs an edge with its distance to every other city",
                                 style.Kind);
            }
        }
    }
    // With every distance read, the ants' lengths can be those of their tours.
    for (const auto& [key, ant] : colony.Ants) {
        CheckTravelLength(CXmlAttrs(ants[static_cast<size_t>(key)], style), ant, g, key);
    }
}

FileResult ChunkFailure(const CXmlChunkReader& chunks) {
    return FileResult::Failure(FC_LOAD_FAILED, FileMsg::WithDetail(FileMsg::CantLoad, chunks.Error()),
                               FileMessageKind::ErrorBox);
}

/** Reads a colony graph document one root child at a time, from pulls made by source (a second
 *  pass takes a fresh one). Unsupported when the document needs the whole-document parser. */
FileResult ReadChunked(const std::function<XmlPull()>& source, ColonyGraphData& data, bool& unsupported) {
    unsupported = false;
    const XmlReadStyle& style = kPlainBoxStyle;
    ColonyGraphData d;
    d.Algorithms = data.Algorithms;
    ColonyTreeReader reader(d, style);
    std::string rootName;
    for (int pass = 0; pass < 2; ++pass) {
        CXmlChunkReader chunks(source(), kMaxColonyRootChild);
        CXmlChunkReader::Status st = chunks.Start();
        if (st == CXmlChunkReader::Status::Unsupported) {
            unsupported = true;
            return FileResult::Success();
        }
        if (st != CXmlChunkReader::Status::Ok) {
            return ChunkFailure(chunks);
        }
        rootName = chunks.RootName();
        const size_t colon = rootName.rfind(':');
        const bool ourRoot =
            std::string_view(rootName).substr(colon == std::string::npos ? 0 : colon + 1) == CColonyGraphFile::RootName;
        pugi::xml_document child;
        while ((st = chunks.Next(child)) == CXmlChunkReader::Status::Ok) {
            if (ourRoot) {
                reader.Collect(child.first_child(), true);
            }
        }
        if (st != CXmlChunkReader::Status::Ended) {
            return ChunkFailure(chunks);
        }
        if (!ourRoot) {
            return FileResult::Failure(FC_FAILED, CColonyGraphFile::MsgWrongRoot, style.Kind);
        }
        if (reader.VerticesRead()) {
            break;
        }
        reader.RestartVertices();
    }
    try {
        reader.Finish();
        data = std::move(d);
        return FileResult::Success();
    } catch (const CFileError& e) {
        return e.Result();
    } catch (const std::exception&) {
        return FileResult::Failure(FC_FAILED, FileMsg::ExceptionOccured, style.Kind);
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
    if (FileResult refused = Refusal(colony); !refused.Ok()) {
        return refused;
    }
    return WriteXmlFile(path, [&](std::ostream& out) { return WriteTo(out, colony, alg); });
}

FileResult CColonyGraphFile::Read(std::string_view bytes, ColonyGraphData& data) {
    bool unsupported = false;
    FileResult r = ReadChunked(
        [bytes]() -> XmlPull {
            return [bytes, at = size_t{0}](char* buf, size_t size) mutable -> std::ptrdiff_t {
                const size_t n = std::min(size, bytes.size() - at);
                std::copy_n(bytes.data() + at, n, buf);
                at += n;
                return static_cast<std::ptrdiff_t>(n);
            };
        },
        data, unsupported);
    if (!unsupported) {
        return r;
    }
    // Another encoding or a document type: the whole-document parser, within its size limit.
    pugi::xml_document doc;
    FileResult loaded = LoadXml(doc, bytes, FileMsg::CantLoad);
    if (!loaded.Ok()) {
        return loaded;
    }
    const XmlReadStyle& style = kPlainBoxStyle;
    try {
        const pugi::xml_node root = CheckedRoot(doc, RootName, MsgWrongRoot, style);
        ColonyGraphData d;
        d.Algorithms = data.Algorithms;
        ColonyTreeReader reader(d, style);
        reader.Collect(root, false);
        if (!reader.VerticesRead()) {
            reader.RestartVertices();
            reader.Collect(root, false);
        }
        reader.Finish();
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
    auto cantLoad = [](const std::string& why) {
        return FileResult::Failure(FC_LOAD_FAILED, FileMsg::WithDetail(FileMsg::CantLoad, why),
                                   FileMessageKind::ErrorBox);
    };
    // Only a regular file is opened: opening a FIFO would wait for a writer.
    if (const std::string why = UnreadableReason(path); !why.empty()) {
        return cantLoad(why);
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        return cantLoad(ec.message());
    }
    if (size > kMaxColonyGraphFileSize) {
        return FileResult::Failure(FC_LOAD_FAILED, MsgTooLarge, FileMessageKind::ErrorBox);
    }
    bool unsupported = false;
    bool opened = true;
    int openError = 0;
    std::vector<std::shared_ptr<std::ifstream>> streams;
    FileResult r = ReadChunked(
        [&]() -> XmlPull {
            errno = 0;
            auto in = std::make_shared<std::ifstream>(path, std::ios::in | std::ios::binary);
            if (opened && !in->is_open()) {
                openError = errno;
            }
            opened = opened && in->is_open();
            streams.push_back(in);
            return [in](char* buf, size_t want) -> std::ptrdiff_t {
                in->read(buf, static_cast<std::streamsize>(want));
                if (in->bad()) {
                    return -1;
                }
                return static_cast<std::ptrdiff_t>(in->gcount());
            };
        },
        data, unsupported);
    if (!opened) {
        return cantLoad(SystemReason(openError, "it can't be opened"));
    }
    if (!unsupported) {
        return r;
    }
    return ReadFileThen(path, FileMsg::CantLoad, [&](std::string_view d) { return Read(d, data); });
}

FileResult CColonyGraphFile::Commit(ColonyGraphData&& data, const ColonyGraphTargets& targets) {
    try {
        // Everything is built aside first; the targets change only by the moves at the end.
        CitiesTable cities;
        for (int32_t i = 0; i < data.Graph.VertexCount(); ++i) {
            CVertex v = data.Graph.Vertex(i);
            v.visited = false;
            cities[i] = std::move(v);
        }

        CColony colony = data.Colony;
        colony.Context = targets.Colony.Context;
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

        // The settings are read into a copy and take effect with the rest at the end.
        std::unique_ptr<CASTravelBase> alg = data.Algorithms->Create(data.AlgName);
        ProcessSettings settings = colony.Context->Settings;
        alg->ReadParams(data.AlgParams, settings);
        ReadMutationSettings(data.Mutations, settings, colony.MutRstCnt);
        ReadResetSettings(data.Reset, settings);
        settings.StatMask = data.StatMask;
        settings.BranchTrsh = data.BranchTrsh;
        settings.Candidates = data.Candidates;
        settings.LocalSearch = data.LocalSearch;
        settings.LsNeighbours = data.LsNeighbours;
        settings.MmasTrails = data.MmasTrails;

        targets.CityGraph = std::move(data.Graph);
        targets.Cities.swap(cities);
        targets.Algorithm = std::move(alg);
        targets.Colony = std::move(colony);
        targets.Colony.Context->Settings = settings;
        return FileResult::Success();
    } catch (const std::exception&) {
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
