/*
 * Runs one epoch of Ant System on plain vectors, so that its outcome can be set beside the
 * engine's. FromColonyGraph copies the edges and settings out of a CColonyGraph; AntSystemEpoch
 * then picks ten start cities, has BuildTour walk each ant over its own graph, and finally changes
 * the pheromone of the graph passed in. Random numbers come from the engine's StartCities and Tour
 * streams, so a comparison holds only when both sides start with those streams in the same state,
 * and the number and order of draws here matter.
 */
#pragma once

// A deliberately plain model of the colony for cross-checking the engine: every ant owns a full
// copy of the graph and every weight is computed with pow at every step.

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/CColonyGraph.h"
#include "engine/RandomEngines.h"
#include "TestContext.h"

namespace ref {

struct Edge {
    int32_t to;
    double dist;
    double pher;
    bool traveled;
};

struct Graph {
    std::vector<std::vector<Edge>> out;
    std::vector<bool> visited;
    double alpha = 1, beta = 1, q = 1, evap = 0.1;
    bool symmetric = false;

    // Scans the edges leaving u and returns null when none leads to v. The pointer goes straight
    // into the edge list, so it lasts only until that list grows or is replaced.
    Edge* find(int32_t u, int32_t v) {
        for (Edge& e : out[static_cast<size_t>(u)]) {
            if (e.to == v) {
                return &e;
            }
        }
        return nullptr;
    }
};

inline Graph FromColonyGraph(const CColonyGraph& g) {
    Graph r;
    const int32_t n = g.VertexCount();
    r.out.resize(static_cast<size_t>(n));
    r.visited.assign(static_cast<size_t>(n), false);
    for (int32_t u = 0; u < n; ++u) {
        for (int32_t e = g.OutBegin(u); e < g.OutEnd(u); ++e) {
            r.out[static_cast<size_t>(u)].push_back({g.Target(e), g.Dist(e), g.Pher(e), false});
        }
    }
    r.alpha = g.Props().Alpha;
    r.beta = g.Props().Beta;
    r.q = static_cast<double>(g.Props().CitiesExtent);
    r.evap = g.Props().Evap;
    r.symmetric = g.Props().TreatedAsSymmetric();
    return r;
}

struct Ant {
    Graph graph;
    std::vector<int32_t> path;
    double length = 0;
    int32_t start = 0;
};

// Expects the start city to be marked visited already and path to hold it. The walk ends when no
// unvisited neighbour is left, so an edge from the last city back to the start must exist.
inline void BuildTour(Ant& ant) {
    Graph& g = ant.graph;
    int32_t c = ant.start;
    for (;;) {
        std::vector<std::pair<double, int32_t>> cand;
        double sum = 0;
        for (const Edge& e : g.out[static_cast<size_t>(c)]) {
            if (!g.visited[static_cast<size_t>(e.to)]) {
                const double w = std::pow(g.q / e.dist, g.beta) * std::pow(e.pher, g.alpha);
                cand.emplace_back(w, e.to);
                sum += w;
            }
        }
        if (cand.empty()) {
            break;
        }
        // One number is drawn per step, even with a single candidate left. Weights 1, 3, 4 and r =
        // 0.5 give a threshold of 4 and running sums 1, 4, 8: since 4 > 4 fails, the third city is
        // taken.
        const double r = UniformReal(Engines().Tour);
        double acc = 0;
        // The last candidate stands when no running sum passes the threshold, as when all weights
        // underflow to zero.
        int32_t k = cand.back().second;
        for (const auto& [w, j] : cand) {
            acc += w;
            if (acc > r * sum) {
                k = j;
                break;
            }
        }
        Edge* e = g.find(c, k);
        g.visited[static_cast<size_t>(k)] = true;
        e->traveled = true;
        c = k;
        ant.path.push_back(k);
        ant.length += e->dist;
    }
    Edge* close = g.find(c, ant.start);
    close->traveled = true;
    ant.path.push_back(ant.start);
    ant.length += close->dist;
}

/** One Ant System epoch: returns the ten ants after their tours; updates g. */
inline std::vector<Ant> AntSystemEpoch(Graph& g, int32_t n) {
    std::vector<int32_t> starts;
    // A city drawn twice is drawn again and still uses up a number. Ten different cities need n to
    // be at least 10.
    while (starts.size() < 10) {
        const auto c = static_cast<int32_t>(UniformInt(Engines().StartCities, static_cast<uint32_t>(n)));
        bool seen = false;
        for (int32_t s : starts) {
            seen = seen || s == c;
        }
        if (!seen) {
            starts.push_back(c);
        }
    }
    std::vector<Ant> ants(10);
    for (size_t i = 0; i < 10; ++i) {
        // Copied before any deposit, so all ten ants see the same pheromone, and their visited
        // marks never reach g.
        ants[i].graph = g;
        ants[i].start = starts[i];
        ants[i].graph.visited[static_cast<size_t>(starts[i])] = true;
        ants[i].path = {starts[i]};
        BuildTour(ants[i]);
    }
    for (const Ant& a : ants) {
        const double delta = g.q / a.length;
        for (size_t i = 1; i < a.path.size(); ++i) {
            Edge* e = g.find(a.path[i - 1], a.path[i]);
            e->pher += delta;
            if (g.symmetric) {
                // The reverse edge takes the new value instead of a second deposit, which keeps
                // both directions equal.
                g.find(a.path[i], a.path[i - 1])->pher = e->pher;
            }
        }
    }
    for (auto& list : g.out) {
        for (Edge& e : list) {
            // Evaporation follows the deposits and so shrinks them too: with evap 0.1, a level of
            // 2 becomes 1.8. The floor keeps the pheromone above zero.
            const double t = e.pher * (1 - g.evap);
            e.pher = t > 2.2250738585072014e-307 ? t : 2.2250738585072014e-307;
        }
    }
    return ants;
}

} // namespace ref
