// Two colonies with run contexts of their own: side by side on two threads against one after the
// other, without and with a local search on the pool. On a machine with two free cores the side
// by side pair should take about half the time.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/CAlgRegistry.h"
#include "engine/ColonyApply.h"
#include "engine/EpochStep.h"
#include "engine/LocalSearch.h"
#include "engine/RunContext.h"

namespace {

constexpr int32_t kEpochs = 100;

// Keeps a colony with an algorithm object of its own, so that two threads running Epochs on
// different colonies do not share one.
struct Colony {
    CColony Colony;
    std::unique_ptr<CASTravelBase> Alg;
};

Colony Make(const std::string& alg, int32_t cities, uint32_t seed, bool localSearch) {
    Colony c;
    c.Colony.Context = std::make_shared<RunContext>();
    c.Colony.Context->Threads.Set(1);
    // Seeded before ApplyColony is called. Pair passes seeds 1 and 2, so the two colonies draw
    // different random numbers.
    c.Colony.Context->Engines.Seed(seed);
    if (localSearch) {
        c.Colony.Context->Settings.LocalSearch = LS_3OPT;
        c.Colony.Context->Settings.Candidates = 20;
    }
    ColonyApplySettings a;
    a.GenType = GEN_RANDOM;
    a.CitiesNum = cities;
    // Set high because Epochs goes on with the same run: at 100 epochs an iteration, 1000000
    // epochs last for 10000 iterations.
    a.MaxTests = 1000000;
    a.Symmetric = true;
    a.Beta = 2.0;
    a.AlgName = alg;
    CitiesTable table;
    CColonyGraph graph;
    ApplyColony(a, table, graph, c.Colony);
    c.Alg = CAlgRegistry::Instance().Create(alg);
    return c;
}

void Epochs(Colony& c, CEpochStep& step) {
    for (int32_t i = 0; i < kEpochs; ++i) {
        step.Run(c.Colony, *c.Alg);
    }
}

void Pair(benchmark::State& state, bool sideBySide, bool localSearch) {
    const int32_t cities = localSearch ? 200 : 100;
    Colony a = Make("Ant Colony System", cities, 1, localSearch);
    Colony b = Make("Ant Colony System", cities, 2, localSearch);
    // One step object per colony, since each may be in use on a different thread at the same
    // moment.
    CEpochStep stepA;
    CEpochStep stepB;
    for (auto _ : state) {
        if (sideBySide) {
            // Starting and joining the thread happens inside the timed loop and is part of the
            // result. The join must end before the next iteration, which uses b and stepB again.
            std::thread other([&] { Epochs(b, stepB); });
            Epochs(a, stepA);
            other.join();
        } else {
            Epochs(a, stepA);
            Epochs(b, stepB);
        }
    }
    // Each iteration runs kEpochs on both colonies, so 10 iterations count as 2000 epochs.
    state.counters["epochs/s"] =
        benchmark::Counter(static_cast<double>(2 * kEpochs * state.iterations()), benchmark::Counter::kIsRate);
}

void OneAfterTheOther(benchmark::State& state) {
    Pair(state, false, false);
}
void SideBySide(benchmark::State& state) {
    Pair(state, true, false);
}
void OneAfterTheOther3Opt(benchmark::State& state) {
    Pair(state, false, true);
}
void SideBySide3Opt(benchmark::State& state) {
    Pair(state, true, true);
}

} // namespace

// Wall time is needed here: by default the library goes by the main thread's CPU time, which
// leaves out the second thread's work and the wait in join.
BENCHMARK(OneAfterTheOther)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OneAfterTheOther3Opt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SideBySide3Opt)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
