/*
 * Round-trip and refusal checks for the XML form of a city graph, mostly run in memory: a graph is
 * built from placed cities, written to a string stream, and the text is read into a fresh graph
 * for comparison. The file keeps the cities, the distances and a few shaping properties, so run
 * state and algorithm settings are expected back as defaults. Refusals are checked from both
 * sides: a failed write must leave the file on disk as it was, and a failed read must leave the
 * caller's graph as it was.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileTestUtil.h"
#include "GraphSignature.h"
#include "engine/CityPlacement.h"
#include "files/CConfigGraphFile.h"
#include "files/XmlFile.h"

namespace {

// Sets values that differ from the defaults, so a property that is lost and one that is kept can
// be told apart after reading. The callers pass 10 or 12 cities, enough for the keys and indices
// used below.
CColonyGraph SampleGraph(int32_t n, bool symmetric) {
    CitiesTable cities;
    AutomaticPlacement(cities, n, 7.5f);
    // Holds the characters that XML must escape in an attribute, so the round trip also covers
    // escaping and unescaping.
    cities[3].name = "<odd & \"named\">";
    CityGraphSettings s;
    s.Extent = 7.5f;
    s.Symmetric = symmetric;
    // Differs from the default of 1.0 that the round-trip test expects back, which shows that the
    // file drops it.
    s.Alpha = 2.0;
    s.AlgName = "Ant System";
    CColonyGraph g = BuildCityGraph(cities, s);
    // Run state the file does not keep.
    g.SetPher(5, 123.0);
    // Together with the pheromone set above, this marks one edge and one vertex. Were any of these
    // marks written, the checks for the start pheromone, untravelled edges and unvisited cities
    // would fail.
    g.SetTraveled(7, true);
    g.SetVisited(2, true);
    return g;
}

TEST(ConfigGraphFile, RoundTripKeepsCitiesDistancesAndShapingProps) {
    for (bool symmetric : {false, true}) {
        SCOPED_TRACE(symmetric);
        const CColonyGraph written = SampleGraph(12, symmetric);
        std::ostringstream out;
        ASSERT_TRUE(CConfigGraphFile::Write(out, written).Ok());
        CColonyGraph read;
        const FileResult r = CConfigGraphFile::Read(out.str(), read);
        ASSERT_TRUE(r.Ok()) << r.Message;

        ASSERT_EQ(12, read.VertexCount());
        // Edges are directed and the graph is complete: each of the 12 vertices has 11 outgoing
        // edges, 132 in all.
        ASSERT_EQ(12 * 11, read.EdgeCount());
        const CGraphProps& p = read.Props();
        EXPECT_EQ(written.Props().SymMut, p.SymMut);
        EXPECT_EQ(symmetric, p.SymDist);
        EXPECT_EQ(written.Props().StartPher, p.StartPher);
        EXPECT_EQ(7.5f, p.CitiesExtent);
        // What the file does not keep comes back as the defaults.
        EXPECT_EQ(1.0, p.Alpha);
        EXPECT_EQ("", p.GraphName);
        EXPECT_EQ(-1, p.GraphID);
        for (int32_t u = 0; u < 12; ++u) {
            CVertex expected = written.Vertex(u);
            // Vertex 2 was marked visited before writing, and the file drops that mark, so it is
            // cleared in the expected copy before whole vertices are compared.
            expected.visited = false;
            EXPECT_EQ(expected, read.Vertex(u));
            // The same edge index is used in both graphs, so this also requires the reader to lay
            // out the edges in the order of the written graph.
            for (int32_t e = read.OutBegin(u); e < read.OutEnd(u); ++e) {
                EXPECT_EQ(written.Target(e), read.Target(e));
                EXPECT_EQ(written.Dist(e), read.Dist(e));
                EXPECT_EQ(p.StartPher, read.Pher(e));
                EXPECT_FALSE(read.Traveled(e));
            }
        }
        // Same graph again gives the same file.
        std::ostringstream again;
        ASSERT_TRUE(CConfigGraphFile::Write(again, read).Ok());
        // Comparing the whole text also catches a difference in something written that has no
        // check of its own above.
        EXPECT_EQ(again.str(), out.str());
    }
}

TEST(ConfigGraphFile, CityIdsThatAreNotVertexNumbersReadBack) {
    CitiesTable cities;
    AutomaticPlacement(cities, 10, 1.0f);
    for (auto& [key, city] : cities) {
        // Gives ids well away from the positions: key 0 gets 100, key 1 gets 107, key 2 gets 114.
        city.id = 100 + 7 * key;
    }
    const CColonyGraph written = BuildCityGraph(cities, CityGraphSettings{});
    // The run takes a city's id for its vertex number, so the graph numbers them by position.
    EXPECT_EQ(1, written.Vertex(1).id);
    std::ostringstream out;
    ASSERT_TRUE(CConfigGraphFile::Write(out, written).Ok());
    // A file whose vertex ids are not their numbers reads as the same graph numbered by position.
    std::string file = out.str();
    const std::string from = "<Vertex xmlns=\"\" ID=\"1\"";
    // The replacement depends on this exact spelling and attribute order. If the writer's format
    // changes, the test stops here instead of calling replace with a position that is not found,
    // which would throw.
    ASSERT_NE(std::string::npos, file.find(from));
    // 107 is 100 + 7 * 1, the id that the city with key 1 had before the graph was built.
    file.replace(file.find(from), from.size(), "<Vertex xmlns=\"\" ID=\"107\"");
    CColonyGraph read;
    const FileResult r = CConfigGraphFile::Read(file, read);
    ASSERT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ(1, read.Vertex(1).id);
    for (int32_t e = 0; e < written.EdgeCount(); ++e) {
        EXPECT_EQ(written.Target(e), read.Target(e));
    }
}

// A writer never writes what its reader refuses: distances beyond the file's (an instance's) and
// more cities than it takes are refused, and the file that was there stays.
TEST(ConfigGraphFile, GraphsTheReaderWouldRefuseAreNotWritten) {
    filetest::TempDir dir;
    const auto path = dir / "config.xml";
    ASSERT_TRUE(CConfigGraphFile::WriteFile(path, SampleGraph(12, true)).Ok());
    const std::string before = filetest::Slurp(path);
    // Starts from a graph that was just written without trouble, so the distances are the one
    // thing that can cause the refusal.
    CColonyGraph far = SampleGraph(12, true);
    for (int32_t e = 0; e < far.EdgeCount(); ++e) {
        far.SetDist(e, 2e9);
    }
    // One city more than the limit: 1001 where the file takes 1000.
    std::vector<CVertex> many(static_cast<size_t>(kMaxFileCities + 1));
    for (size_t i = 0; i < many.size(); ++i) {
        many[i].id = static_cast<int32_t>(i);
    }
    // A distance of 1.0 between all cities lies inside the accepted range, which leaves the number
    // of cities as the reason for the refusal.
    const CColonyGraph large = CColonyGraph::Complete(
        many, [](int32_t, int32_t) { return 1.0; }, 0.5);
    struct Case {
        const char* name;
        const CColonyGraph* graph;
        const char* why;
    } cases[] = {{"far", &far, "a distance of 2e+09: the file takes 1e-09 to 1e+09"},
                 {"large", &large, "1001 cities: the file takes 3 to 1000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileResult r = CConfigGraphFile::WriteFile(path, *c.graph);
        EXPECT_EQ(r.Code, FC_INVALID_ARGUMENT);
        EXPECT_EQ(r.Message, std::string(CConfigGraphFile::MsgCantSave) + "\n" + c.why);
        // Both cases write to the same path, so the text saved before the loop is the right
        // reference for each.
        EXPECT_EQ(filetest::Slurp(path), before);
    }
}

// Extents are held to the range 1 to 100: -3 becomes 1, 150 becomes 100, and 42.5 stays. The
// inputs have exact binary values, so plain equality works on the floats.
TEST(ConfigGraphFile, ExtentIsClamped) {
    const std::pair<float, float> cases[] = {{0.5f, 1.0f},   {1.0f, 1.0f},  {150.0f, 100.0f}, {100.0f, 100.0f},
                                             {42.5f, 42.5f}, {-3.0f, 1.0f}, {99.5f, 99.5f}};
    for (const auto& [in, expected] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(expected, CConfigGraphFile::ClampExtent(in));
        CColonyGraph g = SampleGraph(10, false);
        // Sets the property on the finished graph, so the out-of-range value reaches the writer.
        // The check after reading covers write and read together and does not tell which of them
        // clamps.
        g.Props().CitiesExtent = in;
        std::ostringstream out;
        ASSERT_TRUE(CConfigGraphFile::Write(out, g).Ok());
        CColonyGraph read;
        ASSERT_TRUE(CConfigGraphFile::Read(out.str(), read).Ok());
        EXPECT_EQ(expected, read.Props().CitiesExtent);
    }
}

// Writing accepts a graph with no cities although reading its text back is refused for the number
// of cities.
TEST(ConfigGraphFile, AnEmptyGraphIsWrittenButNotRead) {
    std::ostringstream out;
    ASSERT_TRUE(CConfigGraphFile::Write(out, CColonyGraph{}).Ok());
    EXPECT_NE(std::string::npos, out.str().find("CitiesNum=\"0\""));
    EXPECT_EQ(std::string::npos, out.str().find("<Vertex"));
    // The target is a filled graph, so a reader that cleared it before refusing would show in the
    // signature.
    CColonyGraph g = SampleGraph(10, false);
    const std::string before = filetest::GraphSignature(g);
    const FileResult r = CConfigGraphFile::Read(out.str(), g);
    EXPECT_EQ(CConfigGraphFile::MsgWrongNumber, r.Message);
    EXPECT_EQ(FileMessageKind::PlainBox, r.Kind);
    EXPECT_EQ(before, filetest::GraphSignature(g));
}

TEST(ConfigGraphFile, TargetNamesAndCoordinatesAreNotRead) {
    const auto path = filetest::DataDir() / "files" / "config_ok_extra_targets" / "input.xml";
    CColonyGraph g;
    ASSERT_TRUE(CConfigGraphFile::ReadFile(path, g).Ok());
    // Three cities give 3 * 2 = 6 directed edges.
    EXPECT_EQ(6, g.EdgeCount()) << "targets beyond n - 1 are ignored";
    EXPECT_EQ(100.0f, g.Props().CitiesExtent);
    EXPECT_EQ(0.25, g.Pher(0));
    EXPECT_EQ(0, g.Target(g.OutBegin(2)));
}

// The text is well-formed XML, so the refusal comes from the name of the root element and not from
// the parser.
TEST(ConfigGraphFile, ACitiesFileIsRefusedWithTheWrongRootMessage) {
    const std::string cities = "<Ant_Cities><Cities Number='3' CitiesExtent='1'/></Ant_Cities>";
    CColonyGraph g;
    const FileResult r = CConfigGraphFile::Read(cities, g);
    EXPECT_EQ("It is not a Config_Graph file", r.Message);
    EXPECT_EQ(FileMessageKind::PlainBox, r.Kind);
}

} // namespace
