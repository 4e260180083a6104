/*
 * Checks how the statistics picked by a bit mask turn a colony's epochs into chart points. Create
 * builds the statistics and CreateCharts gives the container fresh, empty charts for them; after
 * that every epoch collects values, and RefreshCharts hands the new ones to the charts and fits
 * the axis ranges. The x of a point is the epoch number, which is why a refresh needs the colony's
 * Init_Epoch. When a container already holds loaded points, TakeOverCharts runs before the new
 * epochs. Mask, registry and reset rules are tested apart from any run, on the settings object
 * that the fixture shares within a test.
 */
#include "StatsFixture.h"
#include "TestContext.h"

#include <stdexcept>

#include "stats/CTStatBest.h"

using CStatisticsTest = StatsTest;

// The default mask makes a single statistic, but it fills two charts, so the counts of statistics
// and charts differ.
TEST_F(CStatisticsTest, DefaultMaskChartsBestAndBestToDateAtEveryEpoch) {
    CColony colony = MakeColony(20);
    CStatistics stats;
    stats.Create(Settings().StatMask, Settings());
    ASSERT_EQ(stats.Map().size(), 1u);
    CChartContainerData charts;
    stats.CreateCharts(charts);
    ASSERT_EQ(charts.GetChartCount(), 2u);

    CASTravel as;
    CEpochStep step;
    std::vector<double> best, bestToDate;
    for (int i = 0; i < 100; ++i) {
        // Collection happens in the step's callback, while the expected lengths are read from the
        // colony after the step. The two must agree for each epoch.
        step.Run(colony, as, [&](CColony& c) { stats.Collect(c); });
        best.push_back(colony.AntAt(Ant_LastIterBest).TravelLength);
        bestToDate.push_back(colony.AntAt(Ant_BestToDate).TravelLength);
    }
    // One refresh after 100 epochs must deliver all the collected values, not just the latest.
    stats.RefreshCharts(charts, colony.Init_Epoch);
    EXPECT_EQ(Xs(charts, "Best"), Range(1, 100));
    EXPECT_EQ(Xs(charts, "BestToDate"), Range(1, 100));
    EXPECT_EQ(Ys(charts, "Best"), best);
    EXPECT_EQ(Ys(charts, "BestToDate"), bestToDate);
}

// The rows are compared by position, so they fix the order of the charts as well as their style.
// Just the first two are visible at the start.
TEST_F(CStatisticsTest, TheSevenBitsMakeFourteenChartsInTableOrder) {
    struct Row {
        const char* name;
        uint32_t colour;
        float pen;
        bool visible;
    };
    const Row rows[] = {
        {"Best", 0xFF006400u, 3.0f, true},
        {"BestToDate", 0xFF8B0000u, 2.0f, true},
        {"Worst", 0xFFDC143Cu, 3.0f, false},
        {"WorstToDate", 0xFFFF7F50u, 2.0f, false},
        {"Avg_Travel", 0xFF00008Bu, 2.0f, false},
        {"Avg_Travel+Dev", 0xFF00008Bu, 2.0f, false},
        {"Avg_Travel-Dev", 0xFF00008Bu, 2.0f, false},
        {"Avg_Distance", 0xFF008B8Bu, 2.0f, false},
        {"Avg_Dst+Dev", 0xFF008B8Bu, 2.0f, false},
        {"Avg_Dst-Dev", 0xFF008B8Bu, 2.0f, false},
        {"Avg_Branch", 0xFF8B008Bu, 2.0f, false},
        {"Avg_Branch+Dev", 0xFF8B008Bu, 2.0f, false},
        {"Avg_Branch-Dev", 0xFF8B008Bu, 2.0f, false},
        {"BestAfterReset", 0xFF8B0000u, 2.0f, false},
    };
    CStatistics stats;
    stats.Create(0x7F, Settings());
    ASSERT_EQ(stats.Map().size(), 7u);
    // 0x7F sets bits 0 to 6, and each statistic's id is its bit number, so the map's keys must run
    // 0, 1, 2 and so on without a gap.
    int32_t id = 0;
    for (const auto& [key, stat] : stats.Map()) {
        EXPECT_EQ(key, id);
        EXPECT_EQ(stat->GetID(), id++);
    }
    CChartContainerData charts;
    // A leftover chart with a point: CreateCharts has to remove it, or the count and every
    // position below would be off by one.
    charts.AddChart(true, true, "Old", "", 3, 0, 1.0f, 0.0f, 0xFF000000u, {{1.0, 1.0}}, false);
    stats.CreateCharts(charts);
    ASSERT_EQ(charts.GetChartCount(), std::size(rows));
    auto it = charts.GetCharts().begin();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CChart& c = (it++)->second;
        EXPECT_EQ(c.GetName(), row.name);
        EXPECT_EQ(c.GetColour(), row.colour);
        EXPECT_EQ(c.GetPenWidth(), row.pen);
        EXPECT_EQ(c.IsVisible(), row.visible);
        EXPECT_TRUE(c.ArePointsShown());
        EXPECT_EQ(c.GetPrecisionY(), 3);
        EXPECT_EQ(c.GetDashStyle(), 0);
        EXPECT_EQ(c.GetTension(), 0.0f);
        EXPECT_EQ(c.GetNameY(), "Y");
        EXPECT_FALSE(c.HasPoints());
    }
}

// Compares what is built with the definition table itself, so a statistic added there is covered
// without a change here. It needs its bit in kFullMask and a registered creator, or the sizes
// differ or Create throws.
TEST_F(CStatisticsTest, FullMaskMakesEveryStatisticOfTheTableWithItsCharts) {
    CStatistics stats;
    stats.Create(CStatistics::kFullMask, Settings());
    CChartContainerData charts;
    stats.CreateCharts(charts);
    ASSERT_EQ(stats.Map().size(), Stats::Statistics().size());
    auto chart = charts.GetCharts().begin();
    auto stat = stats.Map().begin();
    for (const StatisticDef& def : Stats::Statistics()) {
        SCOPED_TRACE(def.Caption);
        EXPECT_EQ(stat->first, def.Id);
        EXPECT_EQ((stat++)->second->GetNames(), def.Names());
        // An uncharted statistic still takes its place in the map, but the loop is skipped and the
        // chart iterator stays put, keeping both walks in step with the table.
        for (size_t c = 0; def.Charted && c < def.SeriesCount(); ++c) {
            ASSERT_NE(chart, charts.GetCharts().end());
            const CChart& made = (chart++)->second;
            EXPECT_EQ(made.GetName(), def.Series[c].Name);
            EXPECT_EQ(made.GetColour(), def.Series[c].Style.Colour);
            EXPECT_EQ(made.GetPenWidth(), def.Series[c].Style.PenWidth);
            EXPECT_EQ(made.GetDashStyle(), def.Series[c].Style.Dash);
            EXPECT_EQ(made.IsVisible(), def.Series[c].Style.Visible);
        }
    }
    // Every chart has been matched, so none was made beyond the table's series.
    EXPECT_EQ(chart, charts.GetCharts().end());
}

// Two runs of 30 epochs are refreshed after 10 and after 30 epochs each. The charts must end up
// with x from 1 to 60 exactly once, so a refresh may add only the values gathered since the one
// before.
TEST_F(CStatisticsTest, SecondRunContinuesWithoutRepeatsAndApplyStartsOver) {
    CColony colony = MakeColony(12, 1.0f, false, 1.0, 1.0, 0.1, 30);
    CStatistics stats;
    // Leaves out bit 0x40, the one for STAT_RST. The loop below expects a point at every epoch
    // from each chart.
    stats.Create(0x7F & ~0x40, Settings());
    CChartContainerData charts;
    stats.CreateCharts(charts);
    for (int run = 0; run < 2; ++run) {
        // Preparing the second run must keep the values of the first: the statistic is later
        // compared with the whole chart of 60 points.
        stats.PrepareForRun(colony.MaxRun);
        RunEpochs(colony, stats, 10);
        stats.RefreshCharts(charts, colony.Init_Epoch);
        RunEpochs(colony, stats, 20);
        stats.RefreshCharts(charts, colony.Init_Epoch);
    }
    for (const auto& [index, chart] : charts.GetCharts()) {
        SCOPED_TRACE(chart.GetName());
        EXPECT_EQ(Xs(charts, chart.GetName()), Range(1, 60));
    }
    EXPECT_EQ(stats.Find(STAT_BEST)->Values(), Ys(charts, "Best"));

    // Apply again: new statistics, empty charts, charts from x = 1 on the next run.
    stats.Create(0x03, Settings());
    stats.CreateCharts(charts);
    EXPECT_EQ(charts.GetChartCount(), 4u);
    EXPECT_TRUE(stats.Find(STAT_BEST)->Values().empty());
    // Starts the colony's epochs over. Together with the new statistics this makes x begin at 1
    // again instead of going on from 60.
    colony.InitRun(30, colony.Graph);
    RunEpochs(colony, stats, 5);
    stats.RefreshCharts(charts, colony.Init_Epoch);
    EXPECT_EQ(Xs(charts, "Worst"), Range(1, 5));
}

// The value range follows the visible charts only. Its lower end is -0.1 unless a visible value is
// more negative, and its upper end is the largest visible value.
TEST_F(CStatisticsTest, RefreshFitsTheValueRangeToTheShownCharts) {
    CColony colony = MakeColony(15);
    CStatistics stats;
    // Best and BestToDate shown; the longer average travel lengths hidden.
    stats.Create(0x05, Settings());
    CChartContainerData charts;
    stats.CreateCharts(charts);
    RunEpochs(colony, stats, 7);
    stats.RefreshCharts(charts, colony.Init_Epoch);
    EXPECT_EQ(charts.GetRangeX(), (CChartRange{1.0, 7.0}));
    double shownHi = 0.0;
    double hiddenHi = 0.0;
    for (const auto& [index, chart] : charts.GetCharts()) {
        double& hi = chart.IsVisible() ? shownHi : hiddenHi;
        hi = std::max(hi, chart.GetMaxY());
    }
    // Guards the test itself: unless a hidden chart reaches higher than the shown ones, the next
    // check could not tell whether hidden charts are ignored.
    ASSERT_GT(hiddenHi, shownHi);
    // Lengths are positive: the value range still starts below zero.
    EXPECT_EQ(charts.GetRangeY(), (CChartRange{-0.1, shownHi}));

    // A hidden negative value leaves the range alone; shown, it sets its minimum.
    const int32_t negative =
        charts.AddChart(false, true, "Negative", "", 3, 0, 1.0f, 0.0f, 0xFF000000u, {{3.0, -2.5}}, false);
    // Epoch 8 extends the x range while the hidden -2.5 leaves the y minimum at -0.1.
    RunEpochs(colony, stats, 1);
    stats.RefreshCharts(charts, colony.Init_Epoch);
    EXPECT_EQ(charts.GetRangeY().min, -0.1);
    EXPECT_EQ(charts.GetRangeX(), (CChartRange{1.0, 8.0}));
    charts.ShowChart(negative, true, false);
    RunEpochs(colony, stats, 1);
    stats.RefreshCharts(charts, colony.Init_Epoch);
    EXPECT_EQ(charts.GetRangeY().min, -2.5);
}

// With no chart at all there is no range. The visible but empty chart does not count as shown, so
// the hidden A and B decide together: x from 1 to 4, y from -0.05 to 9.
TEST_F(CStatisticsTest, FittedRangesCountEveryChartWhenNoneIsShown) {
    CChartContainerData charts;
    EXPECT_FALSE(CStatistics::FittedRanges(charts).has_value());
    charts.AddChart(false, true, "A", "", 3, 0, 1.0f, 0.0f, 0xFF000000u, {{2.0, 5.0}, {4.0, 9.0}}, false);
    charts.AddChart(false, true, "B", "", 3, 0, 1.0f, 0.0f, 0xFF000000u, {{1.0, -0.05}, {3.0, 1.0}}, false);
    charts.AddChart(true, true, "Empty", "", 3, 0, 1.0f, 0.0f, 0xFF000000u, {}, false);
    const std::optional<CStatistics::Ranges> all = CStatistics::FittedRanges(charts);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->x, (CChartRange{1.0, 4.0}));
    // A negative minimum above -0.1 stays as it is.
    EXPECT_EQ(all->y, (CChartRange{-0.05, 9.0}));
    // Index 0 is chart A. Once it is shown, B's -0.05 no longer counts and the y minimum falls
    // back to -0.1. The x range stays 1 to 4 although A spans only 2 to 4, so x still takes in
    // hidden charts.
    charts.ShowChart(0, true, false);
    EXPECT_EQ(CStatistics::FittedRanges(charts)->y, (CChartRange{-0.1, 9.0}));
    EXPECT_EQ(CStatistics::FittedRanges(charts)->x, (CChartRange{1.0, 4.0}));
}

TEST_F(CStatisticsTest, LoadedChartsKeepTheirPointsAhead) {
    // A colony loaded at epoch 50 with its charts: the new values follow the loaded points.
    CColony colony = MakeColony(12);
    // Create is never called on this object, so it holds no statistics and the 50 epochs merely
    // advance the colony.
    CStatistics none;
    RunEpochs(colony, none, 50);
    // Puts the colony in the state of one loaded at epoch 50: new epochs count on from here.
    colony.Init_Epoch = colony.Curr_Epoch;
    CChartContainerData charts;
    CStatistics stats;
    stats.Create(0x01, Settings());
    stats.CreateCharts(charts);
    std::vector<CChartPoint> loaded;
    for (int x = 1; x <= 50; ++x) {
        loaded.push_back({static_cast<double>(x), 100.0 - x});
    }
    charts.AppendPoints(charts.GetChartIdx("Best"), loaded, false);
    charts.AppendPoints(charts.GetChartIdx("BestToDate"), loaded, false);
    // Comes after the loaded points are in and before new values are collected, so that the
    // refreshes append behind those points.
    stats.TakeOverCharts(charts);

    RunEpochs(colony, stats, 10);
    stats.RefreshCharts(charts, colony.Init_Epoch);
    RunEpochs(colony, stats, 5);
    stats.RefreshCharts(charts, colony.Init_Epoch);
    EXPECT_EQ(Xs(charts, "Best"), Range(1, 65));
    const std::vector<double> ys = Ys(charts, "Best");
    // The statistic holds just the 15 new values, while the chart holds 50 loaded ones ahead of
    // them. The last loaded y is 100 - 50 = 50, which shows that the old points were not
    // overwritten.
    EXPECT_EQ(std::vector<double>(ys.begin() + 50, ys.end()), stats.Find(STAT_BEST)->Values());
    EXPECT_EQ(ys[49], 50.0);
}

// With no loaded points to follow, x still starts at Init_Epoch + 1 = 41, not at 1.
TEST_F(CStatisticsTest, LoadedColonyWithoutChartsChartsFromItsEpoch) {
    CColony colony = MakeColony(12);
    CStatistics none;
    RunEpochs(colony, none, 40);
    colony.Init_Epoch = colony.Curr_Epoch;
    CChartContainerData charts;
    CStatistics stats;
    stats.Create(0x01, Settings());
    stats.CreateCharts(charts);
    RunEpochs(colony, stats, 3);
    stats.RefreshCharts(charts, colony.Init_Epoch);
    EXPECT_EQ(Xs(charts, "BestToDate"), (std::vector<double>{41.0, 42.0, 43.0}));
}

// Reserving ahead keeps the value vectors from reallocating during a run. An unchanged data
// pointer after 40 epochs proves it, since growing past the capacity would move the buffer.
TEST_F(CStatisticsTest, PreparingReservesAWholeRun) {
    CColony colony = MakeColony(10, 1.0f, false, 1.0, 1.0, 0.1, 40);
    CStatistics stats;
    stats.Create(0x01, Settings());
    stats.PrepareForRun(colony.MaxRun);
    const CTStatBase& best = *stats.Find(STAT_BEST);
    EXPECT_GE(best.Values().capacity(), 40u);
    const double* data = best.Values().data();
    RunEpochs(colony, stats, 40);
    EXPECT_EQ(best.Values().data(), data);
    // The 40 values already held stay, so room for another run means a capacity of at least 80, in
    // both value vectors.
    stats.PrepareForRun(colony.MaxRun);
    EXPECT_GE(best.Values().capacity(), 80u);
    EXPECT_GE(best.Values2().capacity(), 80u);
}

// The registry knows only STAT_BEST, so mask 0x01 works while 0x03 asks for an id without a
// creator. The explicit catch is there to compare the message as well as the type.
TEST_F(CStatisticsTest, UnknownIdIsARuntimeError) {
    StatRegistry bestOnly;
    bestOnly.Register(STAT_BEST, [] { return std::make_unique<CTStatBest>(); });
    CStatistics stats;
    stats.UseRegistry(bestOnly);
    EXPECT_NO_THROW(stats.Create(0x01, Settings()));
    try {
        stats.Create(0x03, Settings());
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unknown res statisticsID");
    }
    // An id can be registered once; a second attempt is refused with false.
    EXPECT_FALSE(bestOnly.Register(STAT_BEST, [] { return std::make_unique<CTStatBest>(); }));
}

// The question is needed only while the mask holds 0x40 and resets are not allowed. Allowing them
// keeps the mask at 0x41; declining clears that bit, leaving 0x01, and Create then makes no
// STAT_RST.
TEST_F(CStatisticsTest, ResetQuestionDropsTheResetsBitWhenDeclined) {
    Settings().StatMask = 0x41;
    EXPECT_TRUE(CStatistics::ResetQuestionNeeded(Settings()));
    Settings().RstAllowed = true; // the user allowed resets in the dialog
    EXPECT_FALSE(CStatistics::ResetQuestionNeeded(Settings()));
    EXPECT_FALSE(CStatistics::DropResetsIfNotAllowed(Settings()));
    EXPECT_EQ(Settings().StatMask, 0x41);
    Settings().RstAllowed = false; // declined
    EXPECT_TRUE(CStatistics::DropResetsIfNotAllowed(Settings()));
    EXPECT_EQ(Settings().StatMask, 0x01);
    CStatistics stats;
    stats.Create(Settings().StatMask, Settings());
    EXPECT_EQ(stats.Find(STAT_RST), nullptr);
}

// A valid mask has bit 0 set and no bit outside kFullMask. 0x02 fails the first rule, (full << 1)
// | 1 only the second, and -1 has every bit set, so it fails the second too.
TEST_F(CStatisticsTest, MaskValidity) {
    constexpr int32_t full = CStatistics::kFullMask;
    const std::pair<int32_t, bool> cases[] = {{0x01, true}, {0x7F, true},      {0x41, true},
                                              {full, true}, {0x00, false},     {0x02, false},
                                              {-1, false},  {full + 1, false}, {(full << 1) | 1, false}};
    for (const auto& [mask, valid] : cases) {
        SCOPED_TRACE(mask);
        EXPECT_EQ(CStatistics::IsValidMask(mask), valid);
    }
}
