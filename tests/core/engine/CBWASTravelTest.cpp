/*
 * Checks the best-worst ant system, whose update rewards the best-to-date tour, punishes edges of
 * the last iteration's worst tour that the best one does not use, and then evaporates. Most update
 * tests skip Travel and plant both named tours with SetTour, so the edges to be punished are known
 * in advance. DepositAndEvaporate computes the same update without the punishment, and
 * CountDifferent turns the gap between the two graphs into a number of punished edges. BwasFactor
 * and BwasEvapFactor are process settings that the update reads, so they are set before it runs.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "AlgorithmRunCheck.h"
#include "EngineFixture.h"
#include "engine/CBWASTravel.h"
#include "TestContext.h"

using CBWASTravelTest = EngineTest;

namespace {

/** Gives ant key the tour through the cities in the order given, closing it. */
void SetTour(CColony& colony, int32_t key, const std::vector<int32_t>& order) {
    CAnt& ant = colony.Ant(key);
    // Path and length are both cleared because the loop below appends to one and adds to the
    // other.
    ant.Travel_Path.clear();
    ant.TravelLength = 0;
    // The loop runs one step past the end and the modulo brings back the first city: {0, 2, 1}
    // gives the path 0, 2, 1, 0 and the lengths of 0-2, 2-1 and 1-0. The order must not be empty,
    // since its size is the divisor, and each neighbouring pair needs an edge in the colony's
    // graph.
    for (size_t i = 0; i <= order.size(); ++i) {
        const int32_t v = order[i % order.size()];
        ant.Travel_Path.PushVertex(colony.Graph, v);
        if (i > 0) {
            ant.TravelLength += colony.Graph.Dist(colony.Graph.FindEdge(order[i - 1], v));
        }
    }
}

std::vector<int32_t> Ascending(int32_t n) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < n; ++i) {
        v.push_back(i);
    }
    return v;
}

/** The pheromone after a best-to-date deposit and evaporation alone. */
CColonyGraph DepositAndEvaporate(const CColony& colony) {
    // Working on a copy leaves the colony as it was, so the real update can still run on it
    // afterwards.
    CColonyGraph g = colony.Graph;
    CASTravelBase::DepositWeighted(Settings().BwasFactor, g, colony.AntAt(Ant_BestToDate));
    for (int32_t e = 0; e < g.EdgeCount(); ++e) {
        const double t = g.Pher(e) * (1.0 - g.Props().Evap);
        g.SetPher(e, t > 2.2250738585072014e-307 ? t : 2.2250738585072014e-307);
    }
    return g;
}

int32_t CountDifferent(const CColonyGraph& a, const CColonyGraph& b) {
    int32_t n = 0;
    for (int32_t e = 0; e < a.EdgeCount(); ++e) {
        // Edges are paired by index, so both graphs must have the same edges in the same order.
        // The comparison is exact, and a difference in the last bit counts.
        n += a.Pher(e) != b.Pher(e) ? 1 : 0;
    }
    return n;
}

} // namespace

TEST_F(CBWASTravelTest, MatchesThePlainModelBitForBit) {
    struct Case {
        const char* name;
        bool symmetric;
        double factor, eps;
    };
    // The punishment multiplies by 1 - eps: 0 leaves the edge alone, 1 wipes it out, and 5 gives a
    // factor of -4, which makes the pheromone negative until the floor catches it.
    const Case cases[] = {
        {"defaults", false, 1.0, 0.5},
        {"symmetric", true, 1.0, 0.5},
        {"no worst evaporation", false, 0.25, 0.0},
        {"worst edges wiped", true, 0.01, 1.0},
        {"worst edges negative", false, 1.0, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngines();
        Settings().BwasFactor = c.factor;
        Settings().BwasEvapFactor = c.eps;
        CColony colony = MakeColony(16, 2.0f, c.symmetric, 1.0, 2.0, 0.1);
        CBWASTravel bwas;
        runcheck::ExpectRunMatchesReference(colony, bwas, 30);
    }
}

TEST_F(CBWASTravelTest, WorstTourPunishmentByOverlapAndSymmetry) {
    struct Case {
        const char* name;
        bool symmetric;
        bool reversed; ///< the worst tour is the best one walked backwards (else the same tour)
        int32_t punished;
    };
    // An edge that the best tour uses is spared. In a symmetric colony this covers the opposite
    // direction too, so a reversed tour loses nothing, while in an asymmetric one its ten directed
    // edges are all different from the best tour's and all are punished.
    const Case cases[] = {
        {"same tour", false, false, 0},
        {"same tour, symmetric", true, false, 0},
        {"reversed, symmetric", true, true, 0},
        {"reversed, not symmetric", false, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColony colony = MakeColony(10, 1.0f, c.symmetric);
        std::vector<int32_t> order = Ascending(10);
        SetTour(colony, Ant_BestToDate, order);
        if (c.reversed) {
            std::reverse(order.begin(), order.end());
        }
        SetTour(colony, Ant_LastIterWorst, order);
        // This has to be computed before UpdatePheromone, which changes the graph it starts from.
        const CColonyGraph plain = DepositAndEvaporate(colony);
        CBWASTravel().UpdatePheromone(colony);
        EXPECT_EQ(CountDifferent(plain, colony.Graph), c.punished);
        if (c.punished > 0) {
            // Reversed edges are unused by the best tour: start pheromone times (1 - eps), evaporated.
            const int32_t e = colony.Graph.FindEdge(1, 0);
            EXPECT_EQ(colony.Graph.Pher(e), colony.Graph.Props().StartPher * (1.0 - 0.5) * (1.0 - 0.1));
        }
    }
}

TEST_F(CBWASTravelTest, PunishedEdgesByEpsilon) {
    struct Case {
        double eps;
        double expected; ///< factor on the start pheromone of a punished edge, or 0 for the floor
    };
    // A start pheromone of 1 would end at 0.9 for eps 0, from evaporation alone, and at 0.75 * 0.9
    // = 0.675 for eps 0.25. For eps 1 and 5 the product is zero or negative and ends at the floor.
    const Case cases[] = {{0.0, 0.9}, {1.0, 0.0}, {5.0, 0.0}, {0.25, 0.75 * 0.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eps);
        Settings().BwasEvapFactor = c.eps;
        CColony colony = MakeColony(10, 1.0f, true);
        SetTour(colony, Ant_BestToDate, Ascending(10));
        // Stepping by two shares just the closing edge 9-0 with the ascending tour, so edge 0-2 is
        // certain to be punished and to get no deposit.
        SetTour(colony, Ant_LastIterWorst, {0, 2, 4, 6, 8, 1, 3, 5, 7, 9});
        CBWASTravel().UpdatePheromone(colony);
        const double tau = colony.Graph.Pher(colony.Graph.FindEdge(0, 2));
        EXPECT_EQ(tau, colony.Graph.Pher(colony.Graph.FindEdge(2, 0))) << "mirrored";
        if (c.expected == 0.0) {
            EXPECT_EQ(tau, 2.2250738585072014e-307);
        } else {
            // The factors are multiplied in the order punishment, then evaporation, because
            // another grouping could round differently and break the exact comparison.
            EXPECT_EQ(tau, colony.Graph.Props().StartPher * (1.0 - c.eps) * (1.0 - 0.1));
        }
    }
}

TEST_F(CBWASTravelTest, MissingNamedAntsFailBeforeAnyChange) {
    for (const int32_t key : {Ant_BestToDate, Ant_LastIterWorst}) {
        SCOPED_TRACE(key);
        CColony colony = MakeColony(10);
        SetTour(colony, Ant_BestToDate, Ascending(10));
        SetTour(colony, Ant_LastIterWorst, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
        colony.Ants.erase(key);
        // Taken after the erase and just before the call, so a changed edge can come only from the
        // failing update. With the worst ant missing, a deposit made before the check would show
        // up here.
        const CColonyGraph before = colony.Graph;
        EXPECT_THROW(CBWASTravel().UpdatePheromone(colony), std::invalid_argument);
        EXPECT_EQ(CountDifferent(before, colony.Graph), 0);
    }
}

TEST_F(CBWASTravelTest, ReadParamsTakesEachKeyAtItsPosition) {
    struct Case {
        const char* name;
        AttrList list;
        double factor, eps;
    };
    // Two entries are required, and then each key is checked at its own place. Swapped keys
    // therefore set nothing, a wrong second key still lets the first value through, and a single
    // entry is ignored even though its key is right.
    const Case cases[] = {
        {"as written", {{"BwasFactor", 0.5}, {"BwasEvapFactor", 2.0}}, 0.5, 2.0},
        {"as text", {{"BwasFactor", std::string("0.125")}, {"BwasEvapFactor", std::string("4.5")}}, 0.125, 4.5},
        {"keys swapped", {{"BwasEvapFactor", 2.0}, {"BwasFactor", 0.5}}, 1.0, 0.5},
        {"second key wrong", {{"BwasFactor", 0.5}, {"BwasEvap", 2.0}}, 0.5, 0.5},
        {"one entry", {{"BwasFactor", 0.5}}, 1.0, 0.5},
    };
    CBWASTravel bwas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessSettings();
        bwas.ReadParams(c.list, Settings());
        EXPECT_EQ(Settings().BwasFactor, c.factor);
        EXPECT_EQ(Settings().BwasEvapFactor, c.eps);
    }
    ResetProcessSettings();
    EXPECT_THROW(bwas.ReadParams({{"BwasFactor", 0.5}, {"BwasEvapFactor", std::string("")}}, Settings()),
                 std::invalid_argument);
    // The valid 0.5 in the first entry is not kept when the second one is refused, so a failed
    // read does not leave half of the parameters changed.
    EXPECT_EQ(Settings().BwasFactor, 1.0);

    // Both values differ from the defaults 1.0 and 0.5, so after the reset they can come back only
    // through the list.
    Settings().BwasFactor = 0.75;
    Settings().BwasEvapFactor = 3.25;
    AttrList list;
    bwas.WriteParams(Settings(), list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].first, "BwasFactor");
    EXPECT_EQ(list[1].first, "BwasEvapFactor");
    ResetProcessSettings();
    bwas.ReadParams(list, Settings());
    EXPECT_EQ(Settings().BwasFactor, 0.75);
    EXPECT_EQ(Settings().BwasEvapFactor, 3.25);
}

TEST_F(CBWASTravelTest, Texts) {
    CBWASTravel bwas;
    EXPECT_EQ(bwas.GetName(), "Best-Worst Ant System");
    EXPECT_EQ(bwas.GetParamsText(Settings()), "Best-Worst Ant System, BwasFactor = 1, BwasEvapFactor = 0.5\n");
    EXPECT_EQ(bwas.GetStatusText(Settings()), "Worst Ant Evap. 0.5\n");
    Settings().BwasEvapFactor = 1.23456;
    EXPECT_EQ(bwas.GetStatusText(Settings()), "Worst Ant Evap. 1.235\n");
}

TEST_F(CBWASTravelTest, PinnedShortRun) {
    CColony colony = MakeColony(12, 1.0f, false, 1.0, 2.0);
    CBWASTravel bwas;
    for (int i = 0; i < 5; ++i) {
        runcheck::EngineEpoch(colony, bwas, runcheck::Copies::Plain);
    }
    // The run is short but covers tours, deposit, punishment and evaporation together. A change in
    // the random draws or in the order of the update steps can shift these numbers.
    runcheck::ExpectPins(colony, {3.3744283374398947, 6.1921401545405388, 1.1386940826292147, 18.363587933219346});
}
