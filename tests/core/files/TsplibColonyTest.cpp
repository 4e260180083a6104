/*
 * Checks the way from a TSPLIB text to a running colony and back from the colony's own file.
 * CTsplibFile turns the text into a TsplibInstance; CTsplibColony::Apply builds from it the cities
 * for the map, the city graph and the colony, with distances taken from the instance and not from
 * the map. The graph keeps the instance's name, kind and optimum, and later steps such as saving
 * or applying new settings depend on this. Tests on TsplibColonyTest start from reset process
 * settings and seeded random engines, since both are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../engine/AlgorithmRunCheck.h"
#include "FileTestUtil.h"
#include "engine/CAlgRegistry.h"
#include "engine/CASTravelBase.h"
#include "engine/CityPlacement.h"
#include "engine/ColonyApply.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "engine/TourWeightCache.h"
#include "files/CColonyGraphFile.h"
#include "files/CTsplibColony.h"
#include "files/CTsplibFile.h"
#include "TestContext.h"

namespace {

TsplibInstance Sample(const std::string& name) {
    TsplibInstance in;
    const FileResult r = CTsplibFile::ReadInstanceFile(filetest::DataDir() / "tsplib" / (name + ".tsp"), in);
    EXPECT_TRUE(r.Ok()) << r.Message;
    return in;
}

TsplibInstance FromText(const std::string& text) {
    TsplibInstance in;
    const FileResult r = CTsplibFile::ReadInstance(text, in);
    EXPECT_TRUE(r.Ok()) << r.Message;
    return in;
}

/** n cities on a grid of the given spacing, EUC_2D. */
std::string Grid(int32_t n, int32_t spacing) {
    std::string text = "NAME : grid\nTYPE : TSP\nDIMENSION : " + std::to_string(n) +
                       "\nEDGE_WEIGHT_TYPE : EUC_2D\nNODE_COORD_SECTION\n";
    // Rows hold 40 cities and ids start at 1. With spacing 10, i = 41 becomes node 42 at (10, 10);
    // up to 40 cities lie on one line.
    for (int32_t i = 0; i < n; ++i) {
        text += std::to_string(i + 1) + " " + std::to_string(i % 40 * spacing) + " " +
                std::to_string(i / 40 * spacing) + "\n";
    }
    return text + "EOF\n";
}

// Sets the fields the tests vary or check and leaves the others at their defaults; the 100 comes
// out again as the colony's MaxRun.
TsplibColonySettings Settings2(const std::string& alg) {
    TsplibColonySettings s;
    s.Beta = 2.0;
    s.AlgName = alg;
    s.MaxTests = 100;
    return s;
}

class TsplibColonyTest : public ::testing::Test {
protected:
    // Both calls reset state that outlives a test, so a result does not depend on which tests ran
    // before.
    void SetUp() override {
        ResetProcessSettings();
        SeedEngines(7);
    }
};

} // namespace

TEST(CColonyGraphComplete, IsTheGraphAddEdgeBuildsInOrder) {
    std::vector<CVertex> vertices;
    for (int32_t i = 0; i < 7; ++i) {
        vertices.push_back(CVertex{i, "c" + std::to_string(i), false, float(i), float(i * i)});
    }
    // The distance depends on direction and no two pairs share one: (1, 2) gives 12.5 and (2, 1)
    // gives 21.5. A swapped or shifted edge therefore shows.
    const auto dist = [](int32_t u, int32_t v) { return u * 10.0 + v + 0.5; };
    CColonyGraph added;
    for (const CVertex& v : vertices) {
        added.AddVertex(v);
    }
    // Edges are added by source and then by target, without loops: 7 * 6 = 42. This is the order
    // that Complete has to produce, since the edges are compared index by index.
    for (int32_t u = 0; u < 7; ++u) {
        for (int32_t v = 0; v < 7; ++v) {
            if (u != v) {
                added.AddEdge(u, v, CEdge{false, dist(u, v), 0.25});
            }
        }
    }
    const CColonyGraph complete = CColonyGraph::Complete(vertices, dist, 0.25);
    ASSERT_EQ(complete.VertexCount(), added.VertexCount());
    ASSERT_EQ(complete.EdgeCount(), added.EdgeCount());
    EXPECT_TRUE(complete.Topology().StandardComplete());
    EXPECT_EQ(complete.Topology().OutOffset, added.Topology().OutOffset);
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(complete.Vertex(i), added.Vertex(i));
    }
    for (int32_t e = 0; e < added.EdgeCount(); ++e) {
        EXPECT_EQ(complete.Target(e), added.Target(e));
        EXPECT_EQ(complete.Edge(e), added.Edge(e));
    }
    EXPECT_EQ(complete.Instance(), nullptr);
}

TEST_F(TsplibColonyTest, TheColonyOfAnInstanceCarriesItsDistancesAndQ) {
    const TsplibInstance in = Sample("eil51");
    TsplibColonySettings s = Settings2("Ant System");
    s.Optimum = 426;
    const CColonyGraph g = CTsplibColony::BuildGraph(in, s);
    ASSERT_EQ(g.VertexCount(), 51);
    ASSERT_EQ(g.EdgeCount(), 51 * 50);
    EXPECT_TRUE(g.Topology().StandardComplete());
    double largest = 0;
    for (int32_t u = 0; u < 51; ++u) {
        EXPECT_EQ(g.VertexId(u), u);
        // Vertices count from 0, while the names keep the file's numbering from 1.
        EXPECT_EQ(g.Vertex(u).name, std::to_string(u + 1));
        for (int32_t e = g.OutBegin(u); e < g.OutEnd(u); ++e) {
            ASSERT_EQ(g.Dist(e), in.Distance(u, g.Target(e)));
            largest = std::max(largest, g.Dist(e));
        }
    }
    const CGraphProps& p = g.Props();
    EXPECT_TRUE(p.SymDist);
    EXPECT_TRUE(p.TreatedAsSymmetric());
    // The extent is the side of the square whose diagonal is the largest distance. It takes the
    // place of the map's size as Q, so it follows the instance's own unit and sets the start
    // pheromone in the next line.
    EXPECT_EQ(p.CitiesExtent, static_cast<float>(largest / std::sqrt(2.0)));
    EXPECT_EQ(p.StartPher, StartPheromone(p.CitiesExtent, 51));
    EXPECT_EQ(p.Beta, 2.0);
    EXPECT_EQ(p.GraphName, "Ant System");
    ASSERT_NE(g.Instance(), nullptr);
    EXPECT_EQ(*g.Instance(), (InstanceInfo{"eil51", false, 426.0}));
}

TEST_F(TsplibColonyTest, TheMapShowsTheInstanceFittedWithItsAspectKept) {
    // A 3:1 rectangle: x spans the map, y a third of it, centred; the file's y grows upwards.
    const TsplibInstance in =
        FromText("NAME : r\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EUC_2D\nNODE_COORD_SECTION\n"
                 "1 100 50\n2 400 50\n3 400 150\nEOF\n");
    const CitiesTable c = CTsplibColony::Cities(in);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_FLOAT_EQ(c.at(0).x, 0.0f);
    EXPECT_FLOAT_EQ(c.at(1).x, 100.0f);
    // The scale is 100 / 300 = 1/3, so the height of 100 becomes 33.3 with a margin of 33.3 above
    // and below. The axis is turned over: the file's lower y of 50 lands at 66.7 and its 150 at
    // 33.3.
    EXPECT_FLOAT_EQ(c.at(0).y, 100.0f / 3.0f + 100.0f / 3.0f);
    EXPECT_FLOAT_EQ(c.at(2).y, 100.0f / 3.0f);
    EXPECT_EQ(c.at(2).name, "3");
    // Without coordinates the cities stand on the circle of the whole map.
    const TsplibInstance m = FromText("NAME : m\nTYPE : ATSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
                                      "EDGE_WEIGHT_FORMAT : FULL_MATRIX\nEDGE_WEIGHT_SECTION\n0 1 2 3 0 4 5 6 0\n");
    const CitiesTable circle = CTsplibColony::Cities(m);
    // City 0 stands at angle 0 on a circle with centre (50, 50) and radius 50, hence (100, 50).
    EXPECT_FLOAT_EQ(circle.at(0).x, 100.0f);
    EXPECT_FLOAT_EQ(circle.at(0).y, 50.0f);
}

TEST_F(TsplibColonyTest, AnAsymmetricInstanceGivesAnAsymmetricColony) {
    std::string text = "NAME : a12\nTYPE : ATSP\nDIMENSION : 12\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
                       "EDGE_WEIGHT_FORMAT : FULL_MATRIX\nEDGE_WEIGHT_SECTION\n";
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            // The factors 7 and 3 make the matrix asymmetric: row 0, column 1 holds 3 % 11 + 1 =
            // 4, and row 1, column 0 holds 7 % 11 + 1 = 8.
            text += std::to_string(i == j ? 0 : (i * 7 + j * 3) % 11 + 1) + " ";
        }
        text += "\n";
    }
    const TsplibInstance in = FromText(text);
    CitiesTable cities;
    CColonyGraph cityGraph;
    CColony colony = TestColony();
    CTsplibColony::Apply(in, Settings2("Ant System"), cities, cityGraph, colony);
    EXPECT_FALSE(colony.Graph.Props().SymDist);
    EXPECT_TRUE(colony.Graph.Instance()->Asymmetric);
    EXPECT_EQ(colony.Graph.Dist(colony.Graph.FindEdge(0, 1)), in.Distance(0, 1));
    EXPECT_EQ(colony.Graph.Dist(colony.Graph.FindEdge(1, 0)), in.Distance(1, 0));
    // Without this the two lines above would also pass for a graph that mixes up directions.
    EXPECT_NE(in.Distance(0, 1), in.Distance(1, 0));
    EXPECT_EQ(cities.size(), 12u);
    EXPECT_EQ(colony.MaxRun, 100);
}

TEST_F(TsplibColonyTest, TooSmallOrDegenerateInstancesAreRefused) {
    CitiesTable cities;
    CColonyGraph cityGraph;
    CColony colony = TestColony();
    // Three cities are enough for the reader and for the map, but not for a colony. The text also
    // ends without EOF, which the reader accepts.
    const TsplibInstance small =
        FromText("NAME : s\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EUC_2D\nNODE_COORD_SECTION\n"
                 "1 0 0\n2 1 0\n3 0 1\n");
    EXPECT_THROW(CTsplibColony::Apply(small, Settings2("Ant System"), cities, cityGraph, colony),
                 std::invalid_argument);
    // Ten cities at one point have the distance 0 throughout, so the largest distance and with it
    // the extent are 0.
    std::string same = "NAME : z\nTYPE : TSP\nDIMENSION : 10\nEDGE_WEIGHT_TYPE : EUC_2D\nNODE_COORD_SECTION\n";
    for (int i = 1; i <= 10; ++i) {
        same += std::to_string(i) + " 5 5\n";
    }
    EXPECT_THROW(CTsplibColony::Apply(FromText(same), Settings2("Ant System"), cities, cityGraph, colony),
                 std::invalid_argument);
    // Both refusals leave the cities and the city graph as they were.
    EXPECT_TRUE(cities.empty());
    EXPECT_EQ(cityGraph.VertexCount(), 0);
}

TEST_F(TsplibColonyTest, EveryAlgorithmOnAnInstanceAgreesWithTheReferenceModel) {
    const TsplibInstance in = Sample("eil51");
    for (const char* alg : {"Ant System", "Elitist Ant System", "Ranked Ant System", "Min-Max Ant System",
                            "Best-Worst Ant System", "Ant Colony System"}) {
        SCOPED_TRACE(alg);
        // Settings and engines are reset inside the loop so that each algorithm starts from the
        // same state, whatever the one before it drew.
        ResetProcessSettings();
        SeedEngines(11);
        CitiesTable cities;
        CColonyGraph cityGraph;
        CColony colony = TestColony();
        CTsplibColony::Apply(in, Settings2(alg), cities, cityGraph, colony);
        std::unique_ptr<CASTravelBase> a = CAlgRegistry::Instance().Create(alg);
        runcheck::ExpectRunMatchesReference(colony, *a, 4);
    }
}

TEST_F(TsplibColonyTest, DuplicateCitiesKeepTheChoiceRuleWorking) {
    // Cities 1 and 2, and 5 and 6, lie at one place: their edges have distance 0.
    const TsplibInstance in =
        FromText("NAME : dup\nTYPE : TSP\nDIMENSION : 12\nEDGE_WEIGHT_TYPE : EUC_2D\nNODE_COORD_SECTION\n"
                 "1 0 0\n2 0 0\n3 10 0\n4 20 0\n5 30 5\n6 30 5\n7 40 0\n8 40 10\n9 30 20\n10 20 20\n11 10 20\n"
                 "12 0 10\n");
    CitiesTable cities;
    CColonyGraph cityGraph;
    CColony colony = TestColony();
    CTsplibColony::Apply(in, Settings2("Ant System"), cities, cityGraph, colony);
    const CColonyGraph& g = colony.Graph;
    // Vertices 0 and 1 are the file's nodes 1 and 2.
    const int32_t zero = g.FindEdge(0, 1);
    ASSERT_EQ(g.Dist(zero), 0.0);
    // The smallest positive distance here is 10, and 5 is half of it.
    EXPECT_EQ(TourWeightCache::ZeroDistanceStandIn(g.Topology().Dist, g.Props().CitiesExtent), 5.0);
    TourWeightCache cache;
    cache.Sync(g);
    EXPECT_TRUE(cache.WMonotone());
    const double q = g.Props().CitiesExtent;
    // A distance of 0 would make the weight infinite. With 5 in its place and a largest distance
    // of 41, q is about 28.99, so the edge weighs about (28.99 / 5)^2 = 33.6 times its pheromone.
    EXPECT_EQ(cache.W()[cache.Slot(0, 1, zero)], std::pow(q / 5.0, 2.0) * g.Pher(zero));
    std::unique_ptr<CASTravelBase> alg = CAlgRegistry::Instance().Create("Ant System");
    for (int epoch = 0; epoch < 30; ++epoch) {
        // One epoch by hand: place the ants, let them travel, count the epoch, then update the
        // pheromone. The count is raised before the update, so the update sees the new number.
        colony.PlaceAnts(colony.DrawStartCities(12));
        alg->Travel(colony);
        ++colony.Curr_Epoch;
        alg->UpdatePheromone(colony);
        for (int32_t a = 0; a < kAntsNumber; ++a) {
            ASSERT_EQ(colony.AntAt(a).Travel_Path.size(), 13u);
            ASSERT_TRUE(std::isfinite(colony.AntAt(a).TravelLength));
        }
    }
    // The duplicates are the likeliest neighbours: the best tour walks between them.
    const auto edges = colony.TourEdges(Ant_BestToDate);
    // A tour may run either way, so both directions of the pair count.
    EXPECT_TRUE(edges.contains({0, 1}) || edges.contains({1, 0}));
}

TEST_F(TsplibColonyTest, ColonyGraphFileOfAnInstanceKeepsQAndTheInstance) {
    const TsplibInstance in = Sample("kroA100");
    TsplibColonySettings s = Settings2("Min-Max Ant System");
    s.Optimum = 21282;
    CitiesTable cities;
    CColonyGraph cityGraph;
    CColony colony = TestColony();
    CTsplibColony::Apply(in, s, cities, cityGraph, colony);
    std::unique_ptr<CASTravelBase> alg = CAlgRegistry::Instance().Create("Min-Max Ant System");
    // Three epochs change the pheromone, so the edge comparison below covers more than the uniform
    // start values.
    for (int i = 0; i < 3; ++i) {
        runcheck::EngineEpoch(colony, *alg, runcheck::Copies::Plain);
    }
    // The extent has to exceed the map's 100, otherwise the clamping checked at the end could not
    // be told from no change.
    ASSERT_GT(colony.Graph.Props().CitiesExtent, 100.0f);
    filetest::TempDir dir;
    ASSERT_TRUE(CColonyGraphFile::WriteFile(dir / "kro.xml", colony, alg.get()).Ok());
    ColonyGraphData d;
    const FileResult r = CColonyGraphFile::ReadFile(dir / "kro.xml", d);
    ASSERT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ(d.Graph.Props(), colony.Graph.Props());
    ASSERT_NE(d.Graph.Instance(), nullptr);
    EXPECT_EQ(*d.Graph.Instance(), *colony.Graph.Instance());
    for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
        ASSERT_EQ(d.Graph.Edge(e), colony.Graph.Edge(e));
    }

    // A file without the element is read as before: its extent is clamped to the map's.
    std::string bytes = filetest::Slurp(dir / "kro.xml");
    const size_t at = bytes.find("<Instance");
    ASSERT_NE(at, std::string::npos);
    // The element ends with the next />, so the length is that position plus 2 for its own
    // characters, minus the start.
    bytes.erase(at, bytes.find("/>", at) + 2 - at);
    ColonyGraphData plain;
    ASSERT_TRUE(CColonyGraphFile::Read(bytes, plain).Ok());
    EXPECT_EQ(plain.Graph.Props().CitiesExtent, 100.0f);
    EXPECT_EQ(plain.Graph.Instance(), nullptr);
}

TEST_F(TsplibColonyTest, AColonyTooLargeToReadBackIsNotWritten) {
    CitiesTable cities;
    CColonyGraph cityGraph;
    CColony colony = TestColony();
    CTsplibColony::Apply(FromText(Grid(1001, 10)), Settings2("Ant System"), cities, cityGraph, colony);
    filetest::TempDir dir;
    filetest::Spit(dir / "old.xml", "old");
    const FileResult r = CColonyGraphFile::WriteFile(dir / "old.xml", colony, nullptr);
    EXPECT_EQ(r.Code, FC_INVALID_ARGUMENT);
    EXPECT_EQ(r.Message, CColonyGraphFile::MsgTooLargeToSave);
    // The refusal comes before the target is touched.
    EXPECT_EQ(filetest::Slurp(dir / "old.xml"), "old");
    // What the writer accepts, the reader reads.
    CTsplibColony::Apply(FromText(Grid(200, 10)), Settings2("Ant System"), cities, cityGraph, colony);
    ASSERT_TRUE(CColonyGraphFile::WriteFile(dir / "ok.xml", colony, nullptr).Ok());
    ColonyGraphData d;
    EXPECT_TRUE(CColonyGraphFile::ReadFile(dir / "ok.xml", d).Ok());
    EXPECT_EQ(d.Graph.VertexCount(), 200);
}

TEST_F(TsplibColonyTest, TheGraphFileOfEveryInstanceTheReaderTakesReadsBack) {
    const auto coords = [](const char* type, const std::string& nodes) {
        return std::string("NAME : far\nTYPE : TSP\nDIMENSION : 10\nEDGE_WEIGHT_TYPE : ") + type +
               "\nNODE_COORD_SECTION\n" + nodes + "EOF\n";
    };
    std::string nearLimit;
    std::string corners;
    for (int i = 0; i < 10; ++i) {
        const std::string id = std::to_string(i + 1);
        // Both coordinates have nine digits: city 0 is at (-999999999, -999999990) and city 1 at
        // (999999999, 999999991). Their distance is about 2e9 * sqrt(2) = 2.83e9, above the 2.8e9
        // asked for.
        nearLimit += id + " " + (i % 2 == 0 ? "-" : "") + "999999999 " + (i % 3 == 0 ? "-" : "") + "99999999" +
                     std::to_string(i) + "\n";
        // Even cities take one corner and odd ones the opposite. MAN_3D adds the three differences
        // of 2e9, which gives 6e9.
        corners += id + (i % 2 == 0 ? " -1e9 -1e9 -1e9\n" : " 1e9 1e9 1e9\n");
    }
    std::string heaviest = "NAME : heavy\nTYPE : ATSP\nDIMENSION : 10\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
                           "EDGE_WEIGHT_FORMAT : FULL_MATRIX\nEDGE_WEIGHT_SECTION\n";
    for (int i = 0; i < 100; ++i) {
        // In a matrix of ten columns the diagonal cells are 0, 11, 22 and so on up to 99.
        heaviest += i % 11 == 0 ? "0 " : "1e12 ";
    }
    const struct {
        const char* name;
        std::string text;
        double largest; // at least
    } cases[] = {
        {"coordinates near the limit", coords("EUC_2D", nearLimit), 2.8e9},
        {"the farthest corners", coords("MAN_3D", corners), 6e9},
        {"the largest weight everywhere", heaviest + "\nEOF\n", 1e12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CitiesTable cities;
        CColonyGraph cityGraph;
        CColony colony;
        CTsplibColony::Apply(FromText(c.text), Settings2("Ant System"), cities, cityGraph, colony);
        double largest = 0;
        for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
            largest = std::max(largest, colony.Graph.Dist(e));
        }
        // The largest distance shows that the case is as extreme as its name says before the file
        // is tried.
        EXPECT_GE(largest, c.largest);
        filetest::TempDir dir;
        ASSERT_TRUE(CColonyGraphFile::WriteFile(dir / "g.xml", colony, nullptr).Ok());
        ColonyGraphData d;
        const FileResult r = CColonyGraphFile::ReadFile(dir / "g.xml", d);
        ASSERT_TRUE(r.Ok()) << r.Message;
        for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
            ASSERT_EQ(d.Graph.Dist(e), colony.Graph.Dist(e));
        }
    }
}

TEST_F(TsplibColonyTest, TheOptimumComesFromTheTableOrATourBesideTheFile) {
    filetest::TempDir dir;
    filetest::Spit(dir / "g.tsp", Grid(12, 10));
    TsplibInstance in;
    ASSERT_TRUE(CTsplibFile::ReadInstanceFile(dir / "g.tsp", in).Ok());
    // Neither the table nor the folder has an entry for this instance yet, so the optimum is
    // unknown.
    EXPECT_FALSE(CTsplibColony::FindOptimum(in, dir / "g.tsp").has_value());
    // The file's NAME is "grid": the tour beside it is grid.opt.tour.
    std::string tour = "NAME : grid.opt.tour\nTYPE : TOUR\nDIMENSION : 12\nTOUR_SECTION\n";
    for (int i = 1; i <= 12; ++i) {
        tour += std::to_string(i) + "\n";
    }
    filetest::Spit(dir / "grid.opt.tour", tour + "-1\nEOF\n");
    std::string source;
    const auto optimum = CTsplibColony::FindOptimum(in, dir / "g.tsp", &source);
    ASSERT_TRUE(optimum.has_value());
    // The twelve cities lie on one line, 10 apart: eleven steps of 10 and the way back of 110 make
    // 220.
    EXPECT_EQ(*optimum, 11 * 10 + 110);
    EXPECT_EQ(source, "grid.opt.tour");
    std::string published;
    // The folder does not exist, so the value has to come from the table, found by the instance
    // and not by a file.
    EXPECT_EQ(CTsplibColony::FindOptimum(Sample("kroA100"), "/nowhere/kroA100.tsp", &published), 21282);
    EXPECT_EQ(published, "published");
}

TEST_F(TsplibColonyTest, ABrokenTourBesideTheFileIsNamedWithWhatIsWrong) {
    filetest::TempDir dir;
    filetest::Spit(dir / "g.tsp", Grid(12, 10));
    const TsplibInstance grid = FromText(Grid(12, 10));
    // Twelve cities, each 0 from the one before it and 5 from every other.
    std::string ring = "NAME : grid\nTYPE : ATSP\nDIMENSION : 12\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
                       "EDGE_WEIGHT_FORMAT : FULL_MATRIX\nEDGE_WEIGHT_SECTION\n";
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            // The remainder closes the ring: city 11 has 0 to city 0. Visiting the cities in order
            // thus costs 0.
            ring += j == (i + 1) % 12 ? "0 " : "5 ";
        }
        ring += "\n";
    }
    const TsplibInstance zeroRing = FromText(ring + "EOF\n");
    std::string identity = "NAME : grid.opt.tour\nTYPE : TOUR\nDIMENSION : 12\nTOUR_SECTION\n";
    for (int i = 1; i <= 12; ++i) {
        identity += std::to_string(i) + "\n";
    }
    identity += "-1\nEOF\n";
    const struct {
        const char* name;
        const TsplibInstance& instance;
        std::string tour;
        std::string why;
    } cases[] = {
        {"an id out of range", grid, "NAME : grid.opt.tour\nTYPE : TOUR\nDIMENSION : 12\nTOUR_SECTION\n13\n-1\n",
         "line 5: node id 13 is out of range 1..12"},
        {"another dimension", grid, "NAME : grid.opt.tour\nTYPE : TOUR\nDIMENSION : 11\n",
         "line 3: DIMENSION 11, but the instance has 12 cities"},
        {"no tour at all", grid, "", "line 1 (end of file): no TYPE line"},
        {"a tour of length 0", zeroRing, identity, "the tour has length 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        filetest::Spit(dir / "grid.opt.tour", c.tour);
        // The source is set only when an optimum is found, so a refused tour leaves the old text.
        std::string source = "untouched";
        std::string warning;
        EXPECT_FALSE(CTsplibColony::FindOptimum(c.instance, dir / "g.tsp", &source, &warning).has_value());
        EXPECT_EQ(source, "untouched");
        const std::string prefix = (dir / "grid.opt.tour").string() + ": ignored, the optimum stays unknown: ";
        EXPECT_EQ(warning.substr(0, prefix.size() + c.why.size()), prefix + c.why);
    }
    // A readable tour gives no warning.
    filetest::Spit(dir / "grid.opt.tour", identity);
    std::string warning;
    EXPECT_EQ(CTsplibColony::FindOptimum(grid, dir / "g.tsp", nullptr, &warning), 220);
    EXPECT_EQ(warning, "");
}

TEST_F(TsplibColonyTest, ApplyAgainKeepsTheInstanceWithTheNewSettings) {
    const TsplibInstance in = Sample("eil51");
    TsplibColonySettings first = Settings2("Ant System");
    first.Optimum = 426;
    CitiesTable cities;
    CColonyGraph cityGraph;
    CColony colony = TestColony();
    CTsplibColony::Apply(in, first, cities, cityGraph, colony);
    TsplibColonySettings second = first;
    second.Alpha = 1.5;
    second.Beta = 3.0;
    second.Evap = 0.25;
    second.AlgName = "Ant Colony System";
    second.MaxTests = 7;
    // The settings are given a second time in the type that the apply step takes; they have to
    // match second field by field for the comparison with BuildGraph.
    ColonyApplySettings apply;
    apply.GenType = GEN_EXISTING;
    apply.Alpha = second.Alpha;
    apply.Beta = second.Beta;
    apply.Evap = second.Evap;
    apply.AlgName = second.AlgName;
    apply.MaxTests = second.MaxTests;
    // Applying again is building from the instance with the new settings, bit for bit.
    const CColonyGraph expected = CTsplibColony::BuildGraph(in, second);
    CitiesTable again;
    CColonyGraph againGraph;
    CColony againColony = TestColony();
    // This call gets no TsplibInstance: the distances and the instance's data have to come from
    // the earlier city graph.
    const ColonyApplyResult r = ApplyOnInstanceGraph(cityGraph, apply, again, againGraph, againColony);
    EXPECT_EQ(r.CitiesNum, 51);
    EXPECT_EQ(r.Extent, kInstanceMapExtent);
    EXPECT_EQ(againGraph.Props(), expected.Props());
    EXPECT_EQ(*againGraph.Instance(), *expected.Instance());
    for (int32_t e = 0; e < expected.EdgeCount(); ++e) {
        ASSERT_EQ(againGraph.Edge(e), expected.Edge(e));
    }
    // The map is unchanged, since the settings do not move the cities.
    EXPECT_EQ(again, cities);
    EXPECT_EQ(againColony.MaxRun, 7);
    CColonyGraph generated;
    EXPECT_THROW(ApplyOnInstanceGraph(generated, apply, again, againGraph, againColony), std::invalid_argument);
}

TEST_F(TsplibColonyTest, ApplyOfTheExistingMapFollowsTheInstanceAndOnlyIt) {
    CitiesTable cities;
    CColonyGraph cityGraph;
    CColony colony = TestColony();
    CTsplibColony::Apply(Sample("eil51"), Settings2("Ant System"), cities, cityGraph, colony);
    ColonyApplySettings s;
    s.GenType = GEN_EXISTING;
    s.Beta = 4.0;
    s.MaxTests = 9;
    s.LastCitiesNum = 51;
    s.LastExtent = kInstanceMapExtent;
    s.AlgName = "Ant System";
    const ColonyApplyResult r = ApplyCitiesStep(s, cities, cityGraph, colony);
    EXPECT_EQ(r.CitiesNum, 51);
    ASSERT_NE(colony.Graph.Instance(), nullptr);
    EXPECT_EQ(colony.Graph.Props().Beta, 4.0);
    // The distance still comes from the instance and is not measured between the fitted map
    // positions.
    EXPECT_EQ(colony.Graph.Dist(colony.Graph.FindEdge(0, 1)), Sample("eil51").Distance(0, 1));
    // Another type leaves the instance: the cities are generated as always.
    s.GenType = GEN_RANDOM;
    s.CitiesNum = 20;
    // The same outputs are used again, so a leftover instance in the graph would show here.
    ApplyCitiesStep(s, cities, cityGraph, colony);
    EXPECT_EQ(colony.Graph.Instance(), nullptr);
    EXPECT_EQ(colony.Graph.VertexCount(), 20);
    EXPECT_EQ(cities.at(0).name, "City_0");
}
