// The local search: tours per second of one tour's improvement from a nearest-neighbour tour, and
// epochs per second of a min-max colony with 3-opt on one thread and on the default threads.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/CAlgRegistry.h"
#include "engine/CColony.h"
#include "engine/CityPlacement.h"
#include "engine/EpochStep.h"
#include "engine/LocalSearch.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "TestContext.h"

#include "EpochLoop.h"

namespace {

/** n cities at random points of a 10000 square, distances rounded to whole numbers. */
CColonyGraph RandomGraph(int32_t n) {
    std::mt19937 rng(42);
    std::vector<CVertex> vertices(static_cast<size_t>(n));
    std::vector<double> x(static_cast<size_t>(n));
    std::vector<double> y(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        vertices[static_cast<size_t>(i)].id = i;
        x[static_cast<size_t>(i)] = static_cast<double>(rng() % 10000);
        y[static_cast<size_t>(i)] = static_cast<double>(rng() % 10000);
    }
    return CColonyGraph::Complete(
        vertices,
        [&](int32_t u, int32_t v) {
            const auto su = static_cast<size_t>(u);
            const auto sv = static_cast<size_t>(v);
            return std::floor(std::hypot(x[su] - x[sv], y[su] - y[sv]) + 0.5);
        },
        0.5);
}

/** The tour that always goes on to the nearest unvisited city, from city 0. */
std::vector<int32_t> NearestNeighbourTour(const CColonyGraph& g) {
    const int32_t n = g.VertexCount();
    std::vector<int32_t> tour{0};
    std::vector<bool> seen(static_cast<size_t>(n), false);
    seen[0] = true;
    for (int32_t step = 1; step < n; ++step) {
        const int32_t c = tour.back();
        int32_t best = -1;
        for (int32_t v = 0; v < n; ++v) {
            if (!seen[static_cast<size_t>(v)] && (best < 0 || g.Dist(g.FindEdge(c, v)) < g.Dist(g.FindEdge(c, best)))) {
                best = v;
            }
        }
        seen[static_cast<size_t>(best)] = true;
        tour.push_back(best);
    }
    return tour;
}

void ImproveTour(benchmark::State& state) {
    const auto kind = static_cast<int32_t>(state.range(0));
    const auto n = static_cast<int32_t>(state.range(1));
    const CColonyGraph g = RandomGraph(n);
    const std::vector<int32_t> start = NearestNeighbourTour(g);
    std::vector<int32_t> tour = start;
    CLocalSearch::Improve(tour, kind, g, 20); // the tables, built once per thread
    int64_t tours = 0;
    for (auto _ : state) {
        tour = start;
        benchmark::DoNotOptimize(CLocalSearch::Improve(tour, kind, g, 20));
        ++tours;
    }
    state.SetLabel(LocalSearchName(kind));
    state.counters["tours/s"] = benchmark::Counter(static_cast<double>(tours), benchmark::Counter::kIsRate);
}

/** Min-max epochs with 3-opt and candidate lists of 20 on 318 random cities; range(0) threads
 *  (0: the default). */
void ColonyEpochs(benchmark::State& state) {
    ResetEngines();
    ResetProcessSettings();
    Settings().LocalSearch = LS_3OPT;
    Settings().Candidates = 20;
    SetLocalSearchThreads(static_cast<int32_t>(state.range(0)));
    const CAlgRegistry& registry = CAlgRegistry::Instance();
    const std::string name = "Min-Max Ant System";
    const std::unique_ptr<CASTravelBase> alg = registry.Create(name);
    CitiesTable cities;
    RandomPlacement(cities, 318, 1.0f, Engines().Cities);
    CityGraphSettings gs;
    gs.Beta = 2.0;
    gs.Evap = 0.2;
    gs.AlgName = name;
    CColony fresh = TestColony();
    fresh.InitRun(1000, BuildCityGraph(cities, gs));
    TimeEpochs(state, fresh, *alg);
    state.SetLabel(std::to_string(LocalSearchThreads()) + " threads");
    SetLocalSearchThreads(0);
    ResetProcessSettings();
}

} // namespace

BENCHMARK(ImproveTour)->ArgsProduct({{LS_2OPT, LS_25OPT, LS_3OPT}, {318, 1000}})->Unit(benchmark::kMicrosecond);
BENCHMARK(ColonyEpochs)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
