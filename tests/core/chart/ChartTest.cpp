/*
 * Tests how a chart stores points and how it formats and scales values. Points go in through
 * SetPoints or AppendPoints, which keep them sorted by x and drop those that are not finite; the
 * bounds, the nearest-point lookup and the index spans are then read back and compared with
 * literal results. Each test builds its own chart, so no state passes between them.
 */
#include "chart/CChart.h"

#include "ChartPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Points = std::vector<CChartPoint>;

TEST(ChartPoints, SetPointsSortsStablyAndFindsTheBounds) {
    CChart chart;
    chart.SetPoints({{3, 30}, {1, 10}, {2, -5}, {1, 11}});
    // Both points at x = 1 keep the order they were given in, 10 before 11; an unstable sort could
    // swap them.
    EXPECT_EQ(chart.GetPoints(), (Points{{1, 10}, {1, 11}, {2, -5}, {3, 30}}));
    EXPECT_EQ(chart.GetMinX(), 1);
    EXPECT_EQ(chart.GetMaxX(), 3);
    EXPECT_EQ(chart.GetMinY(), -5);
    EXPECT_EQ(chart.GetMaxY(), 30);
}

TEST(ChartPoints, PointsThatAreNotFiniteAreDropped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CChart chart;
    chart.SetPoints({{nan, 1}, {1, 2}, {2, inf}, {inf, 3}});
    // A point goes when either coordinate is not finite: {2, inf} is dropped although its x is
    // usable.
    EXPECT_EQ(chart.GetPoints(), (Points{{1, 2}}));
    // Nothing is left to add after the filter, and the false result says so.
    EXPECT_FALSE(chart.AppendPoints({{nan, 0}}));
    EXPECT_EQ(chart.GetPointCount(), 1u);
}

TEST(ChartPoints, EmptyChartHasTheEmptyBounds) {
    CChart chart;
    chart.SetPoints({});
    // A minimum above the maximum is how an empty chart shows that it has no bounds.
    EXPECT_GT(chart.GetMinX(), chart.GetMaxX());
    EXPECT_GT(chart.GetMinY(), chart.GetMaxY());
}

TEST(ChartPoints, AppendMergesAndUpdatesTheBounds) {
    struct Case {
        const char* name;
        Points start;
        Points added;
        Points expected;
    };
    const Case cases[] = {
        {"after the end", {{1, 1}, {2, 2}}, {{4, 4}, {3, 3}}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"into the middle", {{1, 1}, {4, 4}}, {{3, 3}, {2, 2}}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"equal x keeps the old point first", {{1, 1}, {2, 2}}, {{1, 9}}, {{1, 1}, {1, 9}, {2, 2}}},
        {"into an empty chart", {}, {{2, 5}, {1, 7}}, {{1, 7}, {2, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChart chart;
        chart.SetPoints(c.start);
        EXPECT_TRUE(chart.AppendPoints(c.added));
        EXPECT_EQ(chart.GetPoints(), c.expected);
        // A chart set from the merged points in one go gives the reference, so bounds updated by
        // appending must equal bounds found from scratch.
        CChart fresh;
        fresh.SetPoints(c.expected);
        EXPECT_EQ(chart.GetMinX(), fresh.GetMinX());
        EXPECT_EQ(chart.GetMaxX(), fresh.GetMaxX());
        EXPECT_EQ(chart.GetMinY(), fresh.GetMinY());
        EXPECT_EQ(chart.GetMaxY(), fresh.GetMaxY());
    }
}

TEST(ChartPoints, PointsNearX) {
    CChart chart;
    chart.SetPoints({{0, 0}, {10, 1}, {10, 2}, {20, 3}});
    struct Case {
        double x;
        Points expected;
    };
    // Equal distances return both neighbours: 15 is 5 away from 10 and from 20, so three points
    // come back, while 7 is nearer to 10 than to 0.
    const Case cases[] = {
        {-5, {{0, 0}}},
        {3, {{0, 0}}},
        {7, {{10, 1}, {10, 2}}},
        {10, {{10, 1}, {10, 2}}},
        {15, {{10, 1}, {10, 2}, {20, 3}}},
        {99, {{20, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(chart.PointsNearX(c.x), c.expected);
    }
    EXPECT_TRUE(chart.PointsNearX(std::nan("")).empty());
    EXPECT_TRUE(CChart().PointsNearX(1).empty());
}

TEST(ChartPoints, SpanOfXIsInclusive) {
    CChart chart;
    chart.SetPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(chart.SpanOfX(1, 2), (std::pair<size_t, size_t>{1, 3}));
    // The result is a half-open pair of indices. No point lies between 1.5 and 1.7, so both ends
    // are 2, the index of the first point beyond.
    EXPECT_EQ(chart.SpanOfX(1.5, 1.7), (std::pair<size_t, size_t>{2, 2}));
    EXPECT_EQ(chart.SpanOfX(-10, 10), (std::pair<size_t, size_t>{0, 4}));
}

TEST(ChartLook, VerticalScaleNeverGoesBelowATenth) {
    CChart chart;
    chart.SetVerticalScale(0.01);
    EXPECT_DOUBLE_EQ(chart.GetVerticalScale(), 0.1);
    chart.SetVerticalScale(2.5);
    chart.SetVerticalScale(std::nan(""));
    EXPECT_DOUBLE_EQ(chart.GetVerticalScale(), 2.5);
}

TEST(ChartLook, FormattersUseThePrecision) {
    CChart chart;
    EXPECT_EQ(chart.FormatY(1.123456), "1.123");
    chart.SetPrecisionY(5);
    EXPECT_EQ(chart.FormatY(1.123456), "1.12346");
    // The tie 2.5 rounds to the even digit, and a negative precision acts like 0.
    EXPECT_EQ(CChart::DefaultFormat(2.5, 0), "2");
    EXPECT_EQ(CChart::DefaultFormat(-3.25, -1), "-3");
    chart.SetFormatter([](double v, int p) { return std::to_string(p) + ":" + std::to_string(static_cast<int>(v)); });
    EXPECT_EQ(chart.FormatY(7.9), "5:7");
}

} // namespace
