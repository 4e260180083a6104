#pragma once

#include <limits>

/** A closed interval [min, max] of one axis; the empty range has min > max. */
struct CChartRange {
    double min = std::numeric_limits<double>::max();
    double max = -std::numeric_limits<double>::max();

    bool IsValid() const {
        return min <= max;
    }
    double Span() const {
        return max - min;
    }
    bool operator==(const CChartRange&) const = default;
};
