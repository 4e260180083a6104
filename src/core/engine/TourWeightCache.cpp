/*
 * Keeps the roulette weight W = (q / distance)^beta * tau^alpha of the edges, so that a tour step
 * reads it instead of calling pow. A sync compares stamps and parameters with those of the last
 * one and redoes what changed: the distance factor, the whole weight table or single weights. With
 * alpha 1 on a standard complete graph, SyncForCandidates keeps just the candidates' weights, and
 * PartialLastLargest multiplies a row when they run out. A cache has to be synced after the
 * graph's pheromone or parameters change and before its weights are read.
 */
#include "engine/TourWeightCache.h"

#include <bit>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/CColonyGraph.h"
#include "engine/NeighbourLists.h"

namespace {

/** Calls f(slot, edge) for every edge of topo, in slot order. */
template <typename F> void ForEachSlot(const GraphTopology& topo, bool square, F&& f) {
    // In the square form slot c * n + j belongs to target j, and the diagonal has a slot but no
    // edge. With n = 4 and c = 2, slots 8 and 9 take edges 6 and 7, slot 10 is skipped and slot 11
    // takes edge 8. Otherwise slot and edge number are the same.
    if (!square) {
        for (size_t e = 0, count = static_cast<size_t>(topo.EdgeCount()); e < count; ++e) {
            f(e, e);
        }
        return;
    }
    const auto n = static_cast<size_t>(topo.VertexCount());
    for (size_t c = 0; c < n; ++c) {
        const size_t row = c * n;
        const size_t first = c * (n - 1); // the standard layout: c's out-edges skip c itself
        for (size_t j = 0; j < c; ++j) {
            f(row + j, first + j);
        }
        for (size_t j = c + 1; j < n; ++j) {
            f(row + j, first + j - 1);
        }
    }
}

} // namespace

double TourWeightCache::ZeroDistanceStandIn(const std::vector<double>& dist, double q) {
    // Two cities at one place would get an infinite weight that swamps the roulette; the edge
    // between them counts as half the shortest real distance, so it is still the likeliest.
    double shortest = 0.0;
    bool zero = false;
    for (const double d : dist) {
        if (d > 0.0) {
            shortest = shortest > 0.0 && shortest < d ? shortest : d;
        } else {
            zero = true;
        }
    }
    if (!zero) {
        return 0.0;
    }
    // Distances 0, 4 and 6 give 2. With no positive distance at all the result is q, which makes
    // the ratio q / q equal 1 for a nonzero q.
    return shortest > 0.0 ? shortest * 0.5 : q;
}

// One cache per thread, so no locking is needed, but a sync on one thread does nothing for the
// cache of another.
TourWeightCache& TourWeightCache::ForThisThread() {
    thread_local TourWeightCache cache;
    return cache;
}

void TourWeightCache::Recompute(size_t s, double tau) {
    // The bits of tau are kept so that Sync can tell an unchanged edge without calling pow; unlike
    // ==, a comparison of bits also finds a NaN equal to itself.
    m_tauBits[s] = std::bit_cast<uint64_t>(tau);
    const double powTau = std::pow(tau, m_alpha);
    const double w = m_heur[s] * powTau;
    // The count of bad weights is moved by the difference between new and old, so m_w[s] must
    // still hold the old weight here and m_badW must match the table beforehand.
    m_badW += Bad(w) - Bad(m_w[s]);
    m_w[s] = w;
    // This product takes tau without the power: heur 0.5, tau 3 and alpha 2 give W = 4.5 but 1.5
    // here.
    m_v[s] = m_heur[s] * tau;
}

namespace {

/** w[s + i] = heur[s + i] * pher[e + i] for i < len; returns how many are bad (negative or NaN). */
int64_t Products(const double* heur, const double* pher, double* w, size_t s, size_t e, size_t len) {
    int64_t bad = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // Two at a time; !(x >= 0) is true for negative values and NaN, as Bad says.
    const __m128d zero = _mm_setzero_pd();
    for (; i + 2 <= len; i += 2) {
        const __m128d x = _mm_mul_pd(_mm_loadu_pd(heur + s + i), _mm_loadu_pd(pher + e + i));
        _mm_storeu_pd(w + s + i, x);
        const int mask = _mm_movemask_pd(_mm_cmpnge_pd(x, zero));
        // The mask is 0 to 3, one bit per lane, so a mask of 3 adds 2. An odd len leaves its last
        // product to the loop below.
        bad += (mask & 1) + (mask >> 1);
    }
#endif
    for (; i < len; ++i) {
        const double x = heur[s + i] * pher[e + i];
        w[s + i] = x;
        bad += x >= 0.0 ? 0 : 1;
    }
    return bad;
}

} // namespace

void TourWeightCache::RecomputeAll(const CColonyGraph& graph, const PartRunner* runner) {
    const double* pher = graph.PherData();
    const double* heur = m_heur.data();
    double* w = m_w.data();
    int64_t bad = 0;
    // Recomputing a product costs no more than checking whether its tau changed.
    auto run = [&](size_t s, size_t e, size_t len) { bad += Products(heur, pher, w, s, e, len); };
    const GraphTopology& topo = graph.Topology();
    // An empty runner is the serial case. Parts write separate rows and separate entries of bads,
    // so they need no lock, and the weights are the same as in the serial loop.
    if (m_square && runner != nullptr && *runner) {
        // Rows in parts; each part counts its own bad values, added up in part order.
        const auto n = static_cast<size_t>(topo.VertexCount());
        constexpr int32_t kParts = 10;
        std::vector<int64_t> bads(kParts, 0);
        (*runner)(kParts, [&](int32_t part) {
            // Neighbouring parts share a bound, so each city falls into one part: 25 cities give 0
            // to 2, 2 to 5 and so on up to 22 to 25, the end excluded. With fewer than 10 cities
            // some parts are empty.
            const size_t from = n * static_cast<size_t>(part) / kParts;
            const size_t to = n * (static_cast<size_t>(part) + 1) / kParts;
            int64_t partBad = 0;
            for (size_t c = from; c < to; ++c) {
                // The two calls cover the row before and after the diagonal. The diagonal slot is
                // not written and keeps the 0.0 that Sync assigned.
                partBad += Products(heur, pher, w, c * n, c * (n - 1), c);
                partBad += Products(heur, pher, w, c * n + c + 1, c * (n - 1) + c, n - 1 - c);
            }
            bads[static_cast<size_t>(part)] = partBad;
        });
        for (const int64_t b : bads) {
            bad += b;
        }
    } else if (m_square) {
        const auto n = static_cast<size_t>(topo.VertexCount());
        for (size_t c = 0; c < n; ++c) {
            run(c * n, c * (n - 1), c);
            run(c * n + c + 1, c * (n - 1) + c, n - 1 - c);
        }
    } else {
        run(0, 0, m_w.size());
    }
    m_badW = bad;
}

template <typename F> void TourWeightCache::GatherCandidates(const NeighbourLists& lists, size_t n, F&& weight) {
    const auto k = static_cast<size_t>(lists.K());
    // Rows are K wide; places past a city's list size stay 0.0.
    m_candW.assign(n * k, 0.0);
    for (size_t c = 0; c < n; ++c) {
        const auto city = static_cast<int32_t>(c);
        const int32_t* to = lists.Of(city);
        const int32_t* edge = lists.EdgesOf(city);
        double* row = m_candW.data() + c * k;
        for (int32_t i = 0, size = lists.Size(city); i < size; ++i) {
            row[i] = weight(city, to[i], edge[i]);
        }
    }
}

void TourWeightCache::SyncHeur(const CColonyGraph& graph) {
    const GraphTopology& topo = graph.Topology();
    const double beta = graph.Props().Beta;
    const double q = static_cast<double>(graph.Props().CitiesExtent);
    const bool square = topo.StandardComplete();
    const auto n = static_cast<size_t>(topo.VertexCount());
    const size_t count = square ? n * n : static_cast<size_t>(topo.EdgeCount());
    m_square = square;
    m_n = n;
    // Diagonal slots stay 0.0, as ForEachSlot does not visit them. For the others, q = 100,
    // distance 50 and beta 2 give 4.
    m_heur.assign(count, 0.0);
    const double* dist = topo.Dist.data();
    const double zeroAs = ZeroDistanceStandIn(topo.Dist, q);
    ForEachSlot(topo, square, [&](size_t s, size_t e) {
        const double d = dist[e];
        m_heur[s] = std::pow(q / (d > 0.0 ? d : zeroAs), beta);
    });
    m_beta = beta;
    m_q = q;
    m_topoStamp = topo.Stamp;
}

void TourWeightCache::SyncForCandidates(const CColonyGraph& graph, const NeighbourLists& lists,
                                        const PartRunner& runner) {
    const GraphTopology& topo = graph.Topology();
    const double alpha = graph.Props().Alpha;
    // The shortcut needs W to be a plain product and the square layout; otherwise the full table
    // is brought up to date first and the candidates are copied from it.
    if (alpha != 1.0 || !topo.StandardComplete()) {
        Sync(graph, runner);
        SyncCandidates(lists);
        return;
    }
    const double beta = graph.Props().Beta;
    const double q = static_cast<double>(graph.Props().CitiesExtent);
    const auto n = static_cast<size_t>(topo.VertexCount());
    const bool sameHeur = m_valid && m_topoStamp == topo.Stamp && m_square && m_heur.size() == n * n &&
                          std::bit_cast<uint64_t>(beta) == std::bit_cast<uint64_t>(m_beta) &&
                          std::bit_cast<uint64_t>(q) == std::bit_cast<uint64_t>(m_q);
    // The address of lists could be reused by a later table, so its K is compared too, and
    // sameHeur covers the topology.
    if (sameHeur && m_partial && m_candFor == &lists && m_candK == lists.K() && m_candPher == graph.PherStamp()) {
        return;
    }
    // Cleared until the last line, so that an exception in between leaves a cache that the next
    // sync rebuilds.
    m_valid = false;
    m_candFor = nullptr;
    if (!sameHeur) {
        SyncHeur(graph);
    }
    // With alpha 1, W is heur * tau: only the candidates' W are kept, and a walk whose candidates
    // are all visited multiplies the row it needs itself. The whole table is not kept at all.
    m_alpha = alpha;
    m_alphaOne = true;
    m_partial = true;
    // Swapping with an empty vector gives the memory back, which clear() would not. The size of
    // m_w then no longer fits, so a later Sync builds the table and its bad count from zero.
    std::vector<double>().swap(m_w);
    std::vector<double>().swap(m_v);
    std::vector<uint64_t>().swap(m_tauBits);
    const double* pher = graph.PherData();
    int64_t bad = 0;
    GatherCandidates(lists, n, [&](int32_t c, int32_t to, int32_t edge) {
        const double w = m_heur[static_cast<size_t>(c) * n + static_cast<size_t>(to)] * pher[edge];
        bad += Bad(w);
        return w;
    });
    // In partial mode this counts bad weights among the candidates, not over the whole graph.
    m_badW = bad;
    m_pherStamp = graph.PherStamp();
    m_candFor = &lists;
    m_candK = lists.K();
    m_candPher = m_pherStamp;
    m_candTopo = m_topoStamp;
    m_valid = true;
}

// Valid for the alpha 1, square form, since it multiplies by tau without a power. Of equal weights
// the last wins: 2, 5, 5 picks the third. City c must already be marked visited, because the
// fallback scan does not skip it.
int32_t TourWeightCache::PartialLastLargest(const CColonyGraph& graph, int32_t c) const {
    const auto n = static_cast<size_t>(graph.VertexCount());
    const auto cs = static_cast<size_t>(c);
    const double* heur = m_heur.data() + cs * n;
    const double* pher = graph.PherData() + cs * (n - 1); // c's out-edges skip c itself
    const uint8_t* visited = graph.VisitedData();
    double best = -std::numeric_limits<double>::infinity();
    int32_t pick = -1;
    // The scan of LastLargestUnvisited in one pass, each product made where it is compared.
    auto look = [&](size_t j, double w) {
        const bool take = visited[j] == 0 && w >= best;
        best = take ? w : best;
        pick = take ? static_cast<int32_t>(j) : pick;
    };
    for (size_t j = 0; j < cs; ++j) {
        look(j, heur[j] * pher[j]);
    }
    // Past c the edge index lags the city by one: for c = 2, city 3 reads pher[2].
    for (size_t j = cs + 1; j < n; ++j) {
        look(j, heur[j] * pher[j - 1]);
    }
    if (pick < 0) {
        // No weight is a number: the first city left.
        for (size_t j = 0; j < n; ++j) {
            if (visited[j] == 0) {
                return static_cast<int32_t>(j);
            }
        }
    }
    return pick;
}

void TourWeightCache::SyncCandidates(const NeighbourLists& lists) {
    if (m_candFor == &lists && m_candK == lists.K() && m_candPher == m_pherStamp && m_candTopo == m_topoStamp) {
        return;
    }
    // Must follow Sync, as the weights are copied out of m_w. The owner is cleared first so that a
    // failed gather is not taken for a finished one.
    m_candFor = nullptr;
    GatherCandidates(lists, m_n, [this](int32_t c, int32_t to, int32_t edge) { return m_w[Slot(c, to, edge)]; });
    m_candFor = &lists;
    m_candK = lists.K();
    m_candPher = m_pherStamp;
    m_candTopo = m_topoStamp;
}

bool TourWeightCache::InStepWith(const CColonyGraph& graph) const {
    const GraphTopology& topo = graph.Topology();
    const auto n = static_cast<size_t>(topo.VertexCount());
    const bool square = topo.StandardComplete();
    const size_t count = square ? n * n : static_cast<size_t>(topo.EdgeCount());
    // A partial cache does not pass, since it has no m_w. Saved pheromone bits are asked for only
    // when alpha is not 1, because the product form does not use them.
    return m_valid && !m_partial && m_pherStamp == graph.PherStamp() && m_topoStamp == topo.Stamp &&
           m_square == square && m_heur.size() == count && m_w.size() == count &&
           std::bit_cast<uint64_t>(graph.Props().Alpha) == std::bit_cast<uint64_t>(m_alpha) &&
           std::bit_cast<uint64_t>(graph.Props().Beta) == std::bit_cast<uint64_t>(m_beta) &&
           std::bit_cast<uint64_t>(static_cast<double>(graph.Props().CitiesExtent)) == std::bit_cast<uint64_t>(m_q) &&
           (m_alphaOne || m_tauBits.size() == count);
}

void TourWeightCache::Sync(const CColonyGraph& graph) {
    Sync(graph, PartRunner());
}

void TourWeightCache::Sync(const CColonyGraph& graph, const PartRunner& runner) {
    const GraphTopology& topo = graph.Topology();
    const double alpha = graph.Props().Alpha;
    const double beta = graph.Props().Beta;
    const double q = static_cast<double>(graph.Props().CitiesExtent);
    const bool square = topo.StandardComplete();
    const auto n = static_cast<size_t>(topo.VertexCount());
    const size_t count = square ? n * n : static_cast<size_t>(topo.EdgeCount());
    const bool sameRule = m_valid && std::bit_cast<uint64_t>(alpha) == std::bit_cast<uint64_t>(m_alpha);
    const bool sameHeur = m_valid && m_topoStamp == topo.Stamp && m_square == square && m_heur.size() == count &&
                          std::bit_cast<uint64_t>(beta) == std::bit_cast<uint64_t>(m_beta) &&
                          std::bit_cast<uint64_t>(q) == std::bit_cast<uint64_t>(m_q);
    // After a partial sync the stamps can match although m_w is empty, hence the test of
    // m_partial.
    if (sameRule && sameHeur && !m_partial && m_pherStamp == graph.PherStamp()) {
        return;
    }
    const double* pher = graph.PherData();
    m_valid = false; // until the end, in case an allocation fails
    // SyncCandidates compares stamps but not alpha or beta; clearing the owner makes it copy again
    // when only a parameter changed.
    m_candFor = nullptr;
    if (!sameHeur) {
        SyncHeur(graph);
    }
    m_partial = false;
    // Recompute reads m_alpha, so the new value has to be in place before the loops below.
    m_alpha = alpha;
    // pow(x, 1) is x for every x in the C library we build with (a test checks it).
    m_alphaOne = alpha == 1.0;
    // The zeroed table and the zero count belong together: Recompute subtracts the badness of the
    // old weight, and 0.0 is not bad.
    if (!sameHeur || m_w.size() != count) {
        m_w.assign(count, 0.0);
        m_badW = 0;
    }
    if (m_alphaOne) {
        RecomputeAll(graph, &runner);
    } else if (!sameRule || !sameHeur || m_tauBits.size() != count) {
        // The zeros are mere placeholders, as the next loop recomputes each edge without comparing
        // bits.
        m_tauBits.assign(count, 0);
        m_v.assign(count, 0.0);
        ForEachSlot(topo, square, [&](size_t s, size_t e) { Recompute(s, pher[e]); });
    } else {
        // Only edges whose tau changed pay for a pow here, which helps when an epoch leaves many
        // of them untouched.
        ForEachSlot(topo, square, [&](size_t s, size_t e) {
            if (std::bit_cast<uint64_t>(pher[e]) != m_tauBits[s]) {
                Recompute(s, pher[e]);
            }
        });
    }
    m_pherStamp = graph.PherStamp();
    m_valid = true;
}
