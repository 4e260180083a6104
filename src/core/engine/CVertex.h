#pragma once

#include <cstdint>
#include <map>
#include <string>

/** One city: the vertex property of a graph and the record of the cities table. */
struct CVertex {
    int32_t id = -1;
    std::string name;
    bool visited = false;
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const CVertex&) const = default;
};

/** The cities table: key = index 0..n-1, shared by the main dialog, the map and the files. */
using CitiesTable = std::map<int32_t, CVertex>;
