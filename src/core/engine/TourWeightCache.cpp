#include "engine/TourWeightCache.h"

#include <bit>
#include <cmath>

#include "engine/CColonyGraph.h"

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

void TourWeightCache::Recompute(size_t e, double tau) {
    m_tauBits[e] = std::bit_cast<uint64_t>(tau);
    // pow(x, 1) is x for every x in the C library we build with (a test checks it).
    const double powTau = m_alpha == 1.0 ? tau : std::pow(tau, m_alpha);
    m_w[e] = m_heur[e] * powTau;
    m_v[e] = m_heur[e] * tau;
    const uint8_t bad = m_w[e] >= 0.0 ? 0 : 1;
    m_badW += bad - m_bad[e];
    m_bad[e] = bad;
}

void TourWeightCache::Sync(const CColonyGraph& graph) {
    const GraphTopology& topo = graph.Topology();
    const double alpha = graph.Props().Alpha;
    const double beta = graph.Props().Beta;
    const double q = static_cast<double>(graph.Props().CitiesExtent);
    const auto count = static_cast<size_t>(topo.EdgeCount());
    const bool sameRule = m_valid && std::bit_cast<uint64_t>(alpha) == std::bit_cast<uint64_t>(m_alpha);
    const bool sameHeur = m_valid && m_topoStamp == topo.Stamp &&
                          std::bit_cast<uint64_t>(beta) == std::bit_cast<uint64_t>(m_beta) &&
                          std::bit_cast<uint64_t>(q) == std::bit_cast<uint64_t>(m_q) && m_heur.size() == count;
    if (sameRule && sameHeur && m_pherStamp == graph.PherStamp()) {
        return;
    }
    const double* pher = graph.PherData();
    if (!sameHeur) {
        m_heur.resize(count);
        const double zeroAs = ZeroDistanceStandIn(topo.Dist, q);
        for (size_t e = 0; e < count; ++e) {
            const double d = topo.Dist[e];
            m_heur[e] = std::pow(q / (d > 0.0 ? d : zeroAs), beta);
        }
        m_beta = beta;
        m_q = q;
        m_topoStamp = topo.Stamp;
    }
    m_alpha = alpha;
    if (!sameRule || !sameHeur) {
        m_tauBits.assign(count, 0);
        m_w.assign(count, 0.0);
        m_v.assign(count, 0.0);
        m_bad.assign(count, 0);
        m_badW = 0;
        for (size_t e = 0; e < count; ++e) {
            Recompute(e, pher[e]);
        }
    } else {
        for (size_t e = 0; e < count; ++e) {
            if (std::bit_cast<uint64_t>(pher[e]) != m_tauBits[e]) {
                Recompute(e, pher[e]);
            }
        }
    }
    m_pherStamp = graph.PherStamp();
    m_valid = true;
}

void TourWeightCache::Update(int32_t e, double tau) {
    Recompute(static_cast<size_t>(e), tau);
}
