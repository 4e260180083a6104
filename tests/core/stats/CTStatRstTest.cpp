#include "StatsFixture.h"
#include "TestContext.h"

#include "stats/CTStatRst.h"

using CTStatRstTest = StatsTest;

TEST_F(CTStatRstTest, FollowsBestToDateUntilAResetThenStartsOver) {
    CColony colony = MakeColony(15);
    // Every epoch counts as converged; three in a row fire the reset action "Reset".
    Settings().RstAllowed = true;
    Settings().RstTrsh = 15;
    Settings().RstCntTrsh = 3;
    Settings().RstAction = RST_RESET;
    CStatistics stats;
    stats.Create(0x41, Settings());
    RunEpochs(colony, stats, 12);
    const std::vector<double>& rst = stats.Find(STAT_RST)->Values();
    const std::vector<double>& best = stats.Find(STAT_BEST)->Values();
    const std::vector<double>& toDate = stats.Find(STAT_BEST)->Values2();
    ASSERT_EQ(rst.size(), 12u);
    EXPECT_EQ(colony.NumOfResets, 4);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rst[i], toDate[i]);
    }
    // Epoch 4 begins with the restart: its best after reset is that epoch's best.
    for (size_t i : {3u, 6u, 9u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rst[i], best[i]);
        EXPECT_GE(rst[i], toDate[i]);
        EXPECT_LE(rst[i + 1], rst[i]);
    }

    CChartContainerData charts;
    stats.CreateCharts(charts);
    stats.RefreshCharts(charts, 0);
    EXPECT_EQ(Ys(charts, "BestAfterReset"), rst);
}
