#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/CColony.h"
#include "engine/CColonyGraph.h"
#include "engine/CVertex.h"
#include "engine/InstanceInfo.h"
#include "params/ApplySettings.h"

/** The side of the map square an instance is drawn in: the map's largest extent. */
inline constexpr float kInstanceMapExtent = 100.0f;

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

/**
 * The props and pheromone of the city graph of an instance: symmetric (SymDist) for TSP,
 * asymmetric for ATSP, Q (`CitiesExtent`) q, start pheromone Q / n on every edge, the given alpha,
 * beta, evaporation and algorithm name, tagged with the instance.
 */
void SetUpInstanceGraph(CColonyGraph& graph, float q, std::shared_ptr<const InstanceInfo> info, double alpha,
                        double beta, double evap, const std::string& algName);

/** Starts the colony of an instance on graph with InitRun(maxTests) and prepares the settings for
 *  a new run; cities, cityGraph and colony change only when it returns. The result's extent is the
 *  map's, kInstanceMapExtent. */
ColonyApplyResult StartInstanceColony(CColonyGraph graph, CitiesTable table, int32_t maxTests, CitiesTable& cities,
                                      CColonyGraph& cityGraph, CColony& colony);

/** Apply again on the city graph of an instance (also one a colony graph file brought): the same
 *  cities, distances, Q and optimum, with the settings' alpha, beta, evaporation, algorithm and
 *  MaxTests. Throws std::invalid_argument for a graph of no instance. */
ColonyApplyResult ApplyOnInstanceGraph(const CColonyGraph& instanceGraph, const ColonyApplySettings& settings,
                                       CitiesTable& cities, CColonyGraph& cityGraph, CColony& colony);

/**
 * The city step of Apply for any generation type, as the window and the runner both make their
 * colony: a loaded configuration or colony graph is taken as loaded (ApplyLoadedConfig,
 * ApplyLoadedGraph; the cities of an instance's colony graph are drawn in the map square
 * kInstanceMapExtent), "Use existing map" on the city graph of an instance applies again on it
 * (ApplyOnInstanceGraph), every other type is built (ApplyColony). Alpha, beta and evaporation are
 * taken as given, already rounded to the sliders' precision.
 */
ColonyApplyResult ApplyCitiesStep(const ColonyApplySettings& settings, CitiesTable& cities, CColonyGraph& cityGraph,
                                  CColony& colony);
