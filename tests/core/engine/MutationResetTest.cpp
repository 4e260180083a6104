/*
 * Checks pheromone mutation and trail resets: how many edges mutate and by how much, when a
 * stagnating colony resets, and how the settings are written and read back. SameTours puts a
 * colony into a converged state without running it, so Mutate and ResetTest can be called
 * directly; other tests go through CEpochStep to see when mutation points and resets fall. The
 * counters and the epoch of the last reset live in the colony, while the process-wide settings
 * hold only what the user chose.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "engine/CASTravel.h"
#include "engine/EpochStep.h"
#include "engine/MutationReset.h"
#include "TestContext.h"

using MutationResetTest = EngineTest;

namespace {

/** Makes every working ant (and so the best and worst) walk the same tour 0, 1, ..., n-1, 0. */
void SameTours(CColony& colony) {
    const int32_t n = colony.Graph.VertexCount();
    for (int32_t key : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13}) {
        CAnt& ant = colony.Ant(key);
        ant.Travel_Path.clear();
        // The remainder closes the tour: with n = 10 the last step has i = 10 and pushes city 0
        // again.
        for (int32_t i = 0; i <= n; ++i) {
            ant.Travel_Path.PushVertex(colony.Graph, i % n);
        }
    }
}

} // namespace

TEST_F(MutationResetTest, MutationCountsPairsOrDirectedEdges) {
    for (const bool symmetric : {true, false}) {
        SCOPED_TRACE(symmetric);
        CColony colony = MakeColony(10, 1.0f, symmetric);
        SameTours(colony);
        Settings().MutRate = 0.3;
        // The amount grows with the epochs since the last reset; at zero epochs it would be zero
        // and no edge would count as changed.
        colony.Curr_Epoch = 10;
        const CColonyGraph before = colony.Graph;
        Mutate(colony);
        int changed = 0;
        for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
            changed += colony.Graph.Pher(e) != before.Pher(e) ? 1 : 0;
        }
        // A rate of 0.3 on 45 pairs is 13.5, which becomes 14 pairs and so 28 edges; on 90
        // directed edges it is 27.
        EXPECT_EQ(changed, symmetric ? 28 : 27); // 14 unordered pairs, both directions
    }
}

TEST_F(MutationResetTest, ChosenPairsAreDistinctAndEndEvenForAllPairs) {
    for (const bool symmetric : {true, false}) {
        CColony colony = MakeColony(10, 1.0f, symmetric);
        const auto pairs = ChooseMutationEdges(colony, 1000); // more than exist: capped
        EXPECT_EQ(pairs.size(), symmetric ? 45u : 90u);
        // The set drops duplicates, so equal sizes prove the pairs distinct.
        std::set<std::pair<int32_t, int32_t>> unique(pairs.begin(), pairs.end());
        EXPECT_EQ(unique.size(), pairs.size());
        for (const auto& [u, v] : pairs) {
            EXPECT_NE(u, v);
            // The set alone would accept (1, 2) and (2, 1) as two entries. The fixed order makes
            // sure a symmetric graph gets each pair once.
            if (symmetric) {
                EXPECT_LT(u, v);
            }
        }
    }
}

TEST_F(MutationResetTest, MutationClampsToTheLimits) {
    CColony colony = MakeColony(10);
    SameTours(colony);
    // With a rate of 1 every edge mutates. One left at its starting 0.1 would match neither limit,
    // while 0.1 + 0.1 is cut to 0.15 and 0.1 - 0.1 is raised to 0.08.
    Settings().MutRate = 1.0;
    Settings().MutStrength = 1.0;
    Settings().MutMaxPher = 0.15;
    Settings().MutMinPher = 0.08;
    colony.Curr_Epoch = colony.MaxRun; // amount = mean pheromone (0.1)
    Mutate(colony);
    for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
        const double p = colony.Graph.Pher(e);
        EXPECT_TRUE(p == 0.15 || p == 0.08) << p;
    }
}

TEST_F(MutationResetTest, AmountStaysFiniteInContinuedRuns) {
    CColony colony = MakeColony(10);
    colony.MaxRun = 100;
    // The last reset lies beyond MaxRun, where the plain denominator would be 100 - 150 = -50. The
    // expected 50 is the distance from 150 to 200, the next multiple of MaxRun.
    colony.LastReset = 150;
    colony.Curr_Epoch = 175;
    EXPECT_DOUBLE_EQ(MutationAmount(colony, 2.0), 0.4 * 2.0 * 25.0 / 50.0);
    // Exactly on a multiple the distance is a whole run, 300 - 200 = 100, and not zero.
    colony.LastReset = 200;
    colony.Curr_Epoch = 201;
    EXPECT_DOUBLE_EQ(MutationAmount(colony, 1.0), 0.4 * 1.0 / 100.0);
    // The first run keeps the plain formula.
    colony.LastReset = 10;
    colony.Curr_Epoch = 60;
    EXPECT_EQ(MutationAmount(colony, 1.5), 0.4 * 1.5 * (50.0 / 90.0));
}

TEST_F(MutationResetTest, ResetFiresAfterConsecutiveConvergedEpochs) {
    CColony colony = MakeColony(10);
    ProcessSettings& s = Settings();
    // Asking for the reset test while resets are not allowed is an error, not a plain "no reset".
    EXPECT_THROW(ResetTest(colony), std::invalid_argument);
    s.RstAllowed = true;
    s.RstTrsh = 0;
    s.RstCntTrsh = 2;
    SameTours(colony);
    CColony diverged = colony;
    CAnt& worst = diverged.Ant(Ant_LastIterWorst);
    worst.Travel_Path.clear();
    // Cities 1 and 2 are swapped, so this tour has the edges 0-2 and 1-3 where the best has 0-1
    // and 2-3. With a threshold of 0 that is enough to count as not converged.
    for (int32_t i : {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 0}) {
        worst.Travel_Path.PushVertex(diverged.Graph, i);
    }
    // The counter is the colony's: the same colony diverges for one epoch.
    const CAnt convergedWorst = colony.AntAt(Ant_LastIterWorst);
    EXPECT_EQ(ResetTest(colony), RST_NONE); // converged 1
    colony.Ant(Ant_LastIterWorst) = diverged.AntAt(Ant_LastIterWorst);
    EXPECT_EQ(ResetTest(colony), RST_NONE); // not converged: back to 0
    colony.Ant(Ant_LastIterWorst) = convergedWorst;
    EXPECT_EQ(ResetTest(colony), RST_NONE);  // converged 1
    EXPECT_EQ(ResetTest(colony), RST_RESET); // converged 2: fires
    // Firing sets the counter back, so the call below is converged epoch 1 of 2 again.
    EXPECT_EQ(colony.StagnationCount, 0);
    EXPECT_EQ(ResetTest(colony), RST_NONE);
}

TEST_F(MutationResetTest, TheRunStateIsTheColonysNotTheSettings) {
    ProcessSettings& s = Settings();
    s.RstAllowed = true;
    s.MutAllowed = true;
    s.RstTrsh = 0;
    s.RstCntTrsh = 2;
    const ProcessSettings before = s;
    CColony colony = MakeColony(10);
    SameTours(colony);
    // Copied while both counters are still 0, so that anything counted outside the colony would
    // show up in one of them.
    CColony other = colony;
    EXPECT_EQ(ResetTest(colony), RST_NONE);
    EXPECT_EQ(colony.StagnationCount, 1);
    EXPECT_EQ(other.StagnationCount, 0);
    EXPECT_EQ(ResetTest(colony), RST_RESET);
    // The reset is also counted for the mutation, which can demand a number of resets before its
    // next point.
    EXPECT_EQ(colony.MutRstCnt, 1);
    EXPECT_EQ(other.MutRstCnt, 0);
    // The worker's counting leaves the settings the window edits alone.
    EXPECT_TRUE(Settings() == before);
}

TEST_F(MutationResetTest, MutationPointsFollowTheLastReset) {
    ProcessSettings& s = Settings();
    s.MutAllowed = true;
    s.MutPeriod = 5;
    CColony colony = MakeColony(10);
    CASTravel as;
    CEpochStep step;
    std::vector<int32_t> points;
    for (int i = 0; i < 30; ++i) {
        if (colony.Curr_Epoch == 12) {
            colony.LastReset = 12; // as a reset in epoch 12 would leave it
        }
        if (step.Run(colony, as).MutationPoint) {
            points.push_back(colony.Curr_Epoch);
        }
    }
    // The points are 5 epochs apart counted from the last reset: 5 and 10 at first, then 12 + 5 =
    // 17, so epoch 15 gets none.
    EXPECT_EQ(points, (std::vector<int32_t>{5, 10, 17, 22, 27}));
}

// A mutation point uses up the resets counted for it: the next point waits for new resets.
TEST_F(MutationResetTest, AMutationPointNeedsResetsSinceThePreviousOne) {
    ProcessSettings& s = Settings();
    s.MutAllowed = true;
    s.MutPeriod = 5;
    s.MutRstTrsh = 1;
    CColony colony = MakeColony(10);
    colony.MutRstCnt = 1; // as one reset would leave it
    CASTravel as;
    CEpochStep step;
    std::vector<int32_t> points;
    for (int i = 0; i < 12; ++i) {
        if (step.Run(colony, as).MutationPoint) {
            points.push_back(colony.Curr_Epoch);
        }
    }
    // Epoch 5 uses up the one counted reset; epoch 10 fits the period but finds the count at 0,
    // below the threshold of 1.
    EXPECT_EQ(points, (std::vector<int32_t>{5}));
    EXPECT_EQ(colony.MutRstCnt, 0);
}

TEST_F(MutationResetTest, ResetActionsInTheEpoch) {
    ProcessSettings& s = Settings();
    s.RstAllowed = true;
    s.RstTrsh = 10; // every epoch converges
    // One converged epoch is enough, so the reset fires in the colony's very first epoch.
    s.RstCntTrsh = 1;
    CASTravel as;
    {
        s.RstAction = RST_NO_PHER_RST;
        CColony colony = MakeColony(10);
        CEpochStep step;
        const auto out = step.Run(colony, as);
        EXPECT_EQ(out.ResetCode, RST_NO_PHER_RST);
        EXPECT_EQ(colony.LastReset, 1);
        EXPECT_EQ(colony.NumOfResets, 1);
        EXPECT_NE(colony.Graph.Pher(0), colony.Graph.Props().StartPher); // the update still ran
    }
    {
        s.RstAction = RST_RESET;
        CColony colony = MakeColony(10);
        CEpochStep step;
        EXPECT_EQ(step.Run(colony, as).ResetCode, RST_RESET);
        for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
            ASSERT_EQ(colony.Graph.Pher(e), colony.Graph.Props().StartPher); // no update after the reset
        }
        // Otherwise the second epoch would reset again and hide what the first left behind.
        s.RstAllowed = false;
        step.Run(colony, as);
        // The next epoch restarted the best-after-reset ant before its tours.
        EXPECT_EQ(colony.AntAt(Ant_BestAfterReset).TravelLength, colony.AntAt(Ant_LastIterBest).TravelLength);
    }
}

TEST_F(MutationResetTest, SettingsAsAttributesAndTexts) {
    ProcessSettings& s = Settings();
    AttrList m, r;
    int32_t mutRstCnt = 0;
    WriteMutationSettings(Settings(), m, mutRstCnt);
    // While mutation is off only the flag itself is written.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(MutationText(Settings(), false), "Mutation not enabled\n");
    EXPECT_EQ(ResetText(Settings(), true), "Reset not enabled\n");
    s.MutAllowed = true;
    s.MutPeriod = 7;
    s.RstAllowed = true;
    s.RstAction = RST_END_RUN;
    // The same list is written a second time. It ends with 9 entries, the flag and eight values,
    // and not 10, so the earlier content is replaced.
    WriteMutationSettings(Settings(), m, mutRstCnt);
    WriteResetSettings(Settings(), r);
    ASSERT_EQ(m.size(), 9u);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(MutationText(Settings(), true), "Mutation enabled\n");
    EXPECT_EQ(MutationText(Settings(), false), "Mutation enabled, MutMinPher = 0, MutMaxPher = 15, MutPeriod = 7, "
                                               "MutRndTrsh = 0.5, MutRate = 0.3, MutStrength = 0.4, MutRstTrsh = 0, "
                                               "MutRstCnt = 0\n");
    EXPECT_EQ(ResetText(Settings(), false), "Restart enabled, RstTrsh = 1, RstCntTrsh = 2, RstAction = End_Run\n");

    // Back to the defaults, so that the values checked below can only have come from the lists.
    ResetProcessSettings();
    ReadMutationSettings({{"MutAllowed", std::string("true")}}, Settings(), mutRstCnt); // short list: ignored
    EXPECT_FALSE(Settings().MutAllowed);
    ReadMutationSettings(m, Settings(), mutRstCnt);
    ReadResetSettings(r, Settings());
    EXPECT_TRUE(Settings().MutAllowed);
    EXPECT_EQ(Settings().MutPeriod, 7);
    EXPECT_EQ(Settings().RstAction, RST_END_RUN);

    // A key out of place leaves its setting alone; a value that does not convert changes nothing.
    r[1].first = "RstCount";
    r[1].second = 5;
    r[3].second = std::string("No_Pher_Rst");
    ReadResetSettings(r, Settings());
    EXPECT_EQ(Settings().RstTrsh, 1);
    EXPECT_EQ(Settings().RstAction, RST_NO_PHER_RST);
    // Entry 3 is the period. The failed conversion must leave the 7 read before in place.
    m[3].second = std::string("seven");
    EXPECT_THROW(ReadMutationSettings(m, Settings(), mutRstCnt), std::invalid_argument);
    EXPECT_EQ(Settings().MutPeriod, 7);
}
