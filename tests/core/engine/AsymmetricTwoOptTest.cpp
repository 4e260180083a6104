/*
 * Tests the 2-opt local search on graphs whose distances differ by direction. Random tours are
 * improved by AsymmetricTwoOpt and then handed to a brute force that builds each possible move in
 * full and measures it, so the fast search is judged without sharing its gain arithmetic. A
 * further test shows that the brute force does find moves, and the last one goes through
 * CLocalSearch, which accepts 2-opt here and throws for two other kinds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/AsymmetricTwoOpt.h"
#include "engine/CColonyGraph.h"
#include "engine/LocalSearch.h"
#include "engine/NeighbourLists.h"

namespace {

/** Whole-number distances drawn independently for each direction, so that gains are exact. */
CColonyGraph AsymmetricGraph(int32_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<double> d(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (double& x : d) {
        x = static_cast<double>(1 + rng() % 1000);
    }
    std::vector<CVertex> vertices(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        vertices[static_cast<size_t>(i)].id = i;
    }
    return CColonyGraph::Complete(
        vertices, [&](int32_t u, int32_t v) { return d[static_cast<size_t>(u) * static_cast<size_t>(n) + v]; }, 0.5);
}

// Lays the distances out row by row, from u to v at u * n + v, with zeros on the diagonal because
// no edge joins a city to itself. The search takes this array beside the neighbour lists.
std::vector<double> Table(const CColonyGraph& g) {
    const int32_t n = g.VertexCount();
    std::vector<double> d(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
    for (int32_t u = 0; u < n; ++u) {
        for (int32_t v = 0; v < n; ++v) {
            if (u != v) {
                d[static_cast<size_t>(u) * static_cast<size_t>(n) + static_cast<size_t>(v)] = g.Dist(g.FindEdge(u, v));
            }
        }
    }
    return d;
}

double Length(const CColonyGraph& g, const std::vector<int32_t>& t) {
    double sum = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        // The modulo adds the closing edge from the last city back to the first.
        sum += g.Dist(g.FindEdge(t[i], t[(i + 1) % t.size()]));
    }
    return sum;
}

/** The best gain of any 2-opt move, each built whole: for every city position i and every other
 *  position j, the path from i + 1 to j (cyclic) walked backwards. */
double BestMove(const CColonyGraph& g, const std::vector<int32_t>& t) {
    const int32_t n = static_cast<int32_t>(t.size());
    const double base = Length(g, t);
    double best = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            // These pairs are no exchange of two edges: the first two would turn the whole cycle
            // round, and the last would reverse a path of one city.
            if (j == i || (j + 1) % n == i || j == (i + 1) % n) {
                continue;
            }
            std::vector<int32_t> u = t;
            // Counts the cities on the path, also across the end of the array: with n = 6, i = 4
            // and j = 1 it is (1 - 5 + 6) % 6 + 1 = 3, positions 5, 0 and 1. One swap of 5 and 1
            // then suffices.
            int32_t len = (j - (i + 1) + n) % n + 1;
            for (int32_t x = (i + 1) % n, y = j; len > 1; len -= 2) {
                std::swap(u[static_cast<size_t>(x)], u[static_cast<size_t>(y)]);
                x = (x + 1) % n;
                y = (y + n - 1) % n;
            }
            // The whole tour is measured again because the edges inside the reversed path now run
            // the other way and cost something else.
            best = std::max(best, base - Length(g, u));
        }
    }
    return best;
}

} // namespace

TEST(AsymmetricTwoOpt, ReachesALocalOptimumAndNeverLengthens) {
    for (const int32_t n : {6, 9, 12, 14}) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(::testing::Message() << n << " cities, seed " << seed);
            const CColonyGraph g = AsymmetricGraph(n, seed);
            const std::vector<double> d = Table(g);
            // With n - 1 neighbours a list has room for every other city, so the search is not
            // narrower than the brute force it is checked against.
            const NeighbourLists lists(g, n - 1);
            std::vector<int32_t> tour(static_cast<size_t>(n));
            std::iota(tour.begin(), tour.end(), 0);
            std::shuffle(tour.begin(), tour.end(), std::mt19937(seed * 7u + 3u));
            const double before = Length(g, tour);
            const bool changed = AsymmetricTwoOpt(tour, d.data(), lists, 1e-9);
            std::vector<int32_t> sorted = tour;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int32_t> all(static_cast<size_t>(n));
            std::iota(all.begin(), all.end(), 0);
            ASSERT_EQ(all, sorted) << "a tour through every city once";
            EXPECT_LE(Length(g, tour), before);
            // The return value must be true exactly when the tour became shorter.
            EXPECT_EQ(changed, Length(g, tour) < before);
            EXPECT_EQ(0.0, BestMove(g, tour)) << "an improving move is left";
        }
    }
}

TEST(AsymmetricTwoOpt, TheBruteForceFindsMovesInARandomTour) {
    // The check above would be vacuous if random tours of these instances had no move.
    int32_t withMoves = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        const CColonyGraph g = AsymmetricGraph(12, seed);
        std::vector<int32_t> tour(12);
        std::iota(tour.begin(), tour.end(), 0);
        withMoves += BestMove(g, tour) > 0.0 ? 1 : 0;
    }
    EXPECT_GE(withMoves, 10);
}

TEST(AsymmetricTwoOpt, TheLocalSearchTakesTwoOptAndRefusesTheOthers) {
    const CColonyGraph g = AsymmetricGraph(30, 5);
    // This guards the exceptions below: they are expected because the distances are not symmetric.
    EXPECT_FALSE(CLocalSearch::SymmetricDistances(g));
    std::vector<int32_t> tour(30);
    std::iota(tour.begin(), tour.end(), 0);
    const double before = Length(g, tour);
    EXPECT_TRUE(CLocalSearch::Improve(tour, LS_2OPT, g, 8));
    EXPECT_LT(Length(g, tour), before);
    for (const int32_t kind : {LS_25OPT, LS_3OPT}) {
        std::vector<int32_t> t(30);
        std::iota(t.begin(), t.end(), 0);
        EXPECT_THROW(CLocalSearch::Improve(t, kind, g, 8), std::invalid_argument) << LocalSearchName(kind);
    }
}
