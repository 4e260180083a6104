#pragma once

/** One data point of a chart: the charts keep their points sorted by x. */
struct CChartPoint {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const CChartPoint&) const = default;
};
