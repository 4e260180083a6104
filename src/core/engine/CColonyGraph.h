#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/CEdge.h"
#include "engine/CGraphProps.h"
#include "engine/CVertex.h"
#include "engine/InstanceInfo.h"

/** Vertices and edges of a graph: shared between copies until one of them changes it. */
struct GraphTopology {
    std::vector<CVertex> Vertices;     ///< visited is kept per copy, not here
    std::vector<int32_t> OutOffset{0}; ///< out-edges of u are the edge indices [OutOffset[u], OutOffset[u+1])
    std::vector<int32_t> Target;
    std::vector<double> Dist;
    /** True while the edges were added exactly as a complete graph in ascending target order. */
    bool InOrder = true;
    uint64_t Stamp = 0; ///< changes with every change of this record
    /** The library instance the graph was built from; null for generated or placed cities. */
    std::shared_ptr<const InstanceInfo> Instance;

    int32_t VertexCount() const {
        return static_cast<int32_t>(Vertices.size());
    }
    int32_t EdgeCount() const {
        return static_cast<int32_t>(Target.size());
    }
    /** A complete graph with every vertex's out-edges in ascending target order. */
    bool StandardComplete() const {
        const int64_t n = VertexCount();
        return InOrder && static_cast<int64_t>(Target.size()) == n * (n - 1);
    }
    /** Edge index of u->v in a standard complete graph. */
    int32_t StandardEdge(int32_t u, int32_t v) const {
        return OutOffset[static_cast<size_t>(u)] + v - (v > u ? 1 : 0);
    }
};

/** Pheromone of every edge, by edge index. */
struct PherStore {
    std::vector<double> Pher;
    uint64_t Stamp = 0;   ///< changes with every write, unique over the process
    uint64_t Creator = 0; ///< the graph that made it (see CColonyGraph::SpareStore)
};

/** A fresh process-wide stamp for the change-detection of caches. */
uint64_t NextGraphStamp();

/**
 * The directed adjacency-list graph of the cities, used for the city graph, the colony's graph
 * and every ant's private copy.
 *
 * Copies are deep in meaning: changing one copy never changes another. The vertex and edge lists
 * and the pheromone are shared between copies until a copy writes to them, so placing ten ants
 * on fresh copies of the colony's graph costs no edge copying.
 */
class CColonyGraph {
public:
    CColonyGraph();
    CColonyGraph(const CColonyGraph&) = default;
    CColonyGraph& operator=(const CColonyGraph&) = default;
    CColonyGraph(CColonyGraph&&) noexcept = default;
    CColonyGraph& operator=(CColonyGraph&&) noexcept = default;

    /** Empties vertices and edges; the props stay. */
    void Clear();

    /** The complete graph on vertices in the layout AddEdge gives when every source's edges are
     *  added in ascending target order: dist(u, v) for every ordered pair, pheromone startPher,
     *  nothing traveled or visited. It is built in O(n^2), for graphs of thousands of cities. */
    static CColonyGraph Complete(const std::vector<CVertex>& vertices,
                                 const std::function<double(int32_t, int32_t)>& dist, double startPher);

    /** The library instance this graph was built from, or null. */
    const InstanceInfo* Instance() const {
        return m_topo->Instance.get();
    }
    void SetInstance(std::shared_ptr<const InstanceInfo> instance);

    /** Appends a vertex and returns its number. */
    int32_t AddVertex(const CVertex& v);
    /** Appends the edge u->v to u's out-edge list (no duplicate check) and returns its index.
     *  Indices of later vertices' edges move up by one when u is not the last vertex with edges. */
    int32_t AddEdge(int32_t u, int32_t v, const CEdge& e);

    int32_t VertexCount() const {
        return m_topo->VertexCount();
    }
    int32_t EdgeCount() const {
        return m_topo->EdgeCount();
    }

    /** The vertex with this copy's visited flag. */
    CVertex Vertex(int32_t i) const;
    /** Sets id, name, x, y and the visited flag of vertex i. */
    void SetVertex(int32_t i, const CVertex& v);
    int32_t VertexId(int32_t i) const {
        return m_topo->Vertices[static_cast<size_t>(i)].id;
    }
    bool Visited(int32_t i) const {
        return m_visited[static_cast<size_t>(i)] != 0;
    }
    /** The visited flags of this copy by vertex number, 1 for visited. */
    const uint8_t* VisitedData() const {
        return m_visited.data();
    }
    void SetVisited(int32_t i, bool visited) {
        m_visited[static_cast<size_t>(i)] = visited ? 1 : 0;
    }

    /** Out-edges of u are the edge indices [OutBegin(u), OutEnd(u)), in list order. */
    int32_t OutBegin(int32_t u) const {
        return m_topo->OutOffset[static_cast<size_t>(u)];
    }
    int32_t OutEnd(int32_t u) const {
        return m_topo->OutOffset[static_cast<size_t>(u) + 1];
    }
    int32_t Target(int32_t e) const {
        return m_topo->Target[static_cast<size_t>(e)];
    }
    /** The source vertex of edge e (in a standard complete graph computed, else a binary search
     *  over the offsets). */
    int32_t Source(int32_t e) const {
        const GraphTopology& t = *m_topo;
        return t.StandardComplete() ? e / (t.VertexCount() - 1) : SourceSearch(e);
    }

    CEdge Edge(int32_t e) const {
        return CEdge{Traveled(e), Dist(e), Pher(e)};
    }
    double Dist(int32_t e) const {
        return m_topo->Dist[static_cast<size_t>(e)];
    }
    double Pher(int32_t e) const {
        return m_pher->Pher[static_cast<size_t>(e)];
    }
    bool Traveled(int32_t e) const {
        if (!m_traveled) {
            return false;
        }
        const TraveledRecord& t = *m_traveled;
        return t.Out[static_cast<size_t>(Source(e))] == e ||
               (!t.Extra.empty() && std::binary_search(t.Extra.begin(), t.Extra.end(), e));
    }
    void SetEdge(int32_t e, const CEdge& edge);
    void SetPher(int32_t e, double pher) {
        MutablePher()[e] = pher;
    }
    void SetDist(int32_t e, double dist);
    void SetTraveled(int32_t e, bool traveled) {
        if (traveled && m_traveled && m_traveled.use_count() == 1) {
            int32_t& out = m_traveled->Out[static_cast<size_t>(Source(e))];
            if (out < 0 || out == e) {
                out = e;
                return;
            }
        }
        SetTraveledSlow(e, traveled);
    }

    /** The first out-edge of u with target v, or -1 when there is none. */
    int32_t FindEdge(int32_t u, int32_t v) const {
        const GraphTopology& t = *m_topo;
        const int32_t n = t.VertexCount();
        if (u >= 0 && u < n && t.StandardComplete()) {
            return v >= 0 && v < n && v != u ? t.StandardEdge(u, v) : -1;
        }
        return FindEdgeScan(u, v);
    }

    /** Becomes a fresh copy of src, as assignment does, but keeps this copy's own buffers where
     *  it can (placing an ant every epoch then allocates nothing). */
    void ResetTo(const CColonyGraph& src);

    /** Sets the pheromone of every edge and returns the edge count. */
    int32_t SetAllPher(double value);

    const CGraphProps& Props() const {
        return m_props;
    }
    CGraphProps& Props() {
        return m_props;
    }
    void SetProps(const CGraphProps& props) {
        m_props = props;
    }

    /** The text form of the props, ending with a newline. */
    std::string PropsText(int32_t citiesNum) const;

    /** Read access to the pheromone array (EdgeCount() entries). */
    const double* PherData() const {
        return m_pher->Pher.data();
    }
    /** Write access: detaches the pheromone from other copies first and marks it changed. */
    double* MutablePher();
    /** Write access for a pass that sets every value from the values as they were: read src[e],
     *  write dst[e]. When other copies share the array, dst is a buffer of this graph's own and
     *  nothing is copied first; else dst is src. Marks the pheromone changed. */
    struct PherRewrite {
        const double* Src;
        double* Dst;
    };
    PherRewrite RewritePher();
    uint64_t PherStamp() const {
        return m_pher->Stamp;
    }
    /** How many graphs share this graph's pheromone array. */
    long PherShareCount() const {
        return m_pher.use_count();
    }
    bool SharesPherWith(const CColonyGraph& other) const {
        return m_pher == other.m_pher;
    }
    /** Reads and writes other's pheromone array from now on. Only for a copy whose values are
     *  other's bit for bit (placed from it and not written since), so that nothing it reads changes. */
    void AdoptPherOf(const CColonyGraph& other) {
        m_pher = other.m_pher;
    }
    /** Writes one pheromone value into the array shared by a group of copies that are known to
     *  be its only owners, so that they all see it (the ant colony system's local update). */
    void WriteSharedPher(int32_t e, double pher);
    /** The array WriteSharedPher writes into; the writer marks the change with TouchPher. */
    double* SharedPherData() {
        return m_pher->Pher.data();
    }
    /** Marks the pheromone as changed for the caches that follow it. */
    void TouchPher();

    const GraphTopology& Topology() const {
        return *m_topo;
    }
    std::shared_ptr<const GraphTopology> SharedTopology() const {
        return m_topo;
    }

private:
    /** The array this graph last detached from, kept to be written over at the next detach once
     *  no other copy reads it: an epoch's update then reuses memory instead of mapping fresh pages.
     *  Only an array the graph made itself is kept, so that a copy never holds on to the array of
     *  the graph it was copied from (whose owners are counted). A copy gets an id and no spare of
     *  its own; assignment keeps both. */
    struct SpareStore {
        std::shared_ptr<PherStore> Store;
        uint64_t Id = NextGraphStamp();
        SpareStore() = default;
        SpareStore(const SpareStore&) {}
        // The graph assigned to keeps its own id and spare, so there is nothing to copy.
        // cppcheck-suppress operatorEqVarError
        SpareStore& operator=(const SpareStore&) { // NOLINT(bugprone-unhandled-self-assignment)
            return *this;
        }
        SpareStore(SpareStore&&) noexcept = default;
        SpareStore& operator=(SpareStore&&) noexcept = default;
        ~SpareStore() = default;
    };

    /** The traveled edges of a copy: at most one per source vertex in Out (-1: none), as a tour
     *  has, and any more (only from a hand-made graph) in Extra, ascending. Marking a tour then
     *  costs O(1) an edge, and a copy holds n numbers instead of a flag per edge. */
    struct TraveledRecord {
        std::vector<int32_t> Out;
        std::vector<int32_t> Extra;
    };

    GraphTopology& MutableTopology();
    int32_t SourceSearch(int32_t e) const;
    TraveledRecord& OwnTraveled();
    /** A store of count values that no other graph reads (their values are left as they are). */
    std::shared_ptr<PherStore> FreeStore(size_t count);
    void KeepAsSpare(std::shared_ptr<PherStore> old);
    void SetTraveledSlow(int32_t e, bool traveled);
    int32_t FindEdgeScan(int32_t u, int32_t v) const;

    std::shared_ptr<GraphTopology> m_topo;
    std::shared_ptr<PherStore> m_pher;
    std::shared_ptr<TraveledRecord> m_traveled; // null: no edge traveled
    std::vector<uint8_t> m_visited;
    CGraphProps m_props;
    SpareStore m_spare;
};
