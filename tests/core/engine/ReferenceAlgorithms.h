/*
 * Epoch drives one iteration: Place draws the start cities and hands each ant a copy of the
 * colony's graph, the tours are built, NamedAnts records the best and worst, and Update changes
 * the colony's pheromone, which the next Place copies out again. In the ant colony system the tour
 * step itself also writes pheromone, to the colony and to every ant's copy. Random numbers come
 * from the shared engines, so a compared run has to start from the same engine state. The order of
 * draws and of floating-point operations is part of the result; regrouping a formula can change
 * the last bits.
 */
#pragma once

// A plain model of whole runs of the six algorithms, for checking the engine bit for bit: every
// ant owns a full copy of the graph, every weight is computed with pow where the rule uses it,
// and the named ants are plain copies of tours.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ReferenceColony.h"
#include "engine/RandomEngines.h"
#include "TestContext.h"

namespace ref {

// Lowest pheromone that evaporation and the local update leave, which keeps a trail from fading to
// zero.
inline constexpr double kFloor = 2.2250738585072014e-307;
// Stands for a tour not walked yet; it is so large that the first real tour is shorter and
// replaces it.
inline constexpr double kNoTour = 8.988465674311579e307;

struct Params {
    double easFactor = 1.0;
    int32_t rasNmb = 6;
    double rasFactor = 1.0;
    double mmasMin = 0.0, mmasMax = 5.0;
    // Mode 1 deposits the best to date, 2 the best after reset, and 3 the best to date in every
    // mmasPeriod-th epoch; otherwise the last iteration's best deposits.
    int32_t mmasMode = 0, mmasPeriod = 2;
    double bwasFactor = 1.0, bwasEvap = 0.5;
    double acsXi = 0.1, acsQ0 = 0.5;
    // 0 reinforces the last iteration's best, 1 the best to date, 3 the tours of all ants, and
    // other values the best after reset.
    int32_t acsSource = 0;
};

// The default path is a single city and has no edges, so a deposit along it does nothing.
struct Tour {
    std::vector<int32_t> path{0};
    double length = kNoTour;
};

struct Colony {
    Graph g;
    int32_t n = 0;
    double startPher = 0;
    int32_t epoch = 0;
    std::vector<Ant> ants;
    Tour lastBest, bestToDate, bestAfterReset, lastWorst, worstToDate;

    Colony(const CColonyGraph& graph) : g(FromColonyGraph(graph)), n(graph.VertexCount()) {
        startPher = graph.Props().StartPher;
        // The worst tours start from 0, not from kNoTour, so that the first walked tour counts as
        // longer.
        lastWorst.length = 0;
        worstToDate.length = 0;
    }
};

inline Tour TourOf(const Ant& a) {
    return {a.path, a.length};
}

inline void Place(Colony& c) {
    std::vector<int32_t> starts;
    // A city drawn twice is thrown away, but its draw still moves the engine on, so the rejections
    // have to match the engine's. Ten different cities are needed, so the graph must have at least
    // ten.
    while (starts.size() < 10) {
        const auto city = static_cast<int32_t>(UniformInt(Engines().StartCities, static_cast<uint32_t>(c.n)));
        if (std::find(starts.begin(), starts.end(), city) == starts.end()) {
            starts.push_back(city);
        }
    }
    c.ants.assign(10, Ant{});
    for (size_t i = 0; i < 10; ++i) {
        // Copied at placement, so that the ants see the pheromone as the last epoch's update left
        // it.
        c.ants[i].graph = c.g;
        c.ants[i].start = starts[i];
        c.ants[i].graph.visited[static_cast<size_t>(starts[i])] = true;
        c.ants[i].path = {starts[i]};
    }
}

inline void NamedAnts(Colony& c) {
    size_t best = 0, worst = 0;
    for (size_t i = 1; i < 10; ++i) {
        // On equal lengths the best stays with the first ant and the worst moves on to the last:
        // lengths 5, 3, 3, 7, 7 give best 1 and worst 4. The records below change only for a
        // strictly better or worse tour.
        if (c.ants[i].length < c.ants[best].length) {
            best = i;
        }
        if (!(c.ants[i].length < c.ants[worst].length)) {
            worst = i;
        }
    }
    c.lastBest = TourOf(c.ants[best]);
    c.lastWorst = TourOf(c.ants[worst]);
    if (c.bestToDate.length > c.ants[best].length) {
        c.bestToDate = TourOf(c.ants[best]);
    }
    if (c.bestAfterReset.length > c.ants[best].length) {
        c.bestAfterReset = TourOf(c.ants[best]);
    }
    if (c.ants[worst].length > c.worstToDate.length) {
        c.worstToDate = TourOf(c.ants[worst]);
    }
}

/** tau += (weight * Q) / L along a tour, mirrored when symmetric. */
inline void Deposit(Graph& g, double weight, const std::vector<int32_t>& path, double length) {
    const double delta = (weight * g.q) / length;
    for (size_t i = 1; i < path.size(); ++i) {
        Edge* e = g.find(path[i - 1], path[i]);
        e->pher += delta;
        if (g.symmetric) {
            // The value is copied instead of adding delta again, so both directions stay equal to
            // the last bit.
            g.find(path[i], path[i - 1])->pher = e->pher;
        }
    }
}

inline void Evaporate(Graph& g) {
    for (auto& list : g.out) {
        for (Edge& e : list) {
            const double t = e.pher * (1 - g.evap);
            e.pher = t > kFloor ? t : kFloor;
        }
    }
}

// ---- The ant colony system's tour step -----------------------------------------------------

inline void AcsTravel(Colony& c, const Params& p) {
    // Counts the ants still on their way. They take one step each in turn, because every step's
    // local update must be seen by the next ant.
    int countdown = 10;
    while (countdown > 0) {
        for (Ant& ant : c.ants) {
            Graph& g = ant.graph;
            const int32_t from = ant.path.back();
            const double r = UniformReal(Engines().Tour);
            // With no unvisited city left neither branch changes k, and the ant walks home to its
            // start.
            int32_t k = ant.start;
            // The draw is made on every step, the closing one included. It lies in [0, 1), so a q0
            // of 0 never takes the greedy branch and a q0 of 1 takes it each time.
            if (p.acsQ0 > r) {
                double best = -1;
                for (const Edge& e : g.out[static_cast<size_t>(from)]) {
                    if (!g.visited[static_cast<size_t>(e.to)]) {
                        const Edge* f = g.find(from, e.to);
                        const double v = std::pow(g.q / f->dist, g.beta) * f->pher;
                        // With >= a tie goes to the later edge: of the weights 2, 5, 5 the third
                        // wins. Pheromone enters here without alpha, unlike in the weighted choice
                        // below.
                        if (v >= best) {
                            best = v;
                            k = e.to;
                        }
                    }
                }
            } else {
                std::vector<std::pair<double, int32_t>> cand;
                double sum = 0;
                for (const Edge& e : g.out[static_cast<size_t>(from)]) {
                    if (!g.visited[static_cast<size_t>(e.to)]) {
                        const Edge* f = g.find(from, e.to);
                        const double w = std::pow(g.q / f->dist, g.beta) * std::pow(f->pher, g.alpha);
                        cand.emplace_back(w, e.to);
                        sum += w;
                    }
                }
                // No second number is drawn when the ant only has to go home; an extra draw would
                // shift all later ones.
                if (!cand.empty()) {
                    const double r2 = UniformReal(Engines().Tour);
                    double acc = 0;
                    for (const auto& [w, j] : cand) {
                        acc += w;
                        // With weights 1, 3, 4 and r2 = 0.5 the target is 4. The running sum
                        // reaches it at the second city, since equality counts.
                        if (r2 * sum <= acc) {
                            k = j;
                            break;
                        }
                    }
                }
            }
            Edge* walked = g.find(from, k);
            if (!walked) {
                throw std::invalid_argument("reference: missing edge");
            }
            g.visited[static_cast<size_t>(k)] = true;
            walked->traveled = true;
            ant.path.push_back(k);
            ant.length += walked->dist;
            // Reaching the start is allowed only as the last step, when the path holds all n
            // cities and the return.
            if (k == ant.start && ant.path.size() != static_cast<size_t>(c.n) + 1) {
                throw std::invalid_argument("reference: early close");
            }
            // Local update on the colony's graph and every ant's copy.
            Edge* ce = c.g.find(from, k);
            double t = (1 - p.acsXi) * ce->pher + p.acsXi * c.startPher;
            if (t < kFloor) {
                t = kFloor;
            }
            ce->pher = t;
            if (c.g.symmetric) {
                c.g.find(k, from)->pher = t;
            }
            // Every copy gets the one value computed from the colony's graph, the walking ant's
            // own copy too, so all graphs agree after each step.
            for (Ant& other : c.ants) {
                other.graph.find(from, k)->pher = t;
                if (c.g.symmetric) {
                    other.graph.find(k, from)->pher = t;
                }
            }
            if (k == ant.start) {
                --countdown;
            }
        }
    }
}

// ---- One epoch of each algorithm -----------------------------------------------------------

inline void Update(Colony& c, const std::string& alg, const Params& p) {
    Graph& g = c.g;
    if (alg == "Ant System" || alg == "Elitist Ant System") {
        for (const Ant& a : c.ants) {
            Deposit(g, 1.0, a.path, a.length);
        }
        if (alg == "Elitist Ant System") {
            Deposit(g, p.easFactor, c.bestToDate.path, c.bestToDate.length);
        }
        // Evaporation comes after the deposits and so shrinks them too: 1.0 plus a deposit of 0.5
        // at a rate of 0.2 gives 1.2, not 1.3.
        Evaporate(g);
    } else if (alg == "Ranked Ant System") {
        Deposit(g, static_cast<double>(p.rasNmb) * p.rasFactor, c.bestToDate.path, c.bestToDate.length);
        std::vector<size_t> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return c.ants[a].length < c.ants[b].length; });
        // With rasNmb = 6 the best to date has weight 6 and the five shortest tours follow with 5,
        // 4, 3, 2, 1. The stable sort keeps ants of equal length in index order.
        for (int32_t r = 0; r <= p.rasNmb - 2 && r < 10; ++r) {
            const Ant& a = c.ants[order[static_cast<size_t>(r)]];
            Deposit(g, static_cast<double>(p.rasNmb - 1 - r) * p.rasFactor, a.path, a.length);
        }
        Evaporate(g);
    } else if (alg == "Min-Max Ant System") {
        const Tour* t = &c.lastBest;
        // The check of the period comes before the remainder, which must not divide by 0.
        if (p.mmasMode == 1 || (p.mmasMode == 3 && p.mmasPeriod >= 1 && c.epoch % p.mmasPeriod == 0)) {
            t = &c.bestToDate;
        } else if (p.mmasMode == 2) {
            t = &c.bestAfterReset;
        }
        const double delta = g.q / t->length;
        for (size_t i = 1; i < t->path.size(); ++i) {
            Edge* e = g.find(t->path[i - 1], t->path[i]);
            double v = e->pher + delta;
            // The upper limit is applied only to the edges that get a deposit; the lower one is
            // applied to every edge after evaporation.
            if (!(p.mmasMax > v)) {
                v = p.mmasMax;
            }
            e->pher = v;
            if (g.symmetric) {
                g.find(t->path[i], t->path[i - 1])->pher = v;
            }
        }
        for (auto& list : g.out) {
            for (Edge& e : list) {
                const double v = e.pher * (1 - g.evap);
                e.pher = p.mmasMin < v ? v : p.mmasMin;
            }
        }
    } else if (alg == "Best-Worst Ant System") {
        Deposit(g, p.bwasFactor, c.bestToDate.path, c.bestToDate.length);
        std::set<std::pair<int32_t, int32_t>> best, worst;
        for (size_t i = 1; i < c.bestToDate.path.size(); ++i) {
            best.emplace(c.bestToDate.path[i - 1], c.bestToDate.path[i]);
        }
        for (size_t i = 1; i < c.lastWorst.path.size(); ++i) {
            worst.emplace(c.lastWorst.path[i - 1], c.lastWorst.path[i]);
        }
        for (const auto& [u, v] : best) {
            // Edges shared with the best tour escape the penalty. In a symmetric graph the worst
            // ant may have walked such an edge the other way, so the reverse is tried as well.
            if (worst.erase({u, v}) == 0 && g.symmetric) {
                worst.erase({v, u});
            }
        }
        for (const auto& [u, v] : worst) {
            Edge* e = g.find(u, v);
            e->pher = e->pher * (1 - p.bwasEvap);
            if (g.symmetric) {
                g.find(v, u)->pher = e->pher;
            }
        }
        Evaporate(g);
    } else if (alg == "Ant Colony System") {
        auto reinforce = [&](const std::vector<int32_t>& path, double length) {
            const double delta = g.q / length;
            for (size_t i = 1; i < path.size(); ++i) {
                Edge* e = g.find(path[i - 1], path[i]);
                // Deposit and evaporation happen in one step and on the tour's edges only: (0.5 +
                // 0.3) * (1 - 0.2) = 0.64. The other edges keep their pheromone.
                e->pher = (e->pher + delta) * (1 - g.evap);
                if (g.symmetric) {
                    g.find(path[i], path[i - 1])->pher = e->pher;
                }
            }
        };
        if (p.acsSource == 3) {
            for (const Ant& a : c.ants) {
                // An edge used by several ants is updated once for each of them, in ant order.
                reinforce(a.path, a.length);
            }
        } else {
            const Tour& t = p.acsSource == 0 ? c.lastBest : p.acsSource == 1 ? c.bestToDate : c.bestAfterReset;
            reinforce(t.path, t.length);
        }
    } else {
        throw std::invalid_argument("reference: unknown algorithm " + alg);
    }
}

/** One whole epoch: placement, tours, named ants, epoch count, pheromone update. */
inline void Epoch(Colony& c, const std::string& alg, const Params& p) {
    Place(c);
    if (alg == "Ant Colony System") {
        AcsTravel(c, p);
    } else {
        // Each ant finishes its whole tour before the next one starts, which fixes the order of
        // the draws.
        for (Ant& a : c.ants) {
            BuildTour(a);
        }
    }
    NamedAnts(c);
    // Counted before the update, which reads it: with a period of 2 the best to date deposits in
    // epochs 2, 4 and so on.
    ++c.epoch;
    Update(c, alg, p);
}

/** Every edge's pheromone in iteration order. */
inline std::vector<double> Pheromones(const Graph& g) {
    std::vector<double> all;
    for (const auto& list : g.out) {
        for (const Edge& e : list) {
            all.push_back(e.pher);
        }
    }
    return all;
}

} // namespace ref
