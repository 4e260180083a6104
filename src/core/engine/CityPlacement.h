#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "engine/CColonyGraph.h"
#include "engine/CVertex.h"

/** Name of a generated city: "City_" and its id; empty for id -1. */
std::string CityName(int32_t id);

/** n cities on a circle of diameter extent, city 0 at (extent, extent / 2). */
void AutomaticPlacement(CitiesTable& cities, int32_t n, float extent);

/** n cities at uniform random positions in [0, extent)^2, drawn from engine (a run's cities engine). */
void RandomPlacement(CitiesTable& cities, int32_t n, float extent, std::mt19937& engine);

/** The bound of the cities: 1 when every coordinate is at most 1, the largest coordinate when it
 *  is at most 100; throws std::invalid_argument above 100. */
float CitiesBound(const CitiesTable& cities);

/** Distance of two cities as the graph stores it: single-precision differences and sum of
 *  squares, the root taken in double and rounded to float. */
double CityDistance(const CVertex& a, const CVertex& b);

/** The settings the city graph is built from. */
struct CityGraphSettings {
    float Extent = 1.0f;
    bool Symmetric = false; ///< "Symmetrical Paths" checked
    double Alpha = 1.0;     ///< already rounded to 3 decimals
    double Beta = 1.0;
    double Evap = 0.1;
    std::string AlgName;
};

/** The start pheromone extent / n, divided in single precision. */
double StartPheromone(float extent, int32_t n);

/** Builds the complete city graph of the cities table: every ordered pair of distinct cities
 *  gets an edge with its distance and the start pheromone. */
CColonyGraph BuildCityGraph(const CitiesTable& cities, const CityGraphSettings& settings);
