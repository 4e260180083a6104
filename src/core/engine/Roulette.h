#pragma once

#include <cstddef>

// Searches of the roulette over cumulative weights that never decrease. They give exactly what
// std::upper_bound and std::lower_bound give, without a branch per halving (the branch is taken
// at random, so predicting it fails half the time).

/** The first i in [0, m) with target < prefix[i], or m (as std::upper_bound); m >= 1. */
inline size_t FirstAbove(const double* prefix, size_t m, double target) {
    const double* b = prefix;
    size_t n = m;
    while (n > 1) {
        const size_t half = n / 2;
        b = target < b[half - 1] ? b : b + half;
        n -= half;
    }
    return static_cast<size_t>(b - prefix) + (target < *b ? 0 : 1);
}

/** The first i in [0, m) with !(prefix[i] < target), or m (as std::lower_bound); m >= 1. */
inline size_t FirstReaching(const double* prefix, size_t m, double target) {
    const double* b = prefix;
    size_t n = m;
    while (n > 1) {
        const size_t half = n / 2;
        b = b[half - 1] < target ? b + half : b;
        n -= half;
    }
    return static_cast<size_t>(b - prefix) + (*b < target ? 1 : 0);
}
