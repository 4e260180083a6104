#pragma once

#include <cstdint>
#include <functional>

#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "params/ProcessSettings.h"

/** What one epoch did, for the run loop's triggers and notifications. */
struct EpochOutcome {
    uint8_t TravelFlags = 0;      ///< the flags Travel returned
    int32_t Epoch = 0;            ///< Curr_Epoch after the increment
    int32_t ResetCode = RST_NONE; ///< the reset test's result; RST_NONE when none was due or resets are off
    bool MutationPoint = false;   ///< a mutation point was reached (whether or not it mutated)
};

/**
 * One epoch of a run, in the worker's order: start cities, placement, the best-after-reset
 * restart after a reset, the tours, the epoch count, the statistics, the reset step, the
 * pheromone update and the mutation step. The run loop and the command-line runner share it.
 */
class CEpochStep {
public:
    using CollectFn = std::function<void(CColony&)>;

    /** Runs one epoch. After RST_END_RUN the run ends; after RST_RESET the epoch had no
     *  pheromone update and no mutation step. */
    EpochOutcome Run(CColony& colony, CASTravelBase& alg, const CollectFn& collect = {});

    /** A new run starts without a pending best-after-reset restart. */
    void StartRun() {
        m_resetInPreviousEpoch = false;
    }

private:
    bool m_resetInPreviousEpoch = false;
};
