#pragma once

#include <cstdint>

#include "engine/EpochStep.h"
#include "run/RunTypes.h"

class CStatistics;

/** The snapshot trigger as the worker reads it once per epoch. */
struct TriggerSettings {
    int32_t Flags = 0;  ///< TriggerFlag bits
    int32_t Epoch = -1; ///< the epoch of TRIG_AT_EPOCH
};

/** One epoch of a run and whether it fired the snapshot trigger. */
struct RunEpochResult {
    EpochOutcome Outcome;
    bool Triggered = false;
};

/** One epoch as the run loop computes it: the epoch step with every statistic collecting, then the
 *  snapshot trigger tested against what the epoch did. The worker and the command-line runner share
 *  it. stats may be null. */
RunEpochResult RunEpoch(CEpochStep& step, CColony& colony, CASTravelBase& alg, CStatistics* stats,
                        const TriggerSettings& trigger);

/** The last epoch of a run: Curr_Epoch reached a multiple of maxRun. */
inline bool IsLastEpoch(int32_t epoch, int32_t maxRun) {
    return maxRun > 0 && epoch % maxRun == 0;
}

/** A continuous run pauses for a display refresh after this epoch (every 100, not the last). */
inline bool IsRefreshEpoch(int32_t epoch, int32_t maxRun) {
    return epoch % kRefreshPeriod == 0 && !IsLastEpoch(epoch, maxRun);
}
