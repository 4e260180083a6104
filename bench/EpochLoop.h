#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "engine/EpochStep.h"
#include "engine/MutationReset.h"

/** Times whole epochs of alg on copies of fresh, starting a new run (untimed) whenever one ends,
 *  and reports them as the counter "epochs/s". */
inline void TimeEpochs(benchmark::State& state, const CColony& fresh, CASTravelBase& alg) {
    CColony colony = fresh;
    CEpochStep step;
    step.StartRun();
    int64_t epochs = 0;
    for (auto _ : state) {
        if (colony.Curr_Epoch >= colony.MaxRun) {
            state.PauseTiming();
            colony = fresh;
            step.StartRun();
            state.ResumeTiming();
        }
        const EpochOutcome out = step.Run(colony, alg);
        if (out.ResetCode == RST_END_RUN) {
            colony.Curr_Epoch = colony.MaxRun;
        }
        benchmark::DoNotOptimize(colony.Ants);
        ++epochs;
    }
    state.counters["epochs/s"] = benchmark::Counter(static_cast<double>(epochs), benchmark::Counter::kIsRate);
}
