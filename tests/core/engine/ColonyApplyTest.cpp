/*
 * Runs the ways a colony can be set up: from sliders or a city table, from a loaded configuration,
 * and from a graph the colony already holds. Each path settles the city count, extent and start
 * pheromone and returns them, while the city table and the colony are updated through references.
 * The fixture's table, graph and colony carry over between calls within one test, and several
 * tests depend on that to tell kept state from reset state.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/ColonyApply.h"
#include "engine/MutationReset.h"
#include "TestContext.h"

namespace {

class ColonyApplyTest : public EngineTest {
protected:
    // Valid slider settings that a test then changes in one or two places. MaxTests ends up as the
    // colony's MaxRun.
    ColonyApplySettings Base(int32_t type) const {
        ColonyApplySettings s;
        s.GenType = type;
        s.CitiesNum = 20;
        s.Extent = 4.0f;
        s.MaxTests = 2000;
        s.AlgName = "Ant System";
        return s;
    }
    CitiesTable m_cities;
    CColonyGraph m_graph;
    CColony m_colony = TestColony();
};

// One generation type with the table size it starts from and the count and extent it must settle
// on.
struct TypeCase {
    int32_t type;
    int32_t presetCities; // cities in the table before Apply (0: none)
    int32_t expectedN;
    float expectedExtent;
};

} // namespace

TEST_F(ColonyApplyTest, EachGenerationTypeSettlesCitiesAndExtent) {
    // Sliders: 20 cities, extent 4; last Apply: 12 cities, extent 3; file extent 2.5.
    const TypeCase cases[] = {
        {GEN_AUTOMATIC, 0, 20, 4.0f},    {GEN_RANDOM, 0, 20, 4.0f},    {GEN_MANUAL, 15, 15, 4.0f},
        {GEN_LOAD_CITIES, 15, 15, 2.5f}, {GEN_EXISTING, 12, 12, 3.0f},
    };
    // The colony and graph are reused from case to case, so each Apply must also replace what the
    // previous type left behind.
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.type);
        m_cities.clear();
        if (c.presetCities > 0) {
            // Coordinates stay within 2, below the smallest extent in the cases (2.5), so the
            // cities themselves do not widen any expected extent.
            RandomPlacement(m_cities, c.presetCities, 2.0f, Engines().Cities);
        }
        ColonyApplySettings s = Base(c.type);
        s.LastCitiesNum = 12;
        s.LastExtent = 3.0f;
        s.FileExtent = 2.5f;
        const ColonyApplyResult r = ApplyColony(s, m_cities, m_graph, m_colony);
        EXPECT_EQ(r.CitiesNum, c.expectedN);
        EXPECT_EQ(r.Extent, c.expectedExtent);
        EXPECT_EQ(m_graph.VertexCount(), static_cast<int32_t>(m_cities.size()));
        EXPECT_EQ(m_graph.Props().CitiesExtent, c.expectedExtent);
        // The start pheromone is extent over city count in float, for example 3 / 12 = 0.25 for
        // the existing map. The division has to be done in float here too for an exact match.
        EXPECT_EQ(r.StartPher, static_cast<double>(c.expectedExtent / static_cast<float>(m_cities.size())));
        EXPECT_EQ(m_colony.MaxRun, 2000);
        EXPECT_EQ(m_colony.Curr_Epoch, 0);
        // The number of ants stays 15 while the cities vary between 12, 15 and 20.
        EXPECT_EQ(m_colony.Ants.size(), 15u);
    }
}

TEST_F(ColonyApplyTest, LoadedCitiesBeyondTheExtentWidenIt) {
    m_cities = {};
    RandomPlacement(m_cities, 10, 1.0f, Engines().Cities);
    // One coordinate beyond the file's extent of 5 decides the result: the larger of 5 and 42 is
    // taken. At 120 the bound itself is refused and the call throws.
    m_cities[3].x = 42.0f;
    ColonyApplySettings s = Base(GEN_LOAD_CITIES);
    s.FileExtent = 5.0f;
    EXPECT_EQ(ApplyColony(s, m_cities, m_graph, m_colony).Extent, 42.0f);
    m_cities[3].x = 120.0f;
    EXPECT_THROW(ApplyColony(s, m_cities, m_graph, m_colony), std::invalid_argument);
}

TEST_F(ColonyApplyTest, ExistingMapRebuildsWithNewSettings) {
    ColonyApplySettings s = Base(GEN_RANDOM);
    s.Symmetric = false;
    ApplyColony(s, m_cities, m_graph, m_colony);
    const CitiesTable before = m_cities;
    // A nonzero epoch makes the later check for 0 prove that the rebuild starts a new run.
    m_colony.Curr_Epoch = 77;

    s.GenType = GEN_EXISTING;
    // The existing map takes its count and extent from the last Apply, so these repeat the values
    // of the first call.
    s.LastCitiesNum = 20;
    s.LastExtent = 4.0f;
    s.Alpha = 2.5;
    s.Symmetric = true;
    ApplyColony(s, m_cities, m_graph, m_colony);
    EXPECT_EQ(m_cities, before);
    EXPECT_EQ(m_colony.Graph.Props().Alpha, 2.5);
    EXPECT_TRUE(m_colony.Graph.Props().SymDist);
    EXPECT_EQ(m_colony.Curr_Epoch, 0);
    // A symmetric build still has both directed edges of every pair.
    EXPECT_EQ(m_colony.Graph.EdgeCount(), 20 * 19);
}

TEST_F(ColonyApplyTest, FreshColonyResetsTheMutationCounters) {
    // This must be a reference: ApplyColony changes the shared settings, and a copy would not show
    // it.
    ProcessSettings& ps = Settings();
    m_colony.MutRstCnt = 9;
    ps.MutRstTrsh = 4;
    ps.RstTrsh = 50;
    ApplyColony(Base(GEN_AUTOMATIC), m_cities, m_graph, m_colony);
    EXPECT_EQ(m_colony.MutRstCnt, 0);
    EXPECT_EQ(ps.MutRstTrsh, 0); // resets are not allowed
    EXPECT_EQ(ps.RstTrsh, 20);
}

TEST_F(ColonyApplyTest, RefusesWhatItCannotBuild) {
    ColonyApplySettings s = Base(GEN_RANDOM);
    // Nine cities are too few, while ten are accepted in the test of loaded cities.
    s.CitiesNum = 9;
    EXPECT_THROW(ApplyColony(s, m_cities, m_graph, m_colony), std::invalid_argument);
    // The two load types have entry points of their own, and 7 and -1 are not generation types.
    // The casts give the list a single element type, which the loop needs to deduce it.
    for (int32_t type : {int32_t{GEN_LOAD_CONFIG}, int32_t{GEN_LOAD_GRAPH}, 7, -1}) {
        // Starting again from Base restores 20 cities, so only the type can cause the refusal.
        s = Base(type);
        EXPECT_THROW(ApplyColony(s, m_cities, m_graph, m_colony), std::invalid_argument) << type;
    }
}

namespace {

/** A configuration graph as its reader leaves it: n cities, the file's extent and start pheromone. */
CColonyGraph ConfigGraph(int32_t n, float spread, float fileExtent, double startPher) {
    CitiesTable cities;
    RandomPlacement(cities, n, spread, Engines().Cities);
    CityGraphSettings gs;
    gs.Extent = fileExtent;
    CColonyGraph g = BuildCityGraph(cities, gs);
    // Building sets a start pheromone from extent and count. It is replaced in the properties and
    // then on each edge, because both places hold the value.
    CGraphProps props = g.Props();
    props.StartPher = startPher;
    g.SetProps(props);
    for (int32_t e = 0; e < g.EdgeCount(); ++e) {
        g.SetPher(e, startPher);
    }
    return g;
}

} // namespace

TEST_F(ColonyApplyTest, ALoadedConfigurationBringsItsCitiesExtentAndPheromone) {
    struct Case {
        float spread;     // the cities lie in [0, spread)
        float fileExtent; // the file's CitiesExtent
        float expected;
    };
    // The larger of the file's extent and the cities' bound wins. Spread 0.9 gives the bound 1, so
    // 0.5 becomes 1 and 7.5 stays. An expected value of 0 means the bound of the drawn cities,
    // which is not known in advance.
    const Case cases[] = {{0.9f, 0.5f, 1.0f}, {0.9f, 7.5f, 7.5f}, {30.0f, 7.5f, 0.0f}, {99.0f, 100.0f, 100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileExtent);
        const CColonyGraph g = ConfigGraph(12, c.spread, c.fileExtent, 0.25);
        m_colony = CColony();
        const ColonyApplyResult r = ApplyLoadedConfig(3000, g, m_cities, m_colony);
        EXPECT_EQ(r.CitiesNum, 12);
        // The bound can be taken only after the call, which fills the table from the graph's
        // vertices.
        const float bound = CitiesBound(m_cities);
        EXPECT_EQ(r.Extent, c.expected > 0.0f ? c.expected : bound);
        // The file's pheromone is kept and not derived again: 7.5 / 12 would give 0.625.
        EXPECT_EQ(r.StartPher, 0.25);
        ASSERT_EQ(m_cities.size(), 12u);
        for (int32_t i = 0; i < 12; ++i) {
            EXPECT_EQ(m_cities.at(i).id, g.Vertex(i).id);
            EXPECT_EQ(m_cities.at(i).x, g.Vertex(i).x);
            EXPECT_EQ(m_cities.at(i).y, g.Vertex(i).y);
        }
        EXPECT_EQ(m_colony.MaxRun, 3000);
        EXPECT_EQ(m_colony.Curr_Epoch, 0);
        EXPECT_EQ(m_colony.Graph.EdgeCount(), g.EdgeCount());
        EXPECT_EQ(m_colony.Graph.Pher(0), 0.25);
        EXPECT_EQ(m_colony.Ants.size(), 15u);
    }
}

TEST_F(ColonyApplyTest, ARefusedConfigurationChangesNothing) {
    // A working colony has to exist first, so that the refused call has something it could damage.
    ApplyColony(Base(GEN_RANDOM), m_cities, m_graph, m_colony);
    const CitiesTable cities = m_cities;
    const int32_t edges = m_colony.Graph.EdgeCount();
    EXPECT_THROW(ApplyLoadedConfig(1000, ConfigGraph(9, 1.0f, 1.0f, 0.1), m_cities, m_colony), std::invalid_argument);
    EXPECT_EQ(m_cities, cities);
    EXPECT_EQ(m_colony.Graph.EdgeCount(), edges);
    EXPECT_EQ(m_colony.MaxRun, 2000);
}

TEST_F(ColonyApplyTest, ALoadedColonyGraphKeepsItsEpochsAndRunSettings) {
    ApplyColony(Base(GEN_RANDOM), m_cities, m_graph, m_colony);
    m_colony.Curr_Epoch = 300;
    m_colony.MutRstCnt = 4;
    // No graph is passed: the colony's own graph supplies the cities. They lie within 4, so the
    // given extent of 6.5 stands.
    ColonyApplyResult r = ApplyLoadedGraph(6.5f, m_cities, m_colony);
    EXPECT_EQ(r.CitiesNum, 20);
    EXPECT_EQ(r.Extent, 6.5f);
    EXPECT_EQ(r.StartPher, m_colony.Graph.Props().StartPher);
    EXPECT_EQ(m_colony.MutRstCnt, 4) << "a colony with epochs goes on with its counters";
    // The epoch count alone decides whether the counters survive, so the same call now clears
    // MutRstCnt.
    m_colony.Curr_Epoch = 0;
    r = ApplyLoadedGraph(6.5f, m_cities, m_colony);
    EXPECT_EQ(m_colony.MutRstCnt, 0) << "a colony saved before its first epoch starts as a new run";
}
