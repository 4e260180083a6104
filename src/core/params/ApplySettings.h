#pragma once

#include <cstdint>
#include <string>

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

/** What the city step of Apply reads from the settings: the window's sliders, list and menu, or
 *  the runner's options. */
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
