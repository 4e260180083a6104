#include "engine/TourWeightCache.h"

#include <bit>
#include <cmath>

#include "engine/CColonyGraph.h"

namespace {

/** Calls f(slot, edge) for every edge of topo, in slot order. */
template <typename F> void ForEachSlot(const GraphTopology& topo, bool square, F&& f) {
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
    return shortest > 0.0 ? shortest * 0.5 : q;
}

TourWeightCache& TourWeightCache::ForThisThread() {
    thread_local TourWeightCache cache;
    return cache;
}

void TourWeightCache::Recompute(size_t s, double tau) {
    m_tauBits[s] = std::bit_cast<uint64_t>(tau);
    const double powTau = std::pow(tau, m_alpha);
    m_w[s] = m_heur[s] * powTau;
    m_v[s] = m_heur[s] * tau;
    const uint8_t bad = m_w[s] >= 0.0 ? 0 : 1;
    m_badW += bad - m_bad[s];
    m_bad[s] = bad;
}

void TourWeightCache::RecomputeAll(const CColonyGraph& graph) {
    const double* pher = graph.PherData();
    const double* heur = m_heur.data();
    double* w = m_w.data();
    uint8_t* bad = m_bad.data();
    int64_t badW = 0;
    // Recomputing a product costs no more than checking whether its tau changed.
    ForEachSlot(graph.Topology(), m_square, [&](size_t s, size_t e) {
        const double x = heur[s] * pher[e];
        w[s] = x;
        const uint8_t b = x >= 0.0 ? 0 : 1;
        bad[s] = b;
        badW += b;
    });
    m_badW = badW;
}

void TourWeightCache::Sync(const CColonyGraph& graph) {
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
    if (sameRule && sameHeur && m_pherStamp == graph.PherStamp()) {
        return;
    }
    const double* pher = graph.PherData();
    m_valid = false; // until the end, in case an allocation fails
    if (!sameHeur) {
        m_square = square;
        m_n = n;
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
    m_alpha = alpha;
    // pow(x, 1) is x for every x in the C library we build with (a test checks it).
    m_alphaOne = alpha == 1.0;
    if (!sameHeur || m_w.size() != count) {
        m_w.assign(count, 0.0);
        m_bad.assign(count, 0);
    }
    if (m_alphaOne) {
        RecomputeAll(graph);
    } else if (!sameRule || !sameHeur || m_tauBits.size() != count) {
        m_tauBits.assign(count, 0);
        m_v.assign(count, 0.0);
        m_bad.assign(count, 0);
        m_badW = 0;
        ForEachSlot(topo, square, [&](size_t s, size_t e) { Recompute(s, pher[e]); });
    } else {
        ForEachSlot(topo, square, [&](size_t s, size_t e) {
            if (std::bit_cast<uint64_t>(pher[e]) != m_tauBits[s]) {
                Recompute(s, pher[e]);
            }
        });
    }
    m_pherStamp = graph.PherStamp();
    m_valid = true;
}
