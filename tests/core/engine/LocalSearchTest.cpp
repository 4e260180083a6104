/*
 * Checks the tour improvement by 2-opt, 2.5-opt and 3-opt moves against slow searches that try
 * each possible move. A seeded graph and a shuffled tour go into the search, and the result must
 * still hold each city once and be no longer than before. On small tours the brute-force functions
 * must then find no gain left. Whole-number distances keep the sums exact, which is why gains and
 * lengths are compared without a tolerance. The last test carries the same improvement through an
 * ant, whose path, length and edge flags must agree afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "engine/CColony.h"
#include "engine/LocalSearch.h"
#include "params/ProcessSettings.h"
#include "TestContext.h"

namespace {

/** n cities at random integer points, with distances rounded to whole numbers as EUC_2D does:
 *  gains are then exact, so "no improving move" can be checked without a tolerance. */
CColonyGraph RandomGraph(int32_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<CVertex> vertices;
    std::vector<double> x;
    std::vector<double> y;
    for (int32_t i = 0; i < n; ++i) {
        CVertex v;
        v.id = i;
        vertices.push_back(v);
        // The remainder of the raw engine output is used in place of a library distribution, whose
        // results may differ between standard libraries. Two cities can fall on the same point and
        // then have distance 0.
        x.push_back(static_cast<double>(rng() % 1000));
        y.push_back(static_cast<double>(rng() % 1000));
    }
    return CColonyGraph::Complete(
        vertices,
        [&](int32_t u, int32_t v) {
            // Adding 0.5 and cutting off the fraction rounds to the nearest whole number: offsets
            // of 2 and 2 give 2.83, then 3.33, then 3.
            return static_cast<double>(static_cast<int64_t>(std::hypot(x[u] - x[v], y[u] - y[v]) + 0.5));
        },
        0.5);
}

// Looks up the directed edge from u to v, so the order of the arguments matters on an asymmetric
// graph.
double Dist(const CColonyGraph& g, int32_t u, int32_t v) {
    return g.Dist(g.FindEdge(u, v));
}

double Length(const CColonyGraph& g, const std::vector<int32_t>& t) {
    double sum = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        // The remainder closes the tour: the last city is joined to the first, which the vector
        // does not repeat.
        sum += Dist(g, t[i], t[(i + 1) % t.size()]);
    }
    return sum;
}

std::vector<int32_t> RandomTour(int32_t n, uint32_t seed) {
    std::vector<int32_t> t(static_cast<size_t>(n));
    std::iota(t.begin(), t.end(), 0);
    // The seed is altered so that the shuffle does not run on the same number stream that placed
    // the cities.
    std::mt19937 rng(seed ^ 0x9e3779b9u);
    std::shuffle(t.begin(), t.end(), rng);
    return t;
}

/** The best gain of any 2-opt move, by brute force. */
double Best2Opt(const CColonyGraph& g, const std::vector<int32_t>& t) {
    const size_t n = t.size();
    double best = 0.0;
    for (size_t i = 0; i < n; ++i) {
        // Removes edges a-b and c-d and joins a-c and b-d, which reverses the part from b to c.
        // Starting at i + 2 skips neighbouring edges, which share a city. It also keeps t[i + 1]
        // in range, since the loop body does not run for the last i.
        for (size_t j = i + 2; j < n; ++j) {
            const int32_t a = t[i], b = t[i + 1], c = t[j], d = t[(j + 1) % n];
            // Happens for i = 0 and j = n - 1, where the second edge is the closing one and ends
            // at a, so the two edges are neighbours.
            if (d == a) {
                continue;
            }
            best = std::max(best, Dist(g, a, b) + Dist(g, c, d) - Dist(g, a, c) - Dist(g, b, d));
        }
    }
    return best;
}

/** The best gain of moving one city between two others, by brute force. */
double BestInsertion(const CColonyGraph& g, const std::vector<int32_t>& t) {
    const size_t n = t.size();
    double best = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const int32_t p = t[(i + n - 1) % n], a = t[i], s = t[(i + 1) % n];
        // What the tour saves when a is taken out and its neighbours p and s are joined.
        const double out = Dist(g, p, a) + Dist(g, a, s) - Dist(g, p, s);
        for (size_t j = 0; j < n; ++j) {
            const int32_t c = t[j], x = t[(j + 1) % n];
            // These are the two edges that touch a. They are gone once a is taken out, so a cannot
            // be put into them.
            if (c == a || x == a) {
                continue;
            }
            // The saving less the detour of going from c to x by way of a. Starting from 0 makes
            // the result 0 when no move helps.
            best = std::max(best, out - (Dist(g, c, a) + Dist(g, a, x) - Dist(g, c, x)));
        }
    }
    return best;
}

/** The best gain of any exchange of three edges (every reconnection), by brute force. */
double Best3Opt(const CColonyGraph& g, const std::vector<int32_t>& t) {
    // Each candidate tour is built and measured in full, which is slow but does not rely on gain
    // formulas that could share a mistake with the search. For n = 13 there are 286 triples of
    // cuts and 8 tours for each, 2288 in all.
    const size_t n = t.size();
    const double before = Length(g, t);
    double best = 0.0;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            for (size_t k = j + 1; k < n; ++k) {
                // t[0..i] S1 = t[i+1..j] S2 = t[j+1..k] rest t[k+1..]
                const std::vector<int32_t> head(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                const std::vector<int32_t> s1(t.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                              t.begin() + static_cast<std::ptrdiff_t>(j) + 1);
                const std::vector<int32_t> s2(t.begin() + static_cast<std::ptrdiff_t>(j) + 1,
                                              t.begin() + static_cast<std::ptrdiff_t>(k) + 1);
                // Empty when k = n - 1. The third cut is then the closing edge of the tour.
                const std::vector<int32_t> tail(t.begin() + static_cast<std::ptrdiff_t>(k) + 1, t.end());
                // Two orders times two directions for each segment give 8 tours. One is the
                // unchanged tour with gain 0, and others change only two edges, so 2-opt moves are
                // covered as well. With head 0 1, S1 = 2, S2 = 3 4 and tail 5, the plain swap
                // gives 0 1 3 4 2 5, which moves a single city.
                for (int swap = 0; swap < 2; ++swap) {
                    for (int r1 = 0; r1 < 2; ++r1) {
                        for (int r2 = 0; r2 < 2; ++r2) {
                            std::vector<int32_t> a = s1;
                            std::vector<int32_t> b = s2;
                            if (r1 != 0) {
                                std::reverse(a.begin(), a.end());
                            }
                            if (r2 != 0) {
                                std::reverse(b.begin(), b.end());
                            }
                            std::vector<int32_t> u = head;
                            const auto& first = swap != 0 ? b : a;
                            const auto& second = swap != 0 ? a : b;
                            u.insert(u.end(), first.begin(), first.end());
                            u.insert(u.end(), second.begin(), second.end());
                            u.insert(u.end(), tail.begin(), tail.end());
                            best = std::max(best, before - Length(g, u));
                        }
                    }
                }
            }
        }
    }
    return best;
}

// Takes the tour by value because it sorts it. A missing or doubled city makes the sorted list
// differ from 0 to n - 1.
bool IsPermutation(std::vector<int32_t> t, int32_t n) {
    std::sort(t.begin(), t.end());
    std::vector<int32_t> ids(static_cast<size_t>(n));
    std::iota(ids.begin(), ids.end(), 0);
    return t == ids;
}

} // namespace

TEST(LocalSearch, NamesRoundTrip) {
    // Counts through the kinds as consecutive numbers, so a kind added after LS_3OPT needs a new
    // end here and another value for the unknown kind below.
    for (int32_t kind = LS_NONE; kind <= LS_3OPT; ++kind) {
        EXPECT_EQ(LocalSearchFromName(LocalSearchName(kind)), kind);
    }
    EXPECT_EQ(LocalSearchFromName("3opt"), -1);
    EXPECT_STREQ(LocalSearchName(4), "");
}

TEST(LocalSearch, ReachesALocalOptimumAndNeverLengthens) {
    struct Case {
        int32_t kind;
        int32_t n;
    };
    const Case cases[] = {{LS_2OPT, 9}, {LS_2OPT, 14}, {LS_25OPT, 9}, {LS_25OPT, 14}, {LS_3OPT, 9}, {LS_3OPT, 13}};
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 16; ++seed) {
            SCOPED_TRACE(std::string(LocalSearchName(c.kind)) + " n=" + std::to_string(c.n) +
                         " seed=" + std::to_string(seed));
            const CColonyGraph g = RandomGraph(c.n, seed);
            std::vector<int32_t> tour = RandomTour(c.n, seed);
            const double before = Length(g, tour);
            // Neighbour lists of n - 1 cities hold all the others, so no improving move is hidden
            // from the search and a full optimum can be demanded.
            CLocalSearch::Improve(tour, c.kind, g, c.n - 1);
            ASSERT_TRUE(IsPermutation(tour, c.n));
            // Equality is allowed because a short random tour may already be optimal.
            EXPECT_LE(Length(g, tour), before);
            EXPECT_EQ(Best2Opt(g, tour), 0.0);
            // The 2-opt search does not move single cities, so this check applies only to the
            // kinds that do.
            if (c.kind == LS_25OPT) {
                EXPECT_EQ(BestInsertion(g, tour), 0.0);
            }
            if (c.kind == LS_3OPT) {
                EXPECT_EQ(BestInsertion(g, tour), 0.0);
                EXPECT_EQ(Best3Opt(g, tour), 0.0);
            }
        }
    }
}

TEST(LocalSearch, LongerToursStayPermutationsAndGetShorter) {
    // Long enough that moves reverse either side of the tour and segments of every length move. The
    // don't-look bits make the search stop short of a full local optimum on long tours now and then
    // (a reversal changes which pairs of edges make one tour), so that is checked on 36 cities only.
    struct Case {
        int32_t kind;
        int32_t n;
        int32_t k;
    };
    const Case cases[] = {{LS_3OPT, 36, 35},   {LS_2OPT, 150, 149}, {LS_25OPT, 150, 149},
                          {LS_3OPT, 150, 149}, {LS_3OPT, 400, 8},   {LS_25OPT, 400, 8}};
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(LocalSearchName(c.kind)) + " n=" + std::to_string(c.n) +
                         " seed=" + std::to_string(seed));
            const CColonyGraph g = RandomGraph(c.n, seed);
            std::vector<int32_t> tour = RandomTour(c.n, seed);
            const double before = Length(g, tour);
            // The return value reports that the tour was changed for the better. A random tour of
            // this length leaves room for that, so the length must strictly fall.
            EXPECT_TRUE(CLocalSearch::Improve(tour, c.kind, g, c.k));
            ASSERT_TRUE(IsPermutation(tour, c.n));
            EXPECT_LT(Length(g, tour), before);
            // The number of 3-opt tours grows with the cube of n: 36 cities already give 7140
            // triples and 57120 tours for each seed.
            if (c.n <= 36) {
                EXPECT_EQ(Best2Opt(g, tour), 0.0);
                EXPECT_EQ(BestInsertion(g, tour), 0.0);
                EXPECT_EQ(Best3Opt(g, tour), 0.0);
            }
        }
    }
}

TEST(LocalSearch, TheBruteForceChecksFindMovesWhereThereAreSome) {
    // A 2-opt optimum is seldom a 3-opt optimum, and a random tour never is a 2-opt optimum.
    int32_t more = 0;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        const CColonyGraph g = RandomGraph(13, seed);
        std::vector<int32_t> tour = RandomTour(13, seed);
        // Guards the other tests: a brute-force function that returned 0 each time would let them
        // pass without checking anything.
        EXPECT_GT(Best2Opt(g, tour), 0.0);
        CLocalSearch::Improve(tour, LS_2OPT, g, 12);
        // Counts the seeds where 3-opt still finds a gain after 2-opt has finished. One is enough,
        // as a single tour may be optimal for both.
        more += Best3Opt(g, tour) > 0.0 ? 1 : 0;
    }
    EXPECT_GT(more, 0);
}

TEST(LocalSearch, ShortNeighbourListsStillNeverLengthen) {
    for (const int32_t kind : {LS_2OPT, LS_25OPT, LS_3OPT}) {
        for (const uint32_t seed : {11u, 12u, 13u}) {
            const CColonyGraph g = RandomGraph(40, seed);
            std::vector<int32_t> tour = RandomTour(40, seed);
            const double before = Length(g, tour);
            // Each city sees only 5 of its 39 possible neighbours, so improving moves may be
            // missed. Only a valid and shorter tour is required here, not an optimum.
            EXPECT_TRUE(CLocalSearch::Improve(tour, kind, g, 5));
            ASSERT_TRUE(IsPermutation(tour, 40));
            EXPECT_LT(Length(g, tour), before);
        }
    }
}

TEST(LocalSearch, AsymmetricDistancesAreRefused) {
    std::vector<CVertex> vertices(10);
    for (int32_t i = 0; i < 10; ++i) {
        vertices[static_cast<size_t>(i)].id = i;
    }
    const CColonyGraph g = CColonyGraph::Complete(
        vertices, [](int32_t u, int32_t v) { return u < v ? 1.0 + v : 2.0 + u; }, 0.5);
    EXPECT_FALSE(CLocalSearch::SymmetricDistances(g));
    std::vector<int32_t> tour(10);
    std::iota(tour.begin(), tour.end(), 0);
    EXPECT_THROW(CLocalSearch::Improve(tour, LS_3OPT, g, 9), std::invalid_argument);
    EXPECT_TRUE(CLocalSearch::SymmetricDistances(RandomGraph(10, 1)));
}

TEST(LocalSearch, TheAntCarriesTheImprovedTour) {
    const CColonyGraph g = RandomGraph(30, 5);
    CColony colony = TestColony();
    colony.InitRun(10, g);
    // The run must be set up first, as it gives the ants the graph on which they are placed.
    colony.PlaceAnts(colony.DrawStartCities(30));
    CAnt& ant = colony.Ant(3);
    // A tour in city order from the start city.
    const int32_t start = ant.StartCity;
    // Walks the ant by hand, keeping visited cities, traveled edges, path and length in step. From
    // start city 28 the walk goes to 29, 0, 1 and so on.
    for (int32_t i = 1; i < 30; ++i) {
        const int32_t c = (start + i) % 30;
        ant.Graph.SetVisited(c, true);
        ant.Graph.SetTraveled(ant.Graph.FindEdge((start + i - 1) % 30, c), true);
        ant.Travel_Path.PushVertex(ant.Graph, c);
        ant.TravelLength += Dist(g, (start + i - 1) % 30, c);
    }
    // The closing edge back to the start is traveled too, so a full tour has 30 edges and 31 path
    // entries.
    ant.Graph.SetTraveled(ant.Graph.FindEdge((start + 29) % 30, start), true);
    ant.Travel_Path.PushVertex(ant.Graph, start);
    ant.TravelLength += Dist(g, (start + 29) % 30, start);
    const double before = ant.TravelLength;

    CLocalSearch::ImproveAnt(ant, LS_3OPT, 10);
    // Stops the test on a wrong size, because the checks below read entries up to index 30.
    ASSERT_EQ(ant.Travel_Path.size(), 31u);
    EXPECT_EQ(ant.Travel_Path.Id(0), start);
    EXPECT_EQ(ant.Travel_Path.Id(30), start);
    EXPECT_EQ(ant.CurrCity, start);
    EXPECT_LT(ant.TravelLength, before);
    double sum = 0.0;
    int32_t traveled = 0;
    for (size_t i = 1; i <= 30; ++i) {
        const int32_t e = ant.Graph.FindEdge(ant.Travel_Path.Id(i - 1), ant.Travel_Path.Id(i));
        EXPECT_TRUE(ant.Graph.Traveled(e));
        sum += ant.Graph.Dist(e);
    }
    // The 30 path edges were found flagged above, so a total of 30 proves that no flag of the old
    // tour is left.
    for (int32_t e = 0; e < ant.Graph.EdgeCount(); ++e) {
        traveled += ant.Graph.Traveled(e) ? 1 : 0;
    }
    EXPECT_EQ(traveled, 30);
    // Exact equality holds because the distances are whole numbers, whatever order they are added
    // in.
    EXPECT_EQ(ant.TravelLength, sum);
}
