/*
 * Exercises the ant system from single tours up to whole runs, then the registry that creates
 * algorithms by name. The central helper runs the engine first, records each epoch, rewinds the
 * random engines and replays the same epochs in a plain reference model. Other tests look at one
 * stage at a time: PlaceAnts has to come before Travel, and Travel before UpdatePheromone, which
 * reads the finished tours. The last test drives several registered algorithms through a
 * zero-length tour and checks that their pheromones stay finite and can be written to a file and
 * read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "EngineFixture.h"
#include "ReferenceColony.h"
#include "engine/CASTravel.h"
#include "engine/CAlgRegistry.h"
#include "engine/EpochStep.h"
#include "TestContext.h"
#include "files/CColonyGraphFile.h"
#include "files/CTsplibColony.h"

using CASTravelTest = EngineTest;

namespace {

/** Runs the engine and the plain reference side by side and demands the same bits. */
void ExpectSameAsReference(CColony& colony, int epochs) {
    // The reference graph is taken before the first epoch, because the engine's run changes the
    // pheromones of colony.Graph.
    ref::Graph g = ref::FromColonyGraph(colony.Graph);
    const int32_t n = colony.Graph.VertexCount();
    // Both draw from the same engines: save them and replay for the reference.
    const RandomEngines saved = Engines();
    CASTravel as;
    CEpochStep step;
    std::vector<std::vector<CColony>> unused;
    std::vector<std::vector<double>> lengths;
    std::vector<std::vector<double>> phers;
    // The engine runs through all its epochs before the reference starts. The two draw from the
    // same random state, so alternating them epoch by epoch would give each the draws meant for
    // the other.
    for (int i = 0; i < epochs; ++i) {
        step.Run(colony, as);
        std::vector<double> l;
        for (int32_t a = 0; a < 10; ++a) {
            l.push_back(colony.AntAt(a).TravelLength);
        }
        lengths.push_back(l);
        // The values are copied out for each epoch, since later updates change the colony's
        // pheromones. Comparing per epoch shows where the first difference arises, not just that
        // the final states differ.
        phers.emplace_back(colony.Graph.PherData(), colony.Graph.PherData() + colony.Graph.EdgeCount());
    }
    Engines() = saved;
    for (int i = 0; i < epochs; ++i) {
        SCOPED_TRACE(i);
        // The call also advances g, so the edges read below hold the pheromones after this epoch.
        const auto ants = ref::AntSystemEpoch(g, n);
        for (int32_t a = 0; a < 10; ++a) {
            ASSERT_EQ(ants[static_cast<size_t>(a)].length, lengths[static_cast<size_t>(i)][static_cast<size_t>(a)]);
        }
        // The index runs on across cities because the engine stores edges grouped by source city
        // in one flat array. In a complete graph of 20 cities, city 0 has indexes 0 to 18 and city
        // 1 starts at 19.
        size_t e = 0;
        for (int32_t u = 0; u < n; ++u) {
            for (const ref::Edge& edge : g.out[static_cast<size_t>(u)]) {
                ASSERT_EQ(edge.pher, phers[static_cast<size_t>(i)][e++]);
            }
        }
    }
}

} // namespace

TEST_F(CASTravelTest, MatchesThePlainModelBitForBit) {
    struct Case {
        const char* name;
        int32_t n;
        float extent;
        bool symmetric;
        double alpha, beta, evap;
    };
    // The cases vary the exponents as well as the size. With alpha and beta both 0, neither
    // pheromone nor distance influences the choice of the next city, and an evaporation of 0.999
    // leaves a thousandth of the pheromone per epoch.
    const Case cases[] = {
        {"defaults", 20, 1.0f, false, 1.0, 1.0, 0.1},
        {"symmetric beta 2", 30, 10.0f, true, 1.0, 2.0, 0.1},
        {"alpha 1.5", 25, 3.5f, false, 1.5, 2.5, 0.3},
        {"alpha 0 beta 0", 12, 1.0f, false, 0.0, 0.0, 0.5},
        {"fast evaporation", 15, 100.0f, true, 2.0, 5.0, 0.999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same random state, so its result does not depend on the cases
        // before it.
        ResetEngines();
        CColony colony = MakeColony(c.n, c.extent, c.symmetric, c.alpha, c.beta, c.evap);
        ExpectSameAsReference(colony, 40);
    }
}

TEST_F(CASTravelTest, EdgeListsInAnotherOrderMatchThePlainModel) {
    // Out-edges in descending target order take the general path of the tour builder.
    CitiesTable cities;
    RandomPlacement(cities, 14, 1.0f, Engines().Cities);
    CColonyGraph g;
    CGraphProps props;
    props.StartPher = 1.0 / 14;
    g.SetProps(props);
    for (const auto& [k, v] : cities) {
        g.AddVertex(v);
    }
    for (int32_t u = 0; u < 14; ++u) {
        for (int32_t v = 13; v >= 0; --v) {
            if (u != v) {
                g.AddEdge(u, v, {false, CityDistance(cities[u], cities[v]), props.StartPher});
            }
        }
    }
    // Guards the purpose of the test: if this graph counted as standard complete, the run would
    // pass without touching the general path.
    ASSERT_FALSE(g.Topology().StandardComplete());
    CColony colony = TestColony();
    colony.InitRun(1000, g);
    ExpectSameAsReference(colony, 30);
}

TEST_F(CASTravelTest, TourVisitsEveryCityOnceAndCloses) {
    CColony colony = MakeColony(17);
    colony.PlaceAnts(colony.DrawStartCities(17));
    CASTravel().Travel(colony);
    for (int32_t a = 0; a < 10; ++a) {
        const CAnt& ant = colony.AntAt(a);
        // 17 cities plus the return to the start make 18 entries.
        ASSERT_EQ(ant.Travel_Path.size(), 18u);
        EXPECT_EQ(ant.Travel_Path.Id(0), ant.Travel_Path.Id(17));
        double sum = 0;
        int traveled = 0;
        std::vector<bool> seen(17, false);
        // Starting at index 1 leaves the start city unmarked until the closing step reaches it at
        // index 17. Coming back to it earlier would mark it too soon and make the closing step
        // fail the check.
        for (size_t i = 1; i < 18; ++i) {
            const int32_t e = ant.Graph.FindEdge(ant.Travel_Path.Id(i - 1), ant.Travel_Path.Id(i));
            sum += ant.Graph.Dist(e);
            EXPECT_FALSE(seen[static_cast<size_t>(ant.Travel_Path.Id(i))]);
            seen[static_cast<size_t>(ant.Travel_Path.Id(i))] = true;
        }
        for (int32_t e = 0; e < ant.Graph.EdgeCount(); ++e) {
            traveled += ant.Graph.Traveled(e) ? 1 : 0;
        }
        EXPECT_EQ(traveled, 17);
        // Exact equality holds because the distances are added here in the order the tour was
        // walked. Summing in edge order could round differently.
        EXPECT_EQ(sum, ant.TravelLength);
        EXPECT_EQ(ant.Curr_Epoch, 1);
        EXPECT_EQ(ant.CurrCity, ant.StartCity);
    }
    // The colony's own graph carries no tour marks.
    for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
        ASSERT_FALSE(colony.Graph.Traveled(e));
    }
}

TEST_F(CASTravelTest, UnplacedAntOrIncompleteGraphFails) {
    CColony colony = MakeColony(10);
    colony.Ant(0).Travel_Path.clear();
    EXPECT_THROW(CASTravelBase::BuildTour(colony.Ant(0), *TestContext()), std::invalid_argument)
        << "ant without a start city";
    colony.Ant(1).Graph.SetVisited(0, false);
    EXPECT_THROW(CASTravelBase::BuildTour(colony.Ant(1), *TestContext()), std::invalid_argument)
        << "start city not visited";
    // A graph where city 9 has no way in: the walk ends early.
    CColonyGraph g;
    for (int32_t i = 0; i < 10; ++i) {
        g.AddVertex({i, "", false, static_cast<float>(i), 0});
    }
    for (int32_t u = 0; u < 10; ++u) {
        // Leaving out target 9 breaks a tour from whichever city it starts. An ant starting
        // elsewhere can never reach city 9, and one starting in city 9 can visit the others but
        // cannot return.
        for (int32_t v = 0; v < 9; ++v) {
            if (u != v) {
                g.AddEdge(u, v, {false, 1, 1});
            }
        }
    }
    CColony broken = TestColony();
    broken.InitRun(10, g);
    broken.PlaceAnts(broken.DrawStartCities(10));
    EXPECT_THROW(CASTravel().Travel(broken), std::invalid_argument);
}

TEST_F(CASTravelTest, UnusedEdgesEvaporateToTheFloor) {
    CColony colony = MakeColony(10, 1.0f, false, 1.0, 1.0, 0.5);
    // Halving 3e-307 gives 1.5e-307, which is below the floor of about 2.2e-307, so a single
    // update is enough to clamp an edge that gets no deposit.
    colony.Graph.SetAllPher(3e-307);
    colony.PlaceAnts(colony.DrawStartCities(10));
    CASTravel as;
    as.Travel(colony);
    std::vector<bool> used(static_cast<size_t>(colony.Graph.EdgeCount()), false);
    for (int32_t a = 0; a < 10; ++a) {
        const CAntPath& p = colony.AntAt(a).Travel_Path;
        for (size_t i = 1; i < p.size(); ++i) {
            // An edge counts as used if at least one of the ten ants walked it, and the index is
            // looked up in the colony's graph because that is where the update deposits.
            used[static_cast<size_t>(colony.Graph.FindEdge(p.Id(i - 1), p.Id(i)))] = true;
        }
    }
    as.UpdatePheromone(colony);
    for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
        if (!used[static_cast<size_t>(e)]) {
            EXPECT_EQ(colony.Graph.Pher(e), 2.2250738585072014e-307);
        } else {
            // Half the start value is nowhere near 0.01, so passing this bound proves that a
            // deposit reached the edge.
            EXPECT_GT(colony.Graph.Pher(e), 0.01);
        }
    }
}

TEST_F(CASTravelTest, SymmetricUpdateKeepsBothDirectionsEqual) {
    CColony colony = MakeColony(12, 2.0f, true);
    CASTravel as;
    CEpochStep step;
    for (int i = 0; i < 5; ++i) {
        step.Run(colony, as);
    }
    for (int32_t u = 0; u < 12; ++u) {
        for (int32_t v = 0; v < 12; ++v) {
            if (u != v) {
                // Exact equality requires that both directions receive the same deposits in the
                // same order. Separate sums in different orders could differ in the last bits.
                EXPECT_EQ(colony.Graph.Pher(colony.Graph.FindEdge(u, v)),
                          colony.Graph.Pher(colony.Graph.FindEdge(v, u)));
            }
        }
    }
}

TEST_F(CASTravelTest, AntSystemTexts) {
    CASTravel as;
    EXPECT_EQ(as.GetName(), "Ant System");
    EXPECT_EQ(as.GetParamsText(Settings()), "Ant System has no additional params\n");
    EXPECT_EQ(as.GetStatusText(Settings()), "");
    AttrList list{{"x", 1.0}};
    as.WriteParams(Settings(), list);
    // An algorithm without parameters still empties the list, so entries left by another algorithm
    // do not survive.
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(as.EditParams({}), kDialogCancel);
}

TEST(CAlgRegistry, CreatesByExactNameOnly) {
    const CAlgRegistry& r = CAlgRegistry::Instance();
    ASSERT_FALSE(r.Names().empty());
    EXPECT_EQ(r.Names().back(), "Ant System");
    auto alg = r.Create("Ant System");
    ASSERT_TRUE(alg);
    EXPECT_EQ(alg->GetName(), "Ant System");
    // The exception is caught by hand because its message is checked as well as its type.
    try {
        r.Create("Ant system");
        FAIL() << "a lower-case s must not be found";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown Algorithm Name");
    }
    // A separate registry keeps this attempt away from the shared instance. Registering a taken
    // name is refused with false.
    CAlgRegistry own;
    own.RegisterAll();
    EXPECT_FALSE(own.Register("Ant System", [] { return std::make_unique<CASTravel>(); }));
}

TEST_F(CASTravelTest, ATourOfLengthZeroLeavesEveryPheromoneFinite) {
    // An asymmetric instance of twelve cities where going on to the next one costs nothing: the
    // tour in city order has length 0. Its deposit Q / 0 must not make any pheromone infinite, so
    // the colony runs on and its colony graph file reads back.
    constexpr int32_t n = 12;
    TsplibInstance instance;
    instance.Name = "zero12";
    instance.Asymmetric = true;
    instance.Dimension = n;
    instance.WeightType = TsplibWeightType::Explicit;
    instance.WeightFormat = TsplibWeightFormat::FullMatrix;
    for (int32_t u = 0; u < n; ++u) {
        for (int32_t v = 0; v < n; ++v) {
            // Weights are appended row by row, with u as the source. From 3 to 4 costs 0 but from
            // 4 to 3 costs 100, and the modulo closes the ring because (11 + 1) % 12 is 0.
            instance.Weights.push_back(u == v || v == (u + 1) % n ? 0.0 : 100.0);
        }
    }
    struct Case {
        const char* alg;
        const char* set; // a parameter that makes every tour deposit, or nothing
        const char* value;
    };
    const Case cases[] = {
        {"Ant System", nullptr, nullptr},
        {"Elitist Ant System", nullptr, nullptr},
        {"Ranked Ant System", nullptr, nullptr},
        {"Min-Max Ant System", nullptr, nullptr},
        {"Best-Worst Ant System", nullptr, nullptr},
        {"Ant Colony System", nullptr, nullptr},
        {"Ant Colony System", "AcsPherSource", "Use All Ants"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alg) + (c.set ? std::string(", ") + c.set + " = " + c.value : ""));
        // Engines and settings are both reset, so a parameter changed for one algorithm does not
        // carry over into the next case.
        ResetEngines();
        ResetProcessSettings();
        const auto alg = CAlgRegistry::Instance().Create(c.alg);
        if (c.set != nullptr) {
            AttrList params;
            // Writing first yields the complete list in the algorithm's own order, so just one
            // value has to be replaced before it is read back.
            alg->WriteParams(Settings(), params);
            for (auto& [key, value] : params) {
                if (key == c.set) {
                    value = std::string(c.value);
                }
            }
            alg->ReadParams(params, Settings());
        }
        TsplibColonySettings settings;
        settings.AlgName = c.alg;
        CColony colony = TestColony();
        colony.InitRun(300, CTsplibColony::BuildGraph(instance, settings));
        CEpochStep step;
        int32_t epochs = 0;
        // Twenty epochs more once the tour of length 0 is found, so that it deposits again and again.
        int32_t after = -1;
        while (epochs < 300 && after < 20) {
            step.Run(colony, *alg);
            ++epochs;
            // The best length cannot fall below 0, so once found, each later epoch counts. The
            // epoch that finds it moves after from -1 to 0 and twenty more reach 20: found in
            // epoch 7, the loop ends after epoch 27. A find later than epoch 280 runs out of
            // epochs and fails the check below.
            if (colony.AntAt(Ant_BestToDate).TravelLength == 0.0) {
                ++after;
            }
        }
        EXPECT_EQ(20, after) << "the tour of length 0 is found within " << epochs << " epochs";
        int32_t infinite = 0;
        for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
            // NaN is counted along with infinity, since isfinite rejects both.
            infinite += std::isfinite(colony.Graph.Pher(e)) ? 0 : 1;
        }
        EXPECT_EQ(0, infinite) << "edges whose pheromone is not a finite number";
        std::ostringstream file;
        if (!CColonyGraphFile::Write(file, colony, alg.get()).Ok()) {
            ADD_FAILURE() << "the colony graph file is not written";
            // Reading back makes no sense after a failed write, but the remaining algorithms are
            // still tested.
            continue;
        }
        ColonyGraphData back;
        const FileResult r = CColonyGraphFile::Read(file.str(), back);
        EXPECT_TRUE(r.Ok()) << r.Message;
    }
}
