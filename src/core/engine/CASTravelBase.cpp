#include "engine/CASTravelBase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <stdexcept>

#include "engine/LocalSearch.h"
#include "engine/NeighbourLists.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "engine/Roulette.h"
#include "engine/TourWeightCache.h"

namespace {

// Candidate buffers of the calling thread, reused from tour to tour.
struct TourScratch {
    std::vector<double> prefix;
    std::vector<int32_t> edge;
    std::vector<int32_t> unvisited;
};

TourScratch& Scratch() {
    thread_local TourScratch scratch;
    return scratch;
}

/** The roulette: the first candidate whose cumulative weight is strictly above r * S, else the last. */
size_t Roulette(const double* prefix, size_t m, double target, bool monotone) {
    if (monotone) {
        const size_t j = FirstAbove(prefix, m, target);
        return j < m ? j : m - 1;
    }
    for (size_t j = 0; j < m; ++j) {
        if (prefix[j] > target) {
            return j;
        }
    }
    return m - 1;
}

/** Ends a walk at c: every city must be in the path; the edge back to the start closes it. */
void CloseTour(CAnt& ant, int32_t c) {
    CColonyGraph& g = ant.Graph;
    ant.CurrCity = c;
    if (static_cast<int32_t>(ant.Travel_Path.size()) != g.VertexCount()) {
        throw std::invalid_argument("BuildTour: the tour ended before every city was visited");
    }
    const int32_t closing = g.FindEdge(c, ant.StartCity);
    if (closing < 0) {
        throw std::invalid_argument("BuildTour: no edge back to the start city");
    }
    g.SetTraveled(closing, true);
    ant.CurrCity = ant.StartCity;
    ant.Travel_Path.PushVertex(g, ant.StartCity);
    ant.TravelLength += g.Dist(closing);
}

/** The walk with candidate lists: the roulette over the current city's unvisited candidates in
 *  list order (nearest first); when all of them are visited, the unvisited city with the largest
 *  weight (the last of equal ones in out-edge order), without a draw. */
void CandidateWalk(CAnt& ant, std::mt19937& engine, const TourWeightCache& cache, const NeighbourLists& nl) {
    CColonyGraph& g = ant.Graph;
    const double* w = cache.W();
    const double* cw = cache.CandidateW();
    const auto kk = static_cast<size_t>(nl.K());
    const bool monotone = cache.WMonotone();
    TourScratch& s = Scratch();
    const auto k = static_cast<size_t>(std::max(nl.K(), 1));
    s.prefix.resize(std::max(s.prefix.size(), k));
    s.edge.resize(std::max(s.edge.size(), k));
    double* prefix = s.prefix.data();
    int32_t* at = s.edge.data(); // the unvisited candidates' places in the list
    const bool square = cache.Square();
    const int32_t n = g.VertexCount();
    ant.Travel_Path.Reserve(static_cast<size_t>(n) + 1);
    const bool backed = ant.Travel_Path.BackedBy(&g.Topology());
    int32_t c = ant.CurrCity;
    for (;;) {
        if (!g.Visited(c)) {
            throw std::invalid_argument("BuildTour: the current city is not visited");
        }
        const int32_t* city = nl.Of(c);
        const double* cityW = cw + static_cast<size_t>(c) * kk;
        size_t m = 0;
        double sum = 0.0;
        for (int32_t i = 0, size = nl.Size(c); i < size; ++i) {
            if (!g.Visited(city[i])) {
                sum += cityW[i];
                prefix[m] = sum;
                at[m++] = i;
            }
        }
        int32_t e = -1;
        int32_t next = -1;
        double step = 0.0;
        if (m > 0) {
            // The candidate's city, edge and distance from the lists: no read of the whole tables.
            const double r = UniformReal(engine);
            const int32_t i = at[Roulette(prefix, m, r * sum, monotone)];
            next = city[i];
            e = nl.EdgesOf(c)[i];
            step = nl.DistOf(c)[i];
        } else if (square) {
            // The scan below in out-edge order (ascending targets), over the row of c.
            const int32_t pick =
                cache.Partial()
                    ? cache.PartialLastLargest(g, c)
                    : LastLargestUnvisited(w + static_cast<size_t>(c) * static_cast<size_t>(n), g.VisitedData(), n);
            if (pick < 0) {
                break;
            }
            e = g.FindEdge(c, pick);
            next = pick;
            step = g.Dist(e);
        } else {
            double best = -std::numeric_limits<double>::infinity();
            int32_t first = -1;
            for (int32_t x = g.OutBegin(c), end = g.OutEnd(c); x < end; ++x) {
                const int32_t t = g.Target(x);
                if (g.Visited(t) || g.FindEdge(c, t) != x) {
                    continue;
                }
                first = first < 0 ? x : first;
                const double value = w[cache.Slot(c, t, x)];
                if (value >= best) {
                    best = value;
                    e = x;
                }
            }
            // No weight is a number: the first unvisited city.
            e = e < 0 ? first : e;
            if (e < 0) {
                break;
            }
            next = g.Target(e);
            step = g.Dist(e);
        }
        g.SetVisited(next, true);
        g.SetTraveled(e, true);
        c = next;
        if (backed) {
            ant.Travel_Path.AppendBacked(next);
        } else {
            ant.Travel_Path.PushVertex(g, next);
        }
        ant.TravelLength += step;
    }
    CloseTour(ant, c);
}

} // namespace

int32_t CASTravelBase::EditParams(const EditHook& hook) {
    return hook ? hook(*this) : kDialogCancel;
}

namespace {

// One walk for both entry points, inlined into each so that the plain BuildTour keeps the code it
// had before the pool's entry existed.
[[gnu::always_inline]] inline void Walk(CAnt& ant, std::mt19937& engine, const TourWeightCache& cache,
                                        const NeighbourLists* candidates) {
    CColonyGraph& g = ant.Graph;
    const int32_t n = g.VertexCount();
    if (ant.Travel_Path.size() != 1 || ant.CurrCity < 0 || ant.CurrCity >= n || !g.Visited(ant.CurrCity)) {
        throw std::invalid_argument("BuildTour: the ant is not placed on its start city");
    }
    ++ant.Curr_Epoch;
    if (candidates != nullptr) {
        CandidateWalk(ant, engine, cache, *candidates);
        return;
    }
    const double* w = cache.W();
    const bool monotone = cache.WMonotone();
    const GraphTopology& topo = g.Topology();
    const int32_t* target = topo.Target.data();
    const double* dist = topo.Dist.data();
    TourScratch& s = Scratch();
    s.prefix.resize(static_cast<size_t>(n));
    s.edge.resize(static_cast<size_t>(std::max(n, 1)));
    double* prefix = s.prefix.data();
    // A standard complete graph (the cache then holds its weights as a square table).
    const bool standard = cache.Square();
    CAntPath& path = ant.Travel_Path;
    path.Reserve(static_cast<size_t>(n) + 1);
    const bool backed = path.BackedBy(&topo);

    if (standard) {
        // Out-edges of c are all other cities in ascending order: the candidates are exactly the
        // unvisited cities in ascending order, kept as a list that shrinks as the ant walks.
        s.unvisited.clear();
        for (int32_t v = 0; v < n; ++v) {
            if (!g.Visited(v)) {
                s.unvisited.push_back(v);
            }
        }
    }

    // The city chosen last stays in the list as a hole until the next step's sums close it up:
    // that loop waits on its additions anyway, so moving the entries there costs nothing.
    int32_t* unv = s.unvisited.data();
    size_t count = s.unvisited.size();
    size_t hole = count;

    int32_t c = ant.CurrCity;
    for (;;) {
        if (!g.Visited(c)) {
            throw std::invalid_argument("BuildTour: the current city is not visited");
        }
        size_t m = 0;
        double sum = 0.0;
        if (standard) {
            const double* row = w + static_cast<size_t>(c) * static_cast<size_t>(n);
            if (hole < count) {
                m = count - 1;
                for (size_t j = 0; j < hole; ++j) {
                    sum += row[unv[j]];
                    prefix[j] = sum;
                }
                for (size_t j = hole; j < m; ++j) {
                    const int32_t v = unv[j + 1];
                    unv[j] = v;
                    sum += row[v];
                    prefix[j] = sum;
                }
                count = m;
                hole = count;
            } else {
                m = count;
                for (size_t j = 0; j < m; ++j) {
                    sum += row[unv[j]];
                    prefix[j] = sum;
                }
            }
        } else {
            for (int32_t e = g.OutBegin(c), end = g.OutEnd(c); e < end; ++e) {
                if (!g.Visited(target[e])) {
                    if (m >= s.prefix.size()) {
                        s.prefix.resize(m * 2 + 1);
                        s.edge.resize(m * 2 + 1);
                        prefix = s.prefix.data();
                    }
                    sum += w[e];
                    prefix[m] = sum;
                    s.edge[m] = e;
                    ++m;
                }
            }
        }
        if (m == 0) {
            break;
        }
        const double r = UniformReal(engine);
        const size_t j = Roulette(prefix, m, r * sum, monotone);
        int32_t e = 0;
        int32_t k = 0;
        if (standard) {
            k = unv[j];
            e = topo.StandardEdge(c, k);
            hole = j;
        } else {
            e = s.edge[j];
            k = target[e];
        }
        g.SetVisited(k, true);
        g.SetTraveled(e, true);
        c = k;
        if (backed) {
            path.AppendBacked(k);
        } else {
            path.PushVertex(g, k);
        }
        ant.TravelLength += dist[e];
    }
    CloseTour(ant, c);
}

} // namespace

void CASTravelBase::BuildTour(CAnt& ant, RunContext& context) {
    TourWeightCache& cache = TourWeightCache::ForThisThread();
    const int32_t k = context.Settings.Candidates;
    const NeighbourLists* lists = k > 0 ? &NeighbourLists::For(ant.Graph, k) : nullptr;
    if (lists != nullptr) {
        cache.SyncForCandidates(ant.Graph, *lists);
    } else {
        cache.Sync(ant.Graph);
    }
    Walk(ant, context.Engines.Tour, cache, lists);
}

void CASTravelBase::WalkTour(CAnt& ant, std::mt19937& engine, const TourWeightCache& cache,
                             const NeighbourLists* candidates) {
    Walk(ant, engine, cache, candidates);
}

bool CASTravelBase::TourDeposit(double weight, double q, const CAnt& ant, double& delta) {
    delta = (weight * q) / ant.TravelLength;
    return std::isfinite(delta);
}

void CASTravelBase::DepositWeighted(double weight, CColonyGraph& graph, const CAnt& ant) {
    double delta = 0.0;
    if (!TourDeposit(weight, static_cast<double>(graph.Props().CitiesExtent), ant, delta)) {
        return;
    }
    const bool symmetric = graph.Props().TreatedAsSymmetric();
    const CAntPath& path = ant.Travel_Path;
    double* pher = graph.MutablePher();
    for (size_t i = 1; i < path.size(); ++i) {
        const int32_t a = path.Id(i - 1);
        const int32_t b = path.Id(i);
        const int32_t e = graph.FindEdge(a, b);
        if (e < 0) {
            throw std::invalid_argument("Deposit: a tour edge is missing from the graph");
        }
        pher[e] += delta;
        if (symmetric) {
            const int32_t r = graph.FindEdge(b, a);
            if (r < 0) {
                throw std::invalid_argument("Deposit: a reverse tour edge is missing from the graph");
            }
            pher[r] = pher[e];
        }
    }
}

void CASTravelBase::Deposit(CColonyGraph& graph, const CAnt& ant) {
    // (1 * Q) / L is exactly Q / L.
    DepositWeighted(1.0, graph, ant);
}

void CASTravelBase::Evaporate(CColony& colony, double rho) {
    CColonyGraph& g = colony.Graph;
    const double keep = 1.0 - rho;
    // Read from the array the ants saw, write into the colony's own: no copy first.
    const CColonyGraph::PherRewrite pher = g.RewritePher();
    const double* src = pher.Src;
    double* dst = pher.Dst;
    const auto count = static_cast<size_t>(g.EdgeCount());
    size_t e = 0;
#if defined(__SSE2__)
    // Two at a time: maxpd(a, b) is exactly a > b ? a : b, NaN included.
    const __m128d k = _mm_set1_pd(keep);
    const __m128d floor = _mm_set1_pd(kPherFloor);
    for (; e + 2 <= count; e += 2) {
        _mm_storeu_pd(dst + e, _mm_max_pd(_mm_mul_pd(_mm_loadu_pd(src + e), k), floor));
    }
#endif
    for (; e < count; ++e) {
        const double tau = src[e] * keep;
        dst[e] = tau > kPherFloor ? tau : kPherFloor;
    }
}

uint8_t CASTravelBase::SharedTravel(CColony& colony) {
    if (colony.Context->Settings.LocalSearch != LS_NONE) {
        return AntsOnThePool(colony);
    }
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        BuildTour(colony.Ant(i), *colony.Context);
    }
    return colony.UpdateNamedAnts();
}

uint8_t CASTravelBase::AntsOnThePool(CColony& colony) {
    // Each ant walks with an engine of its own, seeded in key order from the tour engine, so its
    // tour is the same on whichever thread builds it, and builds and improves it there.
    std::array<uint32_t, kAntsNumber> seeds{};
    for (uint32_t& seed : seeds) {
        seed = static_cast<uint32_t>(colony.Context->Engines.Tour());
    }
    std::array<CAnt*, kAntsNumber> ants{};
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        ants[static_cast<size_t>(i)] = &colony.Ant(i);
    }
    const CColonyGraph& g = ants[0]->Graph;
    bool shared = true;
    for (const CAnt* ant : ants) {
        shared = shared && ant->Graph.Topology().Stamp == g.Topology().Stamp && ant->Graph.PherStamp() == g.PherStamp();
    }
    const int32_t k = colony.Context->Settings.Candidates;
    if (!shared) {
        // Ants on graphs of their own (only a damaged or hand-made colony): one after another.
        for (size_t i = 0; i < ants.size(); ++i) {
            std::mt19937 engine(seeds[i]);
            TourWeightCache& cache = TourWeightCache::ForThisThread();
            const NeighbourLists* lists = k > 0 ? &NeighbourLists::For(ants[i]->Graph, k) : nullptr;
            if (lists != nullptr) {
                cache.SyncForCandidates(ants[i]->Graph, *lists);
            } else {
                cache.Sync(ants[i]->Graph);
            }
            WalkTour(*ants[i], engine, cache, lists);
        }
        CLocalSearch::ImproveColony(colony);
        return colony.UpdateNamedAnts();
    }
    // What the workers read is made here: the weights, the candidates and the search's tables.
    TourWeightCache& cache = TourWeightCache::ForThisThread();
    const int32_t n = g.VertexCount();
    RunThreads& threads = colony.Context->Threads;
    const TourWeightCache::PartRunner runner = [n, &threads](int32_t count, const std::function<void(int32_t)>& part) {
        threads.RunParts(n, count, part);
    };
    const std::shared_ptr<const NeighbourLists> candidates =
        k > 0 ? colony.Context->Caches.Get<NeighbourLists>(RunCaches::Candidates, g.Topology().Stamp, k,
                                                           [&] { return std::make_shared<const NeighbourLists>(g, k); })
              : nullptr;
    if (candidates) {
        cache.SyncForCandidates(g, *candidates, runner);
    } else {
        cache.Sync(g, runner);
    }
    const CColonyLocalSearch search(g, *colony.Context);
    threads.RunForEachAnt(n, [&](int32_t i) {
        std::mt19937 engine(seeds[static_cast<size_t>(i)]);
        CAnt& ant = *ants[static_cast<size_t>(i)];
        WalkTour(ant, engine, cache, candidates.get());
        search.Improve(ant);
    });
    return colony.UpdateNamedAnts();
}
