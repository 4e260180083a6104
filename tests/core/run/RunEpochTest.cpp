/*
 * Checks that RunEpoch advances a colony by one epoch and reports in Triggered whether the given
 * TriggerSettings matched what happened in it. Tests that reuse a colony therefore depend on the
 * order of their calls. One test tries each trigger on a new colony, the next follows resets and
 * mutation points over successive epochs, and the last pins the epoch arithmetic.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/CASTravel.h"
#include "run/RunEpoch.h"
#include "stats/CStatistics.h"
#include "stats/StatRegistry.h"
#include "TestContext.h"

using RunEpochTest = EngineTest;

TEST_F(RunEpochTest, TriggerFiresOnWhatTheEpochDid) {
    struct Case {
        const char* name;
        TriggerSettings trigger;
        bool fires;
    };
    // Epoch 1 of a fresh colony always has a new best and a new worst to date, no reset, no mutation.
    const Case cases[] = {
        {"none", {TRIG_NONE, -1}, false},
        {"now", {TRIG_NOW, -1}, true},
        {"best to date", {TRIG_BEST_TO_DATE, -1}, true},
        {"worst to date", {TRIG_WORST_TO_DATE, -1}, true},
        {"at this epoch", {TRIG_AT_EPOCH, 1}, true},
        {"at another epoch", {TRIG_AT_EPOCH, 2}, false},
        {"epoch without the flag", {TRIG_NONE, 1}, false},
        {"before reset", {TRIG_BEFORE_RESET, -1}, false},
        {"after mutation", {TRIG_AFTER_MUTATION, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new colony per case keeps the tested step at epoch 1; a shared one would be past it
        // when the {TRIG_AT_EPOCH, 1} case runs.
        ResetEngines();
        CColony colony = MakeColony(10);
        CASTravel as;
        CEpochStep step;
        EXPECT_EQ(RunEpoch(step, colony, as, nullptr, c.trigger).Triggered, c.fires);
    }
}

TEST_F(RunEpochTest, ResetsAndMutationPointsFireTheirTriggers) {
    CColony colony = MakeColony(10);
    Settings().MutAllowed = true;
    Settings().MutPeriod = 2;
    Settings().RstAllowed = true;
    Settings().RstTrsh = 10; // every epoch converges
    Settings().RstCntTrsh = 3;
    Settings().RstAction = RST_NO_PHER_RST;
    CStatistics stats;
    stats.Create(0x01, Settings());
    CASTravel as;
    CEpochStep step;
    for (int32_t e = 1; e <= 6; ++e) {
        SCOPED_TRACE(e);
        const RunEpochResult reset = RunEpoch(step, colony, as, &stats, {TRIG_BEFORE_RESET, -1});
        // With each epoch converging and a count threshold of 3, resets fall in epochs 3 and 6.
        EXPECT_EQ(reset.Triggered, e % 3 == 0);
        EXPECT_EQ(reset.Outcome.Epoch, e);
        EXPECT_EQ(stats.Find(STAT_BEST)->Values().size(), static_cast<size_t>(e));
    }
    // Mutation points every 2 epochs after the last reset (epoch 6).
    EXPECT_FALSE(RunEpoch(step, colony, as, &stats, {TRIG_AFTER_MUTATION, -1}).Outcome.MutationPoint);
    // The call above ran epoch 7, one after the reset; this one runs epoch 8, the second, so the
    // period of 2 is complete.
    EXPECT_TRUE(RunEpoch(step, colony, as, &stats, {TRIG_AFTER_MUTATION, -1}).Triggered);
}

TEST(RunEpoch, RefreshAndLastEpochs) {
    EXPECT_TRUE(IsRefreshEpoch(100, 1000));
    EXPECT_TRUE(IsRefreshEpoch(900, 1000));
    // A multiple of 100 that also ends a run is not a refresh epoch: 900 and 1100 are, 1000 is
    // not.
    EXPECT_FALSE(IsRefreshEpoch(1000, 1000));
    EXPECT_FALSE(IsRefreshEpoch(150, 1000));
    EXPECT_TRUE(IsRefreshEpoch(1100, 1000));
    EXPECT_TRUE(IsLastEpoch(2000, 1000));
    // A run length of 0 means that no epoch is the last.
    EXPECT_FALSE(IsLastEpoch(5, 0));
}
