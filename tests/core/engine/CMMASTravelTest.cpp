/*
 * Checks the pheromone update in which one named ant deposits per epoch, with deposits capped at
 * an upper level and evaporation stopped at a lower one. An update adds 1 / tour length to the
 * edges of the chosen ant's tour and then evaporates the whole graph, in that order. Travel has to
 * run before UpdatePheromone because it fills the named ants, and the switching mode also depends
 * on the colony's epoch counter, which the tests advance between the two calls. Other cases cover
 * choosing the depositing ant and reading, writing and printing the four parameters, which live in
 * the shared process settings.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "AlgorithmRunCheck.h"
#include "EngineFixture.h"
#include "engine/CMMASTravel.h"
#include "TestContext.h"

using CMMASTravelTest = EngineTest;

namespace {

/** Edges of an ant's tour in the colony's graph. */
std::vector<bool> TourMask(const CColony& colony, int32_t key) {
    std::vector<bool> mask(static_cast<size_t>(colony.Graph.EdgeCount()), false);
    const CAntPath& p = colony.AntAt(key).Travel_Path;
    for (size_t i = 1; i < p.size(); ++i) {
        // The path ends with the start city again, so pairing each entry with the one before it
        // covers the closing edge too. The order of the pair matters: in a directed graph the
        // reverse edge has another index.
        mask[static_cast<size_t>(colony.Graph.FindEdge(p.Id(i - 1), p.Id(i)))] = true;
    }
    return mask;
}

} // namespace

TEST_F(CMMASTravelTest, MatchesThePlainModelBitForBit) {
    struct Case {
        const char* name;
        bool symmetric;
        double tauMin, tauMax;
        int32_t mode, period;
    };
    const Case cases[] = {
        {"defaults", false, 0.0, 5.0, MMAS_BEST_OF_ITER, 2},
        {"best to date, capped", true, 0.0, 0.6, MMAS_BEST_TO_DATE, 2},
        {"best after reset, floor", false, 0.3, 5.0, MMAS_BEST_AFTER_RESET, 2},
        {"switching every 2", false, 0.05, 0.9, MMAS_ITER_OR_BEST_TO_DATE, 2},
        {"switching every 3, symmetric", true, 0.0, 5.0, MMAS_ITER_OR_BEST_TO_DATE, 3},
        {"period 0 never switches", false, 0.0, 5.0, MMAS_ITER_OR_BEST_TO_DATE, 0},
        {"min above max", false, 0.7, 0.4, MMAS_BEST_OF_ITER, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engines are reset and all four settings written for each case, so no case depends on
        // the random numbers or levels left by the one before. The settings are in place before
        // the colony is built.
        ResetEngines();
        Settings().MmasMinPher = c.tauMin;
        Settings().MmasMaxPher = c.tauMax;
        Settings().MmasUpdateMode = c.mode;
        Settings().MmasPeriodUpdate = c.period;
        CColony colony = MakeColony(18, 1.0f, c.symmetric, 1.0, 2.0, 0.1);
        CMMASTravel mmas;
        runcheck::ExpectRunMatchesReference(colony, mmas, 30);
    }
}

TEST_F(CMMASTravelTest, DepositingAntByModeAndEpoch) {
    struct Case {
        int32_t mode, period;
        std::vector<int32_t> keysForEpochs1To6;
    };
    const Case cases[] = {
        {MMAS_BEST_OF_ITER, 2, {10, 10, 10, 10, 10, 10}},
        {MMAS_BEST_TO_DATE, 2, {11, 11, 11, 11, 11, 11}},
        {MMAS_BEST_AFTER_RESET, 2, {12, 12, 12, 12, 12, 12}},
        {MMAS_ITER_OR_BEST_TO_DATE, 2, {10, 11, 10, 11, 10, 11}},
        {MMAS_ITER_OR_BEST_TO_DATE, 3, {10, 10, 11, 10, 10, 11}},
        {MMAS_ITER_OR_BEST_TO_DATE, 1, {11, 11, 11, 11, 11, 11}},
        // A period below 1 (only from a damaged file) never switches and never divides.
        {MMAS_ITER_OR_BEST_TO_DATE, 0, {10, 10, 10, 10, 10, 10}},
        {MMAS_ITER_OR_BEST_TO_DATE, -2, {10, 10, 10, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " period " << c.period);
        for (int32_t epoch = 1; epoch <= 6; ++epoch) {
            // In the switching mode an epoch divisible by the period picks key 11 and any other
            // picks 10; with period 3 that means 11 in epochs 3 and 6. The check for periods below
            // 1 is needed for -2 as well as 0, since 2 % -2 is 0 in C++ and would pick 11 in even
            // epochs.
            EXPECT_EQ(CMMASTravel::DepositingAnt(c.mode, c.period, epoch),
                      c.keysForEpochs1To6[static_cast<size_t>(epoch - 1)])
                << "epoch " << epoch;
        }
    }
    // The modes run from 0 to 3, so 4 is the first number that has to be refused.
    EXPECT_THROW(CMMASTravel::DepositingAnt(4, 2, 1), std::invalid_argument);
}

TEST_F(CMMASTravelTest, ModeThreeDepositsWithTheBestToDateInEvenEpochs) {
    Settings().MmasUpdateMode = MMAS_ITER_OR_BEST_TO_DATE;
    Settings().MmasPeriodUpdate = 2;
    // The upper level is far above what six deposits can reach, so no edge is capped and the plain
    // formula below holds for the whole graph.
    Settings().MmasMaxPher = 100.0;
    CColony colony = MakeColony(15);
    CMMASTravel mmas;
    for (int32_t epoch = 1; epoch <= 6; ++epoch) {
        colony.PlaceAnts(colony.DrawStartCities(15));
        mmas.Travel(colony);
        // The epoch is counted after travelling and before the update, so the first update sees
        // epoch 1, an odd one, and takes the best ant of the iteration.
        ++colony.Curr_Epoch;
        const int32_t key = epoch % 2 == 0 ? Ant_BestToDate : Ant_LastIterBest;
        const auto mask = TourMask(colony, key);
        // The update changes the colony's graph in place, so the old values have to be copied
        // before it runs.
        const CColonyGraph before = colony.Graph;
        const double delta = 1.0 / colony.AntAt(key).TravelLength;
        mmas.UpdatePheromone(colony);
        for (int32_t e = 0; e < before.EdgeCount(); ++e) {
            const double tau = mask[static_cast<size_t>(e)] ? before.Pher(e) + delta : before.Pher(e);
            // The comparison is exact, so the expected value must be computed in the same order:
            // deposit first, then evaporation. Evaporating first would leave the new deposit at
            // full strength.
            ASSERT_EQ(colony.Graph.Pher(e), tau * (1.0 - 0.1)) << "epoch " << epoch << " edge " << e;
        }
    }
}

TEST_F(CMMASTravelTest, DepositStopsAtTheUpperLevelAndEvaporationAtTheLower) {
    Settings().MmasMaxPher = 5.0;
    Settings().MmasMinPher = 0.25;
    CColony colony = MakeColony(12, 1.0f, false, 1.0, 1.0, 0.5);
    colony.PlaceAnts(colony.DrawStartCities(12));
    CMMASTravel mmas;
    mmas.Travel(colony);
    ++colony.Curr_Epoch;
    const auto mask = TourMask(colony, Ant_LastIterBest);
    // Tour edges near the cap, one other edge whose evaporated value is exactly the lower level,
    // and one that would fall below it.
    int32_t other = -1, low = -1;
    // Edges off the tour get no deposit, so the first two of them show evaporation alone. Twelve
    // cities have far more edges than the twelve on a tour, so both indexes are found.
    for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
        if (mask[static_cast<size_t>(e)]) {
            // Only 0.0001 is missing to the cap of 5, and any tour shorter than 10000 deposits
            // more than that, so each tour edge reaches the cap whatever the random cities are.
            colony.Graph.SetPher(e, 4.9999);
        } else if (other < 0) {
            other = e;
        } else if (low < 0) {
            low = e;
        }
    }
    // Half of 0.5 is 0.25, the lower level itself, which must pass unchanged. Half of 0.3 is 0.15,
    // which must be raised to 0.25.
    colony.Graph.SetPher(other, 0.5);
    colony.Graph.SetPher(low, 0.3);
    mmas.UpdatePheromone(colony);
    for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
        if (mask[static_cast<size_t>(e)]) {
            ASSERT_EQ(colony.Graph.Pher(e), 5.0 * 0.5) << "capped at exactly 5, then evaporated";
        }
    }
    EXPECT_EQ(colony.Graph.Pher(other), 0.25);
    EXPECT_EQ(colony.Graph.Pher(low), 0.25);
}

TEST_F(CMMASTravelTest, LowerLevelZeroLetsPheromoneFallBelowTheCommonFloor) {
    Settings().MmasMinPher = 0.0;
    CColony colony = MakeColony(10, 1.0f, false, 1.0, 1.0, 0.5);
    colony.PlaceAnts(colony.DrawStartCities(10));
    CMMASTravel mmas;
    mmas.Travel(colony);
    // The epoch counter is not advanced here, which does no harm: the default mode takes the best
    // ant of the iteration in any epoch.
    const auto mask = TourMask(colony, Ant_LastIterBest);
    int32_t unused = 0;
    while (mask[static_cast<size_t>(unused)]) {
        ++unused;
    }
    // The value starts above the floor of about 2.2e-307 and one halving takes it below, to
    // 1.5e-307. That is still a normal double, so the product is exact and can be compared with
    // equality.
    colony.Graph.SetPher(unused, 3e-307);
    mmas.UpdatePheromone(colony);
    EXPECT_EQ(colony.Graph.Pher(unused), 3e-307 * 0.5);
    EXPECT_LT(colony.Graph.Pher(unused), 2.2250738585072014e-307);
}

TEST_F(CMMASTravelTest, MissingDepositingAntFails) {
    for (const int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        Settings().MmasUpdateMode = mode;
        CColony colony = MakeColony(10);
        colony.PlaceAnts(colony.DrawStartCities(10));
        CMMASTravel mmas;
        mmas.Travel(colony);
        // Modes 0, 1 and 2 deposit with keys 10, 11 and 12. The ant is removed after travelling
        // because Travel fills the named ants, and each mode gets a new colony because the last
        // one has lost an ant.
        colony.Ants.erase(10 + mode);
        EXPECT_THROW(mmas.UpdatePheromone(colony), std::invalid_argument);
    }
}

TEST_F(CMMASTravelTest, ReadParamsTakesEachKeyAtItsPosition) {
    struct Case {
        const char* name;
        AttrList list;
        double tauMin, tauMax;
        int32_t mode, period;
    };
    const std::string k0 = "MmasMinPher", k1 = "MmasMaxPher", k2 = "MmasUpdateMode", k3 = "MmasPeriodUpdate";
    // A value counts only if its key stands at its own position and the list has four entries.
    // With the levels swapped both keep their defaults 0 and 5, while mode and period are still
    // read; with three entries nothing is read. A mode that is not one of the exact names gives
    // mode 0, and a period of 0 is stored as it is, since DepositingAnt copes with it.
    const Case cases[] = {
        {"as written",
         {{k0, 0.5}, {k1, 4.0}, {k2, std::string("Best Ant After Reset")}, {k3, 7}},
         0.5,
         4.0,
         MMAS_BEST_AFTER_RESET,
         7},
        {"as text",
         {{k0, std::string("0.25")},
          {k1, std::string("3")},
          {k2, std::string("Best Iteration's Ant or Best To Date")},
          {k3, std::string("12")}},
         0.25,
         3.0,
         MMAS_ITER_OR_BEST_TO_DATE,
         12},
        {"best to date", {{k0, 0.0}, {k1, 5.0}, {k2, std::string("Best To Date Ant")}, {k3, 2}}, 0, 5, 1, 2},
        {"iteration best",
         {{k0, 0.0}, {k1, 5.0}, {k2, std::string("Best Ant for Each Iteration")}, {k3, 2}},
         0,
         5,
         0,
         2},
        {"unknown mode text", {{k0, 0.5}, {k1, 4.0}, {k2, std::string("Best To Date")}, {k3, 7}}, 0.5, 4, 0, 7},
        {"mode in other case", {{k0, 0.5}, {k1, 4.0}, {k2, std::string("best to date ant")}, {k3, 7}}, 0.5, 4, 0, 7},
        {"mode as a number", {{k0, 0.5}, {k1, 4.0}, {k2, 2}, {k3, 7}}, 0.5, 4, 0, 7},
        {"levels swapped", {{k1, 0.5}, {k0, 4.0}, {k2, std::string("Best To Date Ant")}, {k3, 7}}, 0, 5, 1, 7},
        {"three entries", {{k0, 0.5}, {k1, 4.0}, {k2, std::string("Best To Date Ant")}}, 0, 5, 0, 2},
        {"a period below 1 from a file",
         {{k0, 0.5}, {k1, 4.0}, {k2, std::string("Best To Date Ant")}, {k3, 0}},
         0.5,
         4,
         1,
         0},
    };
    CMMASTravel mmas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rejected values leave the setting as it was, so each case has to start from the defaults
        // for its expected numbers to hold.
        ResetProcessSettings();
        mmas.ReadParams(c.list, Settings());
        EXPECT_EQ(Settings().MmasMinPher, c.tauMin);
        EXPECT_EQ(Settings().MmasMaxPher, c.tauMax);
        EXPECT_EQ(Settings().MmasUpdateMode, c.mode);
        EXPECT_EQ(Settings().MmasPeriodUpdate, c.period);
    }
    ResetProcessSettings();
    EXPECT_THROW(mmas.ReadParams({{k0, 0.5}, {k1, std::string("high")}, {k2, std::string("Best To Date Ant")}, {k3, 7}},
                                 Settings()),
                 std::invalid_argument);
    // The lower level 0.5 comes before the bad text and is readable, yet the setting is still 0.
    // Nothing may be stored until the whole list has been converted.
    EXPECT_EQ(Settings().MmasMinPher, 0.0);
    EXPECT_EQ(Settings().MmasUpdateMode, MMAS_BEST_OF_ITER);
    EXPECT_EQ(Settings().MmasPeriodUpdate, 2);
}

TEST_F(CMMASTravelTest, SavingModeTwoAndLoadingRestoresIt) {
    CMMASTravel mmas;
    Settings().MmasUpdateMode = MMAS_BEST_AFTER_RESET;
    // 0.125 and 2.5 are exact in binary and short in decimal, so they survive the way through text
    // and can be compared with equality.
    Settings().MmasMinPher = 0.125;
    Settings().MmasMaxPher = 2.5;
    Settings().MmasPeriodUpdate = 9;
    AttrList list;
    mmas.WriteParams(Settings(), list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].first, "MmasUpdateMode");
    EXPECT_EQ(std::get<std::string>(list[2].second), "Best Ant After Reset");
    EXPECT_EQ(std::get<int32_t>(list[3].second), 9);
    // Files store every value as text.
    AttrList stored;
    for (const auto& [key, value] : list) {
        stored.emplace_back(key, AttrToText(value));
    }
    // Without this reset the checks below would pass even if ReadParams did nothing.
    ResetProcessSettings();
    mmas.ReadParams(stored, Settings());
    EXPECT_EQ(Settings().MmasUpdateMode, MMAS_BEST_AFTER_RESET);
    EXPECT_EQ(Settings().MmasMinPher, 0.125);
    EXPECT_EQ(Settings().MmasMaxPher, 2.5);
    EXPECT_EQ(Settings().MmasPeriodUpdate, 9);
}

TEST_F(CMMASTravelTest, Texts) {
    CMMASTravel mmas;
    EXPECT_EQ(mmas.GetName(), "Min-Max Ant System");
    EXPECT_EQ(mmas.GetParamsText(Settings()),
              "Min-Max Ant System: MmasMinPher = 0, MmasMaxPher = 5, MmasUpdateMode = Best Ant "
              "for Each Iteration, MmasPeriodUpdate = 2\n");
    EXPECT_EQ(mmas.GetStatusText(Settings()), "Pheromone min 0, max 5\n");
    Settings().MmasMinPher = 0.123456;
    Settings().MmasMaxPher = 5.67891;
    Settings().MmasUpdateMode = MMAS_ITER_OR_BEST_TO_DATE;
    EXPECT_EQ(mmas.GetParamsText(Settings()),
              "Min-Max Ant System: MmasMinPher = 0.123456, MmasMaxPher = 5.67891, "
              "MmasUpdateMode = Best Iteration's Ant or Best To Date, MmasPeriodUpdate = 2\n");
    // The status text rounds to four significant digits, 0.123456 to 0.1235, while the parameter
    // text keeps six.
    EXPECT_EQ(mmas.GetStatusText(Settings()), "Pheromone min 0.1235, max 5.679\n");
    const char* names[] = {"Best Ant for Each Iteration", "Best To Date Ant", "Best Ant After Reset",
                           "Best Iteration's Ant or Best To Date"};
    for (int32_t mode = 0; mode < 4; ++mode) {
        EXPECT_STREQ(CMMASTravel::ModeName(mode), names[mode]);
        EXPECT_EQ(CMMASTravel::ModeFromName(names[mode]), mode);
    }
    // Names must match in full: a common beginning is not enough and gives -1.
    EXPECT_EQ(CMMASTravel::ModeFromName("Best"), -1);
}

TEST_F(CMMASTravelTest, PinnedShortRun) {
    Settings().MmasMaxPher = 0.8;
    Settings().MmasUpdateMode = MMAS_ITER_OR_BEST_TO_DATE;
    CColony colony = MakeColony(12, 1.0f, false, 1.0, 2.0);
    CMMASTravel mmas;
    for (int i = 0; i < 5; ++i) {
        // With the default period of 2, epochs 1 to 5 deposit with keys 10, 11, 10, 11 and 10, so
        // the run covers both sides of the switch. A change in the order of random draws or of
        // floating-point operations can move the pinned values.
        runcheck::EngineEpoch(colony, mmas, runcheck::Copies::Plain);
    }
    runcheck::ExpectPins(colony, {3.3744283374398947, 5.6145764123648405, 0.72000000000000008, 15.880477200834871});
}
