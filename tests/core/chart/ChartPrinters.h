/*
 * Lets GoogleTest print chart ranges as [min, max] and points as (x, y) when an assertion fails.
 */
#pragma once

#include "chart/CChartPoint.h"
#include "chart/CChartRange.h"

#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const CChartRange& r, std::ostream* os) {
    *os << "[" << r.min << ", " << r.max << "]";
}

inline void PrintTo(const CChartPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
