/*
 * Checks the part of the statistics that moves collected values into charts, with CStatistics
 * supplying the charts and separate statistic objects writing to them by name. Probe opens the
 * value vectors, so a test sets the series by hand instead of running epochs. UpdateCharts is
 * expected to return the number of points it appended per chart and to throw std::invalid_argument
 * when the series or the charts don't fit.
 */
#include "StatsFixture.h"
#include "TestContext.h"

#include <stdexcept>

#include "stats/CTStatBest.h"
#include "stats/CTStatLength.h"
#include "stats/CTStatRst.h"

namespace {

/** Lets a test put the series in states that Collect never produces. */
template <typename T> struct Probe : T {
    using T::m_vals;
    using T::m_vals2;
};

} // namespace

using CTStatBaseTest = StatsTest;

TEST_F(CTStatBaseTest, UpdateFailsOnBrokenSeriesOrMissingCharts) {
    CChartContainerData charts;
    CStatistics all;
    all.Create(CStatistics::kFullMask, Settings());
    all.CreateCharts(charts);

    Probe<CTStatBest> empty;
    EXPECT_THROW(empty.UpdateCharts(charts, 0), std::invalid_argument);

    Probe<CTStatLength> uneven;
    uneven.m_vals = {1.0, 2.0};
    uneven.m_vals2 = {0.0};
    EXPECT_THROW(uneven.UpdateCharts(charts, 0), std::invalid_argument);

    // Only the first series is filled, yet the last update below succeeds: a statistic with a
    // single chart needs no second series.
    Probe<CTStatRst> rst;
    rst.m_vals = {1.0};
    CChartContainerData withoutRst;
    withoutRst.AddChart(true, true, "Best", "", 3, 0, 1.0f, 0.0f, 0u, {}, false);
    EXPECT_THROW(rst.UpdateCharts(withoutRst, 0), std::invalid_argument);
    EXPECT_EQ(rst.UpdateCharts(charts, 0), 1);

    // One of three charts missing: nothing is appended to the others either.
    Probe<CTStatLength> length;
    length.m_vals = {4.0};
    length.m_vals2 = {1.0};
    charts.RemoveChart(charts.GetChartIdx("Avg_Travel-Dev"), false);
    EXPECT_THROW(length.UpdateCharts(charts, 0), std::invalid_argument);
    EXPECT_TRUE(Ys(charts, "Avg_Travel").empty());
}

TEST_F(CTStatBaseTest, AppendsOnlyTheValuesNotYetCharted) {
    CChartContainerData charts;
    CStatistics stats;
    stats.Create(0x01, Settings());
    stats.CreateCharts(charts);
    Probe<CTStatBest> best;
    best.m_vals = {5.0, 4.0, 3.0};
    best.m_vals2 = {5.0, 4.0, 3.0};
    EXPECT_EQ(best.UpdateCharts(charts, 0), 3);
    // The three points already in the chart count as done, so a repeated call appends 0, and one
    // more value in each series appends just 1.
    EXPECT_EQ(best.UpdateCharts(charts, 0), 0);
    best.m_vals.push_back(2.0);
    best.m_vals2.push_back(2.0);
    EXPECT_EQ(best.UpdateCharts(charts, 0), 1);
    EXPECT_EQ(Xs(charts, "Best"), Range(1, 4));
    EXPECT_EQ(Ys(charts, "BestToDate"), (std::vector<double>{5.0, 4.0, 3.0, 2.0}));
}
