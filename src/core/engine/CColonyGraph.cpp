/*
 * Keeps a directed graph in flat arrays and implements its copy-on-write sharing. Target, Dist and
 * the pheromone array are parallel, so one edge index addresses them all and an inserted edge has
 * to shift each of them. A writer first looks at the use count of the record it changes, replaces
 * a shared one with its own, and only then writes. Topology and pheromone writes also take a new
 * stamp, while visited flags and props belong to each copy outright. WriteSharedPher and TouchPher
 * skip the detaching on purpose, so that a group of copies sees the same change.
 */
#include "engine/CColonyGraph.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <sstream>
#include <stdexcept>
#include <utility>

// The counter is incremented before it is returned, so the first stamp is 1 and a record still
// holding the default 0 matches no issued stamp. Graph ids in SpareStore come from the same
// counter.
uint64_t NextGraphStamp() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

CColonyGraph::CColonyGraph() : m_topo(std::make_shared<GraphTopology>()), m_pher(std::make_shared<PherStore>()) {
    m_topo->Stamp = NextGraphStamp();
    m_pher->Stamp = NextGraphStamp();
    m_pher->Creator = m_spare.Id;
}

void CColonyGraph::Clear() {
    m_topo = std::make_shared<GraphTopology>();
    m_topo->Stamp = NextGraphStamp();
    m_pher = std::make_shared<PherStore>();
    m_pher->Stamp = NextGraphStamp();
    // The creator id is what later lets KeepAsSpare accept this array for reuse.
    m_pher->Creator = m_spare.Id;
    m_traveled.reset();
    m_visited.clear();
}

// Call this before taking references into the topology: when the record is shared it is replaced,
// and earlier references still point at the other copies' record. The stamp changes on every call,
// even if the caller then writes an equal value.
GraphTopology& CColonyGraph::MutableTopology() {
    if (m_topo.use_count() > 1) {
        m_topo = std::make_shared<GraphTopology>(*m_topo);
    }
    m_topo->Stamp = NextGraphStamp();
    return *m_topo;
}

std::shared_ptr<PherStore> CColonyGraph::FreeStore(size_t count) {
    std::shared_ptr<PherStore> store = std::move(m_spare.Store);
    // The spare was moved into the local pointer, so a count above 1 means another graph still
    // reads that array and it must not be overwritten.
    if (!store || store.use_count() > 1) {
        store = std::make_shared<PherStore>();
    }
    store->Pher.resize(count);
    store->Creator = m_spare.Id;
    return store;
}

void CColonyGraph::KeepAsSpare(std::shared_ptr<PherStore> old) {
    // An array made by another graph is simply released here, which keeps its owner count exact.
    if (old->Creator == m_spare.Id) {
        m_spare.Store = std::move(old);
    }
}

double* CColonyGraph::MutablePher() {
    if (m_pher.use_count() > 1) {
        std::shared_ptr<PherStore> own = FreeStore(m_pher->Pher.size());
        std::copy(m_pher->Pher.begin(), m_pher->Pher.end(), own->Pher.begin());
        // Two arrays can alternate this way: the one detached from becomes the spare, and once the
        // other copies have moved on, the next detach writes into it.
        KeepAsSpare(std::exchange(m_pher, std::move(own)));
    }
    m_pher->Stamp = NextGraphStamp();
    return m_pher->Pher.data();
}

// Unlike MutablePher, the detached buffer holds leftover values, so the caller must write every
// entry of Dst and read old values only through Src.
CColonyGraph::PherRewrite CColonyGraph::RewritePher() {
    if (m_pher.use_count() > 1) {
        std::shared_ptr<PherStore> own = FreeStore(m_pher->Pher.size());
        // The old array stays alive while this call's caller reads it: other copies hold it.
        const double* src = m_pher->Pher.data();
        KeepAsSpare(std::exchange(m_pher, std::move(own)));
        m_pher->Stamp = NextGraphStamp();
        return {src, m_pher->Pher.data()};
    }
    m_pher->Stamp = NextGraphStamp();
    return {m_pher->Pher.data(), m_pher->Pher.data()};
}

// No detach here: array and stamp sit in the same shared store, so each graph holding it sees both
// the value and the change.
void CColonyGraph::WriteSharedPher(int32_t e, double pher) {
    m_pher->Pher[static_cast<size_t>(e)] = pher;
    m_pher->Stamp = NextGraphStamp();
}

CColonyGraph CColonyGraph::Complete(const std::vector<CVertex>& vertices,
                                    const std::function<double(int32_t, int32_t)>& dist, double startPher) {
    CColonyGraph g;
    GraphTopology& t = g.MutableTopology();
    const auto n = static_cast<int32_t>(vertices.size());
    // With n = 4 this gives 12 edges and offsets 0, 3, 6, 9, 12; edge 2->3 then has index 6 + 3 -
    // 1 = 8. The test on n keeps an empty graph at 0 edges.
    const size_t edges = static_cast<size_t>(n) * static_cast<size_t>(n > 0 ? n - 1 : 0);
    t.Vertices.reserve(vertices.size());
    for (const CVertex& v : vertices) {
        CVertex stored = v;
        stored.visited = false;
        t.Vertices.push_back(std::move(stored));
    }
    t.OutOffset.resize(static_cast<size_t>(n) + 1);
    t.Target.reserve(edges);
    t.Dist.reserve(edges);
    for (int32_t u = 0; u < n; ++u) {
        t.OutOffset[static_cast<size_t>(u)] = static_cast<int32_t>(t.Target.size());
        for (int32_t v = 0; v < n; ++v) {
            if (v != u) {
                t.Target.push_back(v);
                t.Dist.push_back(dist(u, v));
            }
        }
    }
    t.OutOffset[static_cast<size_t>(n)] = static_cast<int32_t>(t.Target.size());
    t.InOrder = true;
    g.m_pher->Pher.assign(edges, startPher);
    g.m_visited.assign(static_cast<size_t>(n), 0);
    return g;
}

void CColonyGraph::SetInstance(std::shared_ptr<const InstanceInfo> instance) {
    // Goes through MutableTopology so that copies sharing the old record keep their own instance.
    MutableTopology().Instance = std::move(instance);
}

int32_t CColonyGraph::AddVertex(const CVertex& v) {
    GraphTopology& t = MutableTopology();
    CVertex stored = v;
    stored.visited = false;
    t.Vertices.push_back(std::move(stored));
    // The new vertex starts with an empty range at the end of the edge list, and OutOffset stays
    // one entry longer than Vertices.
    t.OutOffset.push_back(t.OutOffset.back());
    // The standard edge layout depends on the vertex count: it survives only an empty edge list.
    t.InOrder = t.Target.empty();
    if (m_traveled) {
        OwnTraveled().Out.push_back(-1);
    }
    m_visited.push_back(v.visited ? 1 : 0);
    return t.VertexCount() - 1;
}

int32_t CColonyGraph::AddEdge(int32_t u, int32_t v, const CEdge& e) {
    const int32_t n = VertexCount();
    // Checked before anything detaches, so a rejected edge leaves the graph unchanged.
    if (u < 0 || u >= n || v < 0 || v >= n) {
        throw std::invalid_argument("AddEdge: vertex out of range");
    }
    GraphTopology& t = MutableTopology();
    const auto pos = static_cast<size_t>(t.OutOffset[static_cast<size_t>(u) + 1]);
    if (t.InOrder) {
        // The next edge of a standard layout: source k / (n-1), target j or j+1 skipping the source.
        const auto k = static_cast<int64_t>(t.Target.size());
        const int64_t m = n - 1;
        // With n = 3 and k = 3 edges present, m = 2 gives source 1 and j = 1, which skips the
        // source and becomes target 2: only 1->2 keeps the flag. Once it is lost, lookups fall
        // back to searching.
        bool next = m > 0 && k < n * m && pos == t.Target.size();
        if (next) {
            const int64_t src = k / m;
            const int64_t j = k % m;
            next = src == u && (j < src ? j : j + 1) == v;
        }
        t.InOrder = next;
    }
    t.Target.insert(t.Target.begin() + static_cast<std::ptrdiff_t>(pos), v);
    t.Dist.insert(t.Dist.begin() + static_cast<std::ptrdiff_t>(pos), e.Dist);
    for (size_t i = static_cast<size_t>(u) + 1; i < t.OutOffset.size(); ++i) {
        ++t.OutOffset[i];
    }
    if (m_pher.use_count() > 1) {
        m_pher = std::make_shared<PherStore>(*m_pher);
        // The copied store carries its maker's id, so it is replaced with this graph's own.
        m_pher->Creator = m_spare.Id;
    }
    std::vector<double>& p = m_pher->Pher;
    p.insert(p.begin() + static_cast<std::ptrdiff_t>(pos), e.Pher);
    m_pher->Stamp = NextGraphStamp();
    if (m_traveled || e.Traveled) {
        // Every traveled edge at or after pos moves up by one; then the new edge.
        TraveledRecord& rec = OwnTraveled();
        const auto at = static_cast<int32_t>(pos);
        // Empty slots hold -1, which is below any position, so they stay untouched. Extra remains
        // ascending because the shift keeps the order.
        for (int32_t& x : rec.Out) {
            x += x >= at ? 1 : 0;
        }
        for (int32_t& x : rec.Extra) {
            x += x >= at ? 1 : 0;
        }
        if (e.Traveled) {
            // Runs after the offsets have moved, since it looks up the source of the new index.
            SetTraveledSlow(at, true);
        }
    }
    return static_cast<int32_t>(pos);
}

CVertex CColonyGraph::Vertex(int32_t i) const {
    CVertex v = m_topo->Vertices[static_cast<size_t>(i)];
    v.visited = Visited(i);
    return v;
}

void CColonyGraph::SetVertex(int32_t i, const CVertex& v) {
    GraphTopology& t = MutableTopology();
    CVertex& stored = t.Vertices[static_cast<size_t>(i)];
    stored = v;
    stored.visited = false;
    SetVisited(i, v.visited);
}

int32_t CColonyGraph::SourceSearch(int32_t e) const {
    const auto& off = m_topo->OutOffset;
    // Searching for the first offset above e steps over vertices without out-edges: with offsets
    // 0, 2, 2, 5, edge 2 stops at index 3 and yields source 2, not the empty vertex 1.
    const auto it = std::upper_bound(off.begin(), off.end(), e);
    return static_cast<int32_t>(it - off.begin()) - 1;
}

void CColonyGraph::SetEdge(int32_t e, const CEdge& edge) {
    // Only a real change of the distance detaches the shared vertex and edge lists.
    if (std::bit_cast<uint64_t>(Dist(e)) != std::bit_cast<uint64_t>(edge.Dist)) {
        SetDist(e, edge.Dist);
    }
    SetPher(e, edge.Pher);
    SetTraveled(e, edge.Traveled);
}

void CColonyGraph::SetDist(int32_t e, double dist) {
    MutableTopology().Dist[static_cast<size_t>(e)] = dist;
}

void CColonyGraph::TouchPher() {
    m_pher->Stamp = NextGraphStamp();
}

void CColonyGraph::ResetTo(const CColonyGraph& src) {
    if (this == &src) {
        return;
    }
    std::shared_ptr<TraveledRecord> own;
    // The buffer is saved only when no other copy uses it and src has no record; otherwise the
    // assignment just shares src's record.
    if (!src.m_traveled && m_traveled && m_traveled.use_count() == 1) {
        own = std::move(m_traveled);
    }
    *this = src;
    if (own) {
        // Nothing traveled: the same as no record at all.
        own->Out.assign(static_cast<size_t>(VertexCount()), -1);
        own->Extra.clear();
        m_traveled = std::move(own);
    }
}

CColonyGraph::TraveledRecord& CColonyGraph::OwnTraveled() {
    if (!m_traveled) {
        m_traveled = std::make_shared<TraveledRecord>();
        m_traveled->Out.assign(static_cast<size_t>(VertexCount()), -1);
    } else if (m_traveled.use_count() > 1) {
        m_traveled = std::make_shared<TraveledRecord>(*m_traveled);
    }
    return *m_traveled;
}

// Keeps the rule that Extra holds edges of u only while u's slot in Out is taken. The short path
// in SetTraveled relies on it: it fills an empty slot without looking into Extra.
void CColonyGraph::SetTraveledSlow(int32_t e, bool traveled) {
    if (!m_traveled && !traveled) {
        return;
    }
    TraveledRecord& rec = OwnTraveled();
    const int32_t u = Source(e);
    int32_t& out = rec.Out[static_cast<size_t>(u)];
    const auto extra = std::lower_bound(rec.Extra.begin(), rec.Extra.end(), e);
    const bool inExtra = extra != rec.Extra.end() && *extra == e;
    if (traveled) {
        if (out < 0) {
            out = e;
        } else if (out != e && !inExtra) {
            rec.Extra.insert(extra, e);
        }
        return;
    }
    if (inExtra) {
        rec.Extra.erase(extra);
    } else if (out == e) {
        // Another traveled out-edge of u, if any, takes the slot.
        out = -1;
        // Example: u owns edges 3 to 6, its slot holds 4 and Extra is {5, 9}. Clearing 4 finds 5
        // inside the range, moves it to the slot and leaves {9}. The value is read before erase
        // invalidates the iterator.
        const auto next = std::lower_bound(rec.Extra.begin(), rec.Extra.end(), OutBegin(u));
        if (next != rec.Extra.end() && *next < OutEnd(u)) {
            out = *next;
            rec.Extra.erase(next);
        }
    }
}

int32_t CColonyGraph::FindEdgeScan(int32_t u, int32_t v) const {
    const GraphTopology& t = *m_topo;
    const int32_t n = t.VertexCount();
    if (u < 0 || u >= n) {
        return -1;
    }
    // Walks u's edges in list order, so the lowest index wins among parallel edges.
    for (int32_t e = OutBegin(u), end = OutEnd(u); e < end; ++e) {
        if (t.Target[static_cast<size_t>(e)] == v) {
            return e;
        }
    }
    return -1;
}

int32_t CColonyGraph::SetAllPher(double value) {
    // Every value is replaced, so the rewrite access saves copying the old ones when the array is
    // shared.
    double* p = RewritePher().Dst;
    std::fill(p, p + EdgeCount(), value);
    return EdgeCount();
}

std::string CColonyGraph::PropsText(int32_t citiesNum) const {
    const CGraphProps& p = m_props;
    // The stream's default precision applies, so numbers show at most six significant digits:
    // 0.1234567 appears as 0.123457.
    std::ostringstream s;
    s << p.GraphName << ": "
      << "CitiesNum=" << citiesNum << ", "
      << "Symm Mutable=" << (p.SymMut ? "true" : "false") << ", Symm=" << (p.SymDist ? "true" : "false") << ", "
      << "AntID=" << p.GraphID << ", StartCity=" << p.StartID << ", "
      << "StartPher=" << p.StartPher << ", "
      << "Alpha=" << p.Alpha << ", "
      << "Beta=" << p.Beta << ", "
      << "EvapFactor=" << p.Evap << ", "
      << "CitiesExtent=" << p.CitiesExtent << "\n";
    return s.str();
}
