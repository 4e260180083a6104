/*
 * Checks how a colony creates, places, ranks and compares its ants, down to which of two equal
 * tours wins. Keys 0 to 9 are the travelling ants; 10 to 14 are the named ones, which hold copies
 * of notable tours. The cases overwrite lengths or paths by hand, or place the ants and travel
 * first where real tours are needed, and then read the results back by key.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "engine/CASTravel.h"
#include "TestContext.h"

using CColonyTest = EngineTest;

// Ten is the smallest city count accepted, so 10 passes and 9 throws. The failing run uses a bare
// colony because its state is read after the throw.
TEST_F(CColonyTest, InitRunNeedsTenCities) {
    EXPECT_NO_THROW(MakeColony(10));
    CitiesTable cities;
    RandomPlacement(cities, 9, 1.0f, Engines().Cities);
    CColony colony = TestColony();
    EXPECT_THROW(colony.InitRun(1000, BuildCityGraph(cities, {})), std::invalid_argument);
    EXPECT_EQ(colony.Graph.VertexCount(), 9); // the graph is taken over, the ants are not made
    EXPECT_TRUE(colony.Ants.empty());
}

TEST_F(CColonyTest, CreateAntsGivesNamedAntsTheirStartLengths) {
    CColony colony = MakeColony(12);
    ASSERT_EQ(colony.Ants.size(), 15u);
    for (int32_t key = 0; key < 15; ++key) {
        SCOPED_TRACE(key);
        const CAnt& ant = colony.AntAt(key);
        EXPECT_EQ(ant.AntID, key < 10 ? key : 0);
        EXPECT_EQ(ant.Graph.Props().GraphID, key < 10 ? key : 0);
        // The ants for the worst tours start at 0 and those for the best at a huge length, so the
        // first real tour beats both and replaces them.
        EXPECT_EQ(ant.TravelLength, key == 13 || key == 14 ? 0.0 : 8.988465674311579e307);
        EXPECT_TRUE(ant.Graph.Visited(0));
        EXPECT_EQ(ant.Travel_Path.size(), 1u);
    }
}

TEST_F(CColonyTest, StartCitiesOnTenCitiesArePermutation) {
    CColony colony = MakeColony(10);
    for (int round = 0; round < 20; ++round) {
        // With as many cities as ants no city may be drawn twice, so the sorted draw reads 0 to 9.
        // The draw is random, hence the repeated rounds.
        StartCities s = colony.DrawStartCities(10);
        std::sort(s.begin(), s.end());
        for (int32_t i = 0; i < 10; ++i) {
            EXPECT_EQ(s[static_cast<size_t>(i)], i);
        }
    }
}

TEST_F(CColonyTest, PlaceAntsGivesFreshCopiesOnTheStartCity) {
    CColony colony = MakeColony(15);
    // Placing replaces the huge start length with 0, ready for adding steps, and leaves the start
    // city as the single visited one.
    colony.PlaceAnts(colony.DrawStartCities(15));
    for (int32_t i = 0; i < 10; ++i) {
        const CAnt& ant = colony.AntAt(i);
        EXPECT_EQ(ant.TravelLength, 0.0);
        EXPECT_EQ(ant.CurrCity, ant.StartCity);
        EXPECT_EQ(ant.Graph.Props().StartID, ant.StartCity);
        EXPECT_EQ(ant.Graph.Props().GraphID, i);
        for (int32_t v = 0; v < 15; ++v) {
            EXPECT_EQ(ant.Graph.Visited(v), v == ant.StartCity);
        }
        EXPECT_EQ(ant.Travel_Path.Id(0), ant.StartCity);
    }
}

namespace {

void SetLengths(CColony& c, std::initializer_list<double> lengths) {
    int32_t i = 0;
    for (double l : lengths) {
        c.Ant(i++).TravelLength = l;
    }
}

} // namespace

TEST_F(CColonyTest, NamedAntsTieRules) {
    CColony colony = MakeColony(10);
    SetLengths(colony, {5, 3, 7, 3, 9, 4, 9, 8, 6, 5});
    // Named ants are copies, so these epoch marks tell which tied ant was copied: the 3s sit at
    // keys 1 and 3, the 9s at keys 4 and 6.
    colony.Ant(1).Curr_Epoch = 111;
    colony.Ant(6).Curr_Epoch = 666;
    const uint8_t flags = colony.UpdateNamedAnts();
    EXPECT_EQ(flags, TR_BEST_OF_ITER | TR_WORST_OF_ITER | TR_BEST_TO_DATE | TR_BEST_AFTER_RESET | TR_WORST_TO_DATE);
    EXPECT_EQ(colony.AntAt(Ant_LastIterBest).Curr_Epoch, 111);  // first of the two 3s
    EXPECT_EQ(colony.AntAt(Ant_LastIterWorst).Curr_Epoch, 666); // last of the two 9s
    EXPECT_EQ(colony.AntAt(Ant_BestToDate).TravelLength, 3);

    // Equal lengths never replace a named ant.
    SetLengths(colony, {3, 4, 4, 4, 4, 4, 4, 4, 4, 9});
    colony.Ant(0).Curr_Epoch = 5;
    // Shortest 3 and longest 9 equal the stored records, so just the two iteration flags come back
    // and the marks 111 and 666 survive.
    EXPECT_EQ(colony.UpdateNamedAnts(), TR_BEST_OF_ITER | TR_WORST_OF_ITER);
    EXPECT_EQ(colony.AntAt(Ant_BestToDate).Curr_Epoch, 111);
    EXPECT_EQ(colony.AntAt(Ant_WorstToDate).Curr_Epoch, 666);
}

TEST_F(CColonyTest, RankAntsKeepsKeyOrderForTies) {
    CColony colony = MakeColony(10);
    SetLengths(colony, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    auto ranks = colony.RankAnts();
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(ranks[static_cast<size_t>(i)].second, i);
    }
    SetLengths(colony, {5, 1, 5, 0.5, 9, 1, 2, 2, 3, 0.5});
    ranks = colony.RankAnts();
    // Keys 3 and 9 hold 0.5, then 1 and 5 hold 1, 6 and 7 hold 2, 8 holds 3, 0 and 2 hold 5, and 4
    // holds 9.
    const int32_t expected[] = {3, 9, 1, 5, 6, 7, 8, 0, 2, 4};
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(ranks[static_cast<size_t>(i)].second, expected[i]);
    }
}

TEST_F(CColonyTest, CountEdgesNotInHonoursSymmetry) {
    for (const bool symmetric : {false, true}) {
        SCOPED_TRACE(symmetric);
        CColony colony = MakeColony(10, 1.0f, symmetric);
        colony.PlaceAnts(colony.DrawStartCities(10));
        CASTravel().Travel(colony);
        EXPECT_EQ(colony.CountEdgesNotIn(3, 3), 0);
        // Ant 4 walks ant 3's tour backwards.
        CAnt& back = colony.Ant(4);
        const CAntPath forward = colony.AntAt(3).Travel_Path;
        back.Travel_Path.clear();
        for (size_t i = forward.size(); i-- > 0;) {
            back.Travel_Path.Push(forward.At(i));
        }
        // A directed graph has one edge per direction, so all ten differ; a symmetric one finds
        // the same edge both ways.
        EXPECT_EQ(colony.CountEdgesNotIn(3, 4), symmetric ? 0 : 10);
        EXPECT_EQ(colony.TourEdges(4).size(), 10u);
    }
}

TEST_F(CColonyTest, BestTourMeanPherIsTheTourSumOverTheCityCount) {
    CColony colony = MakeColony(10);
    colony.PlaceAnts(colony.DrawStartCities(10));
    CASTravel().Travel(colony);
    // Every edge still has the start pheromone 1/10: ten tour edges over ten cities.
    EXPECT_DOUBLE_EQ(colony.BestTourMeanPher(), colony.Graph.Props().StartPher);
}

TEST_F(CColonyTest, AntTextAndResetNamed) {
    CColony colony = MakeColony(10);
    CAnt& ant = colony.Ant(Ant_BestToDate);
    ant.TravelLength = 3.14159;
    ant.Curr_Epoch = 7;
    EXPECT_EQ(ant.AntText("Best"), "Ant data: Name = Best, Idx = 0, Start City Idx = 0, Curr. City Idx = 0, "
                                   "Curr. Epoch = 7, Travel Length = 3.142\n");
    // The last argument decides whether the epoch is cleared too; the length is reset either way.
    ant.ResetNamed(0, colony.Graph, false);
    EXPECT_EQ(ant.Curr_Epoch, 7);
    EXPECT_EQ(ant.TravelLength, 8.988465674311579e307);
    EXPECT_TRUE(ant.Graph.Visited(0));
    ant.ResetNamed(3, colony.Graph, true);
    EXPECT_EQ(ant.Curr_Epoch, 0);
    EXPECT_EQ(ant.Graph.Props().GraphID, 3);
}
