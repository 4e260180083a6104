/*
 * Runs one epoch step, giving it a statistics callback when stats is present, then tests the
 * snapshot trigger against the outcome of that step.
 */
#include "run/RunEpoch.h"

#include "params/ProcessSettings.h"
#include "run/RunTypes.h"
#include "stats/CStatistics.h"

RunEpochResult RunEpoch(CEpochStep& step, CColony& colony, CASTravelBase& alg, CStatistics* stats,
                        const TriggerSettings& trigger) {
    RunEpochResult r;
    CEpochStep::CollectFn collect;
    if (stats != nullptr) {
        collect = [stats](CColony& c) { stats->Collect(c); };
    }
    r.Outcome = step.Run(colony, alg, collect);
    const int32_t f = trigger.Flags;
    const EpochOutcome& o = r.Outcome;
    // The armed conditions are alternatives: flags 0x14 with Epoch 50 fire at epoch 50 and also at
    // a mutation point.
    r.Triggered = (f & TRIG_NOW) != 0 || ((f & TRIG_BEST_TO_DATE) != 0 && (o.TravelFlags & TR_BEST_TO_DATE) != 0) ||
                  ((f & TRIG_WORST_TO_DATE) != 0 && (o.TravelFlags & TR_WORST_TO_DATE) != 0) ||
                  ((f & TRIG_AT_EPOCH) != 0 && trigger.Epoch == o.Epoch) ||
                  ((f & TRIG_BEFORE_RESET) != 0 && o.ResetCode != RST_NONE) ||
                  ((f & TRIG_AFTER_MUTATION) != 0 && o.MutationPoint);
    return r;
}
