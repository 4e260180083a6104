/*
 * Builds, for each city of a graph, a fixed-width row of its nearest targets with their edges and
 * distances, and keeps finished tables per thread. For() looks a table up by topology stamp and k
 * and runs the constructor on a miss. A reference it returned dies when a later miss on the same
 * thread refills that entry.
 */
#include "engine/NeighbourLists.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <tuple>

#include "engine/CColonyGraph.h"

NeighbourLists::NeighbourLists(const CColonyGraph& graph, int32_t k) : m_k(std::max(k, 0)) {
    const int32_t n = graph.VertexCount();
    const auto kk = static_cast<size_t>(m_k);
    // Rows are m_k wide whatever the out-degree; a city with fewer targets leaves -1 and 0.0 at
    // the end, and m_size tells where to stop.
    m_city.assign(static_cast<size_t>(n) * kk, -1);
    m_edge.assign(static_cast<size_t>(n) * kk, -1);
    m_dist.assign(static_cast<size_t>(n) * kk, 0.0);
    m_size.assign(static_cast<size_t>(n), 0);
    std::vector<int32_t> edges;
    for (int32_t c = 0; c < n; ++c) {
        edges.clear();
        for (int32_t e = graph.OutBegin(c), end = graph.OutEnd(c); e < end; ++e) {
            const int32_t t = graph.Target(e);
            // The first edge to a target counts, as FindEdge finds it; no loops.
            if (t != c && graph.FindEdge(c, t) == e) {
                edges.push_back(e);
            }
        }
        const size_t take = std::min(kk, edges.size());
        // Nearest first, ties by city number; NaN distances last.
        auto key = [&graph](int32_t e) {
            const double d = graph.Dist(e);
            const bool nan = d != d;
            return std::tuple(nan, nan ? 0.0 : d, graph.Target(e));
        };
        // The NaN flag in front of the key keeps the order strict, which the sort requires and a
        // bare comparison with NaN would break.
        std::partial_sort(edges.begin(), edges.begin() + static_cast<std::ptrdiff_t>(take), edges.end(),
                          [&key](int32_t a, int32_t b) { return key(a) < key(b); });
        const size_t row = static_cast<size_t>(c) * kk;
        for (size_t i = 0; i < take; ++i) {
            m_edge[row + i] = edges[i];
            m_city[row + i] = graph.Target(edges[i]);
            m_dist[row + i] = graph.Dist(edges[i]);
        }
        m_size[static_cast<size_t>(c)] = static_cast<int32_t>(take);
    }
}

const NeighbourLists& NeighbourLists::For(const CColonyGraph& graph, int32_t k) {
    struct Entry {
        uint64_t stamp = 0;
        int32_t k = -1;
        std::unique_ptr<NeighbourLists> lists;
    };
    thread_local Entry entries[2];
    const uint64_t stamp = graph.Topology().Stamp;
    for (Entry& e : entries) {
        if (e.lists && e.stamp == stamp && e.k == k) {
            return *e.lists;
        }
    }
    // Two entries: the choice rule's candidates and the local search's neighbours.
    Entry& slot = entries[0].k == k || !entries[0].lists ? entries[0] : entries[1];
    // With k 20 and then 8, the tables land in entries 0 and 1; a changed graph asked for with 20
    // refills entry 0 alone.
    slot.lists = std::make_unique<NeighbourLists>(graph, k);
    slot.stamp = stamp;
    slot.k = k;
    return *slot.lists;
}
