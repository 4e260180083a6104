/*
 * Manages the ants of a colony: creates them, puts them on start cities and, once tours exist,
 * copies the best and worst into named slots of the same map. InitRun or CreateAnts has to run
 * before PlaceAnts, PlaceAnts before the tours are built, and UpdateNamedAnts after them. Ranking
 * reads the working ants, while the edge and pheromone queries work on the tours stored under the
 * keys. Ants[key] creates a missing ant, whereas AntAt throws, so the lookups that must not invent
 * an ant use AntAt.
 */
#include "engine/CColony.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/RandomEngines.h"

// The key is the array index, so the names must stay in the order of NamedAnt: key 11 gives
// "Ant_BestToDate". A key outside 0 to 14 gives an empty text.
const char* AntSlotName(int32_t key) {
    static const char* const names[] = {"Ant_0",
                                        "Ant_1",
                                        "Ant_2",
                                        "Ant_3",
                                        "Ant_4",
                                        "Ant_5",
                                        "Ant_6",
                                        "Ant_7",
                                        "Ant_8",
                                        "Ant_9",
                                        "Ant_LastIterBest",
                                        "Ant_BestToDate",
                                        "Ant_BestAfterReset",
                                        "Ant_LastIterWorst",
                                        "Ant_WorstToDate"};
    return key >= 0 && key < 15 ? names[key] : "";
}

void CColony::InitRun(int32_t maxRun, const CColonyGraph& cityGraph) {
    MaxRun = maxRun;
    Curr_Epoch = 0;
    Init_Epoch = 0;
    LastReset = 0;
    NumOfResets = 0;
    TrailsBest = 0.0;
    TrailsImproved = 0;
    TrailsRestarted = false;
    // The graph must be in place before CreateAnts, which copies it into each ant.
    Graph = cityGraph;
    if (Graph.VertexCount() < 10) {
        throw std::invalid_argument("InitRun: the city graph has fewer than 10 cities");
    }
    CreateAnts();
}

void CColony::CreateAnts() {
    Ants.clear();
    auto make = [this](int32_t id, double length) {
        CAnt ant;
        ant.AntID = id;
        ant.Graph = Graph;
        ant.Graph.Props().GraphID = id;
        ant.Graph.Props().StartID = 0;
        ant.CurrCity = 0;
        ant.StartCity = 0;
        ant.TravelLength = length;
        ant.Curr_Epoch = 0;
        if (ant.Graph.VertexCount() > 0) {
            ant.Graph.SetVisited(0, true);
            ant.Travel_Path.PushVertex(ant.Graph, 0);
        }
        return ant;
    };
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        Ants.emplace(i, make(i, kNoTourLength));
    }
    // The starting lengths let real tours win the strict comparisons in UpdateNamedAnts: the best
    // slots start at the huge kNoTourLength, the worst slots at 0. All five carry AntID 0 until a
    // working ant is copied in, so AntID does not tell the slot.
    Ants.emplace(Ant_LastIterBest, make(0, kNoTourLength));
    Ants.emplace(Ant_BestToDate, make(0, kNoTourLength));
    Ants.emplace(Ant_BestAfterReset, make(0, kNoTourLength));
    Ants.emplace(Ant_LastIterWorst, make(0, 0.0));
    Ants.emplace(Ant_WorstToDate, make(0, 0.0));
}

StartCities CColony::DrawStartCities(int32_t n) {
    // With fewer than ten cities the loop below could never collect ten distinct ones and would
    // not end.
    if (n < kAntsNumber) {
        throw std::invalid_argument("DrawStartCities: fewer cities than ants");
    }
    StartCities starts{};
    std::mt19937& engine = Context->Engines.StartCities;
    int32_t filled = 0;
    while (filled < kAntsNumber) {
        const auto city = static_cast<int32_t>(UniformInt(engine, static_cast<uint32_t>(n)));
        // Searches only the filled part, since the unfilled entries are 0 and would wrongly rule
        // out city 0. Draws of 4, 7, 4, 2 give the starts 4, 7, 2; the rejected draw still
        // advances the engine.
        if (std::find(starts.begin(), starts.begin() + filled, city) == starts.begin() + filled) {
            starts[static_cast<size_t>(filled++)] = city;
        }
    }
    return starts;
}

void CColony::PlaceAnts(const StartCities& startCities) {
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        CAnt& ant = Ants[i];
        // The start is chosen by AntID, not by the map key, so each working ant needs an AntID
        // from 0 to 9, as CreateAnts gives it.
        const int32_t start = startCities[static_cast<size_t>(ant.AntID)];
        // Clearing also lets go of the old topology, so PushVertex below takes up that of the
        // reset graph.
        ant.Travel_Path.clear();
        ant.Graph.ResetTo(Graph);
        ant.TravelLength = 0.0;
        ant.CurrCity = start;
        ant.StartCity = start;
        ant.Graph.Props().GraphID = ant.AntID;
        ant.Graph.Props().StartID = start;
        ant.Graph.SetVisited(start, true);
        ant.Travel_Path.PushVertex(ant.Graph, start);
    }
}

uint8_t CColony::UpdateNamedAnts() {
    int32_t best = 0;
    int32_t worst = 0;
    {
        // std::minmax_element semantics: the first smallest and the last largest.
        std::array<const CAnt*, kAntsNumber> working{};
        for (int32_t i = 0; i < kAntsNumber; ++i) {
            working[static_cast<size_t>(i)] = &AntAt(i);
        }
        // If ants 0 to 4 have lengths 5, 3, 3, 9, 9 and the others 4, best is 1 and worst is 4.
        const auto [lo, hi] = std::minmax_element(working.begin(), working.end(), [](const CAnt* a, const CAnt* b) {
            return a->TravelLength < b->TravelLength;
        });
        best = static_cast<int32_t>(lo - working.begin());
        worst = static_cast<int32_t>(hi - working.begin());
    }
    // These references stay valid during the assignments below, because a std::map does not move
    // its elements when others are added.
    const CAnt& bestAnt = Ants[best];
    const CAnt& worstAnt = Ants[worst];
    Ants[Ant_LastIterBest] = bestAnt;
    Ants[Ant_LastIterWorst] = worstAnt;
    uint8_t flags = TR_BEST_OF_ITER | TR_WORST_OF_ITER;
    // Strictly longer, so a tie keeps the earlier ant and does not raise the flag.
    if (Ants[Ant_BestToDate].TravelLength > bestAnt.TravelLength) {
        Ants[Ant_BestToDate] = bestAnt;
        flags |= TR_BEST_TO_DATE;
    }
    if (Ants[Ant_BestAfterReset].TravelLength > bestAnt.TravelLength) {
        Ants[Ant_BestAfterReset] = bestAnt;
        flags |= TR_BEST_AFTER_RESET;
    }
    double w = Ants[Ant_WorstToDate].TravelLength;
    // The largest double counts as no worst tour yet; taken as a length, no tour could exceed it.
    if (w == std::numeric_limits<double>::max()) {
        w = 0.0;
    }
    if (worstAnt.TravelLength > w) {
        Ants[Ant_WorstToDate] = worstAnt;
        flags |= TR_WORST_TO_DATE;
    }
    // In the first epoch after CreateAnts, with tours longer than 0 and shorter than
    // kNoTourLength, all five bits are set: 0x1F.
    return flags;
}

std::vector<std::pair<double, int32_t>> CColony::RankAnts() const {
    std::vector<std::pair<double, int32_t>> ranks;
    ranks.reserve(kAntsNumber);
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        ranks.emplace_back(AntAt(i).TravelLength, i);
    }
    // Only lengths are compared; the list was filled in key order, and the stable sort keeps that
    // order for ties.
    std::stable_sort(ranks.begin(), ranks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return ranks;
}

std::set<std::pair<int32_t, int32_t>> CColony::TourEdges(int32_t key) const {
    const CAntPath& path = AntAt(key).Travel_Path;
    std::set<std::pair<int32_t, int32_t>> edges;
    // Starts at 1 to pair each entry with the one before it, so a path of one entry has no edges.
    // The way back to the start counts only if the path itself ends with the start city.
    for (size_t i = 1; i < path.size(); ++i) {
        edges.emplace(path.Id(i - 1), path.Id(i));
    }
    return edges;
}

int32_t CColony::CountEdgesNotIn(int32_t keyA, int32_t keyB) const {
    return static_cast<int32_t>(EdgesNotIn(keyA, keyB).size());
}

std::vector<std::pair<int32_t, int32_t>> CColony::EdgesNotIn(int32_t keyA, int32_t keyB) const {
    using Pair = std::pair<int32_t, int32_t>;
    // The sets of TourEdges as sorted vectors: the same pairs in the same order, without a node per pair.
    auto sorted = [this](int32_t key) {
        const CAntPath& path = AntAt(key).Travel_Path;
        std::vector<Pair> edges;
        edges.reserve(path.size());
        for (size_t i = 1; i < path.size(); ++i) {
            edges.emplace_back(path.Id(i - 1), path.Id(i));
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        return edges;
    };
    const std::vector<Pair> a = sorted(keyA);
    std::vector<Pair> b = sorted(keyB);
    // Removed pairs are only marked, so b stays sorted and complete for the binary search.
    std::vector<uint8_t> gone(b.size(), 0);
    // Removes p from b when it is still there, as std::set::erase does.
    auto erase = [&](const Pair& p) {
        const auto it = std::lower_bound(b.begin(), b.end(), p);
        if (it == b.end() || *it != p) {
            return false;
        }
        uint8_t& g = gone[static_cast<size_t>(it - b.begin())];
        if (g != 0) {
            return false;
        }
        g = 1;
        return true;
    };
    const bool symmetric = Graph.Props().TreatedAsSymmetric();
    for (const auto& [u, v] : a) {
        // The reverse is tried only when the forward pair removed nothing, so one pair of A takes
        // away at most one of B. For A = 1, 2, 3 and B = 3, 2, 4, the pair (2, 3) removes (3, 2)
        // and leaves (2, 4); without symmetry both pairs of B remain.
        if (!erase({u, v}) && symmetric) {
            erase({v, u});
        }
    }
    std::vector<Pair> left;
    left.reserve(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        if (gone[i] == 0) {
            left.push_back(b[i]);
        }
    }
    return left;
}

double CColony::BestTourMeanPher() const {
    const CAntPath& path = AntAt(Ant_BestToDate).Travel_Path;
    double sum = 0.0;
    for (size_t i = 1; i < path.size(); ++i) {
        const int32_t e = Graph.FindEdge(path.Id(i - 1), path.Id(i));
        if (e < 0) {
            throw std::invalid_argument("BestTourMeanPher: a tour edge is missing from the graph");
        }
        sum += Graph.Pher(e);
    }
    // Divides by the number of cities, not of edges; the two agree for a closed tour, where 10
    // cities make 11 entries and 10 edges. The one-entry path that CreateAnts leaves gives 0.
    return sum / static_cast<double>(Graph.VertexCount());
}

const CAnt& CColony::AntAt(int32_t key) const {
    // find does not insert, so asking for an absent key leaves the map as it was.
    const auto it = Ants.find(key);
    if (it == Ants.end()) {
        throw std::invalid_argument("Missing ant " + std::to_string(key) + " in the colony");
    }
    return it->second;
}
