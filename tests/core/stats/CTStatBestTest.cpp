/*
 * Checks that the best and worst statistics record the tour lengths of four named ants, the last
 * epoch's and the ones to date. One test drives whole epochs and compares the series with lengths
 * read from the colony, then with the charts. The others call Collect directly on a prepared
 * colony, once with equal lengths and once with ants removed.
 */
#include "StatsFixture.h"
#include "TestContext.h"

#include <stdexcept>

#include "stats/CTStatBest.h"
#include "stats/CTStatWorst.h"

using CTStatBestTest = StatsTest;

TEST_F(CTStatBestTest, FollowTheNamedAntsAndTheToDateSeriesAreMonotone) {
    CColony colony = MakeColony(25);
    CStatistics stats;
    stats.Create(0x03, Settings());
    CASTravel as;
    CEpochStep step;
    std::vector<double> expect[4];
    for (int i = 0; i < 60; ++i) {
        // Collect runs inside the epoch step, while the expected lengths are read after Run
        // returns. The exact comparison below therefore also needs the step to leave these four
        // ants alone once it has collected.
        step.Run(colony, as, [&](CColony& c) { stats.Collect(c); });
        const int32_t keys[] = {Ant_LastIterBest, Ant_BestToDate, Ant_LastIterWorst, Ant_WorstToDate};
        for (int k = 0; k < 4; ++k) {
            expect[k].push_back(colony.AntAt(keys[k]).TravelLength);
        }
    }
    const CTStatBase& best = *stats.Find(STAT_BEST);
    const CTStatBase& worst = *stats.Find(STAT_WORST);
    EXPECT_EQ(best.Values(), expect[0]);
    EXPECT_EQ(best.Values2(), expect[1]);
    EXPECT_EQ(worst.Values(), expect[2]);
    EXPECT_EQ(worst.Values2(), expect[3]);
    // Epoch 1: the epoch's ants are the ants to date.
    EXPECT_EQ(best.Values()[0], best.Values2()[0]);
    EXPECT_EQ(worst.Values()[0], worst.Values2()[0]);
    // Starts at 1 because each value to date is compared with the one before it.
    for (size_t i = 1; i < 60; ++i) {
        EXPECT_LE(best.Values2()[i], best.Values2()[i - 1]);
        EXPECT_GE(worst.Values2()[i], worst.Values2()[i - 1]);
        EXPECT_LE(best.Values2()[i], best.Values()[i]);
        EXPECT_GE(worst.Values2()[i], worst.Values()[i]);
    }

    CChartContainerData charts;
    stats.CreateCharts(charts);
    // A single refresh after 60 epochs must deliver the whole series, not just the latest value.
    stats.RefreshCharts(charts, 0);
    EXPECT_EQ(Ys(charts, "Worst"), expect[2]);
    EXPECT_EQ(Ys(charts, "WorstToDate"), expect[3]);
}

TEST_F(CTStatBestTest, EqualLengthsFillAllFourSeries) {
    CColony colony = MakeColony(10);
    for (int32_t key : {Ant_LastIterBest, Ant_BestToDate, Ant_LastIterWorst, Ant_WorstToDate}) {
        colony.Ant(key).TravelLength = 3.25;
    }
    CTStatBest best;
    CTStatWorst worst;
    best.Collect(colony);
    worst.Collect(colony);
    EXPECT_EQ(best.Values(), std::vector<double>{3.25});
    EXPECT_EQ(best.Values2(), std::vector<double>{3.25});
    EXPECT_EQ(worst.Values(), std::vector<double>{3.25});
    EXPECT_EQ(worst.Values2(), std::vector<double>{3.25});
}

TEST_F(CTStatBestTest, MissingNamedAntFailsAndKeepsTheSeriesAlike) {
    CColony colony = MakeColony(10);
    CTStatBest best;
    CTStatWorst worst;
    // Only the ants to date are removed, so the first value of each pair can still be read. The
    // empty series below show that Collect appends nothing unless both ants exist; otherwise the
    // two series would differ in length.
    colony.Ants.erase(Ant_BestToDate);
    colony.Ants.erase(Ant_WorstToDate);
    EXPECT_THROW(best.Collect(colony), std::invalid_argument);
    EXPECT_THROW(worst.Collect(colony), std::invalid_argument);
    EXPECT_TRUE(best.Values().empty());
    EXPECT_TRUE(worst.Values().empty());
}
