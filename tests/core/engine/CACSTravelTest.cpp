/*
 * Tests the ant colony system: its two step rules, the local pheromone update during the tours and
 * the global one after them, its parameters and its texts. The usual path is to build a colony,
 * place the ants, run Travel and then UpdatePheromone. Results are compared bit for bit with the
 * plain reference model, or with pheromones worked out in the test by the same formula. Settings
 * and random engines are shared state, so tests set or reset them before building the colony that
 * depends on them.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "AlgorithmRunCheck.h"
#include "EngineFixture.h"
#include "engine/CACSTravel.h"
#include "engine/CASTravel.h"
#include "TestContext.h"

using CACSTravelTest = EngineTest;

namespace {

/** A colony on the cities given as (x, y), every other setting at its default. */
CColony ColonyOn(const std::vector<std::pair<float, float>>& points, bool symmetric = false) {
    CitiesTable cities;
    // Ids follow the positions in the list, so tests can name a city by its index there.
    for (size_t i = 0; i < points.size(); ++i) {
        const auto id = static_cast<int32_t>(i);
        cities[id] = CVertex{id, CityName(id), false, points[i].first, points[i].second};
    }
    CityGraphSettings s;
    s.Symmetric = symmetric;
    s.AlgName = "Ant Colony System";
    CColony colony = TestColony();
    colony.InitRun(1000, BuildCityGraph(cities, s));
    return colony;
}

// Copies the pheromones out in edge order, so the result stays as it is when the graph is updated
// later.
std::vector<double> PherOf(const CColonyGraph& g) {
    return std::vector<double>(g.PherData(), g.PherData() + g.EdgeCount());
}

} // namespace

TEST_F(CACSTravelTest, MatchesThePlainModelBitForBit) {
    struct Case {
        const char* name;
        int32_t n;
        bool symmetric;
        double alpha, beta, evap, xi, q0;
        int32_t source;
    };
    // The cases include the ends where a rule drops out: q0 of 0 and 1 leave only exploring or
    // exploiting, xi of 0 leaves the local update without effect, and xi of 1 replaces the
    // pheromone by the start level.
    const Case cases[] = {
        {"defaults", 20, false, 1.0, 1.0, 0.1, 0.1, 0.5, ACS_BEST_IN_ITER},
        {"exploiting, symmetric", 25, true, 1.0, 2.0, 0.1, 0.1, 0.9, ACS_BEST_TO_DATE},
        {"exploring only, alpha 1.5", 15, false, 1.5, 2.0, 0.2, 0.3, 0.0, ACS_BEST_AFTER_RESET},
        {"exploiting only", 12, false, 1.0, 3.0, 0.1, 0.8, 1.0, ACS_ALL_ANTS},
        {"no local evaporation", 14, true, 2.0, 1.0, 0.5, 0.0, 0.5, ACS_ALL_ANTS},
        {"local update to the start level", 16, false, 1.0, 2.0, 0.1, 1.0, 0.7, ACS_BEST_IN_ITER},
        {"alpha 0 beta 0", 11, false, 0.0, 0.0, 0.3, 0.2, 0.4, ACS_BEST_TO_DATE},
    };
    // Seven cases in three modes give 21 runs of 25 epochs. The mode changes who shares the
    // pheromone array, which must not change any result.
    const runcheck::Copies modes[] = {runcheck::Copies::Plain, runcheck::Copies::HoldCopy, runcheck::Copies::DetachOne};
    for (const Case& c : cases) {
        for (const runcheck::Copies mode : modes) {
            SCOPED_TRACE(testing::Message() << c.name << ", copies " << static_cast<int>(mode));
            // Each run starts from reset engines, so it does not depend on the runs before it. The
            // settings must be in place before the comparison starts, since the model reads its
            // parameters once at the beginning.
            ResetEngines();
            Settings().AcsLocEvapFactor = c.xi;
            Settings().AcsRndSelTrsh = c.q0;
            Settings().AcsPherSource = c.source;
            CColony colony = MakeColony(c.n, 1.0f, c.symmetric, c.alpha, c.beta, c.evap);
            CACSTravel acs;
            runcheck::ExpectRunMatchesReference(colony, acs, 25, mode);
        }
    }
}

TEST_F(CACSTravelTest, EdgeListsInAnotherOrderMatchThePlainModel) {
    // Out-edges in descending target order take the general candidate scan.
    CitiesTable cities;
    RandomPlacement(cities, 13, 1.0f, Engines().Cities);
    CColonyGraph g;
    CGraphProps props;
    props.StartPher = 1.0 / 13;
    props.Beta = 2.0;
    g.SetProps(props);
    for (const auto& [k, v] : cities) {
        g.AddVertex(v);
    }
    for (int32_t u = 0; u < 13; ++u) {
        for (int32_t v = 12; v >= 0; --v) {
            if (u != v) {
                g.AddEdge(u, v, {false, CityDistance(cities[u], cities[v]), props.StartPher});
            }
        }
    }
    // If this graph counted as standard, the run would repeat the path of the test above and show
    // nothing new.
    ASSERT_FALSE(g.Topology().StandardComplete());
    CColony colony = TestColony();
    colony.InitRun(1000, g);
    Settings().AcsRndSelTrsh = 0.6;
    CACSTravel acs;
    runcheck::ExpectRunMatchesReference(colony, acs, 20);
}

TEST_F(CACSTravelTest, SwitchingAlgorithmsMidRunKeepsTheCachesExact) {
    // The Ant System and the ant colony system share the tour weight cache of the thread.
    CColony colony = MakeColony(18, 1.0f, false, 1.5, 2.0);
    ref::Colony model(colony.Graph);
    const ref::Params params = runcheck::ParamsFromSettings();
    // The engines are saved before the first epoch and put back before the model runs, so both
    // sides draw the same numbers.
    const RandomEngines saved = Engines();
    CACSTravel acs;
    CASTravel as;
    for (int i = 0; i < 12; ++i) {
        // Epochs 0, 3, 6 and 9 use the Ant System and the other eight the ant colony system, so
        // the switch is made in both directions. The cast gives both branches the common base
        // type.
        CASTravelBase& alg = i % 3 == 0 ? static_cast<CASTravelBase&>(as) : acs;
        runcheck::EngineEpoch(colony, alg, runcheck::Copies::Plain);
    }
    Engines() = saved;
    for (int i = 0; i < 12; ++i) {
        ref::Epoch(model, i % 3 == 0 ? "Ant System" : "Ant Colony System", params);
    }
    EXPECT_EQ(PherOf(colony.Graph), ref::Pheromones(model.g));
    EXPECT_EQ(colony.AntAt(Ant_BestToDate).TravelLength, model.bestToDate.length);
}

TEST_F(CACSTravelTest, ThresholdDecidesEveryStep) {
    // Each step draws once for the decision; exploring draws once more when a city is left.
    struct Case {
        double q0;
        int draws; ///< per ant on 12 cities
    };
    // A tour of 12 cities has 12 steps, the last one closing it. With q0 = 0 the first 11 draw
    // twice and the closing one once, 23 in all; with q0 = 1 each step draws once.
    const Case cases[] = {{0.0, 11 * 2 + 1}, {1.0, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q0);
        Settings().AcsRndSelTrsh = c.q0;
        CColony colony = MakeColony(12);
        colony.PlaceAnts(colony.DrawStartCities(12));
        // Copied after the ants are placed, so draws for the start cities do not count. Skipping
        // 230 or 120 numbers for the ten ants must then give the same engine state as the tours.
        std::mt19937 expected = Engines().Tour;
        expected.discard(static_cast<unsigned long long>(10 * c.draws));
        CACSTravel().Travel(colony);
        EXPECT_TRUE(expected == Engines().Tour);
    }
}

TEST_F(CACSTravelTest, ExploitationTakesTheLaterOfEqualCities) {
    // Cities 1 and 2 lie at the same distance from city 0; the others are far away.
    std::vector<std::pair<float, float>> points{{0.5f, 0.5f}, {0.5f, 0.75f}, {0.5f, 0.25f}};
    for (int i = 0; i < 7; ++i) {
        points.emplace_back(0.95f, 0.05f + 0.125f * static_cast<float>(i));
    }
    CColony colony = ColonyOn(points);
    ASSERT_EQ(colony.Graph.Dist(colony.Graph.FindEdge(0, 1)), colony.Graph.Dist(colony.Graph.FindEdge(0, 2)));
    // Ant 0 stands in city 0, where the tie is; the remaining ants only need some valid city.
    StartCities starts{0, 3, 4, 5, 6, 7, 8, 9, 1, 2};
    colony.PlaceAnts(starts);
    CAnt ant = colony.AntAt(0);
    // With equal scores city 2 beats city 1, so a candidate replaces the best so far on equality
    // too. The step also has to move the ant, mark the city and the edge, and add the length.
    EXPECT_EQ(CACSTravel::ExploitStep(ant, *TestContext()), 2);
    EXPECT_EQ(ant.CurrCity, 2);
    EXPECT_EQ(ant.Travel_Path.size(), 2u);
    EXPECT_TRUE(ant.Graph.Visited(2));
    EXPECT_TRUE(ant.Graph.Traveled(ant.Graph.FindEdge(0, 2)));
    EXPECT_EQ(ant.TravelLength, 0.25);
    // A little more pheromone on 0->1 makes it the better one.
    CAnt other = colony.AntAt(0);
    other.Graph.SetPher(other.Graph.FindEdge(0, 1), 0.5000001);
    EXPECT_EQ(CACSTravel::ExploitStep(other, *TestContext()), 1);
}

TEST_F(CACSTravelTest, StepsCloseTheTourWhenNoCityIsLeft) {
    CColony colony = MakeColony(10);
    colony.PlaceAnts(colony.DrawStartCities(10));
    CAnt ant = colony.AntAt(4);
    // Nine steps, exploring and exploiting in turn, reach the nine cities other than the start.
    for (int i = 0; i < 9; ++i) {
        const int32_t to =
            i % 2 ? CACSTravel::ExploitStep(ant, *TestContext()) : CACSTravel::ExploreStep(ant, *TestContext());
        EXPECT_NE(to, ant.StartCity);
    }
    EXPECT_EQ(ant.Curr_Epoch, 0);
    // The tenth step finds no city left and returns to the start, which therefore stands twice in
    // the path: 10 cities make 11 entries.
    EXPECT_EQ(CACSTravel::ExploreStep(ant, *TestContext()), ant.StartCity);
    EXPECT_EQ(ant.Travel_Path.size(), 11u);
    EXPECT_EQ(ant.Curr_Epoch, 1) << "the epoch counts when the tour closes";
    EXPECT_THROW(CACSTravel::ExploitStep(ant, *TestContext()), std::invalid_argument)
        << "no edge from the start to itself";
}

TEST_F(CACSTravelTest, LocalUpdateReachesEveryCopyButNoOtherGraph) {
    // Without a snapshot the colony and the ten ants own one array; a snapshot makes a twelfth owner.
    for (const bool snapshot : {false, true}) {
        SCOPED_TRACE(snapshot);
        Settings().AcsLocEvapFactor = 0.25;
        CColony colony = MakeColony(10, 1.0f, true);
        colony.Graph.SetAllPher(0.9); // away from the start level 0.1
        CACSTravel acs;
        runcheck::EngineEpoch(colony, acs, runcheck::Copies::Plain); // the named ants now hold older arrays
        colony.PlaceAnts(colony.DrawStartCities(10));
        CColonyGraph held;
        if (snapshot) {
            held = colony.Graph;
        }
        EXPECT_EQ(colony.Graph.PherShareCount(), snapshot ? 12 : 11);
        const std::vector<double> before = PherOf(colony.Graph);
        const CAnt& mover = colony.AntAt(2);
        const int32_t from = mover.CurrCity;
        // The shift by 3 modulo 10 never gives the city itself, so the edge exists.
        const int32_t to = (from + 3) % 10;
        const int32_t e = colony.Graph.FindEdge(from, to);
        // The rule is (1 - xi) * tau + xi * start: an edge still at 0.9 goes to 0.75 * 0.9 + 0.25
        // * 0.1 = 0.7.
        const double expected = (1.0 - 0.25) * colony.Graph.Pher(e) + 0.25 * colony.Graph.Props().StartPher;
        // Without a real change the comparisons below would hold even if the update did nothing.
        ASSERT_NE(expected, colony.Graph.Pher(e));
        CACSTravel::LocalUpdate(colony, mover, from, to);
        EXPECT_EQ(colony.Graph.Pher(e), expected);
        EXPECT_EQ(colony.Graph.Pher(colony.Graph.FindEdge(to, from)), expected) << "symmetric";
        for (int32_t i = 0; i < 10; ++i) {
            EXPECT_EQ(PherOf(colony.AntAt(i).Graph), PherOf(colony.Graph)) << "ant " << i;
        }
        if (snapshot) {
            EXPECT_EQ(PherOf(held), before) << "a copy made before the update keeps its values";
        }
        // Keys 10 to 14 are the named ants; their graphs date from the earlier epoch and must not
        // follow the update.
        for (int32_t key = 10; key < 15; ++key) {
            EXPECT_NE(colony.AntAt(key).Graph.Pher(e), expected) << "named ant " << key;
        }
    }
}

TEST_F(CACSTravelTest, TheLocalUpdateNeverGoesBelowThePheromoneFloor) {
    // With the start level 0, (1 - xi) * tau falls below the floor; the update keeps the floor, in
    // the colony and every copy, whether or not a snapshot shares the pheromone.
    struct Case {
        double pher;
        double expected;
    };
    const Case cases[] = {
        {kPherFloor, kPherFloor},             // half the floor is raised to it
        {0.0, kPherFloor},                    // nothing at all is raised to it
        {4.0 * kPherFloor, 2.0 * kPherFloor}, // above the floor the rule holds
    };
    for (const bool snapshot : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "snapshot " << snapshot << ", pher " << c.pher);
            Settings().AcsLocEvapFactor = 0.5;
            CColony colony = MakeColony(10, 1.0f, true);
            colony.PlaceAnts(colony.DrawStartCities(10));
            // A start level of 0 removes the second term of the rule, so with xi = 0.5 the update
            // simply halves the pheromone before the floor applies.
            colony.Graph.Props().StartPher = 0.0;
            colony.Graph.SetAllPher(c.pher);
            // The ants were placed before the pheromone was set, so they take new copies here and
            // begin with the colony's values.
            for (int32_t i = 0; i < 10; ++i) {
                colony.Ant(i).Graph = colony.Graph;
            }
            CColonyGraph held;
            if (snapshot) {
                held = colony.Graph;
            }
            const CAnt& mover = colony.AntAt(2);
            const int32_t from = mover.CurrCity;
            const int32_t to = (from + 3) % 10;
            const int32_t e = colony.Graph.FindEdge(from, to);
            CACSTravel::LocalUpdate(colony, mover, from, to);
            EXPECT_EQ(c.expected, colony.Graph.Pher(e));
            for (int32_t i = 0; i < 10; ++i) {
                EXPECT_EQ(c.expected, colony.AntAt(i).Graph.Pher(colony.AntAt(i).Graph.FindEdge(from, to)))
                    << "ant " << i;
            }
        }
    }
}

TEST_F(CACSTravelTest, AfterTheToursEveryCopyHoldsTheLastLocalValues) {
    struct Case {
        double xi;
        bool changes;
    };
    // The three values separate the outcomes checked below: no change, a move towards the start
    // level, and the start level itself.
    for (const Case c : {Case{0.0, false}, Case{0.1, true}, Case{1.0, true}}) {
        SCOPED_TRACE(c.xi);
        Settings().AcsLocEvapFactor = c.xi;
        CColony colony = MakeColony(15);
        colony.Graph.SetAllPher(0.9); // away from the start level 1/15
        colony.PlaceAnts(colony.DrawStartCities(15));
        const std::vector<double> before = PherOf(colony.Graph);
        CACSTravel acs;
        acs.Travel(colony);
        for (int32_t i = 0; i < 10; ++i) {
            ASSERT_EQ(PherOf(colony.AntAt(i).Graph), PherOf(colony.Graph)) << "ant " << i;
        }
        int32_t walked = 0;
        for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
            // An edge counts as walked when at least one of the ten ants used it; the others must
            // keep their old value to the bit.
            bool used = false;
            for (int32_t i = 0; i < 10; ++i) {
                used = used || colony.AntAt(i).Graph.Traveled(e);
            }
            walked += used ? 1 : 0;
            if (!used || !c.changes) {
                ASSERT_EQ(colony.Graph.Pher(e), before[static_cast<size_t>(e)]) << e;
            } else if (c.xi == 1.0) {
                ASSERT_EQ(colony.Graph.Pher(e), colony.Graph.Props().StartPher) << e;
            } else {
                // One walk takes 0.9 to 0.9 * 0.9 + 0.1 / 15, about 0.817, and further walks bring
                // it lower still.
                ASSERT_LT(colony.Graph.Pher(e), 0.9) << e;
            }
        }
        // A single closed tour of 15 cities already uses 15 different edges, so fewer would mean
        // that the loop checked too little.
        EXPECT_GE(walked, 15);
    }
}

TEST_F(CACSTravelTest, GlobalUpdateBySource) {
    struct Case {
        int32_t source;
        int32_t key;
    };
    for (const Case c : {Case{ACS_BEST_IN_ITER, Ant_LastIterBest}, Case{ACS_BEST_TO_DATE, Ant_BestToDate},
                         Case{ACS_BEST_AFTER_RESET, Ant_BestAfterReset}}) {
        SCOPED_TRACE(c.source);
        Settings().AcsPherSource = c.source;
        CColony colony = MakeColony(12);
        CACSTravel acs;
        runcheck::EngineEpoch(colony, acs, runcheck::Copies::Plain);
        colony.PlaceAnts(colony.DrawStartCities(12));
        acs.Travel(colony);
        // Make the three named tours differ: only the chosen one may change the graph.
        const CColonyGraph before = colony.Graph;
        const CAnt& ant = colony.AntAt(c.key);
        CColonyGraph expected = before;
        const double delta = 1.0 / ant.TravelLength;
        for (size_t i = 1; i < ant.Travel_Path.size(); ++i) {
            const int32_t e = expected.FindEdge(ant.Travel_Path.Id(i - 1), ant.Travel_Path.Id(i));
            // The deposit is added first and then evaporates with the rest: a pheromone of 0.5 and
            // a tour of length 4 give (0.5 + 0.25) * 0.9 = 0.675. Changing the order of these
            // operations changes the bits compared below.
            expected.SetPher(e, (expected.Pher(e) + delta) * (1.0 - 0.1));
        }
        acs.UpdatePheromone(colony);
        EXPECT_EQ(PherOf(colony.Graph), PherOf(expected));
        // With the chosen ant gone, the update must throw instead of leaving the pheromone
        // unchanged without a word.
        colony.Ants.erase(c.key);
        EXPECT_THROW(acs.UpdatePheromone(colony), std::invalid_argument);
    }
}

TEST_F(CACSTravelTest, AllAntsSourceEvaporatesASharedEdgeTwice) {
    Settings().AcsPherSource = ACS_ALL_ANTS;
    CColony colony = MakeColony(10);
    colony.PlaceAnts(colony.DrawStartCities(10));
    CACSTravel acs;
    acs.Travel(colony);
    // Ants 0 and 1 walk 0, 1, ..., 9; the others walk their own tours.
    for (const int32_t key : {0, 1}) {
        CAnt& ant = colony.Ant(key);
        ant.Travel_Path.clear();
        // The index 10 wraps to city 0 and closes the walk.
        for (int32_t i = 0; i <= 10; ++i) {
            ant.Travel_Path.PushVertex(colony.Graph, i % 10);
        }
        // Lengths set by hand give round deposits, 1 / 4 = 0.25 for ant 0 and 1 / 5 = 0.2 for ant
        // 1.
        ant.TravelLength = key == 0 ? 4.0 : 5.0;
    }
    CColonyGraph expected = colony.Graph;
    // The ants deposit one after another in key order, and evaporation follows each deposit. With
    // a pheromone of 0.1, ants 0 and 1 alone give ((0.1 + 0.25) * 0.9 + 0.2) * 0.9 = 0.4635 on the
    // shared edge.
    for (int32_t key = 0; key < 10; ++key) {
        const CAnt& ant = colony.AntAt(key);
        for (size_t i = 1; i < ant.Travel_Path.size(); ++i) {
            const int32_t e = expected.FindEdge(ant.Travel_Path.Id(i - 1), ant.Travel_Path.Id(i));
            expected.SetPher(e, (expected.Pher(e) + 1.0 / ant.TravelLength) * (1.0 - 0.1));
        }
    }
    const int32_t shared = colony.Graph.FindEdge(3, 4);
    const double tau = colony.Graph.Pher(shared);
    acs.UpdatePheromone(colony);
    EXPECT_EQ(PherOf(colony.Graph), PherOf(expected));
    EXPECT_GE(colony.Graph.Pher(shared), ((tau + 0.25) * 0.9 + 0.2) * 0.9) << "at least the two walks of 3->4";
}

TEST_F(CACSTravelTest, IncompleteGraphFails) {
    // City 9 has no way in: the ants get stuck and close early.
    CColonyGraph g;
    for (int32_t i = 0; i < 10; ++i) {
        g.AddVertex({i, "", false, static_cast<float>(i), 0});
    }
    for (int32_t u = 0; u < 10; ++u) {
        // Targets stop at city 8, so city 9 can be left but not entered.
        for (int32_t v = 0; v < 9; ++v) {
            if (u != v) {
                g.AddEdge(u, v, {false, 1, 1});
            }
        }
    }
    CColony broken = TestColony();
    broken.InitRun(10, g);
    broken.PlaceAnts(broken.DrawStartCities(10));
    EXPECT_THROW(CACSTravel().Travel(broken), std::invalid_argument);
    // The thread's cache must not take the broken epoch's values for a later colony.
    ResetEngines();
    CColony colony = MakeColony(12, 1.0f, false, 1.0, 2.0);
    CACSTravel acs;
    runcheck::ExpectRunMatchesReference(colony, acs, 5);
}

TEST_F(CACSTravelTest, ReadParamsTakesEachKeyAtItsPosition) {
    struct Case {
        const char* name;
        AttrList list;
        double xi, q0;
        int32_t source;
    };
    const std::string k0 = "AcsLocEvapFactor", k1 = "AcsRndSelTrsh", k2 = "AcsPherSource";
    // A value counts only when its key stands at the expected position. With the first two
    // swapped, both keep their defaults 0.1 and 0.5 while the third is still read; a list of two
    // entries changes nothing. Source names must match exactly, and an unknown one falls back to
    // the best ant of the iteration.
    const Case cases[] = {
        {"as written", {{k0, 0.25}, {k1, 0.75}, {k2, std::string("Use All Ants")}}, 0.25, 0.75, ACS_ALL_ANTS},
        {"as text",
         {{k0, std::string("0.5")}, {k1, std::string("1")}, {k2, std::string("Ant Best After Last Reset")}},
         0.5,
         1.0,
         ACS_BEST_AFTER_RESET},
        {"unknown source", {{k0, 0.25}, {k1, 0.75}, {k2, std::string("All Ants")}}, 0.25, 0.75, ACS_BEST_IN_ITER},
        {"source with a trailing blank",
         {{k0, 0.25}, {k1, 0.75}, {k2, std::string("Ant Best To Date ")}},
         0.25,
         0.75,
         ACS_BEST_IN_ITER},
        {"first two swapped", {{k1, 0.25}, {k0, 0.75}, {k2, std::string("Ant Best To Date")}}, 0.1, 0.5, 1},
        {"two entries", {{k0, 0.25}, {k1, 0.75}}, 0.1, 0.5, ACS_BEST_IN_ITER},
    };
    CACSTravel acs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting each case from the defaults shows which values were not taken from the list.
        ResetProcessSettings();
        acs.ReadParams(c.list, Settings());
        EXPECT_EQ(Settings().AcsLocEvapFactor, c.xi);
        EXPECT_EQ(Settings().AcsRndSelTrsh, c.q0);
        EXPECT_EQ(Settings().AcsPherSource, c.source);
    }
    ResetProcessSettings();
    // The first value is not a number, and after the exception the two settings that follow it in
    // the list still have their defaults.
    EXPECT_THROW(
        acs.ReadParams({{k0, std::string("0.2.5")}, {k1, 0.75}, {k2, std::string("Use All Ants")}}, Settings()),
        std::invalid_argument);
    EXPECT_EQ(Settings().AcsRndSelTrsh, 0.5);
    EXPECT_EQ(Settings().AcsPherSource, ACS_BEST_IN_ITER);
}

TEST_F(CACSTravelTest, SavingBestToDateAndLoadingRestoresIt) {
    CACSTravel acs;
    Settings().AcsPherSource = ACS_BEST_TO_DATE;
    // 0.375 and 0.875 are exact in binary and short in decimal, so the way through text can be
    // checked for equality.
    Settings().AcsLocEvapFactor = 0.375;
    Settings().AcsRndSelTrsh = 0.875;
    AttrList list;
    acs.WriteParams(Settings(), list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].first, "AcsLocEvapFactor");
    EXPECT_EQ(list[1].first, "AcsRndSelTrsh");
    EXPECT_EQ(list[2].first, "AcsPherSource");
    EXPECT_EQ(std::get<std::string>(list[2].second), "Ant Best To Date");
    // Turning each value into text makes ReadParams parse strings, numbers included, instead of
    // getting back the types that WriteParams produced.
    AttrList stored;
    for (const auto& [key, value] : list) {
        stored.emplace_back(key, AttrToText(value));
    }
    // Without the reset, the old settings would satisfy the checks even if nothing were read.
    ResetProcessSettings();
    acs.ReadParams(stored, Settings());
    EXPECT_EQ(Settings().AcsPherSource, ACS_BEST_TO_DATE);
    EXPECT_EQ(Settings().AcsLocEvapFactor, 0.375);
    EXPECT_EQ(Settings().AcsRndSelTrsh, 0.875);
}

TEST_F(CACSTravelTest, Texts) {
    CACSTravel acs;
    EXPECT_EQ(acs.GetName(), "Ant Colony System");
    EXPECT_EQ(acs.GetParamsText(Settings()),
              "Ant Colony System: AcsLocEvapFactor = 0.1, AcsRndSelTrsh = 0.5, AcsPherSource = "
              "Ant Best In Iteration\n");
    EXPECT_EQ(acs.GetStatusText(Settings()), "Local Evap. 0.1, q0 = 0.5\n");
    Settings().AcsLocEvapFactor = 0.123456;
    Settings().AcsRndSelTrsh = 0.98765;
    Settings().AcsPherSource = ACS_ALL_ANTS;
    EXPECT_EQ(acs.GetParamsText(Settings()), "Ant Colony System: AcsLocEvapFactor = 0.123456, AcsRndSelTrsh = 0.98765, "
                                             "AcsPherSource = Use All Ants\n");
    // The status text rounds to four digits, 0.123456 to 0.1235, while the parameter text above
    // keeps the value as set.
    EXPECT_EQ(acs.GetStatusText(Settings()), "Local Evap. 0.1235, q0 = 0.9877\n");
    // The position in this array is the numeric value of the source, so the names and the
    // constants must keep the same order.
    const char* names[] = {"Ant Best In Iteration", "Ant Best To Date", "Ant Best After Last Reset", "Use All Ants"};
    for (int32_t source = 0; source < 4; ++source) {
        EXPECT_STREQ(CACSTravel::SourceName(source), names[source]);
        EXPECT_EQ(CACSTravel::SourceFromName(names[source]), source);
    }
}

TEST_F(CACSTravelTest, PinnedShortRun) {
    Settings().AcsRndSelTrsh = 0.9;
    CColony colony = MakeColony(12, 1.0f, false, 1.0, 2.0);
    CACSTravel acs;
    for (int i = 0; i < 5; ++i) {
        runcheck::EngineEpoch(colony, acs, runcheck::Copies::Plain);
    }
    // The values are the best length, the worst length, the pheromone on the best tour's first
    // edge and the sum of all pheromone. They are compared for exact equality, so a change in the
    // order of draws or of arithmetic that alters even a last bit of them shows up here.
    runcheck::ExpectPins(colony, {3.2158532589673996, 4.6549086421728134, 0.49652351118487198, 16.335923420676441});
}
