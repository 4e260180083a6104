#include <gtest/gtest.h>

#include "engine/CColonyGraph.h"

namespace {

CColonyGraph Complete(int32_t n) {
    CColonyGraph g;
    for (int32_t i = 0; i < n; ++i) {
        g.AddVertex({i, "C" + std::to_string(i), false, static_cast<float>(i), 0.0f});
    }
    for (int32_t u = 0; u < n; ++u) {
        for (int32_t v = 0; v < n; ++v) {
            if (u != v) {
                g.AddEdge(u, v, {false, 1.0 + u * 100 + v, 0.5});
            }
        }
    }
    return g;
}

} // namespace

TEST(CColonyGraph, CompleteGraphInOrderIsFoundByPosition) {
    CColonyGraph g = Complete(5);
    EXPECT_TRUE(g.Topology().StandardComplete());
    EXPECT_EQ(g.EdgeCount(), 20);
    for (int32_t u = 0; u < 5; ++u) {
        for (int32_t v = 0; v < 5; ++v) {
            const int32_t e = g.FindEdge(u, v);
            if (u == v) {
                EXPECT_EQ(e, -1);
            } else {
                ASSERT_GE(e, 0);
                EXPECT_EQ(g.Target(e), v);
                EXPECT_EQ(g.Source(e), u);
                EXPECT_EQ(g.Dist(e), 1.0 + u * 100 + v);
            }
        }
    }
    EXPECT_EQ(g.FindEdge(7, 1), -1);
}

TEST(CColonyGraph, EdgesOutOfOrderAreStillFoundByScan) {
    CColonyGraph g;
    for (int32_t i = 0; i < 3; ++i) {
        g.AddVertex({i, "", false, 0, 0});
    }
    g.AddEdge(1, 2, {false, 12, 0});
    g.AddEdge(0, 2, {false, 2, 0}); // inserted before vertex 1's edges
    g.AddEdge(0, 1, {true, 1, 0});
    g.AddEdge(1, 2, {false, 99, 0}); // duplicate: FindEdge takes the first
    EXPECT_FALSE(g.Topology().StandardComplete());
    EXPECT_EQ(g.OutEnd(0) - g.OutBegin(0), 2);
    EXPECT_EQ(g.Target(g.OutBegin(0)), 2);
    EXPECT_EQ(g.Dist(g.FindEdge(0, 1)), 1);
    EXPECT_TRUE(g.Traveled(g.FindEdge(0, 1)));
    EXPECT_FALSE(g.Traveled(g.FindEdge(0, 2)));
    EXPECT_EQ(g.Dist(g.FindEdge(1, 2)), 12);
    EXPECT_EQ(g.FindEdge(2, 0), -1);
}

TEST(CColonyGraph, CopiesAreIndependent) {
    CColonyGraph a = Complete(4);
    CColonyGraph b = a;
    b.SetPher(0, 9.0);
    b.SetTraveled(1, true);
    b.SetVisited(2, true);
    b.SetDist(3, 7.0);
    b.Props().GraphID = 5;
    b.SetVertex(0, {42, "X", true, 1, 2});
    EXPECT_EQ(a.Pher(0), 0.5);
    EXPECT_FALSE(a.Traveled(1));
    EXPECT_FALSE(a.Visited(2));
    EXPECT_NE(a.Dist(3), 7.0);
    EXPECT_EQ(a.Props().GraphID, -1);
    EXPECT_EQ(a.Vertex(0).id, 0);
    EXPECT_EQ(b.Vertex(0), (CVertex{42, "X", true, 1, 2}));
    EXPECT_EQ(b.Pher(0), 9.0);

    // Writing the original leaves the copy alone as well.
    CColonyGraph c = a;
    EXPECT_EQ(a.SetAllPher(0.25), 12);
    EXPECT_EQ(c.Pher(5), 0.5);
    EXPECT_EQ(a.Pher(5), 0.25);
}

TEST(CColonyGraph, PropsTextOfTheDefaults) {
    CColonyGraph g;
    EXPECT_EQ(g.PropsText(0), ": CitiesNum=0, Symm Mutable=true, Symm=false, AntID=-1, StartCity=-1, "
                              "StartPher=0.5, Alpha=1, Beta=1, EvapFactor=0.1, CitiesExtent=1\n");
}

// A tour marks one out-edge per city; a graph read from a hand-edited file may mark several, and
// clearing, inserting and copying must keep every flag where it was.
TEST(CColonyGraph, SeveralTraveledOutEdgesOfOneCityStayFlaggedThroughEdits) {
    CColonyGraph g = Complete(5);
    const int32_t e01 = g.FindEdge(0, 1);
    const int32_t e02 = g.FindEdge(0, 2);
    const int32_t e04 = g.FindEdge(0, 4);
    const int32_t e31 = g.FindEdge(3, 1);
    for (const int32_t e : {e04, e01, e02, e31, e02}) {
        g.SetTraveled(e, true);
    }
    CColonyGraph before = g;
    auto flagged = [](const CColonyGraph& graph) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t e = 0; e < graph.EdgeCount(); ++e) {
            if (graph.Traveled(e)) {
                out.emplace_back(graph.Source(e), graph.Target(e));
            }
        }
        return out;
    };
    using Pairs = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(flagged(g), (Pairs{{0, 1}, {0, 2}, {0, 4}, {3, 1}}));

    g.SetTraveled(e04, false); // the first one marked
    g.SetTraveled(e01, false);
    EXPECT_EQ(flagged(g), (Pairs{{0, 2}, {3, 1}}));
    g.SetTraveled(e01, true);
    g.SetTraveled(e02, false);
    g.SetTraveled(e02, false);
    EXPECT_EQ(flagged(g), (Pairs{{0, 1}, {3, 1}}));
    EXPECT_EQ(flagged(before), (Pairs{{0, 1}, {0, 2}, {0, 4}, {3, 1}}));

    // A new edge and a new city move the later edges up; the flags go with their edges.
    before.AddEdge(0, 0, {true, 5.0, 0.5});
    before.AddVertex({5, "C5", false, 0, 0});
    before.AddEdge(5, 3, {true, 1.0, 0.5});
    EXPECT_FALSE(before.Topology().StandardComplete());
    EXPECT_EQ(flagged(before), (Pairs{{0, 1}, {0, 2}, {0, 4}, {0, 0}, {3, 1}, {5, 3}}));

    // Placing a copy anew clears them all.
    CColonyGraph ant = before;
    ant.ResetTo(Complete(5));
    EXPECT_TRUE(flagged(ant).empty());
    ant.SetTraveled(ant.FindEdge(2, 3), true);
    EXPECT_EQ(flagged(ant), (Pairs{{2, 3}}));
}

// An update writes into the array the graph detached from last time once no copy reads it any
// more; a copy that still reads it keeps its values, and a copy's own detaching never holds on to
// the array of the graph it was copied from.
TEST(CColonyGraph, ReusedPheromoneArraysNeverChangeWhatACopyReads) {
    CColonyGraph colony = Complete(4);
    std::vector<CColonyGraph> seen;
    for (int32_t epoch = 1; epoch <= 4; ++epoch) {
        seen.push_back(colony); // an ant's copy of this epoch
        const CColonyGraph::PherRewrite p = colony.RewritePher();
        EXPECT_NE(p.Src, p.Dst);
        for (int32_t e = 0; e < colony.EdgeCount(); ++e) {
            p.Dst[e] = p.Src[e] + 1.0;
        }
        colony.MutablePher()[0] = 100.0 * epoch;
        if (epoch == 2) {
            seen.erase(seen.begin()); // epoch 1's array is free for reuse now
        }
    }
    EXPECT_EQ(colony.Pher(1), 0.5 + 4);
    EXPECT_EQ(colony.Pher(0), 400.0);
    for (const CColonyGraph& copy : seen) {
        const int32_t epoch = static_cast<int32_t>(copy.Pher(1) - 0.5) + 1;
        EXPECT_EQ(copy.Pher(0), epoch == 1 ? 0.5 : 100.0 * (epoch - 1));
        EXPECT_EQ(copy.Pher(5), 0.5 + epoch - 1);
    }
    // The colony's array is counted only by the graphs that read it.
    CColonyGraph snapshot = colony;
    snapshot.SetPher(3, 7.0);
    EXPECT_EQ(colony.PherShareCount(), 1);
    EXPECT_EQ(colony.Pher(3), 0.5 + 4);
}
