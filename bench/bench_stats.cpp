// What the statistics cost a run: a 100-city Ant System run with the default statistics mask
// against one with all seven statistics on, each epoch collected and the charts refreshed at the
// desktop program's pauses (every 100 epochs and at the end of a run of 1000). The two should be
// within 25% of each other; BM_CollectOnly shows what each statistic adds per epoch. The figures
// move with the machine's load: compare them with
//   bench_stats --benchmark_repetitions=12 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <memory>

#include "chart/CChartContainerData.h"
#include "engine/CAlgRegistry.h"
#include "engine/CColony.h"
#include "engine/CityPlacement.h"
#include "engine/MutationReset.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "run/RunEpoch.h"
#include "stats/CStartCitiesData.h"
#include "stats/CStatistics.h"
#include "stats/StatRegistry.h"
#include "engine/EpochStep.h"
#include "TestContext.h"

namespace {

constexpr int32_t kCities = 100;
constexpr int32_t kMaxRun = 1000;

CColony FreshColony() {
    ResetEngines();
    CitiesTable cities;
    RandomPlacement(cities, kCities, 1.0f, Engines().Cities);
    CityGraphSettings gs;
    gs.Beta = 2.0;
    gs.AlgName = "Ant System";
    CColony colony = TestColony();
    colony.InitRun(kMaxRun, BuildCityGraph(cities, gs));
    PrepareSettingsForNewRun(Settings(), kCities);
    return colony;
}

void BM_RunWithStatistics(benchmark::State& state) {
    const auto mask = static_cast<int32_t>(state.range(0));
    ResetProcessSettings();
    const std::unique_ptr<CASTravelBase> alg = CAlgRegistry::Instance().Create("Ant System");
    const CColony fresh = FreshColony();

    CColony colony = fresh;
    CStatistics stats;
    CChartContainerData charts;
    CStartCitiesData citiesChart;
    stats.SetStartCitiesTarget(&citiesChart);
    auto apply = [&] {
        colony = fresh;
        stats.Create(mask, Settings());
        stats.CreateCharts(charts);
        stats.PrepareForRun(colony.MaxRun);
    };
    apply();
    CEpochStep step;
    step.StartRun();
    int64_t epochs = 0;
    for (auto _ : state) {
        const RunEpochResult r = RunEpoch(step, colony, *alg, &stats, {});
        const int32_t e = r.Outcome.Epoch;
        if (IsRefreshEpoch(e, colony.MaxRun) || IsLastEpoch(e, colony.MaxRun)) {
            stats.RefreshCharts(charts, colony.Init_Epoch);
        }
        ++epochs;
        if (IsLastEpoch(e, colony.MaxRun)) {
            // A new Apply keeps the series and charts at the length of one run.
            state.PauseTiming();
            apply();
            step.StartRun();
            state.ResumeTiming();
        }
    }
    state.counters["epochs/s"] = benchmark::Counter(static_cast<double>(epochs), benchmark::Counter::kIsRate);
    state.SetLabel(mask == 0x01 ? "default mask" : "all seven statistics");
}

/** The statistics alone: Collect after an epoch of a 100-city colony, as often as a run calls it. */
void BM_CollectOnly(benchmark::State& state) {
    const auto mask = static_cast<int32_t>(state.range(0));
    ResetProcessSettings();
    const std::unique_ptr<CASTravelBase> alg = CAlgRegistry::Instance().Create("Ant System");
    CColony colony = FreshColony();
    CEpochStep step;
    for (int i = 0; i < 50; ++i) {
        step.Run(colony, *alg);
    }
    CStatistics stats;
    stats.Create(mask, Settings());
    stats.PrepareForRun(kMaxRun);
    int32_t collected = 0;
    for (auto _ : state) {
        stats.Collect(colony);
        if (++collected == kMaxRun) {
            state.PauseTiming();
            stats.Create(mask, Settings());
            stats.PrepareForRun(kMaxRun);
            collected = 0;
            state.ResumeTiming();
        }
    }
}

} // namespace

BENCHMARK(BM_CollectOnly)->Arg(0x01)->Arg(0x09)->Arg(0x11)->Arg(0x7F)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunWithStatistics)->Arg(0x01)->Arg(0x7F)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

BENCHMARK_MAIN();
