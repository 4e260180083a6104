#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/CAnt.h"
#include "engine/CColonyGraph.h"
#include "engine/RunContext.h"

/** Number of working ants of a colony. */
inline constexpr int32_t kAntsNumber = 10;

/** Keys of the named ants in the colony's ant map. */
enum NamedAnt : int32_t {
    Ant_LastIterBest = 10,
    Ant_BestToDate = 11,
    Ant_BestAfterReset = 12,
    Ant_LastIterWorst = 13,
    Ant_WorstToDate = 14,
};

/** Flags returned by UpdateNamedAnts and Travel. */
enum TravelFlags : uint8_t {
    TR_BEST_OF_ITER = 0x01,
    TR_BEST_TO_DATE = 0x02,
    TR_WORST_OF_ITER = 0x04,
    TR_WORST_TO_DATE = 0x08,
    TR_BEST_AFTER_RESET = 0x10,
};

/** The slot name of an ant key: "Ant_0" ... "Ant_9", then the five named slots. */
const char* AntSlotName(int32_t key);

using StartCities = std::array<int32_t, kAntsNumber>;

/** The colony: ten working ants, five named ants, the working graph and the run counters. */
class CColony {
public:
    /** The settings and engines this colony's run reads: a new colony has a context of its own,
     *  copies (snapshots) share it, and the window gives all of its colonies its one context. */
    std::shared_ptr<RunContext> Context = std::make_shared<RunContext>();

    std::map<int32_t, CAnt> Ants;
    CColonyGraph Graph;
    int32_t Curr_Epoch = 0;
    int32_t Init_Epoch = 0;
    int32_t LastReset = 0;
    int32_t NumOfResets = 0;
    int32_t MaxRun = 1000;
    /** Run state the worker writes. Consecutive converged epochs: never saved, and it survives
     *  runs, resets and InitRun. */
    int32_t StagnationCount = 0;
    /** Reset events since the last mutation point: saved with the mutation settings, set to 0 when
     *  Apply starts a fresh colony. */
    int32_t MutRstCnt = 0;
    /** Run state of the min-max system's adaptive trails: the best-after-reset length the last
     *  update saw (0: none yet), the epoch it last became shorter, and a restart whose
     *  best-after-reset ant starts over with the next epoch's tours. Never saved. */
    double TrailsBest = 0.0;
    int32_t TrailsImproved = 0;
    bool TrailsRestarted = false;

    /** Prepares a run on cityGraph: counters to 0, a copy of the graph, fifteen fresh ants.
     *  Throws std::invalid_argument when the graph has fewer than 10 vertices (the graph and
     *  counters are then taken over, the ants are not recreated). */
    void InitRun(int32_t maxRun, const CColonyGraph& cityGraph);

    /** (Re)creates the ten working ants and the five named ants on copies of the graph. */
    void CreateAnts();

    /** Ten distinct start cities in [0, n), drawn from the start-city engine. */
    StartCities DrawStartCities(int32_t n);

    /** Puts every working ant on its start city with a fresh copy of the colony's graph. */
    void PlaceAnts(const StartCities& startCities);

    /** Copies the best and worst working ants into the named slots; returns TravelFlags. */
    uint8_t UpdateNamedAnts();

    /** (travel length, key) of the working ants, shortest first, ties in key order. */
    std::vector<std::pair<double, int32_t>> RankAnts() const;

    /** The ordered city-id pairs of an ant's tour. */
    std::set<std::pair<int32_t, int32_t>> TourEdges(int32_t key) const;

    /** Edges of ant keyB's tour that ant keyA's tour does not use (either direction when the
     *  colony's graph is treated as symmetric). */
    int32_t CountEdgesNotIn(int32_t keyA, int32_t keyB) const;
    /** Those edges of ant keyB's tour, as ordered city-id pairs in ascending order. */
    std::vector<std::pair<int32_t, int32_t>> EdgesNotIn(int32_t keyA, int32_t keyB) const;

    /** Mean pheromone of the best-to-date tour in the colony's graph, over the vertex count. */
    double BestTourMeanPher() const;

    /** The ant under key, created as a default ant when absent. */
    CAnt& Ant(int32_t key) {
        return Ants[key];
    }
    /** The ant under key; throws std::invalid_argument when absent. */
    const CAnt& AntAt(int32_t key) const;
};
