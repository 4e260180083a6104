/*
 * Checks how chart containers are saved to XML and read back: which charts a write selects, what a
 * round trip keeps, and how a reader treats odd or broken input. Fill builds the container most
 * tests start from and Write turns it into text, while ChartsWith and kGoodChart give hand-made
 * files that tests alter by replacing a piece of text. Refusals are checked by their exact message
 * and by writing the target out before and after, so a change to a message or to the sample
 * chart's text touches several tests at once. The last test goes through real files in a temporary
 * directory.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "FileTestUtil.h"
#include "chart/CChartContainerData.h"
#include "files/CChartsFile.h"
#include "files/XmlFile.h"

namespace {

// X counts from 1, which also keeps the division away from zero. A scale of 10 gives (1, 10.1),
// (2, 5.1), (3, 3.43...), so many Y values have no short decimal form and test the digits kept in
// the file.
std::vector<CChartPoint> Points(int n, double scale) {
    std::vector<CChartPoint> p;
    for (int i = 1; i <= n; ++i) {
        p.push_back({static_cast<double>(i), scale / i + 0.1});
    }
    return p;
}

// The three charts differ in every property that the round trip compares one by one. Worst is
// added with both leading flags off and is the one the write tests count as hidden; its empty Y
// name covers empty text.
void Fill(CChartContainerData& c) {
    c.SetContainerName("Statistics");
    c.SetNameX("Epoch");
    c.SetPrecisionX(0);
    c.AddChart(true, true, "Best", "Length", 3, 0, 3.0f, 0.0f, 0xFF006400u, Points(5, 10.0), false);
    c.AddChart(false, false, "Worst", "", 4, 2, 2.5f, 0.25f, 0x80DC143Cu, Points(7, 20.0), false);
    c.AddChart(true, true, "Avg_Travel+Dev", "Y", 2, 5, 1.0f, 0.5f, 0x01020304u, Points(3, 1.0 / 3.0), false);
}

// A failed write is reported without stopping the test, and the caller gets whatever text was
// produced.
std::string Write(const CChartContainerData& c, const std::string& name, bool all) {
    std::ostringstream out;
    const FileResult r = CChartsFile::Write(out, c, name, all);
    EXPECT_TRUE(r.Ok()) << r.Message;
    return out.str();
}

// Counts parsed elements, because a text search for Chart would also hit ChartNmb, Chart_Data and
// the other names that begin with it.
size_t ChartCount(const std::string& file) {
    pugi::xml_document doc;
    EXPECT_TRUE(LoadXml(doc, file, "x").Ok());
    return ElementsByName(doc, "Chart").size();
}

// Covers the name filter together with the last argument of Write. An empty name selects by the
// flag alone: true takes all three charts, false only the two visible ones.
TEST(ChartsFile, WhichChartsAreWritten) {
    CChartContainerData c;
    Fill(c);
    std::string file = Write(c, "", true);
    EXPECT_EQ(3u, ChartCount(file));
    EXPECT_NE(std::string::npos, file.find("<ChartNmb xmlns=\"\" Total=\"3\" />"));
    file = Write(c, "Worst", true);
    EXPECT_EQ(1u, ChartCount(file));
    EXPECT_NE(std::string::npos, file.find("Total=\"1\""));
    file = Write(c, "", false);
    EXPECT_EQ(2u, ChartCount(file)) << "the hidden chart stays out";
    // Three refused writes share this stream, so the final check that it is empty shows that none
    // of them put out even a header.
    std::ostringstream out;
    EXPECT_EQ(FC_FAILED, CChartsFile::Write(out, c, "Worst", false).Code) << "a hidden chart alone";
    EXPECT_EQ(FC_FAILED, CChartsFile::Write(out, c, "Nope", true).Code);
    EXPECT_EQ(FC_FAILED, CChartsFile::Write(out, CChartContainerData{}, "", true).Code);
    EXPECT_TRUE(out.str().empty());
}

TEST(ChartsFile, RoundTripRestoresEveryChart) {
    CChartContainerData c;
    Fill(c);
    const std::string file = Write(c, "", true);
    CChartContainerData read;
    // This chart must be gone afterwards: reading replaces the container's charts and does not add
    // to them.
    read.AddChart(true, true, "old", "", 3, 0, 1, 0, 0, Points(2, 1), false);
    const FileResult r = CChartsFile::Read(file, read);
    ASSERT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ("Statistics", read.GetContainerName());
    EXPECT_EQ("Epoch", read.GetNameX());
    EXPECT_EQ(0, read.GetPrecisionX());
    ASSERT_EQ(3u, read.GetChartCount());
    // The two containers are walked side by side in order. The count asserted above keeps this
    // iterator from running past the end.
    auto it = read.GetCharts().begin();
    for (const auto& [index, w] : c.GetCharts()) {
        SCOPED_TRACE(w.GetName());
        const CChart& g = (it++)->second;
        EXPECT_EQ(w.GetName(), g.GetName());
        EXPECT_EQ(w.GetNameY(), g.GetNameY());
        EXPECT_EQ(w.GetPrecisionY(), g.GetPrecisionY());
        EXPECT_EQ(w.GetColour(), g.GetColour());
        EXPECT_EQ(w.IsVisible(), g.IsVisible());
        EXPECT_EQ(w.GetDashStyle(), g.GetDashStyle());
        EXPECT_EQ(w.GetPenWidth(), g.GetPenWidth());
        EXPECT_EQ(w.GetTension(), g.GetTension());
        EXPECT_EQ(w.GetPoints(), g.GetPoints());
        // Expected to be true for every chart, Worst included, and not compared with the written
        // chart.
        EXPECT_TRUE(g.ArePointsShown());
    }
}

// A chart without points is still a valid one to write. It has a count of 0, no Pnt element, and
// sample numbers formatted by the container for X and by the chart itself for Y.
TEST(ChartsFile, AnEmptyChartIsWrittenWithSampleValues) {
    CChartContainerData c;
    c.AddChart(true, true, "Empty", "", 3, 0, 2, 0, 0xFF000000u, {}, false);
    const std::string file = Write(c, "", true);
    EXPECT_NE(std::string::npos, file.find("DataPnts_Nmb=\"0\""));
    EXPECT_EQ(std::string::npos, file.find("<Pnt"));
    EXPECT_NE(std::string::npos, file.find("Sample_X_Val=\"" + c.FormatX(1.1234567) + "\""));
    EXPECT_NE(std::string::npos, file.find("Sample_Y_Val=\"" + c.FindChart(0)->FormatY(1.123456) + "\""));
}

// Wraps chart text in a minimal file. Total stays 1 whatever is passed in, also when a test passes
// two Chart elements.
std::string ChartsWith(const std::string& chart) {
    return "<Charts><Container Cont_Name='c' Name_X='X' Precision_X='3'/>" + chart + "<ChartNmb Total='1'/></Charts>";
}

// Tests swap parts of this text by searching for them, so spacing, quotes and attribute order must
// match the search strings used below.
const std::string kGoodChart = "<Chart Name='A' Precision_Y='3' Name_Y='Y'><Chart_Colors Alpha='255' Red='1' "
                               "Green='2' Blue='3'/><Chart_Visuals Visibility='false' DashStyle='1' PenWidth='2' "
                               "Tension='0'/><Chart_Data><Pnt X='1' Y='2'/><Pnt X='2' Y='3'/></Chart_Data></Chart>";

// Only the exact lower-case word hides a chart. False with a capital, no and 0 all read as
// visible.
TEST(ChartsFile, VisibilityIsFalseOnlyForFalse) {
    for (const char* text : {"False", "no", "true", "0"}) {
        SCOPED_TRACE(text);
        std::string chart = kGoodChart;
        // The 7 covers the word false with its two quotes.
        chart.replace(chart.find("'false'"), 7, std::string("'") + text + "'");
        CChartContainerData c;
        ASSERT_TRUE(CChartsFile::Read(ChartsWith(chart), c).Ok());
        EXPECT_TRUE(c.FindChart(0)->IsVisible());
    }
    CChartContainerData c;
    ASSERT_TRUE(CChartsFile::Read(ChartsWith(kGoodChart), c).Ok());
    EXPECT_FALSE(c.FindChart(0)->IsVisible());
    // Alpha 255, red 1, green 2 and blue 3 are packed from the highest byte down, giving
    // 0xFF010203.
    EXPECT_EQ(0xFF010203u, c.FindChart(0)->GetColour());
}

// The childless chart comes first, yet A ends up at index 0, so a skipped chart uses up no index.
TEST(ChartsFile, AChartWithoutChildrenIsSkipped) {
    CChartContainerData c;
    ASSERT_TRUE(CChartsFile::Read(ChartsWith("<Chart Name='E' Precision_Y='3' Name_Y='Y'/>" + kGoodChart), c).Ok());
    ASSERT_EQ(1u, c.GetChartCount());
    EXPECT_EQ("A", c.FindChart(0)->GetName());
}

TEST(ChartsFile, RefusalsLeaveTheTargetAsItWas) {
    // Swaps the first match of from. The text must occur in kGoodChart, since std::string::replace
    // throws when find has returned npos.
    auto withChart = [](const std::string& from, const std::string& to) {
        std::string chart = kGoodChart;
        chart.replace(chart.find(from), from.size(), to);
        return ChartsWith(chart);
    };
    struct Case {
        const char* name;
        std::string file;
        const char* message;
    };
    // Each case breaks one thing, and the whole message is compared, spelling and line breaks
    // included. Several different faults share one message, so the case name in the trace tells
    // them apart.
    const Case cases[] = {
        {"wrong root", "<StartCitiesData><Container/></StartCitiesData>", "It is not a chart file"},
        {"no charts", "<Charts><Container Cont_Name='c' Name_X='X' Precision_X='3'/></Charts>", "File has no charts"},
        {"no container", "<Charts>" + kGoodChart + "</Charts>", "Can't get container params"},
        {"container name", "<Charts><Container Name_X='X' Precision_X='3'/>" + kGoodChart + "</Charts>",
         "Can_t read attribute value\n'Container' has no attribute 'Cont_Name'"},
        {"huge X precision",
         "<Charts><Container Cont_Name='c' Name_X='X' Precision_X='2000000000'/>" + kGoodChart + "</Charts>",
         "Can't get container params"},
        {"huge Y precision", withChart("Precision_Y='3'", "Precision_Y='99999'"), "Can't read the chart's name"},
        {"chart name", withChart("Name='A' ", ""), "Can_t read attribute value\n'Chart' has no attribute 'Name'"},
        {"visibility missing", withChart("Visibility='false' ", ""),
         "Can't read attribute value\n'Chart_Visuals' has no attribute 'Visibility'"},
        // Children go by position: the data element is then read as the visuals.
        {"no visuals", withChart("<Chart_Visuals Visibility='false' DashStyle='1' PenWidth='2' Tension='0'/>", ""),
         "Can't read attribute value\n'Chart_Data' has no attribute 'Visibility'"},
        {"visuals text", withChart("<Chart_Visuals Visibility='false' DashStyle='1' PenWidth='2' Tension='0'/>", "t"),
         "Can't read the chart visial attributes"},
        {"dash style", withChart("DashStyle='1'", "DashStyle='77'"), "Can't read the chart visial attributes"},
        {"pen width", withChart("PenWidth='2'", "PenWidth='1e30'"), "Can't read the chart visial attributes"},
        {"no data", withChart("<Chart_Data><Pnt X='1' Y='2'/><Pnt X='2' Y='3'/></Chart_Data>", ""),
         "Can't read data point"},
        {"last point text", withChart("<Pnt X='2' Y='3'/>", "text"), "Can't read data point"},
        {"colour byte", withChart("Red='1'", "Red='256'"),
         "Can't read attribute value\n'Chart_Colors' attribute 'Red' = \"256\" is not a whole number from 0 to 255"},
        {"colour text", withChart("<Chart_Colors Alpha='255' Red='1' Green='2' Blue='3'/>", "x"),
         "Can't get chart color"},
        {"nan point", withChart("X='1'", "X='nan'"),
         "Can't read attribute value\n'Pnt' attribute 'X' = \"nan\" is not a finite number"},
        {"not xml", "<Charts",
         "Can't load chart file \nnot well-formed XML at line 1, column 7: Error parsing start element tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChartContainerData target;
        // The target starts with charts of its own, so a reader that cleared or partly filled it
        // before refusing would change the second written text.
        Fill(target);
        const std::string before = Write(target, "", true);
        const FileResult r = CChartsFile::Read(c.file, target);
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(c.message, r.Message);
        EXPECT_EQ(FileMessageKind::ErrorBox, r.Kind);
        EXPECT_EQ(before, Write(target, "", true));
    }
}

// Text in place of a point that isn't the last one is accepted and leaves (0, 0) there, so later
// points keep their positions. The same text in the last place is refused, as the table above
// shows.
TEST(ChartsFile, AnEarlierTextPointStaysAtTheOrigin) {
    CChartContainerData c;
    std::string chart = kGoodChart;
    chart.replace(chart.find("<Pnt X='1' Y='2'/>"), 18, "gap");
    ASSERT_TRUE(CChartsFile::Read(ChartsWith(chart), c).Ok());
    EXPECT_EQ((std::vector<CChartPoint>{{0, 0}, {2, 3}}), c.FindChart(0)->GetPoints());
}

TEST(ChartsFile, TheContainerOperationsGoThroughTheChartsFileKind) {
    CChartsFileIO io;
    filetest::TempDir dir;
    CChartContainerData c;
    Fill(c);
    std::string message;
    EXPECT_EQ(0, CChartFileIO::SaveContainer(&io, c, (dir / "charts.xml").string(), true, message)) << message;
    // The call still returns 0 for this name, so the return value alone doesn't tell whether a
    // file was written.
    EXPECT_EQ(0, CChartFileIO::SaveContainer(&io, c, (dir / "charts.txt").string(), true, message));
    EXPECT_FALSE(std::filesystem::exists(dir / "charts.txt")) << "a name without .xml writes nothing";
    CChartContainerData loaded;
    EXPECT_EQ(0, CChartFileIO::LoadContainer(&io, loaded, (dir / "charts.xml").string(), message)) << message;
    EXPECT_EQ(3u, loaded.GetChartCount());
    // The failed load reports through message and leaves the three charts loaded before.
    EXPECT_NE(0, CChartFileIO::LoadContainer(&io, loaded, (dir / "missing.xml").string(), message));
    EXPECT_EQ("Can't load chart file \nNo such file or directory", message);
    EXPECT_EQ(3u, loaded.GetChartCount());
}

} // namespace
