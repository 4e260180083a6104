/*
 * Checks the elitist ant system against expectations worked out separately: a plain reference
 * model, the ant system with the elitist share turned off, and a deposit computed by hand. A run
 * goes through MakeColony, tours built by Travel and then UpdatePheromone, which reads those tours
 * together with the best-to-date ant. EasFactor and the random engines are shared process state,
 * so a test sets or restores them before the run that depends on them. Pheromones are compared for
 * exact equality, which makes the order of floating-point operations part of what is checked.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "AlgorithmRunCheck.h"
#include "EngineFixture.h"
#include "engine/CASETravel.h"
#include "engine/CASTravel.h"
#include "TestContext.h"

using CASETravelTest = EngineTest;

TEST_F(CASETravelTest, MatchesThePlainModelBitForBit) {
    struct Case {
        const char* name;
        int32_t n;
        float extent;
        bool symmetric;
        double alpha, beta, evap, e;
    };
    const Case cases[] = {
        {"defaults", 20, 1.0f, false, 1.0, 1.0, 0.1, 1.0},
        {"symmetric strong elite", 25, 10.0f, true, 1.0, 2.0, 0.1, 7.5},
        {"alpha 1.5", 15, 3.0f, false, 1.5, 2.5, 0.3, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngines();
        Settings().EasFactor = c.e;
        CColony colony = MakeColony(c.n, c.extent, c.symmetric, c.alpha, c.beta, c.evap);
        CASETravel eas;
        runcheck::ExpectRunMatchesReference(colony, eas, 30);
    }
}

TEST_F(CASETravelTest, ZeroFactorUpdatesLikeTheAntSystem) {
    Settings().EasFactor = 0.0;
    CColony elitist = MakeColony(18, 2.0f, true, 1.0, 2.0);
    // The copy is taken before either run, so both algorithms start from the same cities and
    // pheromones.
    CColony plain = elitist;
    const RandomEngines start = Engines();
    CASETravel eas;
    CASTravel as;
    for (int i = 0; i < 20; ++i) {
        runcheck::EngineEpoch(elitist, eas, runcheck::Copies::Plain);
    }
    // Rewinding to the saved state gives the second run the same random draws. Without it the ants
    // would walk other tours and the pheromones would differ for reasons unrelated to the elitist
    // term.
    Engines() = start;
    for (int i = 0; i < 20; ++i) {
        runcheck::EngineEpoch(plain, as, runcheck::Copies::Plain);
    }
    for (int32_t e = 0; e < plain.Graph.EdgeCount(); ++e) {
        ASSERT_EQ(elitist.Graph.Pher(e), plain.Graph.Pher(e)) << e;
    }
}

TEST_F(CASETravelTest, BestToDateTourGetsTheExtraDeposit) {
    Settings().EasFactor = 2.0;
    CColony colony = MakeColony(12);
    colony.PlaceAnts(colony.DrawStartCities(12));
    CASETravel eas;
    eas.Travel(colony);
    CColonyGraph expected = colony.Graph;
    // The ten ordinary deposits come first and in key order, because floating-point sums depend on
    // the order of addition and the comparison below is exact.
    for (int32_t i = 0; i < 10; ++i) {
        CASTravelBase::Deposit(expected, colony.AntAt(i));
    }
    const CAnt& best = colony.AntAt(Ant_BestToDate);
    const double delta = (2.0 * 1.0) / best.TravelLength;
    // The path ends with the start city again, so pairs from index 1 on cover the closing edge
    // too: 12 cities give 13 entries and 12 edges.
    for (size_t i = 1; i < best.Travel_Path.size(); ++i) {
        const int32_t e = expected.FindEdge(best.Travel_Path.Id(i - 1), best.Travel_Path.Id(i));
        expected.SetPher(e, expected.Pher(e) + delta);
    }
    eas.UpdatePheromone(colony);
    for (int32_t e = 0; e < expected.EdgeCount(); ++e) {
        // Evaporation comes after the deposits, so new pheromone also loses a tenth. A result at
        // or below the floor is replaced by the floor.
        const double t = expected.Pher(e) * (1.0 - 0.1);
        ASSERT_EQ(colony.Graph.Pher(e), t > 2.2250738585072014e-307 ? t : 2.2250738585072014e-307);
    }
}

TEST_F(CASETravelTest, MissingBestToDateAntFails) {
    CColony colony = MakeColony(10);
    colony.PlaceAnts(colony.DrawStartCities(10));
    CASETravel eas;
    // Touring first gives the ordinary ants complete paths, which leaves the erased best-to-date
    // entry as the missing input.
    eas.Travel(colony);
    colony.Ants.erase(Ant_BestToDate);
    EXPECT_THROW(eas.UpdatePheromone(colony), std::invalid_argument);
}

TEST_F(CASETravelTest, ReadParamsTakesOnlyTheExactSingleKey) {
    struct Case {
        const char* name;
        AttrList list;
        double expected;
    };
    // The list must hold exactly one entry whose key matches in case and blanks. Otherwise it is
    // ignored without an error and the default 1.0 stays, even when two entries both carry the
    // right key.
    const Case cases[] = {
        {"double value", {{"EasFactor", 2.5}}, 2.5},
        {"text value as files store it", {{"EasFactor", std::string("7.125")}}, 7.125},
        {"key spelled differently", {{"Easfactor", 2.5}}, 1.0},
        {"key with a blank", {{"EasFactor ", 2.5}}, 1.0},
        {"empty list", {}, 1.0},
        {"two entries", {{"EasFactor", 2.5}, {"EasFactor", 3.5}}, 1.0},
    };
    CASETravel eas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessSettings();
        eas.ReadParams(c.list, Settings());
        EXPECT_EQ(Settings().EasFactor, c.expected);
    }
    ResetProcessSettings();
    EXPECT_THROW(eas.ReadParams({{"EasFactor", std::string("lots")}}, Settings()), std::invalid_argument);
    // A value that is not a number throws before the setting is touched.
    EXPECT_EQ(Settings().EasFactor, 1.0);
}

TEST_F(CASETravelTest, WriteThenReadRestoresTheFactor) {
    CASETravel eas;
    Settings().EasFactor = 3.375;
    // Two unrelated entries go in and one comes out, so WriteParams replaces the list instead of
    // appending. That matters because ReadParams ignores a list with more than one entry.
    AttrList list{{"stale", 1.0}, {"entries", 2.0}};
    eas.WriteParams(Settings(), list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].first, "EasFactor");
    EXPECT_EQ(std::get<double>(list[0].second), 3.375);
    ResetProcessSettings();
    eas.ReadParams(list, Settings());
    EXPECT_EQ(Settings().EasFactor, 3.375);
}

TEST_F(CASETravelTest, Texts) {
    CASETravel eas;
    EXPECT_EQ(eas.GetName(), "Elitist Ant System");
    EXPECT_EQ(eas.GetParamsText(Settings()), "Elitist Ant System: EasFactor = 1\n");
    EXPECT_EQ(eas.GetStatusText(Settings()), "Elitist factor e = 1\n");
    Settings().EasFactor = 1.2345678;
    EXPECT_EQ(eas.GetParamsText(Settings()), "Elitist Ant System: EasFactor = 1.23457\n");
    EXPECT_EQ(eas.GetStatusText(Settings()), "Elitist factor e = 1.2346\n");
    Settings().EasFactor = 0.0;
    EXPECT_EQ(eas.GetStatusText(Settings()), "Elitist factor e = 0\n");
    EXPECT_EQ(eas.EditParams({}), kDialogCancel);
}

TEST_F(CASETravelTest, PinnedShortRun) {
    CColony colony = MakeColony(12, 1.0f, false, 1.0, 2.0);
    CASETravel eas;
    for (int i = 0; i < 5; ++i) {
        runcheck::EngineEpoch(colony, eas, runcheck::Copies::Plain);
    }
    // These values depend on the number and order of random draws as well as on the arithmetic, so
    // even a harmless-looking reordering in the engine can move them.
    runcheck::ExpectPins(colony, {3.3560054898262024, 5.64191073179245, 4.6444808604078256, 129.82723730460921});
}
