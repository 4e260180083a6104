#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/CACSTravel.h"
#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "engine/CityPlacement.h"
#include "engine/NeighbourLists.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "TestContext.h"

namespace {

/** A placed ant on n random cities whose edges carry random pheromone. */
CColony MakeColony(int32_t n, uint32_t seed, double beta) {
    ResetEngines();
    ResetProcessSettings();
    CitiesTable cities;
    Engines().Cities.seed(seed);
    RandomPlacement(cities, n, 1.0f, Engines().Cities);
    CityGraphSettings gs;
    gs.Beta = beta;
    CColony colony = TestColony();
    colony.InitRun(10, BuildCityGraph(cities, gs));
    std::mt19937 rng(seed);
    double* pher = colony.Graph.MutablePher();
    for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
        pher[e] = 0.05 + static_cast<double>(rng() % 1000) / 100.0;
    }
    Engines().StartCities.seed(seed);
    colony.PlaceAnts(colony.DrawStartCities(n));
    return colony;
}

/** The model of the rule: plain loops over the graph, pow at every step. */
struct Model {
    const CColonyGraph& g;
    int32_t k;

    double D(int32_t u, int32_t v) const {
        return g.Dist(g.FindEdge(u, v));
    }
    double Tau(int32_t u, int32_t v) const {
        return g.Pher(g.FindEdge(u, v));
    }
    double Heur(int32_t u, int32_t v) const {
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
        std::stable_sort(all.begin(), all.end(), [&](int32_t a, int32_t b) { return D(c, a) < D(c, b); });
        all.resize(std::min<size_t>(all.size(), static_cast<size_t>(k)));
        return all;
    }
    /** The unvisited city of largest W, the last of equal ones, or -1. */
    int32_t Largest(int32_t c, const std::vector<bool>& visited) const {
        int32_t best = -1;
        double value = -1e300;
        for (int32_t v = 0; v < g.VertexCount(); ++v) {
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
            EXPECT_EQ(nl.EdgesOf(c)[i], colony.Graph.FindEdge(c, nl.Of(c)[i]));
        }
    }
    EXPECT_EQ(NeighbourLists(colony.Graph, 40).Size(0), 11);
}

TEST(CandidateLists, TheRandomProportionalRuleAgainstTheModel) {
    for (const int32_t k : {1, 3, 5, 11}) {
        for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE("k=" + std::to_string(k) + " seed=" + std::to_string(seed));
            CColony colony = MakeColony(12, seed, 2.0);
            Settings().Candidates = k;
            CAnt& ant = colony.Ant(0);
            const Model model{ant.Graph, k};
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
                    next = model.Largest(c, visited);
                } else {
                    double sum = 0.0;
                    std::vector<double> cum;
                    for (const int32_t v : cand) {
                        sum += model.W(c, v);
                        cum.push_back(sum);
                    }
                    const double r = UniformReal(engine) * sum;
                    next = cand.back();
                    for (size_t i = 0; i < cand.size(); ++i) {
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
            expected.push_back(ant.StartCity);
            CASTravelBase::BuildTour(ant, *TestContext());
            std::vector<int32_t> got;
            for (size_t i = 0; i < ant.Travel_Path.size(); ++i) {
                got.push_back(ant.Travel_Path.Id(i));
            }
            EXPECT_EQ(got, expected);
        }
    }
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
            visited[static_cast<size_t>(ant.StartCity)] = true;
            for (int32_t step = 1; step < 12; ++step) {
                const int32_t c = ant.CurrCity;
                std::vector<int32_t> cand;
                for (const int32_t v : model.Nearest(c)) {
                    if (!visited[static_cast<size_t>(v)]) {
                        cand.push_back(v);
                    }
                }
                const bool exploit = step % 3 != 0;
                int32_t next = -1;
                if (cand.empty()) {
                    next = model.Largest(c, visited);
                } else if (exploit) {
                    double best = -1.0;
                    for (const int32_t v : cand) {
                        const double value = model.Heur(c, v) * model.Tau(c, v);
                        if (value >= best) {
                            best = value;
                            next = v;
                        }
                    }
                } else {
                    std::mt19937 engine = Engines().Tour;
                    double sum = 0.0;
                    std::vector<double> cum;
                    for (const int32_t v : cand) {
                        sum += model.W(c, v);
                        cum.push_back(sum);
                    }
                    const double r = UniformReal(engine) * sum;
                    for (size_t i = 0; i < cand.size(); ++i) {
                        if (r <= cum[i]) {
                            next = cand[i];
                            break;
                        }
                    }
                }
                const int32_t got = exploit ? CACSTravel::ExploitStep(ant, *TestContext())
                                            : CACSTravel::ExploreStep(ant, *TestContext());
                ASSERT_EQ(got, next) << "step " << step;
                visited[static_cast<size_t>(next)] = true;
            }
        }
    }
    ResetProcessSettings();
}
