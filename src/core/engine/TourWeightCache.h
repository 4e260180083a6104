#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class CColonyGraph;
class NeighbourLists;

/**
 * The per-edge factors of the choice rule, kept in step with one graph's pheromone:
 * W = (Q / d)^beta * tau^alpha and V = (Q / d)^beta * tau.
 *
 * Each value is exactly what the rule computes at every step; the cache only avoids computing
 * the same power again while the pheromone of an edge has not changed.
 *
 * Values are kept by slot. For a standard complete graph the slot of the edge c->j is c * n + j
 * (a square table, so a row is indexed by the target city alone; the diagonal holds 0 and is never
 * a candidate); for any other graph the slot is the edge index.
 */
class TourWeightCache {
public:
    /** Brings the cache up to date with graph (pheromone, distances, alpha, beta and Q of its props). */
    void Sync(const CColonyGraph& graph);

    /** Runs part(0) .. part(count - 1), in any order and on any threads, and returns when all ended. */
    using PartRunner = std::function<void(int32_t count, const std::function<void(int32_t)>& part)>;
    /** Sync, with the recomputation of a whole square table split over runner's parts: the same values. */
    void Sync(const CColonyGraph& graph, const PartRunner& runner);

    /** Takes a new pheromone value of the edge in slot s that the graph got through a local update. */
    void UpdateSlot(size_t s, double tau) {
        m_candFor = nullptr;
        if (m_alphaOne) {
            // tau^1 is tau: W and V are the same value.
            const double w = m_heur[s] * tau;
            m_badW += Bad(w) - Bad(m_w[s]);
            m_w[s] = w;
        } else {
            Recompute(s, tau);
        }
    }
    /** After Sync: gathers W of every city's candidates in list order, so that a walk reads one
     *  short row per step instead of entries scattered over the whole table. */
    void SyncCandidates(const NeighbourLists& lists);
    /** What a walk with candidate lists needs: Sync and SyncCandidates; with alpha 1 on a standard
     *  complete graph only the candidates' W (Partial: W() is then empty). */
    void SyncForCandidates(const CColonyGraph& graph, const NeighbourLists& lists, const PartRunner& runner = {});
    /** True when only the candidates' W are kept (SyncForCandidates). */
    bool Partial() const {
        return m_partial;
    }
    /** With Partial: LastLargestUnvisited over the W of c's out-edges in graph (synced) and the
     *  graph's visited flags. */
    int32_t PartialLastLargest(const CColonyGraph& graph, int32_t c) const;
    /** W of the i-th candidate of c: CandidateW()[c * K + i] (valid after SyncCandidates). */
    const double* CandidateW() const {
        return m_candW.data();
    }

    /** True when the cache is up to date with graph as Sync would leave it (nothing to do). */
    bool InStepWith(const CColonyGraph& graph) const;
    /** Marks the cache as following the graph's pheromone as it is now. */
    void Follow(uint64_t pherStamp) {
        m_pherStamp = pherStamp;
    }

    /** True when slots are c * n + j (a standard complete graph); else edge indices. */
    bool Square() const {
        return m_square;
    }
    /** The slot of edge e from c to j. */
    size_t Slot(int32_t c, int32_t j, int32_t e) const {
        return m_square ? static_cast<size_t>(c) * m_n + static_cast<size_t>(j) : static_cast<size_t>(e);
    }

    const double* W() const {
        return m_w.data();
    }
    const double* V() const {
        return m_alphaOne ? m_w.data() : m_v.data();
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
    static int64_t Bad(double w) {
        return w >= 0.0 ? 0 : 1;
    }
    void Recompute(size_t s, double tau);
    void SyncHeur(const CColonyGraph& graph);
    /** m_candW[c * K + i] = weight(c, i-th candidate of c, its edge) for the n cities of lists. */
    template <typename F> void GatherCandidates(const NeighbourLists& lists, size_t n, F&& weight);
    void RecomputeAll(const CColonyGraph& graph, const PartRunner* runner);

    uint64_t m_topoStamp = 0;
    uint64_t m_pherStamp = 0;
    double m_alpha = 0.0;
    double m_beta = 0.0;
    double m_q = 0.0;
    bool m_valid = false;
    bool m_alphaOne = false;
    bool m_square = false;
    bool m_partial = false; // only heur and the candidates' W are kept
    size_t m_n = 0;
    std::vector<double> m_heur;
    std::vector<uint64_t> m_tauBits; // alpha != 1 only: the tau each slot was computed from
    std::vector<double> m_w;
    std::vector<double> m_v; // alpha != 1 only
    int64_t m_badW = 0;      // how many W are not a number >= 0
    std::vector<double> m_candW;
    const NeighbourLists* m_candFor = nullptr; // the lists m_candW was gathered for, null: stale
    uint64_t m_candPher = 0;
    uint64_t m_candTopo = 0;
    int32_t m_candK = -1;
};
