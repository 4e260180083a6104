#pragma once

#include <cmath>

/** Rounds x to p decimals as the sliders do: with s = 10^-p, 0 when |x| < s / 100, otherwise
 *  x / s rounded half away from zero, times s. */
template <typename T> T RoundTo(int p, T x) {
    const T s = static_cast<T>(std::pow(10.0, -p));
    if (std::fabs(x) < s / 100) {
        return T(0);
    }
    return std::round(x / s) * s;
}
