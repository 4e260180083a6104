/*
 * Checks how the min-max ant system picks its trail limits and its depositing ant, and when it
 * restarts its trails. The first tests call the static rules of CMMASTravel on chosen inputs. The
 * later ones run whole epochs through CEpochStep and compare the pheromone on every edge with
 * limits worked out again here from the best tour since the last reset. Those limits move with
 * that tour, so they are recomputed after each epoch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EngineFixture.h"
#include "engine/CMMASTravel.h"
#include "engine/EpochStep.h"
#include "engine/LocalSearch.h"
#include "TestContext.h"

using MmasTrailsTest = EngineTest;

namespace {

struct Range {
    double Lo = 0.0;
    double Hi = 0.0;
};

// Starts from edge 0 rather than from zeros, which would pull the minimum down to 0; the graph
// needs at least one edge.
Range PherRange(const CColonyGraph& g) {
    Range r{g.Pher(0), g.Pher(0)};
    for (int32_t e = 1; e < g.EdgeCount(); ++e) {
        r.Lo = std::min(r.Lo, g.Pher(e));
        r.Hi = std::max(r.Hi, g.Pher(e));
    }
    return r;
}

// The upper limit Q / (rho L) for the best tour since the reset: with Q = 1, rho = 0.2 and L = 4
// it is 1.25. It needs an evaporation above 0 and an ant that has already walked a tour.
double TauMax(const CColony& colony) {
    const CGraphProps& p = colony.Graph.Props();
    return static_cast<double>(p.CitiesExtent) / (p.Evap * colony.AntAt(Ant_BestAfterReset).TravelLength);
}

} // namespace

TEST_F(MmasTrailsTest, AutoFollowsTheLocalSearch) {
    struct Case {
        int32_t trails, localSearch;
        bool adaptive;
    };
    // Only the automatic kind looks at the local search; the other two give the same answer with
    // and without one.
    const Case cases[] = {
        {MMAS_TRAILS_AUTO, LS_NONE, false},      {MMAS_TRAILS_AUTO, LS_2OPT, true},
        {MMAS_TRAILS_AUTO, LS_3OPT, true},       {MMAS_TRAILS_FIXED, LS_3OPT, false},
        {MMAS_TRAILS_FIXED, LS_NONE, false},     {MMAS_TRAILS_BEST_TOUR, LS_NONE, true},
        {MMAS_TRAILS_BEST_TOUR, LS_25OPT, true},
    };
    for (const Case& c : cases) {
        ProcessSettings s;
        s.MmasTrails = c.trails;
        s.LocalSearch = c.localSearch;
        EXPECT_EQ(c.adaptive, CMMASTravel::AdaptiveTrails(s)) << c.trails << " " << c.localSearch;
    }
    // The loop relies on the kinds being consecutive numbers from automatic to best tour. The 3
    // used below is past the last of them and has an empty name.
    for (int32_t kind = MMAS_TRAILS_AUTO; kind <= MMAS_TRAILS_BEST_TOUR; ++kind) {
        EXPECT_EQ(kind, CMMASTravel::TrailsFromName(CMMASTravel::TrailsName(kind)));
    }
    EXPECT_EQ(-1, CMMASTravel::TrailsFromName("Adaptive"));
    EXPECT_STREQ("", CMMASTravel::TrailsName(3));
}

TEST_F(MmasTrailsTest, TheBestSinceTheResetDepositsOnASchedule) {
    struct Case {
        int32_t since, idle, epoch;
        bool localSearch;
        int32_t key;
    };
    // With a local search the cases fit a best-since-reset deposit in epochs divisible by 25 at 24
    // epochs since the reset, by 5 at 30, by 3 at 100, by 2 at 200, and in each epoch at 250: 35 %
    // 5 = 0 deposits it, 36 % 5 = 1 does not. The best to date steps in at 250 once the idle count
    // passes 50, but not at 200 with 60 idle epochs.
    const Case cases[] = {
        {1, 0, 1, true, Ant_LastIterBest},          {24, 0, 25, true, Ant_BestAfterReset},
        {24, 0, 24, true, Ant_LastIterBest},        {30, 0, 35, true, Ant_BestAfterReset},
        {30, 0, 36, true, Ant_LastIterBest},        {100, 0, 99, true, Ant_BestAfterReset},
        {100, 0, 100, true, Ant_LastIterBest},      {200, 60, 200, true, Ant_BestAfterReset},
        {200, 0, 201, true, Ant_LastIterBest},      {250, 0, 251, true, Ant_BestAfterReset},
        {250, 50, 251, true, Ant_BestAfterReset},   {250, 51, 251, true, Ant_BestToDate},
        {30, 0, 35, false, Ant_LastIterBest},       {300, 0, 300, false, Ant_BestAfterReset},
        {300, 100, 300, false, Ant_BestAfterReset}, {300, 0, 301, false, Ant_LastIterBest},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.key, CMMASTravel::AdaptiveDepositingAnt(c.since, c.idle, c.epoch, c.localSearch))
            << c.since << " " << c.idle << " " << c.epoch << " " << c.localSearch;
    }
}

TEST_F(MmasTrailsTest, BranchingFactorOfUniformAndConvergedTrails) {
    for (const bool symmetric : {true, false}) {
        SCOPED_TRACE(symmetric);
        CColony colony = MakeColony(12, 1.0f, symmetric);
        CColonyGraph& g = colony.Graph;
        // With equal trails a directed graph counts all 11 ways out of a city, while a symmetric
        // one counts 66 pairs over 12 cities, which is 5.5.
        g.SetAllPher(0.5);
        // Every edge is a branch of its city.
        EXPECT_DOUBLE_EQ(symmetric ? 5.5 : 11.0, CMMASTravel::BranchingFactor(g, 0.05));
        // One tour high, the rest at a floor: two branches per city, one of them its own way out.
        g.SetAllPher(0.01);
        for (int32_t c = 0; c < 12; ++c) {
            const int32_t d = (c + 1) % 12;
            g.SetPher(g.FindEdge(c, d), 2.0);
            g.SetPher(g.FindEdge(d, c), 2.0);
        }
        // The tour has 12 edges over 12 cities, so 1.0 as pairs and 2.0 when both directions
        // count.
        EXPECT_DOUBLE_EQ(symmetric ? 1.0 : 2.0, CMMASTravel::BranchingFactor(g, 0.05));
    }
}

TEST_F(MmasTrailsTest, TheFirstUpdateStartsEveryTrailAtTheUpperLimit) {
    Settings().MmasTrails = MMAS_TRAILS_BEST_TOUR;
    Settings().MmasMaxPher = 0.1; // the fixed levels play no part
    // The last argument is the evaporation rate, which the expected value off the tour repeats as
    // 1.0 - 0.2.
    CColony colony = MakeColony(20, 1.0f, true, 1.0, 2.0, 0.2);
    CMMASTravel mmas;
    CEpochStep step;
    step.Run(colony, mmas, nullptr);
    const double tauMax = TauMax(colony);
    const CColonyGraph& g = colony.Graph;
    // After a single epoch the iteration's best is also the best since the reset, so this is the
    // tour that tau max was taken from.
    const CAntPath& best = colony.AntAt(Ant_LastIterBest).Travel_Path;
    std::vector<bool> onTour(static_cast<size_t>(g.EdgeCount()), false);
    for (size_t i = 1; i < best.size(); ++i) {
        onTour[static_cast<size_t>(g.FindEdge(best.Id(i - 1), best.Id(i)))] = true;
        onTour[static_cast<size_t>(g.FindEdge(best.Id(i), best.Id(i - 1)))] = true;
    }
    for (int32_t e = 0; e < g.EdgeCount(); ++e) {
        if (onTour[static_cast<size_t>(e)]) {
            // tau max (1 - rho) + Q / L is tau max again.
            EXPECT_NEAR(tauMax, g.Pher(e), tauMax * 1e-12) << e;
            EXPECT_LE(g.Pher(e), tauMax) << e;
        } else {
            // These edges only evaporated once from the upper limit, so the value must match
            // exactly; the sum on the tour's edges may round and gets a tolerance.
            EXPECT_EQ(tauMax * (1.0 - 0.2), g.Pher(e)) << e;
        }
    }
}

TEST_F(MmasTrailsTest, TrailsStayWithinTheLimitsAndAConvergedColonyRestarts) {
    struct Case {
        const char* name;
        int32_t trails, localSearch;
    };
    const Case cases[] = {{"auto with 2-opt", MMAS_TRAILS_AUTO, LS_2OPT},
                          {"adaptive without a local search", MMAS_TRAILS_BEST_TOUR, LS_NONE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngines();
        Settings().MmasTrails = c.trails;
        Settings().LocalSearch = c.localSearch;
        const int32_t n = 14;
        CColony colony = MakeColony(n, 1.0f, true, 1.0, 2.0, 0.2, 3000);
        CMMASTravel mmas;
        CEpochStep step;
        int32_t restarts = 0;
        bool restartedBestSeen = false;
        for (int32_t epoch = 1; epoch <= 1500; ++epoch) {
            const int32_t resetsBefore = colony.NumOfResets;
            // Read before the step, because the epoch after a restart clears the flag again.
            const bool pending = colony.TrailsRestarted;
            step.Run(colony, mmas, nullptr);
            if (pending) {
                // The best ant since the restart is one of this epoch's ants.
                EXPECT_EQ(colony.AntAt(Ant_LastIterBest).TravelLength, colony.AntAt(Ant_BestAfterReset).TravelLength);
                EXPECT_FALSE(colony.TrailsRestarted);
                restartedBestSeen = true;
            }
            const Range r = PherRange(colony.Graph);
            const double tauMax = TauMax(colony);
            if (colony.NumOfResets != resetsBefore) {
                ++restarts;
                EXPECT_EQ(epoch, colony.LastReset);
                EXPECT_TRUE(colony.TrailsRestarted);
                EXPECT_EQ(r.Lo, r.Hi) << "every trail back at the upper limit";
                EXPECT_EQ(tauMax, r.Hi);
                // After a restart all trails are equal and have been compared exactly, so the
                // range check below adds nothing.
                continue;
            }
            // With a local search the lower limit is tau max / (2n), here tau max / 28. Without
            // one it comes from the n-th root of 0.05: for n = 14 px is about 0.807, and the limit
            // about 0.193 / (0.807 * 6) = 0.0398 of tau max.
            double tauMin = tauMax / (2.0 * n);
            if (c.localSearch == LS_NONE) {
                const double px = std::exp(std::log(0.05) / n);
                tauMin = tauMax * (1.0 - px) / (px * (n / 2.0 - 1.0));
            }
            ASSERT_LE(r.Hi, tauMax) << epoch;
            ASSERT_GE(r.Lo, tauMin) << epoch;
        }
        // Restarts are demanded only with a local search; the other case may end without one, but
        // its count must still agree with the colony's.
        if (c.localSearch != LS_NONE) {
            EXPECT_GT(restarts, 0) << "fourteen cities converge long before 1500 epochs";
            EXPECT_TRUE(restartedBestSeen);
        }
        EXPECT_EQ(restarts, colony.NumOfResets);
    }
}

TEST_F(MmasTrailsTest, WithoutEvaporationTheFixedUpdateRuns) {
    // tau max = Q / (rho L) is no number at rho = 0: the levels of the dialog hold instead.
    Settings().MmasMinPher = 0.02;
    Settings().MmasMaxPher = 0.3;
    Settings().LocalSearch = LS_2OPT;
    auto run = [](int32_t trails) {
        // Reset before the colony is made, so that both runs get the same cities and the same
        // draws and can be compared edge by edge without a tolerance.
        ResetEngines();
        Settings().MmasTrails = trails;
        CColony colony = RandomColony(15, 1.0f, true, 1.0, 2.0, 0.0);
        CMMASTravel mmas;
        CEpochStep step;
        for (int32_t epoch = 0; epoch < 5; ++epoch) {
            step.Run(colony, mmas, nullptr);
        }
        return colony;
    };
    const CColony adaptive = run(MMAS_TRAILS_AUTO);
    const CColony fixed = run(MMAS_TRAILS_FIXED);
    for (int32_t e = 0; e < fixed.Graph.EdgeCount(); ++e) {
        ASSERT_EQ(fixed.Graph.Pher(e), adaptive.Graph.Pher(e)) << e;
    }
    EXPECT_EQ(0, adaptive.NumOfResets);
}
