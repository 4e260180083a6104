#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CColonyGraph;

/**
 * The per-edge factors of the choice rule, kept in step with one graph's pheromone:
 * Heur = (Q / d)^beta, PowTau = tau^alpha, W = Heur * PowTau and V = Heur * tau.
 *
 * Each value is exactly what the rule computes at every step; the cache only avoids computing
 * the same power again while the pheromone of an edge has not changed.
 */
class TourWeightCache {
public:
    /** Brings the cache up to date with graph (pheromone, distances, alpha, beta and Q of its props). */
    void Sync(const CColonyGraph& graph);

    /** Takes a new pheromone value of edge e that the graph got through a local update. */
    void Update(int32_t e, double tau);
    /** Marks the cache as following the graph's pheromone as it is now. */
    void Follow(uint64_t pherStamp) {
        m_pherStamp = pherStamp;
    }

    const double* W() const {
        return m_w.data();
    }
    const double* V() const {
        return m_v.data();
    }
    /** True when every W is a number >= 0, so cumulative sums never decrease. */
    bool WMonotone() const {
        return m_badW == 0;
    }

    /** The distance the heuristic uses for an edge of distance 0 (or less): half the shortest
     *  positive distance, q when there is none; 0 when every distance is positive. */
    static double ZeroDistanceStandIn(const std::vector<double>& dist, double q);

    /** The cache of the calling thread: each worker has its own. */
    static TourWeightCache& ForThisThread();

private:
    void Recompute(size_t e, double tau);

    uint64_t m_topoStamp = 0;
    uint64_t m_pherStamp = 0;
    double m_alpha = 0.0;
    double m_beta = 0.0;
    double m_q = 0.0;
    bool m_valid = false;
    std::vector<double> m_heur;
    std::vector<uint64_t> m_tauBits;
    std::vector<double> m_w;
    std::vector<double> m_v;
    std::vector<uint8_t> m_bad; // per edge: W not a number >= 0
    int64_t m_badW = 0;
};
