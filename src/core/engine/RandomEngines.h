#pragma once

#include <cstdint>
#include <random>

/** A run's four MT19937 engines, each used by one kind of caller only. */
struct RandomEngines {
    std::mt19937 Tour;        ///< roulette and exploitation draws of tour construction
    std::mt19937 Cities;      ///< random city placement
    std::mt19937 StartCities; ///< start cities of the working ants
    std::mt19937 Mutation;    ///< edge choice and direction of pheromone mutations

    /** All four back to the standard default seed 5489. */
    void Reset();
    /** Seeds a temporary MT19937 with seed; its first four outputs seed the tour, cities,
     *  start-city and mutation engines, in that order. */
    void Seed(uint32_t seed);
    /** The current calendar time in whole seconds, truncated to 32 bits, as the seed; returns it. */
    uint32_t SeedFromClock();
};

/** A uniform real in [0, 1): one 32-bit output divided by 2^32. */
inline double UniformReal(std::mt19937& engine) {
    return static_cast<double>(engine()) / 4294967296.0;
}

/** A uniform integer in [0, m), m >= 1, by rejection of the top partial block. Any source of
 *  32-bit outputs will do, so that the boundaries can be tried with chosen numbers. */
template <class Source> uint32_t UniformInt(Source& engine, uint32_t m) {
    const uint32_t limit = 4294967295u / m;
    const bool exact = 4294967295u % m == m - 1;
    auto w = static_cast<uint32_t>(engine());
    while (!exact && w / m >= limit) {
        w = static_cast<uint32_t>(engine());
    }
    return w % m;
}
