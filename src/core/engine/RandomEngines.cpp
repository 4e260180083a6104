/*
 * Puts the four engines into a known state: all at the standard default seed, or each at its own
 * output of one temporary engine, so one number fixes all four streams.
 */
#include "engine/RandomEngines.h"

#include <ctime>

void RandomEngines::Reset() {
    Tour.seed(std::mt19937::default_seed);
    Cities.seed(std::mt19937::default_seed);
    StartCities.seed(std::mt19937::default_seed);
    Mutation.seed(std::mt19937::default_seed);
}

void RandomEngines::Seed(uint32_t seed) {
    std::mt19937 temp(seed);
    Tour.seed(temp());
    Cities.seed(temp());
    StartCities.seed(temp());
    Mutation.seed(temp());
}

uint32_t RandomEngines::SeedFromClock() {
    const auto seed = static_cast<uint32_t>(std::time(nullptr));
    Seed(seed);
    return seed;
}
