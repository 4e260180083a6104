#include "engine/CACSTravel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/LocalSearch.h"
#include "params/ChoiceNames.h"
#include "engine/NeighbourLists.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "engine/Roulette.h"
#include "engine/TourWeightCache.h"
#include "engine/AlgorithmTable.h"
#include "params/ParamTables.h"

namespace {

// Candidate buffers and the unvisited lists of the calling thread, reused from epoch to epoch.
struct AcsScratch {
    std::vector<double> prefix;
    std::vector<double> blockMax;
    std::vector<int32_t> city;
    std::array<std::vector<int32_t>, kAntsNumber> unvisited;
    std::vector<double> candW; // W and V of every city's candidates, in list order
    std::vector<double> candV;
};

AcsScratch& Scratch() {
    thread_local AcsScratch scratch;
    return scratch;
}

CColonyGraph& WorkingGraph(CColony& colony, int32_t key) {
    const auto it = colony.Ants.find(key);
    if (it == colony.Ants.end()) {
        throw std::invalid_argument("Ant Colony System: missing working ant " + std::to_string(key));
    }
    return it->second.Graph;
}

/** True when the colony's graph and the ten working ants' copies are the only owners of one
 *  pheromone array and one edge layout, so that one write serves all eleven graphs. */
bool SharesOneStore(const CColony& colony) {
    if (colony.Graph.PherShareCount() != kAntsNumber + 1) {
        return false;
    }
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        const auto it = colony.Ants.find(i);
        if (it == colony.Ants.end() || !it->second.Graph.SharesPherWith(colony.Graph) ||
            &it->second.Graph.Topology() != &colony.Graph.Topology()) {
            return false;
        }
    }
    return true;
}

/** The candidate lists of the choice rule, or null when every city is a candidate. */
const NeighbourLists* Candidates(const CColonyGraph& g, const ProcessSettings& settings) {
    const int32_t k = settings.Candidates;
    return k > 0 ? &NeighbourLists::For(g, k) : nullptr;
}

bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

/** Position in list of the last candidate whose value is the largest, counting only values >= -1
 *  (what a scan from best = -1 replacing on value >= best finds), or m when there is none.
 *  blockMax: room for m / 4 values. */
size_t LastLargest(const double* row, const int32_t* list, size_t m, double* blockMax) {
    // The largest value of each block of four (NaN never wins, as in the scan), and of all blocks.
    const size_t blocks = m / 4;
    double top = -1.0;
    for (size_t b = 0; b < blocks; ++b) {
        const int32_t* at = list + b * 4;
        double t = -1.0;
        for (size_t l = 0; l < 4; ++l) {
            const double a = row[at[l]];
            t = a > t ? a : t;
        }
        blockMax[b] = t;
        top = t > top ? t : top;
    }
    for (size_t j = blocks * 4; j < m; ++j) {
        const double a = row[list[j]];
        top = a > top ? a : top;
    }
    // The last position holding it: the tail, then the blocks from the end (-0 and +0 count as
    // equal, as in the scan).
    for (size_t j = m; j-- > blocks * 4;) {
        if (row[list[j]] == top) {
            return j;
        }
    }
    for (size_t b = blocks; b-- > 0;) {
        if (blockMax[b] == top) {
            for (size_t j = b * 4 + 4; j-- > b * 4;) {
                if (row[list[j]] == top) {
                    return j;
                }
            }
        }
    }
    return m;
}

} // namespace

/** The two steps and the local update, with the weights of the choice rule from the cache. */
struct CACSTravel::Steps {
    struct Written {
        int32_t edge;    ///< from->to in the colony's graph
        int32_t reverse; ///< to->from when symmetric, else -1
        int32_t from;    ///< city ids
        int32_t to;
        double tau;
    };

    static constexpr size_t kNone = static_cast<size_t>(-1);

    static int32_t CheckedCurrent(const CAnt& ant) {
        const int32_t c = ant.CurrCity;
        if (c < 0 || c >= ant.Graph.VertexCount() || !ant.Graph.Visited(c)) {
            throw std::invalid_argument("Ant Colony System: the current city is not visited");
        }
        return c;
    }

    /** The move that closes both steps: walk c->k in the ant's copy. pos: k's place in unvisited. */
    static int32_t MoveTo(CAnt& ant, int32_t c, int32_t k, std::vector<int32_t>* unvisited, size_t pos) {
        CColonyGraph& g = ant.Graph;
        const int32_t e = g.FindEdge(c, k);
        if (e < 0) {
            throw std::invalid_argument("Ant Colony System: the walked edge is missing from the ant's graph");
        }
        g.SetVisited(k, true);
        g.SetTraveled(e, true);
        ant.CurrCity = k;
        CAntPath& path = ant.Travel_Path;
        if (path.BackedBy(&g.Topology())) {
            path.AppendBacked(k);
        } else {
            path.PushVertex(g, k);
        }
        ant.TravelLength += g.Dist(e);
        if (k == ant.StartCity) {
            if (path.size() != static_cast<size_t>(g.VertexCount()) + 1) {
                throw std::invalid_argument("Ant Colony System: the tour closed before every city was visited");
            }
            ++ant.Curr_Epoch;
        } else if (unvisited) {
            if (pos == kNone) {
                const auto it = std::lower_bound(unvisited->begin(), unvisited->end(), k);
                pos = it != unvisited->end() && *it == k ? static_cast<size_t>(it - unvisited->begin()) : kNone;
            }
            if (pos != kNone) {
                unvisited->erase(unvisited->begin() + static_cast<std::ptrdiff_t>(pos));
            }
        }
        return k;
    }

    /** V: (Q / d)^beta * tau per slot. unvisited: the candidates of a standard complete graph in
     *  ascending order, or null to scan the out-edges. */
    /** With candidate lists, when every candidate of c is visited: the unvisited city with the
     *  largest (Q / d)^beta * tau^alpha, the last of equal ones in out-edge order (the first
     *  unvisited one when no weight is a number), or -1 when none is left. */
    static int32_t LargestWeight(const CAnt& ant, const TourWeightCache& cache, int32_t c) {
        const CColonyGraph& g = ant.Graph;
        const double* w = cache.W();
        double best = -std::numeric_limits<double>::infinity();
        int32_t k = -1;
        int32_t first = -1;
        for (int32_t e = g.OutBegin(c), end = g.OutEnd(c); e < end; ++e) {
            const int32_t j = g.Target(e);
            if (g.Visited(j) || g.FindEdge(c, j) != e) {
                continue;
            }
            first = first < 0 ? j : first;
            const double value = w[cache.Slot(c, j, e)];
            if (value >= best) {
                best = value;
                k = j;
            }
        }
        return k >= 0 ? k : first;
    }

    static int32_t Exploit(CAnt& ant, const TourWeightCache& cache, std::vector<int32_t>* unvisited,
                           const NeighbourLists* nl) {
        const int32_t c = CheckedCurrent(ant);
        const CColonyGraph& g = ant.Graph;
        const double* v = cache.V();
        int32_t k = ant.StartCity;
        size_t pos = kNone;
        if (nl) {
            // The best of the unvisited candidates, nearest first, the last of equal ones.
            double best = -1.0;
            bool any = false;
            const int32_t* city = nl->Of(c);
            const int32_t* edge = nl->EdgesOf(c);
            for (int32_t i = 0, size = nl->Size(c); i < size; ++i) {
                if (g.Visited(city[i])) {
                    continue;
                }
                any = true;
                const double value = v[cache.Slot(c, city[i], edge[i])];
                if (value >= best) {
                    best = value;
                    k = city[i];
                }
            }
            if (!any) {
                const int32_t j = LargestWeight(ant, cache, c);
                k = j >= 0 ? j : ant.StartCity;
            }
        } else if (unvisited) {
            const size_t m = unvisited->size();
            AcsScratch& s = Scratch();
            s.blockMax.resize(m / 4 + 1);
            const size_t j = LastLargest(v + cache.Slot(c, 0, 0), unvisited->data(), m, s.blockMax.data());
            if (j < m) {
                pos = j;
                k = (*unvisited)[j];
            }
        } else {
            double best = -1.0;
            for (int32_t e = g.OutBegin(c), end = g.OutEnd(c); e < end; ++e) {
                const int32_t j = g.Target(e);
                if (g.Visited(j)) {
                    continue;
                }
                const int32_t ej = g.FindEdge(c, j);
                if (ej < 0) {
                    throw std::invalid_argument("Ant Colony System: a candidate edge is missing from the ant's graph");
                }
                const double value = v[cache.Slot(c, j, ej)];
                if (value >= best) {
                    best = value;
                    k = j;
                }
            }
        }
        return MoveTo(ant, c, k, unvisited, pos);
    }

    /** W: (Q / d)^beta * tau^alpha per slot; with every W a number >= 0 the search bisects. */
    static int32_t Explore(CAnt& ant, const TourWeightCache& cache, std::vector<int32_t>* unvisited,
                           const NeighbourLists* nl, std::mt19937& engine) {
        const int32_t c = CheckedCurrent(ant);
        const CColonyGraph& g = ant.Graph;
        const double* w = cache.W();
        AcsScratch& s = Scratch();
        const auto degree = static_cast<size_t>(g.OutEnd(c) - g.OutBegin(c));
        // Each on its own: the direct paths grow one of them only.
        s.prefix.resize(std::max(s.prefix.size(), degree));
        s.city.resize(std::max(s.city.size(), degree));
        double* prefix = s.prefix.data();
        int32_t* city = s.city.data();
        size_t m = 0;
        double sum = 0.0;
        if (nl) {
            const int32_t* cand = nl->Of(c);
            const int32_t* edge = nl->EdgesOf(c);
            for (int32_t i = 0, size = nl->Size(c); i < size; ++i) {
                if (!g.Visited(cand[i])) {
                    sum += w[cache.Slot(c, cand[i], edge[i])];
                    prefix[m] = sum;
                    city[m++] = cand[i];
                }
            }
            if (m == 0) {
                const int32_t j = LargestWeight(ant, cache, c);
                return MoveTo(ant, c, j >= 0 ? j : ant.StartCity, unvisited, kNone);
            }
        } else if (unvisited) {
            const double* row = w + cache.Slot(c, 0, 0);
            const int32_t* list = unvisited->data();
            m = unvisited->size();
            for (size_t j = 0; j < m; ++j) {
                sum += row[list[j]];
                prefix[j] = sum;
            }
            city = unvisited->data();
        } else {
            for (int32_t e = g.OutBegin(c), end = g.OutEnd(c); e < end; ++e) {
                const int32_t j = g.Target(e);
                if (g.Visited(j)) {
                    continue;
                }
                const int32_t ej = g.FindEdge(c, j);
                if (ej < 0) {
                    throw std::invalid_argument("Ant Colony System: a candidate edge is missing from the ant's graph");
                }
                sum += w[cache.Slot(c, j, ej)];
                prefix[m] = sum;
                city[m++] = j;
            }
        }
        int32_t k = ant.StartCity;
        size_t pos = kNone;
        if (m > 0) {
            const double target = UniformReal(engine) * sum;
            size_t j = m;
            if (cache.WMonotone() && target == target) {
                j = FirstReaching(prefix, m, target);
            } else {
                for (size_t i = 0; i < m; ++i) {
                    if (target <= prefix[i]) {
                        j = i;
                        break;
                    }
                }
            }
            if (j < m) {
                k = city[j];
                pos = nl ? kNone : j; // a place in the unvisited list only without candidates
            }
        }
        return MoveTo(ant, c, k, unvisited, pos);
    }

    /** The local update; shared: the colony's graph and the ten working ants' copies own one store,
     *  written directly (touch: mark the change at once; else the caller marks it). */
    /** The settings of the local update, read once per epoch. */
    struct Rule {
        double xi;
        double tau0;
        bool symmetric;

        static Rule Of(const CColony& colony) {
            return {colony.Context->Settings.AcsLocEvapFactor, colony.Graph.Props().StartPher,
                    colony.Graph.Props().TreatedAsSymmetric()};
        }
    };

    static Written LocalWrite(CColony& colony, const CAnt& ant, int32_t from, int32_t to, const Rule& rule, bool shared,
                              bool touch) {
        const int32_t u = ant.Graph.VertexId(from);
        const int32_t v = ant.Graph.VertexId(to);
        CColonyGraph& g = colony.Graph;
        const int32_t e = g.FindEdge(u, v);
        if (e < 0) {
            throw std::invalid_argument("Ant Colony System: a walked edge is missing from the colony's graph");
        }
        const bool symmetric = rule.symmetric;
        int32_t rev = -1;
        if (symmetric) {
            rev = g.FindEdge(v, u);
            if (rev < 0) {
                throw std::invalid_argument(
                    "Ant Colony System: a reverse walked edge is missing from the colony's graph");
            }
        }
        const double xi = rule.xi;
        double tau = (1.0 - xi) * g.Pher(e) + xi * rule.tau0;
        if (tau < kPherFloor) {
            tau = kPherFloor;
        }
        if (shared) {
            double* pher = g.SharedPherData();
            pher[e] = tau;
            if (rev >= 0) {
                pher[rev] = tau;
            }
            if (touch) {
                g.TouchPher();
            }
            return {e, rev, u, v, tau};
        }
        g.SetPher(e, tau);
        if (rev >= 0) {
            g.SetPher(rev, tau);
        }
        for (int32_t i = 0; i < kAntsNumber; ++i) {
            CColonyGraph& ag = WorkingGraph(colony, i);
            const int32_t ae = ag.FindEdge(u, v);
            if (ae < 0) {
                throw std::invalid_argument("Ant Colony System: a walked edge is missing from an ant's graph");
            }
            ag.SetPher(ae, tau);
            if (symmetric) {
                const int32_t ar = ag.FindEdge(v, u);
                if (ar < 0) {
                    throw std::invalid_argument(
                        "Ant Colony System: a reverse walked edge is missing from an ant's graph");
                }
                ag.SetPher(ar, tau);
            }
        }
        return {e, rev, u, v, tau};
    }

    /** The end of a direct step of the ant at c: walk c->next in its copy (the edge's length is
     *  step when known, else read from the table) and pull the edge towards the start level once
     *  for the colony and the ten copies, both ways when symmetric, with the cache in step.
     *  Returns true when the ant closed its tour. */
    static bool DirectMove(CAnt& ant, const GraphTopology& topo, int32_t c, int32_t next, const double* step,
                           double* pher, TourWeightCache& cache, const Rule& rule) {
        if (next == c) {
            throw std::invalid_argument("Ant Colony System: the walked edge is missing from the ant's graph");
        }
        const auto n = static_cast<size_t>(topo.VertexCount());
        const auto cs = static_cast<size_t>(c);
        const auto ks = static_cast<size_t>(next);
        const size_t e = cs * (n - 1) + ks - (ks > cs ? 1 : 0);
        CColonyGraph& g = ant.Graph;
        g.SetVisited(next, true);
        g.SetTraveled(static_cast<int32_t>(e), true);
        ant.CurrCity = next;
        CAntPath& path = ant.Travel_Path;
        if (path.BackedBy(&topo)) {
            path.AppendBacked(next);
        } else {
            path.PushVertex(g, next);
        }
        ant.TravelLength += step != nullptr ? *step : topo.Dist[e];
        const bool closed = next == ant.StartCity;
        if (closed) {
            if (path.size() != n + 1) {
                throw std::invalid_argument("Ant Colony System: the tour closed before every city was visited");
            }
            ++ant.Curr_Epoch;
        }
        // (1 - xi) * tau + xi * tau0, with both constant factors rounded as there.
        double tau = (1.0 - rule.xi) * pher[e] + rule.xi * rule.tau0;
        if (tau < kPherFloor) {
            tau = kPherFloor;
        }
        pher[e] = tau;
        cache.UpdateSlot(cs * n + ks, tau);
        if (rule.symmetric) {
            const size_t rev = ks * (n - 1) + cs - (cs > ks ? 1 : 0);
            pher[rev] = tau;
            cache.UpdateSlot(ks * n + cs, tau);
        }
        return closed;
    }

    /** The tour step of the ten ants when the colony's graph and their copies own one pheromone
     *  store and one standard complete edge layout whose city ids are the vertex numbers: the
     *  steps of Exploit, Explore, MoveTo and LocalWrite with the edge indices computed directly. */
    static void FastTravel(CColony& colony, const std::array<CAnt*, kAntsNumber>& ants, TourWeightCache& cache,
                           const Rule& rule, double q0) {
        CColonyGraph& cg = colony.Graph;
        const GraphTopology& topo = cg.Topology();
        const auto n = static_cast<size_t>(topo.VertexCount());
        double* pher = cg.SharedPherData();
        const double* w = cache.W();
        const double* v = cache.V();
        AcsScratch& s = Scratch();
        s.prefix.resize(n);
        s.blockMax.resize(n / 4 + 1);
        double* prefix = s.prefix.data();
        std::mt19937& engine = colony.Context->Engines.Tour;
        int32_t countdown = kAntsNumber;
        while (countdown > 0) {
            for (size_t i = 0; i < ants.size(); ++i) {
                CAnt& ant = *ants[i];
                std::vector<int32_t>& list = s.unvisited[i];
                const int32_t c = CheckedCurrent(ant);
                const auto cs = static_cast<size_t>(c);
                const double r = UniformReal(engine);
                const size_t m = list.size();
                size_t pos = m;
                if (q0 > r) {
                    pos = LastLargest(v + cs * n, list.data(), m, s.blockMax.data());
                } else if (m > 0) {
                    const double* row = w + cs * n;
                    const int32_t* l = list.data();
                    double sum = 0.0;
                    for (size_t j = 0; j < m; ++j) {
                        sum += row[l[j]];
                        prefix[j] = sum;
                    }
                    const double target = UniformReal(engine) * sum;
                    if (cache.WMonotone() && target == target) {
                        pos = FirstReaching(prefix, m, target);
                    } else {
                        for (size_t j = 0; j < m; ++j) {
                            if (target <= prefix[j]) {
                                pos = j;
                                break;
                            }
                        }
                    }
                }
                const int32_t k = pos < m ? list[pos] : ant.StartCity;
                if (DirectMove(ant, topo, c, k, nullptr, pher, cache, rule)) {
                    --countdown;
                } else {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(pos));
                }
            }
        }
    }

    /** FastTravel with candidate lists: the steps of Exploit and Explore over the current city's
     *  unvisited candidates, and LargestWeight over the row of that city when none is left. */
    static void CandidateTravel(CColony& colony, const std::array<CAnt*, kAntsNumber>& ants, TourWeightCache& cache,
                                const Rule& rule, double q0, const NeighbourLists& nl) {
        CColonyGraph& cg = colony.Graph;
        const GraphTopology& topo = cg.Topology();
        const auto n = static_cast<size_t>(topo.VertexCount());
        double* pher = cg.SharedPherData();
        const double* w = cache.W();
        const double* v = cache.V();
        AcsScratch& s = Scratch();
        const auto k = static_cast<size_t>(std::max(nl.K(), 1));
        s.prefix.resize(std::max(s.prefix.size(), k));
        s.city.resize(std::max(s.city.size(), k));
        double* prefix = s.prefix.data();
        int32_t* city = s.city.data();
        // The candidates' weights in list order, so that a step reads one short row; each local
        // update refreshes the entries of its edge from the cache.
        const auto kk = static_cast<size_t>(nl.K());
        s.candW.assign(n * kk, 0.0);
        s.candV.assign(n * kk, 0.0);
        double* cw = s.candW.data();
        double* cv = s.candV.data();
        for (size_t c = 0; c < n; ++c) {
            const int32_t* to = nl.Of(static_cast<int32_t>(c));
            for (int32_t i = 0, size = nl.Size(static_cast<int32_t>(c)); i < size; ++i) {
                cw[c * kk + static_cast<size_t>(i)] = w[c * n + static_cast<size_t>(to[i])];
                cv[c * kk + static_cast<size_t>(i)] = v[c * n + static_cast<size_t>(to[i])];
            }
        }
        auto refresh = [&](size_t from, size_t to, int32_t at) {
            if (at < 0) {
                const int32_t* list = nl.Of(static_cast<int32_t>(from));
                for (int32_t i = 0, size = nl.Size(static_cast<int32_t>(from)); i < size && at < 0; ++i) {
                    at = list[i] == static_cast<int32_t>(to) ? i : -1;
                }
                if (at < 0) {
                    return;
                }
            }
            const size_t slot = from * kk + static_cast<size_t>(at);
            cw[slot] = w[from * n + to];
            cv[slot] = v[from * n + to];
        };
        std::mt19937& engine = colony.Context->Engines.Tour;
        int32_t countdown = kAntsNumber;
        while (countdown > 0) {
            for (size_t i = 0; i < ants.size(); ++i) {
                CAnt& ant = *ants[i];
                CColonyGraph& g = ant.Graph;
                const int32_t c = CheckedCurrent(ant);
                const auto cs = static_cast<size_t>(c);
                const double r = UniformReal(engine);
                const int32_t* cand = nl.Of(c);
                const int32_t size = nl.Size(c);
                const double* rowW = cw + cs * kk;
                const double* rowV = cv + cs * kk;
                int32_t next = -1;
                int32_t at = -1; // next's place in c's list, when known
                bool fallback = false;
                if (q0 > r) {
                    double best = -1.0;
                    bool any = false;
                    for (int32_t j = 0; j < size; ++j) {
                        if (g.Visited(cand[j])) {
                            continue;
                        }
                        any = true;
                        const double value = rowV[j];
                        if (value >= best) {
                            best = value;
                            at = j;
                        }
                    }
                    fallback = !any;
                    next = any && at >= 0 ? cand[at] : ant.StartCity;
                    at = any ? at : -1;
                } else {
                    size_t m = 0;
                    double sum = 0.0;
                    for (int32_t j = 0; j < size; ++j) {
                        if (!g.Visited(cand[j])) {
                            sum += rowW[j];
                            prefix[m] = sum;
                            city[m++] = j;
                        }
                    }
                    fallback = m == 0;
                    next = ant.StartCity;
                    if (m > 0) {
                        const double target = UniformReal(engine) * sum;
                        size_t pos = m;
                        if (cache.WMonotone() && target == target) {
                            pos = FirstReaching(prefix, m, target);
                        } else {
                            for (size_t j = 0; j < m; ++j) {
                                if (target <= prefix[j]) {
                                    pos = j;
                                    break;
                                }
                            }
                        }
                        at = pos < m ? city[pos] : -1;
                        next = pos < m ? cand[at] : ant.StartCity;
                    }
                }
                if (fallback) {
                    // LargestWeight over the row of c, in out-edge order (ascending cities).
                    const int32_t pick = LastLargestUnvisited(w + cs * n, g.VisitedData(), static_cast<int32_t>(n));
                    next = pick >= 0 ? pick : ant.StartCity;
                    at = -1;
                }
                const double* step = at >= 0 ? nl.DistOf(c) + at : nullptr;
                if (DirectMove(ant, topo, c, next, step, pher, cache, rule)) {
                    --countdown;
                }
                // The candidates' rows after the cache's entries they copy.
                const auto ks = static_cast<size_t>(next);
                refresh(cs, ks, at);
                if (rule.symmetric) {
                    refresh(ks, cs, -1);
                }
            }
        }
    }
};

int32_t CACSTravel::ExploitStep(CAnt& ant, RunContext& context) {
    TourWeightCache& cache = TourWeightCache::ForThisThread();
    cache.Sync(ant.Graph);
    return Steps::Exploit(ant, cache, nullptr, Candidates(ant.Graph, context.Settings));
}

int32_t CACSTravel::ExploreStep(CAnt& ant, RunContext& context) {
    TourWeightCache& cache = TourWeightCache::ForThisThread();
    cache.Sync(ant.Graph);
    return Steps::Explore(ant, cache, nullptr, Candidates(ant.Graph, context.Settings), context.Engines.Tour);
}

void CACSTravel::LocalUpdate(CColony& colony, const CAnt& ant, int32_t from, int32_t to) {
    Steps::LocalWrite(colony, ant, from, to, Steps::Rule::Of(colony), SharesOneStore(colony), true);
}

uint8_t CACSTravel::Travel(CColony& colony) {
    std::array<CAnt*, kAntsNumber> ants{};
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        ants[static_cast<size_t>(i)] = &colony.Ant(i);
    }
    // Ants placed on a colony whose array other graphs read as well (the named ants after a fresh
    // start): the colony takes a copy and the ten ants share it, so that each local update is one
    // write for all eleven instead of a copy of the whole array for each of them.
    bool placed = colony.Graph.PherShareCount() > kAntsNumber + 1;
    for (const CAnt* ant : ants) {
        placed = placed && ant->Graph.SharesPherWith(colony.Graph);
    }
    if (placed) {
        colony.Graph.MutablePher();
        for (CAnt* ant : ants) {
            ant->Graph.AdoptPherOf(colony.Graph);
        }
    }
    // When every ant's copy has the colony's pheromone, edges and rule parameters, one set of
    // cached weights serves all ten and the local updates keep it exact; otherwise each step
    // brings the cache up to date with the moving ant's own copy.
    const CColonyGraph& first = ants[0]->Graph;
    bool uniform = true;
    for (const CAnt* ant : ants) {
        const CColonyGraph& g = ant->Graph;
        uniform = uniform && g.SharesPherWith(colony.Graph) && &g.Topology() == &colony.Graph.Topology() &&
                  SameBits(g.Props().Alpha, first.Props().Alpha) && SameBits(g.Props().Beta, first.Props().Beta) &&
                  g.Props().CitiesExtent == first.Props().CitiesExtent;
    }
    const bool shared = uniform && SharesOneStore(colony);
    const bool lists = uniform && colony.Graph.Topology().StandardComplete();

    TourWeightCache& cache = TourWeightCache::ForThisThread();
    AcsScratch& s = Scratch();
    if (uniform) {
        cache.Sync(first);
    }
    if (lists) {
        for (size_t i = 0; i < ants.size(); ++i) {
            const CColonyGraph& g = ants[i]->Graph;
            std::vector<int32_t>& list = s.unvisited[i];
            list.clear();
            for (int32_t v = 0, n = g.VertexCount(); v < n; ++v) {
                if (!g.Visited(v)) {
                    list.push_back(v);
                }
            }
        }
    }

    const double q0 = colony.Context->Settings.AcsRndSelTrsh;
    const Steps::Rule rule = Steps::Rule::Of(colony);
    std::mt19937& engine = colony.Context->Engines.Tour;
    // City ids equal to the vertex numbers (as in every graph the program builds) let the local
    // update use the walked edge's index in the colony's graph directly.
    bool direct = lists && shared;
    for (int32_t v = 0, n = colony.Graph.VertexCount(); direct && v < n; ++v) {
        direct = colony.Graph.VertexId(v) == v;
    }
    try {
        int32_t countdown = direct ? 0 : kAntsNumber;
        if (direct) {
            if (colony.Context->Settings.Candidates > 0) {
                Steps::CandidateTravel(colony, ants, cache, rule, q0, *Candidates(first, colony.Context->Settings));
            } else {
                Steps::FastTravel(colony, ants, cache, rule, q0);
            }
        }
        while (countdown > 0) {
            for (size_t i = 0; i < ants.size(); ++i) {
                CAnt& ant = *ants[i];
                std::vector<int32_t>* list = lists ? &s.unvisited[i] : nullptr;
                const int32_t from = ant.CurrCity;
                const double r = UniformReal(engine);
                if (!uniform) {
                    cache.Sync(ant.Graph);
                }
                const NeighbourLists* nl = Candidates(ant.Graph, colony.Context->Settings);
                const int32_t to =
                    q0 > r ? Steps::Exploit(ant, cache, list, nl) : Steps::Explore(ant, cache, list, nl, engine);
                // Shared writes are marked once at the end: only this cache reads them meanwhile.
                const Steps::Written w = Steps::LocalWrite(colony, ant, from, to, rule, shared, !uniform);
                if (uniform) {
                    cache.UpdateSlot(cache.Slot(w.from, w.to, w.edge), w.tau);
                    if (w.reverse >= 0) {
                        cache.UpdateSlot(cache.Slot(w.to, w.from, w.reverse), w.tau);
                    }
                }
                if (to == ant.StartCity) {
                    --countdown;
                }
            }
        }
    } catch (...) {
        // The cache may hold values of an epoch that did not finish: let the next user rebuild it.
        colony.Graph.TouchPher();
        cache.Follow(0);
        throw;
    }
    if (uniform) {
        colony.Graph.TouchPher();
        cache.Follow(colony.Graph.PherStamp());
    }
    CLocalSearch::ImproveColony(colony);
    return colony.UpdateNamedAnts();
}

void CACSTravel::UpdatePheromone(CColony& colony) {
    CColonyGraph& g = colony.Graph;
    const double q = static_cast<double>(g.Props().CitiesExtent);
    const double keep = 1.0 - g.Props().Evap;
    const bool symmetric = g.Props().TreatedAsSymmetric();
    // Only the reinforced tour's edges change: a cache in step with the graph takes just those,
    // instead of going over every edge again at the next tour step.
    TourWeightCache& cache = TourWeightCache::ForThisThread();
    const bool follow = cache.InStepWith(g);
    auto reinforce = [&](const CAnt& ant) {
        double delta = 0.0;
        if (!TourDeposit(1.0, q, ant, delta)) {
            // Without a finite deposit the tour's edges are left alone: evaporating only them
            // would punish the shortest tour there is.
            return;
        }
        const CAntPath& path = ant.Travel_Path;
        double* pher = g.MutablePher();
        for (size_t i = 1; i < path.size(); ++i) {
            const int32_t a = path.Id(i - 1);
            const int32_t b = path.Id(i);
            const int32_t e = g.FindEdge(a, b);
            if (e < 0) {
                throw std::invalid_argument("Ant Colony System: a tour edge is missing from the graph");
            }
            pher[e] = (pher[e] + delta) * keep;
            if (follow) {
                cache.UpdateSlot(cache.Slot(a, b, e), pher[e]);
            }
            if (symmetric) {
                const int32_t r = g.FindEdge(b, a);
                if (r < 0) {
                    throw std::invalid_argument("Ant Colony System: a reverse tour edge is missing from the graph");
                }
                pher[r] = pher[e];
                if (follow) {
                    cache.UpdateSlot(cache.Slot(b, a, r), pher[r]);
                }
            }
        }
        if (follow) {
            cache.Follow(g.PherStamp());
        }
    };
    switch (colony.Context->Settings.AcsPherSource) {
    case ACS_BEST_IN_ITER:
        reinforce(colony.AntAt(Ant_LastIterBest));
        break;
    case ACS_BEST_TO_DATE:
        reinforce(colony.AntAt(Ant_BestToDate));
        break;
    case ACS_BEST_AFTER_RESET:
        reinforce(colony.AntAt(Ant_BestAfterReset));
        break;
    case ACS_ALL_ANTS:
        for (int32_t i = 0; i < kAntsNumber; ++i) {
            reinforce(colony.AntAt(i));
        }
        break;
    default:
        throw std::invalid_argument("Ant Colony System: unknown pheromone source " +
                                    std::to_string(colony.Context->Settings.AcsPherSource));
    }
}

std::string CACSTravel::GetName() const {
    return Params::Algorithm(AlgKind::ACS).Name;
}

namespace {} // namespace

const char* CACSTravel::SourceName(int32_t source) {
    return ChoiceNames::AcsSource(source);
}

int32_t CACSTravel::SourceFromName(const std::string& text) {
    return ChoiceNames::AcsSourceFrom(text);
}

void CACSTravel::WriteParams(const ProcessSettings& settings, AttrList& attributes) const {
    attributes.clear();
    Params::WriteList(Params::AcsTable(), settings, attributes);
}

std::string CACSTravel::GetParamsText(const ProcessSettings& settings) const {
    const ProcessSettings& s = settings;
    std::ostringstream t;
    t << GetName() << ": " << Params::AcsLocEvapFactor.Key << " = " << s.AcsLocEvapFactor << ", "
      << Params::AcsRndSelTrsh.Key << " = " << s.AcsRndSelTrsh << ", " << Params::AcsPherSource.Key << " = "
      << SourceName(s.AcsPherSource) << "\n";
    return t.str();
}

void CACSTravel::ReadParams(const AttrList& a, ProcessSettings& settings) const {
    Params::ReadList(Params::AcsTable(), a, settings);
}

std::string CACSTravel::GetStatusText(const ProcessSettings& settings) const {
    std::ostringstream t;
    t << std::setprecision(4) << "Local Evap. " << settings.AcsLocEvapFactor << ", q0 = " << settings.AcsRndSelTrsh
      << "\n";
    return t.str();
}
