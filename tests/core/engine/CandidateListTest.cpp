/*
 * Checks tour building with candidate lists, where an ant chooses among the k nearest cities and
 * falls back to a search over all unvisited ones when those are used up. A slow model recomputes
 * weights, lists and choices with plain loops, draws from a copy of the tour engine, and must
 * arrive at exactly the same cities as the engine code. One test compares the fallback search
 * alone with a simple scan, and the last compares a whole ant colony system epoch with the same
 * epoch done step by step. Random engines and settings are shared by the process, so each colony
 * starts from a reset and fixed seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/CACSTravel.h"
#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "engine/CityPlacement.h"
#include "engine/NeighbourLists.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "engine/Roulette.h"
#include "TestContext.h"

namespace {

/** A placed ant on n random cities whose edges carry random pheromone. */
CColony MakeColony(int32_t n, uint32_t seed, double beta) {
    // These tests use no fixture, so the shared state is reset here. A test must therefore change
    // its settings after this call, or they are lost.
    ResetEngines();
    ResetProcessSettings();
    CitiesTable cities;
    Engines().Cities.seed(seed);
    RandomPlacement(cities, n, 1.0f, Engines().Cities);
    CityGraphSettings gs;
    gs.Beta = beta;
    CColony colony = TestColony();
    colony.InitRun(10, BuildCityGraph(cities, gs));
    // A separate generator fills the pheromone, so the shared engines are not advanced by it.
    std::mt19937 rng(seed);
    double* pher = colony.Graph.MutablePher();
    for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
        // The values run from 0.05 to 10.04 and are never 0, so each weight is positive. Edges
        // differ strongly, which makes a wrong lookup likely to change the tour.
        pher[e] = 0.05 + static_cast<double>(rng() % 1000) / 100.0;
    }
    Engines().StartCities.seed(seed);
    // The ants get copies of the colony's graph, so they are placed after the pheromone has been
    // written.
    colony.PlaceAnts(colony.DrawStartCities(n));
    return colony;
}

std::vector<int32_t> PathIds(const CAnt& ant) {
    std::vector<int32_t> ids;
    for (size_t i = 0; i < ant.Travel_Path.size(); ++i) {
        ids.push_back(ant.Travel_Path.Id(i));
    }
    return ids;
}

/** The model of the rule: plain loops over the graph, pow at every step. */
struct Model {
    // A reference, not a copy: the graph has to outlive the model, and later changes to its
    // properties or pheromone are seen at once.
    const CColonyGraph& g;
    int32_t k;

    double D(int32_t u, int32_t v) const {
        return g.Dist(g.FindEdge(u, v));
    }
    double Tau(int32_t u, int32_t v) const {
        return g.Pher(g.FindEdge(u, v));
    }
    double Heur(int32_t u, int32_t v) const {
        // Dividing the extent by the distance makes near cities heavier: with extent 1, distance
        // 0.25 and beta 2 the value is 4 squared, or 16.
        return std::pow(static_cast<double>(g.Props().CitiesExtent) / D(u, v), g.Props().Beta);
    }
    double W(int32_t u, int32_t v) const {
        return Heur(u, v) * std::pow(Tau(u, v), g.Props().Alpha);
    }
    /** The k nearest cities of c, ties by number. */
    std::vector<int32_t> Nearest(int32_t c) const {
        std::vector<int32_t> all;
        for (int32_t v = 0; v < g.VertexCount(); ++v) {
            if (v != c) {
                all.push_back(v);
            }
        }
        // The cities were added in ascending order, and a stable sort keeps that order for equal
        // distances. A plain sort could swap them and give another list than the engine's.
        std::stable_sort(all.begin(), all.end(), [&](int32_t a, int32_t b) { return D(c, a) < D(c, b); });
        // The list is cut at the number of other cities, so a k of 40 on 12 cities gives 11
        // entries.
        all.resize(std::min<size_t>(all.size(), static_cast<size_t>(k)));
        return all;
    }
    /** The unvisited city of largest W, the last of equal ones, or -1. */
    int32_t Largest(int32_t c, const std::vector<bool>& visited) const {
        int32_t best = -1;
        double value = -1e300;
        for (int32_t v = 0; v < g.VertexCount(); ++v) {
            // The comparison lets an equal weight replace the earlier one, so the highest number
            // wins a tie. The start value lies below any weight, so -1 remains only if no city is
            // left.
            if (v != c && !visited[static_cast<size_t>(v)] && W(c, v) >= value) {
                value = W(c, v);
                best = v;
            }
        }
        return best;
    }
};

} // namespace

TEST(CandidateLists, NearestFirstTiesByNumber) {
    CColony colony = MakeColony(12, 3, 2.0);
    const NeighbourLists nl(colony.Graph, 4);
    const Model model{colony.Graph, 4};
    for (int32_t c = 0; c < 12; ++c) {
        ASSERT_EQ(nl.Size(c), 4);
        EXPECT_EQ(std::vector<int32_t>(nl.Of(c), nl.Of(c) + 4), model.Nearest(c));
        for (int32_t i = 0; i < 4; ++i) {
            // The edge list runs parallel to the city list: entry i must be the edge from c to
            // neighbour i, not the way back.
            EXPECT_EQ(nl.EdgesOf(c)[i], colony.Graph.FindEdge(c, nl.Of(c)[i]));
        }
    }
    EXPECT_EQ(NeighbourLists(colony.Graph, 40).Size(0), 11);
}

TEST(CandidateLists, TheRandomProportionalRuleAgainstTheModel) {
    // Alpha 1 keeps only the candidates' weights, any other alpha the whole table; taking turns on
    // one thread's cache checks that neither leaves anything stale for the other.
    for (const int32_t k : {1, 3, 5, 11}) {
        for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
            const double alpha = seed % 2 == 0 ? 1.0 : 1.6;
            SCOPED_TRACE("k=" + std::to_string(k) + " seed=" + std::to_string(seed));
            CColony colony = MakeColony(12, seed, 2.0);
            Settings().Candidates = k;
            CAnt& ant = colony.Ant(0);
            // Set on this ant's own graph, which is also the one the model reads, so both sides
            // work with the same alpha.
            ant.Graph.Props().Alpha = alpha;
            const Model model{ant.Graph, k};
            // A copy of the engine lets the model draw the numbers that BuildTour will draw later,
            // without using them up.
            std::mt19937 engine = Engines().Tour;
            std::vector<bool> visited(12, false);
            int32_t c = ant.StartCity;
            visited[static_cast<size_t>(c)] = true;
            std::vector<int32_t> expected{c};
            for (int32_t step = 1; step < 12; ++step) {
                std::vector<int32_t> cand;
                for (const int32_t v : model.Nearest(c)) {
                    if (!visited[static_cast<size_t>(v)]) {
                        cand.push_back(v);
                    }
                }
                int32_t next = -1;
                if (cand.empty()) {
                    // No number is drawn in this branch. If BuildTour drew one here, its later
                    // choices would be shifted against the model's. With k of 11 every other city
                    // is a candidate, so the branch is never reached; with k of 1 it is as soon as
                    // the nearest city has been visited.
                    next = model.Largest(c, visited);
                } else {
                    double sum = 0.0;
                    std::vector<double> cum;
                    for (const int32_t v : cand) {
                        // Weights are added in list order, nearest first, because another order
                        // could round differently and move a limit.
                        sum += model.W(c, v);
                        cum.push_back(sum);
                    }
                    const double r = UniformReal(engine) * sum;
                    // The last candidate is the answer if rounding leaves no running sum above r.
                    next = cand.back();
                    for (size_t i = 0; i < cand.size(); ++i) {
                        // The first sum strictly above r wins. With sums 2, 5 and 6 and r of
                        // exactly 5, the third candidate is chosen.
                        if (cum[i] > r) {
                            next = cand[i];
                            break;
                        }
                    }
                }
                visited[static_cast<size_t>(next)] = true;
                expected.push_back(next);
                c = next;
            }
            // The finished path returns to the start, so 12 cities give 13 entries.
            expected.push_back(ant.StartCity);
            CASTravelBase::BuildTour(ant, *TestContext());
            std::vector<int32_t> got;
            for (size_t i = 0; i < ant.Travel_Path.size(); ++i) {
                got.push_back(ant.Travel_Path.Id(i));
            }
            EXPECT_EQ(got, expected);
        }
    }
    // The settings outlive the test, so the candidate count must not be left for the next one.
    ResetProcessSettings();
}

TEST(CandidateLists, TheAntColonySystemStepsAgainstTheModel) {
    for (const int32_t k : {2, 4, 11}) {
        for (const uint32_t seed : {5u, 6u, 7u}) {
            SCOPED_TRACE("k=" + std::to_string(k) + " seed=" + std::to_string(seed));
            CColony colony = MakeColony(12, seed, 2.0);
            Settings().Candidates = k;
            CAnt& ant = colony.Ant(0);
            const Model model{ant.Graph, k};
            std::vector<bool> visited(12, false);
            // The model keeps its own marks instead of asking the ant's graph, so a step that
            // forgets to mark its city shows up as a difference.
            visited[static_cast<size_t>(ant.StartCity)] = true;
            for (int32_t step = 1; step < 12; ++step) {
                const int32_t c = ant.CurrCity;
                std::vector<int32_t> cand;
                for (const int32_t v : model.Nearest(c)) {
                    if (!visited[static_cast<size_t>(v)]) {
                        cand.push_back(v);
                    }
                }
                // Steps 3, 6 and 9 explore and the others exploit, so both kinds meet full, partly
                // used and empty candidate lists.
                const bool exploit = step % 3 != 0;
                int32_t next = -1;
                if (cand.empty()) {
                    next = model.Largest(c, visited);
                } else if (exploit) {
                    double best = -1.0;
                    for (const int32_t v : cand) {
                        // The pheromone enters without alpha here, unlike in W, and an equal value
                        // replaces the earlier one, so the farther candidate wins a tie.
                        const double value = model.Heur(c, v) * model.Tau(c, v);
                        if (value >= best) {
                            best = value;
                            next = v;
                        }
                    }
                } else {
                    // Copied anew at each exploring step, so the model's draw is the one
                    // ExploreStep is about to make.
                    std::mt19937 engine = Engines().Tour;
                    double sum = 0.0;
                    std::vector<double> cum;
                    for (const int32_t v : cand) {
                        sum += model.W(c, v);
                        cum.push_back(sum);
                    }
                    const double r = UniformReal(engine) * sum;
                    for (size_t i = 0; i < cand.size(); ++i) {
                        // Unlike in BuildTour, a sum equal to r is enough: with sums 2, 5 and 6
                        // and r of exactly 5, the second candidate is chosen.
                        if (r <= cum[i]) {
                            next = cand[i];
                            break;
                        }
                    }
                }
                const int32_t got = exploit ? CACSTravel::ExploitStep(ant, *TestContext())
                                            : CACSTravel::ExploreStep(ant, *TestContext());
                // The test stops at the first difference, since after it the model's marks would
                // no longer describe the ant's tour.
                ASSERT_EQ(got, next) << "step " << step;
                visited[static_cast<size_t>(next)] = true;
            }
        }
    }
    ResetProcessSettings();
}

// The fallback of both rules when every candidate is visited: the two-pass search must end where
// the plain scan in out-edge order ends, NaN, infinities, signed zeros and ties included.
TEST(CandidateLists, TheFallbackSearchEndsWhereTheScanInOrderEnds) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto scan = [](const std::vector<double>& row, const std::vector<uint8_t>& visited) {
        double best = -std::numeric_limits<double>::infinity();
        int32_t pick = -1;
        int32_t first = -1;
        for (int32_t i = 0; i < static_cast<int32_t>(row.size()); ++i) {
            if (visited[static_cast<size_t>(i)] != 0) {
                continue;
            }
            // Remembered for rows in which no unvisited value is a number: NaN fails every
            // comparison, so pick would stay -1 although a city is left.
            first = first < 0 ? i : first;
            // Starting at minus infinity and accepting equality lets a weight of -inf be picked
            // and gives ties to the later index. For {1, 3, 2, 3, 0} the pick moves from 0 to 1 to
            // 3.
            if (row[static_cast<size_t>(i)] >= best) {
                best = row[static_cast<size_t>(i)];
                pick = i;
            }
        }
        return pick >= 0 ? pick : first;
    };
    struct Case {
        std::vector<double> row;
        // Bytes rather than vector<bool>, because the search takes a plain pointer to the marks.
        std::vector<uint8_t> visited;
    };
    const std::vector<Case> cases = {
        {{1, 3, 2, 3, 0}, {0, 0, 0, 0, 0}},       // ties: the last
        {{1, 3, 2, 3, 0}, {0, 0, 0, 1, 0}},       // the later tie visited
        {{5, 1, 2}, {1, 1, 1}},                   // nothing left
        {{nan, nan, nan}, {0, 1, 0}},             // no number: the first left
        {{nan, -inf, nan, -inf}, {0, 0, 0, 1}},   // -inf still counts
        {{0.0, -0.0, 0.0, -0.0}, {0, 0, 0, 0}},   // signed zeros are equal
        {{inf, 1, nan, inf, 2}, {0, 0, 0, 0, 0}}, // +inf ties
        {{7, nan, 9, nan}, {0, 0, 1, 0}},         // the largest visited
        {{-1, -2, -0.5}, {0, 0, 0}},              // negative weights from a damaged file
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(LastLargestUnvisited(c.row.data(), c.visited.data(), static_cast<int32_t>(c.row.size())),
                  scan(c.row, c.visited))
            << "case " << i;
    }
    // And over random rows with many equal values.
    std::mt19937 engine(11);
    // Rows have 1 to 40 entries with values 0 to 3, so ties are frequent, and about a third of the
    // entries are visited. The fixed seed makes a failing round repeatable.
    for (int32_t round = 0; round < 200; ++round) {
        Case c;
        const auto n = static_cast<size_t>(1 + engine() % 40);
        for (size_t j = 0; j < n; ++j) {
            c.row.push_back(static_cast<double>(engine() % 4));
            c.visited.push_back(static_cast<uint8_t>(engine() % 3 == 0 ? 1 : 0));
        }
        EXPECT_EQ(LastLargestUnvisited(c.row.data(), c.visited.data(), static_cast<int32_t>(n)),
                  scan(c.row, c.visited));
    }
}

// A whole epoch of the ant colony system with candidate lists (the ten ants on one pheromone
// store take the direct path) against the same epoch told step by step with the public steps and
// local update, which go through the graphs' own lookups.
TEST(CandidateLists, TheAntColonySystemEpochEqualsItsStepsOneByOne) {
    for (const double alpha : {1.0, 1.7}) {
        for (const int32_t k : {3, 8}) {
            for (const uint32_t seed : {21u, 22u}) {
                SCOPED_TRACE("alpha=" + std::to_string(alpha) + " k=" + std::to_string(k) +
                             " seed=" + std::to_string(seed));
                CColony fast = MakeColony(40, seed, 2.0);
                fast.Graph.Props().Alpha = alpha;
                // Placed a second time so that the ants' graphs carry the new alpha; the copies
                // made in MakeColony still have the old one.
                fast.PlaceAnts(fast.DrawStartCities(40));
                Settings().Candidates = k;
                Settings().AcsRndSelTrsh = 0.6;
                // A colony of its own pheromone, placed on the same start cities.
                StartCities starts{};
                // The start cities are read back from the ants, because another draw would give
                // different ones.
                for (int32_t i = 0; i < kAntsNumber; ++i) {
                    starts[static_cast<size_t>(i)] = fast.Ant(i).StartCity;
                }
                CColony slow = fast;
                // The returned pointer is not needed. The call is made to separate the pheromone
                // from that of the other colony, whose epoch would otherwise disturb this one.
                slow.Graph.MutablePher();
                slow.PlaceAnts(starts);
                SeedEngines(99);
                CACSTravel().Travel(fast);
                // Seeded again so that both epochs draw the same numbers from the beginning.
                SeedEngines(99);
                int32_t countdown = kAntsNumber;
                while (countdown > 0) {
                    for (int32_t i = 0; i < kAntsNumber; ++i) {
                        CAnt& ant = slow.Ant(i);
                        const int32_t from = ant.CurrCity;
                        // One number per step decides between the two rules, and an exploring step
                        // then draws another. Ants have to move in key order within a round, or
                        // the numbers would go to different ants.
                        const double r = UniformReal(Engines().Tour);
                        const int32_t to = Settings().AcsRndSelTrsh > r ? CACSTravel::ExploitStep(ant, *TestContext())
                                                                        : CACSTravel::ExploreStep(ant, *TestContext());
                        // The update follows each single step, so the next ant already chooses on
                        // the changed pheromone. Updating after the round would give other tours.
                        CACSTravel::LocalUpdate(slow, ant, from, to);
                        // An ant reaches its start city again only with its closing step. With 40
                        // cities that is step 40 for all ten ants, so the counter drops from 10 to
                        // 0 within one round and no ant moves on after its tour is closed.
                        countdown -= to == ant.StartCity ? 1 : 0;
                    }
                }
                for (int32_t i = 0; i < kAntsNumber; ++i) {
                    EXPECT_EQ(PathIds(fast.Ant(i)), PathIds(slow.Ant(i))) << "ant " << i;
                    // Lengths are compared exactly, so both ways must add the same distances in
                    // the same order.
                    EXPECT_EQ(fast.Ant(i).TravelLength, slow.Ant(i).TravelLength) << "ant " << i;
                }
                for (int32_t e = 0; e < fast.Graph.EdgeCount(); ++e) {
                    ASSERT_EQ(fast.Graph.Pher(e), slow.Graph.Pher(e)) << "edge " << e;
                }
            }
        }
    }
}
