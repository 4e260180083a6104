#pragma once

#include <cstdint>
#include <string>

#include "engine/CColony.h"
#include "engine/CColonyGraph.h"
#include "engine/CVertex.h"

/** Generation types: the index of the cities generation list item applied. */
enum CitiesGenType : int32_t {
    GEN_AUTOMATIC = 0,
    GEN_RANDOM = 1,
    GEN_MANUAL = 2,
    GEN_LOAD_CITIES = 3,
    GEN_LOAD_CONFIG = 4,
    GEN_LOAD_GRAPH = 5,
    GEN_EXISTING = 6,
};

/** What the city step of Apply reads from the settings. */
struct ColonyApplySettings {
    int32_t GenType = GEN_RANDOM;
    int32_t CitiesNum = 20;  ///< NUMBER OF CITIES
    float Extent = 1.0f;     ///< CITIES EXTENT
    int32_t MaxTests = 1000; ///< MAX TESTS
    bool Symmetric = false;  ///< "Symmetrical Paths" checked
    double Alpha = 1.0;      ///< rounded to 3 decimals by the caller
    double Beta = 1.0;
    double Evap = 0.1;
    std::string AlgName;
    /** Number of cities and extent of the previous Apply, for GEN_EXISTING. */
    int32_t LastCitiesNum = 0;
    float LastExtent = 1.0f;
    /** The extent read from a cities file, for GEN_LOAD_CITIES. */
    float FileExtent = 1.0f;
};

/** The numbers the city step settled on. */
struct ColonyApplyResult {
    int32_t CitiesNum = 0;
    float Extent = 1.0f;
    double StartPher = 0.5;
};

/**
 * The city step of Apply for every type that builds its own graph (automatic, random, manual,
 * a loaded cities table, the existing map): fills or takes over the cities, rebuilds cityGraph
 * from them, starts the colony with InitRun(MaxTests) and prepares the process-wide settings for
 * a new run. Throws std::invalid_argument for a type that brings its own graph, cities beyond the
 * map bound, or fewer than ten cities (InitRun); the result is only valid when it returns.
 */
ColonyApplyResult ApplyColony(const ColonyApplySettings& settings, CitiesTable& cities, CColonyGraph& cityGraph,
                              CColony& colony);

/**
 * The city step of Apply for a configuration graph just loaded into cityGraph: the cities are its
 * vertices in order, the extent the larger of their bound and the graph's CitiesExtent, limited to
 * [1, 100], the start pheromone the graph's own, and the colony starts with InitRun(maxTests) on
 * the graph as loaded. Throws std::invalid_argument (cities beyond the map bound, fewer than ten
 * cities) with cities and colony unchanged.
 */
ColonyApplyResult ApplyLoadedConfig(int32_t maxTests, const CColonyGraph& cityGraph, CitiesTable& cities,
                                    CColony& colony);

/**
 * The city step of Apply for a colony graph file just committed: the cities and the colony are
 * taken as loaded (no InitRun); extent is the CITIES EXTENT value. A colony saved before its first
 * epoch gets the settings of a new run.
 */
ColonyApplyResult ApplyLoadedGraph(float extent, const CitiesTable& cities, CColony& colony);

/** The city step of Apply for any generation type: a loaded configuration or colony graph is
 *  taken as loaded (ApplyLoadedConfig, ApplyLoadedGraph), every other type built (ApplyColony). */
ColonyApplyResult ApplyCitiesStep(const ColonyApplySettings& settings, CitiesTable& cities, CColonyGraph& cityGraph,
                                  CColony& colony);
