/*
 * Checks the mean and deviation of the ants' tour lengths and their charts, which show the mean
 * and the mean plus and minus the deviation.
 */
#include "StatsFixture.h"
#include "TestContext.h"

#include <cmath>

#include "stats/CTStatLength.h"

using CTStatLengthTest = StatsTest;

TEST_F(CTStatLengthTest, PopulationDeviationAndThreeCharts) {
    CColony colony = MakeColony(10);
    for (int32_t i = 0; i < 10; ++i) {
        // Lengths 1 to 10 have mean 5.5 and mean square 38.5, so the variance is 38.5 - 30.25 =
        // 8.25; dividing by 9 instead of 10 would give about 9.17.
        colony.Ant(i).TravelLength = i + 1.0;
    }
    CTStatLength length;
    length.Collect(colony);
    for (int32_t i = 0; i < 10; ++i) {
        colony.Ant(i).TravelLength = 7.0;
    }
    length.Collect(colony);
    ASSERT_EQ(length.Values().size(), 2u);
    EXPECT_DOUBLE_EQ(length.Values()[0], 5.5);
    EXPECT_DOUBLE_EQ(length.Values2()[0], std::sqrt(8.25)); // not the sample deviation
    EXPECT_EQ(length.Values()[1], 7.0);
    EXPECT_EQ(length.Values2()[1], 0.0);

    CChartContainerData charts;
    CStatistics stats;
    // This object only creates the charts; the values come from the separate length statistic
    // above.
    stats.Create(0x05, Settings());
    stats.CreateCharts(charts);
    EXPECT_EQ(length.UpdateCharts(charts, 0), 2);
    const double s = length.Values2()[0];
    EXPECT_EQ(Ys(charts, "Avg_Travel"), (std::vector<double>{5.5, 7.0}));
    EXPECT_EQ(Ys(charts, "Avg_Travel+Dev"), (std::vector<double>{5.5 + s, 7.0}));
    EXPECT_EQ(Ys(charts, "Avg_Travel-Dev"), (std::vector<double>{5.5 - s, 7.0}));
    EXPECT_EQ(Xs(charts, "Avg_Travel-Dev"), (std::vector<double>{1.0, 2.0}));
}
