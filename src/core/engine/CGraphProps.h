#pragma once

#include <cstdint>
#include <string>

/** The property record of a graph ("Graph_Prop" in files). */
struct CGraphProps {
    bool SymMut = true;
    bool SymDist = false;
    int32_t GraphID = -1;
    int32_t StartID = -1;
    double StartPher = 0.5;
    double Alpha = 1.0;
    double Beta = 1.0;
    double Evap = 0.1;
    float CitiesExtent = 1.0f;
    std::string GraphName;

    /** Pheromone changes are mirrored onto the reverse edge only when both flags are set. */
    bool TreatedAsSymmetric() const {
        return SymMut && SymDist;
    }

    bool operator==(const CGraphProps&) const = default;
};
