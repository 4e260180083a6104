/*
 * Checks the histogram of start cities, which goes to a CStartCitiesTarget instead of a chart.
 * Collect counts the ants' start cities over the epochs, and a refresh hands the bars over, one
 * per city, and ends that histogram. The existing charts still matter, because the first one
 * supplies the x anchor of the bars. Recorder stands in for the display to inspect the hand-over,
 * and the last test covers CStartCitiesData, the target that stores the bars.
 */
#include "StatsFixture.h"
#include "TestContext.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "stats/CStartCitiesData.h"
#include "stats/CTStatCities.h"

namespace {

/** Records every hand-over. */
struct Recorder : CStartCitiesTarget {
    void SetStartCities(double x, double y, std::vector<StartCityBar> b) override {
        anchorX = x;
        anchorY = y;
        bars = std::move(b);
        ++handOvers;
    }
    void Redraw() override {
        ++redraws;
    }
    double anchorX = -1.0, anchorY = -1.0;
    std::vector<StartCityBar> bars;
    int handOvers = 0, redraws = 0;
};

} // namespace

using CTStatCitiesTest = StatsTest;

TEST_F(CTStatCitiesTest, OneStepCountsTheTenStartCities) {
    CColony colony = MakeColony(20);
    Recorder target;
    CStatistics stats;
    stats.SetStartCitiesTarget(&target);
    stats.Create(0x21, Settings());
    CChartContainerData charts;
    stats.CreateCharts(charts);
    EXPECT_EQ(charts.GetChartCount(), 2u); // no chart of its own
    RunEpochs(colony, stats, 1);
    std::vector<float> expected(20, 0.0f);
    for (int32_t i = 0; i < 10; ++i) {
        // Assigning 1 instead of adding relies on the ten ants starting in different cities; two
        // ants sharing a city would give a bar of 2 and fail the comparison.
        expected[static_cast<size_t>(colony.AntAt(i).StartCity)] = 1.0f;
    }
    stats.RefreshCharts(charts, colony.Init_Epoch);
    ASSERT_EQ(target.handOvers, 1);
    EXPECT_EQ(target.redraws, 1);
    EXPECT_EQ(target.anchorX, 1.0); // the first chart begins at epoch 1
    EXPECT_EQ(target.anchorY, 0.0);
    ASSERT_EQ(target.bars.size(), 20u);
    for (size_t j = 0; j < 20; ++j) {
        // Bars lie one unit apart from the anchor, so with anchor 1 city 0 is at x = 1 and city 19
        // at x = 20.
        EXPECT_EQ(target.bars[j].first, 1.0f + static_cast<float>(j));
        EXPECT_EQ(target.bars[j].second, expected[j]);
    }
}

TEST_F(CTStatCitiesTest, EachRefreshStartsANewHistogram) {
    CColony colony = MakeColony(30);
    Recorder target;
    CStatistics stats;
    stats.SetStartCitiesTarget(&target);
    stats.Create(0x21, Settings());
    CChartContainerData charts;
    stats.CreateCharts(charts);
    for (int refresh = 0; refresh < 2; ++refresh) {
        RunEpochs(colony, stats, 100);
        stats.RefreshCharts(charts, colony.Init_Epoch);
        float sum = 0.0f, top = 0.0f;
        for (const auto& [x, starts] : target.bars) {
            sum += starts;
            top = std::max(top, starts);
        }
        // 100 epochs with 10 ants give 1000 starts. A histogram carried over from the first
        // refresh would give 2000 in the second round.
        EXPECT_EQ(sum, 1000.0f);
        // A city is the start of at most one ant per epoch, so no bar exceeds the 100 epochs.
        EXPECT_LE(top, 100.0f);
        EXPECT_FALSE(dynamic_cast<const CTStatCities&>(*stats.Find(STAT_CITIES)).IsStarted());
    }
    // The first chart has points by now, so the anchor stays at its first epoch although
    // Init_Epoch has moved on.
    EXPECT_EQ(target.anchorX, 1.0);
}

TEST_F(CTStatCitiesTest, AnchorsAfterInitEpochWhenTheFirstChartIsEmpty) {
    CColony colony = MakeColony(12);
    CTStatCities cities;
    Recorder target;
    cities.SetTarget(&target);
    CChartContainerData charts;
    EXPECT_THROW(cities.UpdateCharts(charts, 0), std::invalid_argument); // no histogram yet
    cities.Collect(colony);
    EXPECT_THROW(cities.UpdateCharts(charts, 0), std::invalid_argument); // no chart
    charts.AddChart(true, true, "Best", "", 3, 0, 1.0f, 0.0f, 0u, {}, false);
    // The failed call above kept the histogram, so all 12 cities are still delivered. The chart
    // exists but has no points, so the anchor is the given epoch plus one: 75 + 1 = 76.
    EXPECT_EQ(cities.UpdateCharts(charts, 75), 12);
    EXPECT_EQ(target.anchorX, 76.0);
    EXPECT_EQ(target.bars.front().first, 76.0f);
}

TEST_F(CTStatCitiesTest, BadStartCityFailsWithoutCounting) {
    CColony colony = MakeColony(10);
    CTStatCities cities;
    cities.Collect(colony);
    const std::vector<double> before = cities.Values();
    // With cities 0 to 9, 10 is the first index out of range. It sits on the last of the ten ants,
    // so counting ant by ant without checking all of them first would already have changed the
    // bars.
    colony.Ant(9).StartCity = 10;
    EXPECT_THROW(cities.Collect(colony), std::invalid_argument);
    EXPECT_EQ(cities.Values(), before);
}

TEST(CStartCitiesData, ReplacesOrAddsUpPairwise) {
    CStartCitiesData shown;
    shown.SetStartCities(5.0, 0.0, {{5.0f, 1.0f}, {6.0f, 2.0f}});
    shown.SetStartCities(9.0, 0.0, {{9.0f, 3.0f}});
    EXPECT_EQ(shown.Bars(), (std::vector<StartCityBar>{{9.0f, 3.0f}}));
    EXPECT_EQ(shown.AnchorX(), 9.0);

    CStartCitiesData total(true);
    total.SetStartCities(1.0, 0.0, {{1.0f, 1.0f}, {2.0f, 2.0f}});
    // Heights are added by position, not by x: 1 + 4 = 5 and 2 + 0 = 2, while the third bar has no
    // partner and stays 1. The x values come from the latest call.
    total.SetStartCities(3.0, 0.0, {{3.0f, 4.0f}, {4.0f, 0.0f}, {5.0f, 1.0f}});
    EXPECT_EQ(total.Bars(), (std::vector<StartCityBar>{{3.0f, 5.0f}, {4.0f, 2.0f}, {5.0f, 1.0f}}));
}
