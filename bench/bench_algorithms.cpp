// Epochs per second of the six travel algorithms, and the memory a 100-city colony takes.
//
// Each benchmark runs epochs as the worker does (CEpochStep) in runs of MaxRun = 1000 epochs,
// starting a fresh colony on the same cities when a run ends, so the pheromone stays in the range
// a real run reaches.

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/CAlgRegistry.h"
#include "engine/CColony.h"
#include "engine/CityPlacement.h"
#include "engine/EpochStep.h"
#include "engine/MutationReset.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "TestContext.h"

#include "EpochLoop.h"

namespace {

struct Setup {
    int32_t Cities = 100;
    double Alpha = 1.0;
    double Beta = 2.0;
    double Evap = 0.1;
    std::function<void(ProcessSettings&)> Settings;
};

CColony FreshColony(const Setup& s, const std::string& alg) {
    CitiesTable cities;
    RandomPlacement(cities, s.Cities, 1.0f, Engines().Cities);
    CityGraphSettings gs;
    gs.Alpha = s.Alpha;
    gs.Beta = s.Beta;
    gs.Evap = s.Evap;
    gs.AlgName = alg;
    CColony colony = TestColony();
    colony.InitRun(1000, BuildCityGraph(cities, gs));
    PrepareSettingsForNewRun(Settings(), s.Cities);
    return colony;
}

void RunEpochs(benchmark::State& state, const std::string& name, const Setup& setup) {
    ResetEngines();
    ResetProcessSettings();
    if (setup.Settings) {
        setup.Settings(Settings());
    }
    const CAlgRegistry& registry = CAlgRegistry::Instance();
    const std::unique_ptr<CASTravelBase> alg = registry.Create(name);
    const CColony fresh = FreshColony(setup, name);
    TimeEpochs(state, fresh, *alg);
}

/** A line of /proc/self/status in MiB ("VmHWM", "VmRSS"), or -1 where there is none. */
double StatusMiB(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::stod(line.substr(key.size() + 1)) / 1024.0; // the value is in kB
        }
    }
    return -1.0;
}

void ColonyMemory(benchmark::State& state) {
    const double before = StatusMiB("VmRSS");
    double after = 0.0;
    for (auto _ : state) {
        ResetEngines();
        ResetProcessSettings();
        const auto alg = CAlgRegistry::Instance().Create("Ant System");
        CColony colony = FreshColony(Setup{}, "Ant System");
        CEpochStep step;
        for (int i = 0; i < 100; ++i) {
            step.Run(colony, *alg);
        }
        // A snapshot holds a second whole colony while the run goes on.
        CColony snapshot = colony;
        snapshot.Graph.SetAllPher(0.5);
        benchmark::DoNotOptimize(snapshot.Ants);
        after = StatusMiB("VmRSS");
    }
    state.counters["colony_MiB"] = after - before;
    state.counters["VmHWM_MiB"] = StatusMiB("VmHWM");
}

} // namespace

// First, so that the process's peak is the colony's and not another benchmark's.
BENCHMARK(ColonyMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(RunEpochs, AntSystem_20_defaults, std::string("Ant System"), Setup{20, 1.0, 1.0, 0.1, {}});
BENCHMARK_CAPTURE(RunEpochs, AntSystem_50_defaults, std::string("Ant System"), Setup{50, 1.0, 1.0, 0.1, {}});
BENCHMARK_CAPTURE(RunEpochs, AntSystem_100_defaults, std::string("Ant System"), Setup{100, 1.0, 1.0, 0.1, {}});

BENCHMARK_CAPTURE(RunEpochs, AntSystem_100, std::string("Ant System"), Setup{});
BENCHMARK_CAPTURE(RunEpochs, ElitistAntSystem_100, std::string("Elitist Ant System"), Setup{});
BENCHMARK_CAPTURE(RunEpochs, RankedAntSystem_100, std::string("Ranked Ant System"), Setup{});
BENCHMARK_CAPTURE(RunEpochs, MinMaxAntSystem_100, std::string("Min-Max Ant System"), Setup{});
BENCHMARK_CAPTURE(RunEpochs, BestWorstAntSystem_100, std::string("Best-Worst Ant System"), Setup{});
BENCHMARK_CAPTURE(RunEpochs, AntColonySystem_100_q0_0_5, std::string("Ant Colony System"),
                  Setup{100, 1.0, 2.0, 0.1, [](ProcessSettings& s) { s.AcsRndSelTrsh = 0.5; }});
BENCHMARK_CAPTURE(RunEpochs, AntColonySystem_100_q0_0_9, std::string("Ant Colony System"),
                  Setup{100, 1.0, 2.0, 0.1, [](ProcessSettings& s) { s.AcsRndSelTrsh = 0.9; }});

BENCHMARK_CAPTURE(RunEpochs, AntSystem_100_mutations_resets, std::string("Ant System"),
                  Setup{100, 1.0, 2.0, 0.1, [](ProcessSettings& s) {
                            s.MutAllowed = true;
                            s.RstAllowed = true;
                        }});

BENCHMARK_MAIN();
