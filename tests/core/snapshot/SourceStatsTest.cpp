// The statistics of a source city's out-edges and the information text built from them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "snapshot/CSourceStats.h"

namespace {

// One out-edge of city 0. The order in the list matters, because it decides which edge wins a tie.
struct EdgeDef {
    int32_t target;
    double dist, pher;
    bool traveled;
};

/** Four cities; the out-edges of city 0 as given, in that order; one edge 1 -> 2 besides. */
CColonyGraph Graph(const std::vector<EdgeDef>& fromZero) {
    CColonyGraph g;
    g.AddVertex(CVertex{0, "A", false, 0.1f, 0.2f});
    g.AddVertex(CVertex{1, "B", false, 0.5f, 0.25f});
    g.AddVertex(CVertex{2, "C", false, 0.9f, 0.75f});
    g.AddVertex(CVertex{3, "D", false, 0.3f, 0.8f});
    // Edges go in exactly as listed, so the case tables control the order in which Compute meets
    // them.
    for (const EdgeDef& e : fromZero) {
        g.AddEdge(0, e.target, CEdge{e.traveled, e.dist, e.pher});
    }
    // This edge does not leave city 0, so it must stay out of that city's statistics and
    // probability table.
    g.AddEdge(1, 2, CEdge{false, 1.0, 1.0});
    // With both exponents and the extent at 1, an edge's weight is simply pheromone / distance.
    // Tests that need other values change them before Compute.
    g.Props().Alpha = 1.0;
    g.Props().Beta = 1.0;
    g.Props().CitiesExtent = 1.0f;
    return g;
}

// Equal values resolve by out-edge order, not by target id. In the third case the edges run to 3,
// 2, 1 with distances 3, 1, 3: the longest is target 1, the last of the two, while the smallest
// probability (1/3 against 1) belongs to target 3, the first of the two. Changing a comparison
// between strict and non-strict breaks these rows.
TEST(CSourceStats, TiesTakeTheFirstMinimumAndTheLastMaximum) {
    struct Case {
        const char* name;
        std::vector<EdgeDef> edges;
        // The numbers are target cities, not edge indices; -1 for traveled means that no out-edge
        // was walked.
        int32_t shortest, longest, minPher, maxPher, minProb, maxProb, traveled;
    };
    const Case cases[] = {
        {"all equal", {{1, 1.0, 1.0, false}, {2, 1.0, 1.0, true}, {3, 1.0, 1.0, false}}, 1, 3, 1, 3, 1, 3, 2},
        {"two smallest pheromones",
         {{1, 2.0, 0.5, false}, {2, 1.0, 0.5, false}, {3, 4.0, 2.0, false}},
         2,
         3,
         1,
         3,
         1,
         3,
         -1},
        {"two largest distances",
         {{3, 3.0, 1.0, true}, {2, 1.0, 1.0, false}, {1, 3.0, 1.0, false}},
         2,
         1,
         3,
         1,
         3,
         2,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CColonyGraph g = Graph(c.edges);
        CSourceStats s;
        s.Compute(g, 0);
        EXPECT_EQ(c.shortest, s.Shortest.Target);
        EXPECT_EQ(c.longest, s.Longest.Target);
        EXPECT_EQ(c.minPher, s.MinPher.Target);
        EXPECT_EQ(c.maxPher, s.MaxPher.Target);
        EXPECT_EQ(c.minProb, s.MinProb.Target);
        EXPECT_EQ(c.maxProb, s.MaxProb.Target);
        EXPECT_EQ(c.traveled, s.Traveled.Target);
    }
}

TEST(CSourceStats, ProbabilitiesOverAllOutEdges) {
    // Weights (1/d)^2 * tau: 1/1 * 1 = 1, 1/4 * 2 = 0.5, 1/16 * 8 = 0.5; sum 2.
    CColonyGraph g = Graph({{1, 1.0, 1.0, false}, {2, 2.0, 2.0, false}, {3, 4.0, 8.0, true}});
    // Graph() has set Beta to 1, so the new value must be in place before Compute reads it.
    g.Props().Beta = 2.0;
    CSourceStats s;
    s.Compute(g, 0);
    ASSERT_EQ(3u, s.ProbTable.size());
    double sum = 0.0;
    // The table is keyed by edge index, so each entry's target can be checked against the graph
    // itself.
    for (const auto& [e, entry] : s.ProbTable) {
        EXPECT_EQ(0, entry.Source);
        EXPECT_EQ(g.Target(e), entry.Target);
        sum += entry.Prob;
    }
    EXPECT_DOUBLE_EQ(1.0, sum);
    EXPECT_DOUBLE_EQ(0.5, s.Probability(g.FindEdge(0, 1)));
    EXPECT_DOUBLE_EQ(0.25, s.MinProbValue);
    EXPECT_DOUBLE_EQ(0.5, s.MaxProbValue);
    EXPECT_EQ(2, s.MinProb.Target); // the first of the two quarters
    EXPECT_EQ(1, s.MaxProb.Target);
    // Edge 1 -> 2 exists but does not leave the source, so it has no entry and its probability
    // reads as 0 instead of failing.
    EXPECT_EQ(0.0, s.Probability(g.FindEdge(1, 2)));
}

// City 9 is not in the graph: the source stays -1 and the information text is empty. The same
// object is then computed again for city 3, which exists, so a failed Compute must not block a
// later one.
TEST(CSourceStats, NoSourceNoStatistics) {
    const CColonyGraph g = Graph({{1, 1.0, 1.0, false}});
    CSourceStats s;
    s.Compute(g, 9);
    EXPECT_EQ(-1, s.Source);
    EXPECT_TRUE(s.ProbTable.empty());
    EXPECT_EQ("", s.InfoText(g, 1, nullptr, 0.0f, 0.0f));
    // A city without out-edges has statistics of nothing, and the text still comes.
    s.Compute(g, 3);
    EXPECT_EQ(-1, s.MinPher.Edge);
    EXPECT_NE(std::string::npos, s.InfoText(g, -1, nullptr, 0.0f, 0.0f).find(" Source D: "));
}

TEST(CSourceStats, InfoTextForATargetWithAnEdge) {
    const CColonyGraph g = Graph({{1, 0.4123456, 0.98765, false}, {2, 1.0, 0.5, true}, {3, 2.5, 0.25, false}});
    CSourceStats s;
    s.Compute(g, 0);
    // Drawn at 10 + x * 200: the text gives the map coordinates back.
    std::vector<CityPlace> places;
    // City A, for example, is drawn at 10 + 0.1 * 200 = 30 and 10 + 0.2 * 200 = 50, and the text
    // must show 0.1 and 0.2 again.
    for (int32_t v = 0; v < g.VertexCount(); ++v) {
        places.push_back({10.0f + g.Vertex(v).x * 200.0f, 10.0f + g.Vertex(v).y * 200.0f});
    }
    const std::string head = ":\n Source A: Coords X 0.1, Y 0.2\n"
                             "   Min Edge Length 0.4123, Max 2.5\n"
                             "   Min Edge Pher 0.25, Max 0.9877\n";
    // The weights are about 2.3952, 0.5 and 0.1, with the sum 2.9952. That gives probabilities of
    // 0.7997, 0.1669 and 0.0334, which the text prints with three digits as 0.8, 0.167 and 0.0334,
    // while lengths and pheromones get four.
    const double w1 = 0.98765 / 0.4123456;
    const double w2 = 0.5;
    const double w3 = 0.25 / 2.5;
    const double sum = w1 + w2 + w3;
    EXPECT_NEAR(w3 / sum, s.MinProbValue, 1e-15);
    const std::string probs = "   Min Trans. Prob. 0.0334, Max 0.8\n\n";
    // Target -1 means that none is selected, so the text ends after the source's part.
    EXPECT_EQ(head + probs, s.InfoText(g, -1, places.data(), 200.0f, 200.0f));
    EXPECT_EQ(head + probs +
                  " Target C: Coords X 0.9, Y 0.75\n Path to selected target:\n   Length 1\n   Pheromon 0.5\n"
                  "   Probability of choice 0.167\n Edge was traveled",
              s.InfoText(g, 2, places.data(), 200.0f, 200.0f));
    // Same layout as for target C, but this edge was not walked, so the closing line about travel
    // is missing.
    EXPECT_EQ(head + probs +
                  " Target D: Coords X 0.3, Y 0.8\n Path to selected target:\n   Length 2.5\n   Pheromon 0.25\n"
                  "   Probability of choice 0.0334\n",
              s.InfoText(g, 3, places.data(), 200.0f, 200.0f));
}

// City 3 exists but city 0 has no edge to it, so a message replaces the whole path block. The
// places may be null here, with zero scales.
TEST(CSourceStats, InfoTextWithoutAnEdge) {
    const CColonyGraph g = Graph({{1, 1.0, 1.0, false}});
    CSourceStats s;
    s.Compute(g, 0);
    const std::string text = s.InfoText(g, 3, nullptr, 0.0f, 0.0f);
    EXPECT_NE(std::string::npos, text.find("\n\nThere is no edge between\nsource A and target D"));
    EXPECT_EQ(std::string::npos, text.find("Path to selected target"));
    // The source itself as the target has no edge either.
    EXPECT_NE(std::string::npos, s.InfoText(g, 0, nullptr, 0.0f, 0.0f).find("source A and target A"));
}

} // namespace
