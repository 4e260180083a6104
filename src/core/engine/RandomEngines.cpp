#include "engine/RandomEngines.h"

#include <ctime>

RandomEngines& Engines() {
    static RandomEngines engines;
    return engines;
}

void ResetEngines() {
    RandomEngines& e = Engines();
    e.Tour.seed(std::mt19937::default_seed);
    e.Cities.seed(std::mt19937::default_seed);
    e.StartCities.seed(std::mt19937::default_seed);
    e.Mutation.seed(std::mt19937::default_seed);
}

void SeedEngines(uint32_t seed) {
    std::mt19937 temp(seed);
    RandomEngines& e = Engines();
    e.Tour.seed(temp());
    e.Cities.seed(temp());
    e.StartCities.seed(temp());
    e.Mutation.seed(temp());
}

uint32_t SeedEnginesFromClock() {
    const auto seed = static_cast<uint32_t>(std::time(nullptr));
    SeedEngines(seed);
    return seed;
}
