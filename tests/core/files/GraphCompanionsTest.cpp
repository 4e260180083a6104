/*
 * Checks how a colony graph file is saved and loaded together with its two companion files, one
 * for the charts and one for the start-cities chart. Saving is expected to replace the three as
 * one set: stale companions disappear, and a failure leaves the old files as they were. Loading
 * takes a companion only if it fits the colony, by its last epoch or its number of bars, and
 * otherwise reports it and goes on. The tests work on real files in temporary folders, and the
 * load test changes its folder step by step, so its blocks depend on their order.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ColonyFixture.h"
#include "FileTestUtil.h"
#include "chart/CChartContainerData.h"
#include "files/CChartsFile.h"
#include "files/CColonyGraphFile.h"
#include "files/CGraphCompanions.h"
#include "files/CStartCitiesFile.h"
#include "stats/CStartCitiesData.h"
#include "TestContext.h"

namespace {

namespace fs = std::filesystem;

class GraphCompanions : public filetest::ColonyFileTest {
protected:
    // Adds two charts whose points lie at x = 1 to the given count, so the last x plays the part
    // of the last epoch: 54 points make a chart that ends at epoch 54. A count of 0 adds charts
    // without points, and a second call adds to what is already there.
    static void FillCharts(CChartContainerData& c, int points) {
        std::vector<CChartPoint> p;
        for (int i = 1; i <= points; ++i) {
            p.push_back({static_cast<double>(i), 10.0 / i});
        }
        c.AddChart(true, true, "Best", "", 3, 0, 3, 0, 0xFF006400u, p, false);
        c.AddChart(false, true, "Worst", "", 3, 0, 3, 0, 0xFFDC143Cu, p, false);
    }
    // Makes one bar per city: for n = 4 the pairs are (1, 0), (2, 1), (3, 2) and (4, 0). The
    // offsets are set to values that the load test can recognise.
    static CStartCitiesData Bars(int n) {
        CStartCitiesData d;
        d.SetOffsets(4.0f, 90.0f);
        std::vector<StartCityBar> bars;
        for (int i = 0; i < n; ++i) {
            bars.emplace_back(static_cast<float>(i + 1), static_cast<float>(i % 3));
        }
        d.Replace(bars);
        return d;
    }
};

TEST_F(GraphCompanions, NamesFollowTheGraphFileTitle) {
    EXPECT_EQ(fs::path("/d/run/g_Charts.xml"), CGraphCompanions::ChartsPath("/d/run/g.xml"));
    EXPECT_EQ(fs::path("/d/run/g_CitiesChart.xml"), CGraphCompanions::CitiesChartPath("/d/run/g.xml"));
    // Just the last extension is cut off, so a dot inside the title stays.
    EXPECT_EQ(fs::path("a.b_Charts.xml"), CGraphCompanions::ChartsPath("a.b.xml"));
    EXPECT_TRUE(CGraphCompanions::HasXmlExtension("/x/g.xml"));
    // The extension is compared with letter case.
    EXPECT_FALSE(CGraphCompanions::HasXmlExtension("/x/g.XML"));
    EXPECT_FALSE(CGraphCompanions::HasXmlExtension("/x/g"));
}

TEST_F(GraphCompanions, SaveWritesCompanionsOnlyWithChartDataAndDeletesStaleOnes) {
    filetest::TempDir dir;
    const auto graph = dir / "g.xml";
    // Ten cities at epoch 5, which matches the ten bars and the five chart points used below.
    const CColony colony = MakeColony(10, 5);
    CChartContainerData charts;
    FillCharts(charts, 5);

    auto out = CGraphCompanions::Save(graph, colony, nullptr, charts, Bars(10));
    ASSERT_TRUE(out.Failure.Ok()) << out.Failure.Message;
    EXPECT_TRUE(out.ChartsWritten);
    EXPECT_TRUE(out.CitiesChartWritten);
    EXPECT_TRUE(fs::exists(dir / "g_Charts.xml"));
    EXPECT_TRUE(fs::exists(dir / "g_CitiesChart.xml"));

    // A start-cities chart without one bar per city is not written, and the old one is gone.
    out = CGraphCompanions::Save(graph, colony, nullptr, charts, Bars(9));
    EXPECT_TRUE(out.Failure.Ok());
    EXPECT_TRUE(fs::exists(dir / "g_Charts.xml"));
    EXPECT_FALSE(fs::exists(dir / "g_CitiesChart.xml"));

    // No chart data yet: both old companions are deleted and none written.
    CGraphCompanions::Save(graph, colony, nullptr, charts, Bars(10));
    CChartContainerData empty;
    // The container now has two charts but no points, which counts as having no chart data.
    FillCharts(empty, 0);
    out = CGraphCompanions::Save(graph, colony, nullptr, empty, Bars(10));
    EXPECT_TRUE(out.Failure.Ok());
    EXPECT_TRUE(out.GraphWritten);
    EXPECT_FALSE(out.ChartsWritten);
    EXPECT_FALSE(fs::exists(dir / "g_Charts.xml"));
    // The start-cities companion goes too, although its ten bars still match the ten cities:
    // without chart data neither companion is kept.
    EXPECT_FALSE(fs::exists(dir / "g_CitiesChart.xml"));
}

TEST_F(GraphCompanions, SelectedChartAloneGoesIntoTheCompanion) {
    filetest::TempDir dir;
    const CColony colony = MakeColony(10, 3);
    CChartContainerData charts;
    FillCharts(charts, 3);
    // Selects the second chart added, "Worst"; the name check below shows that the selection
    // decides what is written, and not the order.
    charts.SelectChart(1);
    ASSERT_TRUE(CGraphCompanions::Save(dir / "g.xml", colony, nullptr, charts, Bars(10)).ChartsWritten);
    CChartContainerData read;
    ASSERT_TRUE(CChartsFile::ReadFile(dir / "g_Charts.xml", read).Ok());
    ASSERT_EQ(1u, read.GetChartCount());
    EXPECT_EQ("Worst", read.GetCharts().begin()->second.GetName());
}

// The charts have points and could be written by themselves, so the missing charts file shows that
// a refused graph stops its companions as well.
TEST_F(GraphCompanions, AFailedGraphWriteWritesNoCompanion) {
    filetest::TempDir dir;
    CColony tiny = TestColony();
    CChartContainerData charts;
    FillCharts(charts, 3);
    const auto out = CGraphCompanions::Save(dir / "g.xml", tiny, nullptr, charts, Bars(10));
    EXPECT_FALSE(out.Failure.Ok());
    EXPECT_FALSE(out.GraphWritten);
    EXPECT_FALSE(fs::exists(dir / "g_Charts.xml"));
}

TEST_F(GraphCompanions, AFailedCompanionLeavesTheOldSetWholeAndNamesItself) {
    filetest::TempDir dir;
    const auto graph = dir / "g.xml";
    CChartContainerData charts;
    FillCharts(charts, 5);
    ASSERT_TRUE(CGraphCompanions::Save(graph, MakeColony(10, 5), nullptr, charts, Bars(10)).Failure.Ok());
    // The texts of the old set are kept here, to be compared after the failed save.
    const std::string oldGraph = filetest::Slurp(graph);
    const std::string oldCities = filetest::Slurp(dir / "g_CitiesChart.xml");

    // The charts companion cannot be written (a folder with something in it stands at its name).
    fs::remove(dir / "g_Charts.xml");
    // A folder that is not empty cannot be removed by a plain remove, nor replaced by renaming a
    // file over it, so the failure does not depend on access rights.
    fs::create_directories(dir / "g_Charts.xml" / "inside");
    FillCharts(charts, 7);
    // The colony is at epoch 7 where the saved one was at 5, so the save has new content to write.
    const auto out = CGraphCompanions::Save(graph, MakeColony(10, 7), nullptr, charts, Bars(10));
    EXPECT_FALSE(out.Failure.Ok());
    // The graph counts as not written even though the obstacle concerns the charts file alone.
    EXPECT_FALSE(out.GraphWritten);
    EXPECT_FALSE(out.ChartsWritten);
    EXPECT_EQ(dir / "g_Charts.xml", out.FailedFile);
    EXPECT_NE(std::string::npos, out.Failure.Message.find("g_Charts.xml")) << out.Failure.Message;
    EXPECT_EQ(oldGraph, filetest::Slurp(graph));
    EXPECT_EQ(oldCities, filetest::Slurp(dir / "g_CitiesChart.xml"));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) {
        ++entries;
    }
    // The three are the graph, the start-cities chart and the folder standing at the charts name.
    // The iteration does not descend, so the folder "inside" is not counted.
    EXPECT_EQ(3u, entries) << "no temporary file is left behind";
}

TEST_F(GraphCompanions, CompanionsOfAnotherRunAreNamedAndIgnored) {
    filetest::TempDir dir;
    const auto graph = dir / "g.xml";
    CChartContainerData charts;
    FillCharts(charts, 54);
    ASSERT_TRUE(CGraphCompanions::Save(graph, MakeColony(10, 54), nullptr, charts, Bars(10)).Failure.Ok());
    // Beside the file of a colony at epoch 51, and a start-cities chart of 12 cities.
    CColony colony = MakeColony(10, 51);
    // Any value other than 51 would do; it lets the check below show that the load moved the first
    // epoch.
    colony.Init_Epoch = 2;
    // Overwrites the companion saved above with a consistent file of 12 cities and 12 bars, which
    // is valid in itself but does not fit a colony of 10.
    ASSERT_TRUE(CStartCitiesFile::WriteFile(dir / "g_CitiesChart.xml", MakeColony(12, 1).Graph, Bars(12)).Ok());
    int32_t mask = 0x21;
    CChartContainerData target;
    // One point per chart marks the caller's own data, so that a replacement by the 54-point
    // charts would be noticed.
    FillCharts(target, 1);
    CStartCitiesData cities = Bars(10);
    const auto out = CGraphCompanions::Load(graph, colony, mask, target, cities);
    EXPECT_FALSE(out.ChartsLoaded);
    EXPECT_FALSE(out.CitiesChartLoaded);
    // The start-cities chart is judged first and the charts second; each message and the file it
    // concerns share an index in the two lists.
    ASSERT_EQ(2u, out.Messages.size());
    EXPECT_EQ("The start-cities chart file is not this colony's: it has 12 bars, the colony 10 cities",
              out.Messages[0].Message);
    EXPECT_EQ(dir / "g_CitiesChart.xml", out.MessageFiles[0]);
    EXPECT_EQ("The charts file is not this colony's: its chart 'Best' ends at epoch 54, the colony at epoch 51",
              out.Messages[1].Message);
    EXPECT_EQ(dir / "g_Charts.xml", out.MessageFiles[1]);
    EXPECT_EQ(dir / "g_Charts.xml", out.IgnoredFile);
    // The run numbers its next epoch 52, and so do the charts it starts.
    EXPECT_EQ(51, colony.Init_Epoch);
    EXPECT_EQ(1u, target.GetCharts().begin()->second.GetPointCount());
    // The start-cities bit 0x20 is dropped because its chart was not loaded: 0x21 becomes 0x01.
    // The other bit stays.
    EXPECT_EQ(0x01, mask);
}

// The blocks share one folder and take it apart: both companions, then no start-cities chart, then
// broken charts, then none. Each block works on its own copy of the saved colony, so changes to
// the epochs do not carry over.
TEST_F(GraphCompanions, LoadFollowsTheCompanionsThatExist) {
    filetest::TempDir dir;
    const auto graph = dir / "g.xml";
    const CColony saved = MakeColony(10, 6);
    CChartContainerData charts;
    FillCharts(charts, 6);
    ASSERT_TRUE(CGraphCompanions::Save(graph, saved, nullptr, charts, Bars(10)).Failure.Ok());

    // Both companions, start-cities statistic on.
    {
        CColony colony = saved;
        // Differs from the loaded epoch 6, which makes the later check meaningful.
        colony.Init_Epoch = 1;
        int32_t mask = 0x21;
        CChartContainerData target;
        CStartCitiesData cities;
        const auto out = CGraphCompanions::Load(graph, colony, mask, target, cities);
        EXPECT_TRUE(out.ChartsLoaded);
        EXPECT_TRUE(out.CitiesChartLoaded);
        EXPECT_EQ(6, colony.Init_Epoch);
        EXPECT_EQ(0x21, mask);
        EXPECT_EQ(2u, target.GetChartCount());
        EXPECT_EQ(Bars(10).Bars(), cities.Bars());
        EXPECT_EQ(90.0f, cities.OffsetY());
    }
    // The start-cities companion is missing: the statistic is dropped from the mask.
    fs::remove(dir / "g_CitiesChart.xml");
    {
        CColony colony = saved;
        int32_t mask = 0x21;
        CChartContainerData target;
        // Starts with three bars, so the empty result shows that the load cleared them.
        CStartCitiesData cities = Bars(3);
        const auto out = CGraphCompanions::Load(graph, colony, mask, target, cities);
        EXPECT_TRUE(out.ChartsLoaded);
        EXPECT_EQ(0x01, mask);
        EXPECT_TRUE(cities.Bars().empty());
    }
    // A broken charts file: the load still counts, the message is kept and the file named, and
    // the chart data begin at the loaded epoch so that their points carry their epochs.
    filetest::Spit(dir / "g_Charts.xml", "<Charts><Container");
    {
        CColony colony = saved;
        colony.Init_Epoch = 2;
        // The start-cities statistic is off here, so its missing file adds no message and the one
        // for the broken charts file stands alone.
        int32_t mask = 0x01;
        CChartContainerData target;
        FillCharts(target, 1);
        CStartCitiesData cities;
        const auto out = CGraphCompanions::Load(graph, colony, mask, target, cities);
        EXPECT_FALSE(out.ChartsLoaded);
        EXPECT_EQ(6, colony.Init_Epoch);
        ASSERT_EQ(1u, out.Messages.size());
        // Column 18 is the end of the broken text: 8 characters for the first tag and 10 for the
        // unfinished one.
        EXPECT_EQ("Can't load chart file \nnot well-formed XML at line 1, column 18: Error parsing start element tag",
                  out.Messages[0].Message);
        ASSERT_EQ(1u, out.MessageFiles.size());
        EXPECT_EQ(dir / "g_Charts.xml", out.MessageFiles[0]);
        EXPECT_EQ(dir / "g_Charts.xml", out.IgnoredFile);
        // The single point of the caller's chart is still there, so a charts file that fails to
        // parse does not clear the container.
        EXPECT_EQ(1u, target.GetCharts().begin()->second.GetPointCount());
    }
    // No charts companion: chart data begin now.
    fs::remove(dir / "g_Charts.xml");
    {
        CColony colony = saved;
        // Set apart from 6 again, to show that a missing charts file moves the first epoch just as
        // a broken one does.
        colony.Init_Epoch = 2;
        int32_t mask = 0x01;
        CChartContainerData target;
        CStartCitiesData cities;
        const auto out = CGraphCompanions::Load(graph, colony, mask, target, cities);
        EXPECT_FALSE(out.ChartsLoaded);
        EXPECT_EQ(6, colony.Init_Epoch);
    }
    // Saved before the first epoch: the start-cities chart is emptied, nothing else happens.
    {
        CColony colony = saved;
        // Epoch 0 decides this case. The start-cities file is missing as in the second block, yet
        // the mask keeps its bit 0x20.
        colony.Curr_Epoch = 0;
        colony.Init_Epoch = 0;
        int32_t mask = 0x21;
        CChartContainerData target;
        CStartCitiesData cities = Bars(4);
        CGraphCompanions::Load(graph, colony, mask, target, cities);
        EXPECT_TRUE(cities.Bars().empty());
        EXPECT_EQ(0x21, mask);
        EXPECT_EQ(0, colony.Init_Epoch);
    }
}

} // namespace
