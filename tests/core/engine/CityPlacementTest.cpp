/*
 * Checks how cities are placed and measured, and how a graph is built from them. Cities come from
 * a circle or from a random engine, their largest coordinate gives the bound, and the graph gets
 * one directed edge for each ordered pair. Random placement uses up draws from a shared engine, so
 * repeating a placement needs a reset first.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "TestContext.h"

using CityPlacementTest = EngineTest;

TEST_F(CityPlacementTest, AutomaticPlacementGoesRoundTheCircle) {
    CitiesTable cities;
    AutomaticPlacement(cities, 4, 10.0f);
    ASSERT_EQ(cities.size(), 4u);
    // The circle has centre (5, 5) and radius 5, starts at its rightmost point and turns by 90
    // degrees for each of the 4 cities.
    const float expected[4][2] = {{10, 5}, {5, 10}, {0, 5}, {5, 0}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(cities[i].x, expected[i][0], 1e-5);
        EXPECT_NEAR(cities[i].y, expected[i][1], 1e-5);
        EXPECT_EQ(cities[i].name, "City_" + std::to_string(i));
        EXPECT_EQ(cities[i].id, i);
    }
    EXPECT_EQ(CityName(-1), "");
}

TEST_F(CityPlacementTest, RandomPlacementFollowsTheCitiesEngine) {
    CitiesTable a, b;
    RandomPlacement(a, 30, 7.5f, Engines().Cities);
    ResetEngines();
    RandomPlacement(b, 30, 7.5f, Engines().Cities);
    EXPECT_EQ(a, b);
    // Two raw draws make a city, x first and then y. Dividing by 2^32 and narrowing to float
    // before scaling must match the placement's own steps, since the comparison is exact.
    std::mt19937 e(5489u);
    const uint32_t w1 = e();
    const uint32_t w2 = e();
    EXPECT_EQ(a[0].x, static_cast<float>(w1 / 4294967296.0) * 7.5f);
    EXPECT_EQ(a[0].y, static_cast<float>(w2 / 4294967296.0) * 7.5f);
}

TEST_F(CityPlacementTest, CitiesBoundRule) {
    CitiesTable c{{0, {0, "a", false, 0.5f, 0.2f}}};
    // Both coordinates are below 1, so the lower limit of 1 applies, as it does for an empty
    // table.
    EXPECT_EQ(CitiesBound(c), 1.0f);
    c[1] = {1, "b", false, 3.0f, 42.5f};
    EXPECT_EQ(CitiesBound(c), 42.5f);
    c[2] = {2, "c", false, 100.5f, 0.0f};
    EXPECT_THROW(CitiesBound(c), std::invalid_argument);
    EXPECT_EQ(CitiesBound({}), 1.0f);
}

TEST_F(CityPlacementTest, CityGraphHasEveryOrderedPair) {
    CitiesTable cities;
    RandomPlacement(cities, 20, 1.0f, Engines().Cities);
    CityGraphSettings s;
    s.Symmetric = true;
    s.AlgName = "Ant System";
    const CColonyGraph g = BuildCityGraph(cities, s);
    // Extent over city count is divided in float and then widened, so it equals 0.05 only to about
    // 1e-8.
    EXPECT_EQ(g.Props().StartPher, static_cast<double>(1.0f / 20.0f));
    EXPECT_NEAR(g.Props().StartPher, 0.05, 1e-8);
    EXPECT_EQ(g.EdgeCount(), 380);
    EXPECT_TRUE(g.Topology().StandardComplete());
    EXPECT_EQ(g.Props().GraphName, "Ant System");
    EXPECT_TRUE(g.Props().TreatedAsSymmetric());
    for (int32_t u = 0; u < 20; ++u) {
        for (int32_t v = 0; v < 20; ++v) {
            if (u != v) {
                const int32_t e = g.FindEdge(u, v);
                EXPECT_EQ(g.Dist(e), g.Dist(g.FindEdge(v, u)));
                EXPECT_EQ(g.Dist(e), static_cast<float>(g.Dist(e))); // stored as a float value
                EXPECT_EQ(g.Pher(e), g.Props().StartPher);
            }
        }
    }
}
