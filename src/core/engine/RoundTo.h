#pragma once

#include <cmath>

/** Rounds x to p decimals exactly as the sliders do, so that the runner's values are the window's:
 *  with s = 10^-p, 0 when |x| < s / 100, otherwise x * 10^p rounded half away from zero and
 *  divided by 10^p (for p >= 0; x / s rounded, times s, for p < 0), in double. */
template <typename T> T RoundTo(int p, T x) {
    const double v = static_cast<double>(x);
    const double s = std::pow(10.0, -double(p));
    if (std::fabs(v) < s / 100.0) {
        return T(0);
    }
    double r;
    if (p >= 0) {
        // Multiplying by 10^p is exact for the usual precisions, dividing by 10^-p is not.
        const double f = std::pow(10.0, double(p));
        r = std::round(v * f) / f;
    } else {
        r = std::round(v / s) * s;
    }
    return r == 0.0 ? T(0) : static_cast<T>(r);
}
