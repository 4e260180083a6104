/*
 * Checks the pheromone update in which the best tour to date and the best-ranked ants of the epoch
 * deposit with falling weights. With w ranks the best to date gets w times the factor, and the
 * ranked ants get w-1, w-2 and so on down to 1 times the factor; evaporation follows all deposits.
 * Expected graphs are built by making the same deposits on a copy taken after Travel and before
 * UpdatePheromone. The rest covers the two parameters in the shared process settings and their
 * texts.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "AlgorithmRunCheck.h"
#include "EngineFixture.h"
#include "engine/CRASTravel.h"
#include "TestContext.h"

using CRASTravelTest = EngineTest;

TEST_F(CRASTravelTest, MatchesThePlainModelBitForBit) {
    struct Case {
        const char* name;
        int32_t n;
        bool symmetric;
        double beta, evap;
        int32_t w;
        double unit;
    };
    // The travelling ants number ten, so w of 11 gives each of them a weight, from 10 down to 1,
    // and w of 40 asks for more ranks than there are ants to fill them.
    const Case cases[] = {
        {"defaults", 20, false, 1.0, 0.1, 6, 1.0},
        {"two ranks", 15, true, 2.0, 0.1, 2, 0.5},
        {"all ten ranks", 25, false, 2.0, 0.2, 10, 0.01},
        {"eleven: every ant ranked", 12, false, 3.0, 0.1, 11, 2.0},
        {"more ranks than ants", 12, true, 2.0, 0.3, 40, 0.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngines();
        Settings().RasNmb = c.w;
        Settings().RasFactor = c.unit;
        CColony colony = MakeColony(c.n, 1.0f, c.symmetric, 1.0, c.beta, c.evap);
        CRASTravel ras;
        runcheck::ExpectRunMatchesReference(colony, ras, 30);
    }
}

TEST_F(CRASTravelTest, TwoRanksDepositTheBestAntAndTheBestToDate) {
    Settings().RasNmb = 2;
    Settings().RasFactor = 0.75;
    CColony colony = MakeColony(14);
    colony.PlaceAnts(colony.DrawStartCities(14));
    CRASTravel ras;
    ras.Travel(colony);
    // In the first epoch the best ant of the epoch is also the best to date: both deposits land.
    const int32_t bestKey = colony.RankAnts().front().second;
    CColonyGraph expected = colony.Graph;
    // The weights are 2 * 0.75 = 1.5 for the best to date and 0.75 for the first rank. The order
    // of the two calls matters, because floating-point sums depend on it and the result is
    // compared exactly.
    CASTravelBase::DepositWeighted(2 * 0.75, expected, colony.AntAt(Ant_BestToDate));
    CASTravelBase::DepositWeighted(1 * 0.75, expected, colony.AntAt(bestKey));
    ras.UpdatePheromone(colony);
    int32_t changed = 0;
    for (int32_t e = 0; e < expected.EdgeCount(); ++e) {
        const double t = expected.Pher(e) * (1.0 - 0.1);
        ASSERT_EQ(colony.Graph.Pher(e), t);
        // Edges are counted on the graph before evaporation, where an edge without a deposit still
        // has exactly the start value. Both deposits fall on one tour, so 14 cities give 14
        // changed edges and not more.
        changed += expected.Pher(e) != colony.Graph.Props().StartPher ? 1 : 0;
    }
    EXPECT_EQ(changed, 14) << "only the best tour's edges gained";
}

TEST_F(CRASTravelTest, EqualShortestToursRankInKeyOrder) {
    Settings().RasNmb = 3;
    CColony colony = MakeColony(12);
    colony.PlaceAnts(colony.DrawStartCities(12));
    CRASTravel ras;
    ras.Travel(colony);
    // The lengths are changed after travelling, so the best-to-date ant keeps the copy it already
    // has and only the ranking sees the tie. Both must be shorter than the other tours to take the
    // first two ranks.
    colony.Ant(7).TravelLength = 0.5;
    colony.Ant(3).TravelLength = 0.5;
    CColonyGraph expected = colony.Graph;
    CASTravelBase::DepositWeighted(3.0, expected, colony.AntAt(Ant_BestToDate));
    // Key 3 comes before key 7 on equal lengths, so it gets weight 2 and key 7 gets 1, although
    // key 7 was set first.
    CASTravelBase::DepositWeighted(2.0, expected, colony.AntAt(3));
    CASTravelBase::DepositWeighted(1.0, expected, colony.AntAt(7));
    ras.UpdatePheromone(colony);
    for (int32_t e = 0; e < expected.EdgeCount(); ++e) {
        ASSERT_EQ(colony.Graph.Pher(e), expected.Pher(e) * (1.0 - 0.1));
    }
}

TEST_F(CRASTravelTest, OneRankFailsAfterTheBestToDateDeposit) {
    for (const int32_t w : {1, 0, -3}) {
        SCOPED_TRACE(w);
        Settings().RasNmb = w;
        CColony colony = MakeColony(10);
        colony.PlaceAnts(colony.DrawStartCities(10));
        CRASTravel ras;
        ras.Travel(colony);
        CColonyGraph expected = colony.Graph;
        CASTravelBase::DepositWeighted(static_cast<double>(w), expected, colony.AntAt(Ant_BestToDate));
        // With w of 1, 0 or -3 there is no rank left to deposit, and the update throws after the
        // best to date has added its weight. That deposit is not taken back, so a caller that
        // catches the exception has a changed graph.
        EXPECT_THROW(ras.UpdatePheromone(colony), std::invalid_argument);
        for (int32_t e = 0; e < expected.EdgeCount(); ++e) {
            ASSERT_EQ(colony.Graph.Pher(e), expected.Pher(e)) << "no ranked deposit, no evaporation";
        }
    }
}

TEST_F(CRASTravelTest, MissingBestToDateAntFails) {
    CColony colony = MakeColony(10);
    colony.PlaceAnts(colony.DrawStartCities(10));
    CRASTravel ras;
    ras.Travel(colony);
    // Removed after travelling, because Travel refreshes the named ants and needs them in place.
    colony.Ants.erase(Ant_BestToDate);
    EXPECT_THROW(ras.UpdatePheromone(colony), std::invalid_argument);
}

TEST_F(CRASTravelTest, ReadParamsTakesEachKeyAtItsPosition) {
    struct Case {
        const char* name;
        AttrList list;
        int32_t w;
        double unit;
    };
    // Each value is read only from its own position and under its exact key, upper and lower case
    // included. One wrong key leaves the other value readable, but a list without exactly two
    // entries changes nothing.
    const Case cases[] = {
        {"both as written", {{"RasNmb", 4}, {"RasFactor", 2.5}}, 4, 2.5},
        {"both as text", {{"RasNmb", std::string("9")}, {"RasFactor", std::string("0.125")}}, 9, 0.125},
        {"keys swapped", {{"RasFactor", 2.5}, {"RasNmb", 4}}, 6, 1.0},
        {"first key wrong", {{"Rasnmb", 4}, {"RasFactor", 2.5}}, 6, 2.5},
        {"second key wrong", {{"RasNmb", 4}, {"RasFactorX", 2.5}}, 4, 1.0},
        {"one entry", {{"RasNmb", 4}}, 6, 1.0},
        {"three entries", {{"RasNmb", 4}, {"RasFactor", 2.5}, {"RasFactor", 3.5}}, 6, 1.0},
        {"a large count from a file", {{"RasNmb", 25}, {"RasFactor", 1.0}}, 25, 1.0},
    };
    CRASTravel ras;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessSettings();
        ras.ReadParams(c.list, Settings());
        EXPECT_EQ(Settings().RasNmb, c.w);
        EXPECT_EQ(Settings().RasFactor, c.unit);
    }
    for (const AttrList& bad : {AttrList{{"RasNmb", std::string("6.5")}, {"RasFactor", 2.5}},
                                AttrList{{"RasNmb", 4}, {"RasFactor", std::string("x")}}}) {
        ResetProcessSettings();
        EXPECT_THROW(ras.ReadParams(bad, Settings()), std::invalid_argument);
        // In the second list the count 4 is readable and only the factor fails, yet the count
        // stays 6: both values are converted before either is stored.
        EXPECT_EQ(Settings().RasNmb, 6);
        EXPECT_EQ(Settings().RasFactor, 1.0);
    }
}

TEST_F(CRASTravelTest, WriteThenReadRestoresBoth) {
    CRASTravel ras;
    Settings().RasNmb = 8;
    Settings().RasFactor = 0.375;
    // The old entry shows that WriteParams empties the list first; otherwise the keys would move
    // from the positions where ReadParams looks for them.
    AttrList list{{"stale", 1.0}};
    ras.WriteParams(Settings(), list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].first, "RasNmb");
    EXPECT_EQ(std::get<int32_t>(list[0].second), 8);
    EXPECT_EQ(list[1].first, "RasFactor");
    EXPECT_EQ(std::get<double>(list[1].second), 0.375);
    ResetProcessSettings();
    ras.ReadParams(list, Settings());
    EXPECT_EQ(Settings().RasNmb, 8);
    EXPECT_EQ(Settings().RasFactor, 0.375);
}

TEST_F(CRASTravelTest, Texts) {
    CRASTravel ras;
    EXPECT_EQ(ras.GetName(), "Ranked Ant System");
    EXPECT_EQ(ras.GetParamsText(Settings()), "Ranked Ant System: RasNmb = 6, RasFactor = 1\n");
    EXPECT_EQ(ras.GetStatusText(Settings()), "Ranked Ants 6, rasFactor 1\n");
    Settings().RasNmb = 10;
    Settings().RasFactor = 1.234567;
    // Six significant digits turn 1.234567 into 1.23457 here; the status line uses four and gives
    // 1.235.
    EXPECT_EQ(ras.GetParamsText(Settings()), "Ranked Ant System: RasNmb = 10, RasFactor = 1.23457\n");
    EXPECT_EQ(ras.GetStatusText(Settings()), "Ranked Ants 10, rasFactor 1.235\n");
}

TEST_F(CRASTravelTest, PinnedShortRun) {
    CColony colony = MakeColony(12, 1.0f, false, 1.0, 2.0);
    CRASTravel ras;
    for (int i = 0; i < 5; ++i) {
        runcheck::EngineEpoch(colony, ras, runcheck::Copies::Plain);
    }
    // These values depend on the fixture's seeds and default settings, so changing either, or the
    // order of the deposits, can move them.
    runcheck::ExpectPins(colony, {3.4037075489759445, 5.6145764123648405, 5.7435932023309073, 274.6362855443229});
}
