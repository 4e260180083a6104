/*
 * Generates or measures the cities and turns a cities table into a complete graph. Both placements
 * empty the table first and key it 0 to n-1; the graph builder then walks it in key order, adds
 * the vertices and joins each ordered pair. Lengths and start pheromone are rounded to single
 * precision before they are stored as double.
 */
#include "engine/CityPlacement.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/RandomEngines.h"

std::string CityName(int32_t id) {
    return id == -1 ? std::string() : "City_" + std::to_string(id);
}

void AutomaticPlacement(CitiesTable& cities, int32_t n, float extent) {
    cities.clear();
    const float r = extent * 0.5f;
    // The angle grows by repeated float addition. With n = 4 and extent 1 the cities lie at about
    // (1, 0.5), (0.5, 1), (0, 0.5) and (0.5, 0); with n = 0 the loop never runs.
    const float step = 6.2831855f / static_cast<float>(n);
    float theta = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        CVertex v;
        v.id = i;
        v.name = CityName(i);
        const auto c = static_cast<float>(std::cos(static_cast<double>(theta)));
        const auto s = static_cast<float>(std::sin(static_cast<double>(theta)));
        v.x = (c + 1.0f) * r;
        v.y = (s + 1.0f) * r;
        cities.emplace(i, v);
        theta += step;
    }
}

void RandomPlacement(CitiesTable& cities, int32_t n, float extent, std::mt19937& engine) {
    cities.clear();
    for (int32_t i = 0; i < n; ++i) {
        CVertex v;
        v.id = i;
        v.name = CityName(i);
        // Two separate statements fix the order of the draws, x before y, so the same engine state
        // gives the same map.
        const uint32_t w1 = engine();
        const uint32_t w2 = engine();
        v.x = static_cast<float>(w1 / 4294967296.0) * extent;
        v.y = static_cast<float>(w2 / 4294967296.0) * extent;
        cities.emplace(i, v);
    }
}

float CitiesBound(const CitiesTable& cities) {
    float bound = 0.0f;
    for (const auto& [key, v] : cities) {
        bound = std::max({bound, v.x, v.y});
    }
    // A largest coordinate of 0.8 gives 1, 37.5 gives 37.5, and 100.5 throws.
    if (bound <= 1.0f) {
        return 1.0f;
    }
    if (bound <= 100.0f) {
        return bound;
    }
    throw std::invalid_argument("A city lies outside the map: its coordinate exceeds 100");
}

double CityDistance(const CVertex& a, const CVertex& b) {
    const float dx = b.y - a.y;
    const float dy = b.x - a.x;
    // Squaring drops the signs, so swapping a and b gives exactly the same value; the local search
    // compares both directions for exact equality.
    const float s = dx * dx + dy * dy;
    return static_cast<float>(std::sqrt(static_cast<double>(s)));
}

double StartPheromone(float extent, int32_t n) {
    return extent / static_cast<float>(n);
}

CColonyGraph BuildCityGraph(const CitiesTable& cities, const CityGraphSettings& settings) {
    CColonyGraph graph;
    const auto n = static_cast<int32_t>(cities.size());
    CGraphProps props;
    props.SymMut = true;
    props.SymDist = settings.Symmetric;
    props.GraphID = -1;
    props.StartID = -1;
    props.StartPher = StartPheromone(settings.Extent, n);
    props.Alpha = settings.Alpha;
    props.Beta = settings.Beta;
    props.Evap = settings.Evap;
    props.CitiesExtent = settings.Extent;
    props.GraphName = settings.AlgName;
    graph.SetProps(props);
    std::vector<CVertex> vertices;
    vertices.reserve(cities.size());
    for (const auto& [key, city] : cities) {
        CVertex v = city;
        // Tours name cities by id and the run takes an id for the vertex's position: a cities
        // file may number its cities in any order.
        v.id = static_cast<int32_t>(vertices.size());
        v.visited = false;
        vertices.push_back(v);
        graph.AddVertex(v);
    }
    // Gives n * (n - 1) edges, for 4 cities 12, in the order (0,1), (0,2), (0,3), (1,0) and so on.
    // The indices are positions in vertices, not keys of the table.
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t i = 0; i < n; ++i) {
            if (i != j) {
                const CEdge edge{false,
                                 CityDistance(vertices[static_cast<size_t>(i)], vertices[static_cast<size_t>(j)]),
                                 props.StartPher};
                graph.AddEdge(j, i, edge);
            }
        }
    }
    return graph;
}
