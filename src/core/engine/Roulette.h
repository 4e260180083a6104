#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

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

/** What a scan of i = 0 .. n-1 over the unvisited i (visited[i] == 0) that takes i whenever
 *  row[i] >= best (from best = -infinity) ends with: the last i holding the largest value, NaN
 *  never counting; when no value is a number the first unvisited i, and -1 when none is left.
 *  The scan itself, without a branch per city: the flags follow no pattern. */
inline int32_t LastLargestUnvisited(const double* row, const uint8_t* visited, int32_t n) {
    double best = -std::numeric_limits<double>::infinity();
    int32_t pick = -1;
    for (int32_t i = 0; i < n; ++i) {
        const double x = row[i];
        const bool take = visited[i] == 0 && x >= best;
        best = take ? x : best;
        pick = take ? i : pick;
    }
    if (pick < 0) {
        for (int32_t i = 0; i < n; ++i) {
            if (visited[i] == 0) {
                return i;
            }
        }
    }
    return pick;
}
