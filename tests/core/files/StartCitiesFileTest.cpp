/*
 * Checks how the chart of start cities is stored as XML: two drawing offsets and one bar per city.
 * Small builders make a graph, its bars and file text; the tests then write and read back, or feed
 * text to the reader directly to reach its refusals. The writer checks the bars against the graph,
 * while the reader sees no graph and judges the text alone.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CityPlacement.h"
#include "FileTestUtil.h"
#include "files/CStartCitiesFile.h"
#include "stats/CStartCitiesData.h"

namespace {

CColonyGraph Graph(int32_t n) {
    CitiesTable cities;
    AutomaticPlacement(cities, n, 1.0f);
    return BuildCityGraph(cities, CityGraphSettings{});
}

std::vector<StartCityBar> Bars(int32_t n) {
    // City i gets the bar (1 + i, 7i mod 11 + 0.1). Bars 0 to 3 hold 0.1, 7.1, 3.1 and 10.1, so
    // the second values are neither sorted nor repeated among the first eleven, and a swapped bar
    // would show.
    std::vector<StartCityBar> bars;
    for (int32_t i = 0; i < n; ++i) {
        bars.emplace_back(1.0f + static_cast<float>(i), static_cast<float>(i * 7 % 11) + 0.1f);
    }
    return bars;
}

std::string Write(const CColonyGraph& g, const std::vector<StartCityBar>& bars) {
    std::ostringstream out;
    EXPECT_TRUE(CStartCitiesFile::Write(out, g, 12.5f, 301.25f, bars).Ok());
    return out.str();
}

// Gives a file with the offsets and the wanted number of bars, bar i at X = i; extra goes in after
// the last bar, just before the closing tag.
std::string File(int cities, const std::string& extra = {}) {
    std::string s = "<StartCitiesData>\n\t<Drawing Offs_X='1' Offs_Y='2'/>";
    for (int i = 0; i < cities; ++i) {
        s += "\n\t<Start_City Name='c' X='" + std::to_string(i) + "' Nmb_of_Starts='3'/>";
    }
    return s + extra + "\n</StartCitiesData>";
}

TEST(StartCitiesFile, RoundTripKeepsOffsetsAndBarsInOrder) {
    const CColonyGraph g = Graph(10);
    const std::string file = Write(g, Bars(10));
    // The bars carry no names, so City_3 comes from the graph's vertex.
    EXPECT_NE(std::string::npos, file.find("<Start_City xmlns=\"\" Name=\"City_3\""));
    float x = 0;
    float y = 0;
    std::vector<StartCityBar> bars;
    ASSERT_TRUE(CStartCitiesFile::Read(file, x, y, bars).Ok());
    EXPECT_EQ(12.5f, x);
    EXPECT_EQ(301.25f, y);
    EXPECT_EQ(Bars(10), bars);
}

TEST(StartCitiesFile, WriterRefusesSmallGraphsAndMismatchedBarsSilently) {
    std::ostringstream out;
    FileResult r = CStartCitiesFile::Write(out, Graph(10), 0, 0, Bars(9));
    EXPECT_EQ(FC_FAILED, r.Code);
    EXPECT_EQ(FileMessageKind::None, r.Kind);
    // Two bars match two cities, so here the size of the graph is the reason.
    r = CStartCitiesFile::Write(out, Graph(2), 0, 0, Bars(2));
    EXPECT_EQ(FC_FAILED, r.Code);
    // Both refusals come before the first byte is written.
    EXPECT_TRUE(out.str().empty());
}

TEST(StartCitiesFile, BarCountIsNotComparedWithTheGraph) {
    float x = 0;
    float y = 0;
    std::vector<StartCityBar> bars;
    ASSERT_TRUE(CStartCitiesFile::Read(File(12), x, y, bars).Ok());
    EXPECT_EQ(12u, bars.size());
    EXPECT_EQ(11.0f, bars.back().first);
}

TEST(StartCitiesFile, RefusalsLeaveTheOutputsAsTheyWere) {
    struct Case {
        const char* name;
        std::string file;
        const char* message;
    };
    // Several rows depend on counts. File(2) with an extra bar has three bars, so the missing
    // attribute is what fails. The wrong root has four children, so their number is no reason to
    // refuse it. The last text has 17 characters in the root tag and 8 after it, hence column 25.
    const Case cases[] = {
        {"one bar", File(1), "Not enough cities in the graph"},
        {"two bars", File(2), "Not enough cities in the colony graph"},
        {"last child text", File(3, "\n\ttrailing text"), "Error in reading cities chart"},
        {"wrong root", "<Charts><a/><b/><c/><d/></Charts>", "It is not a StartCitiesData file"},
        {"offsets not an element",
         "<StartCitiesData>text<a X='1' Nmb_of_Starts='1'/><a X='1' Nmb_of_Starts='1'/>"
         "<a X='1' Nmb_of_Starts='1'/></StartCitiesData>",
         "Can't read drawing offsets of cities chart"},
        {"missing starts", File(2, "<Start_City X='1'/>"),
         "Can't read attribute value\n'Start_City' has no attribute 'Nmb_of_Starts'"},
        {"nan offset", "<StartCitiesData><Drawing Offs_X='nan' Offs_Y='0'/><a/><b/><c/></StartCitiesData>",
         "Can't read attribute value\n'Drawing' attribute 'Offs_X' = \"nan\" is not a finite number of single "
         "precision"},
        {"not xml", "<StartCitiesData><Drawing",
         "Can't load file \nnot well-formed XML at line 1, column 25: Error parsing start element tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs start with values that no file here holds, so a partly filled result would
        // show.
        float x = 5;
        float y = 6;
        std::vector<StartCityBar> bars{{9.0f, 9.0f}};
        const FileResult r = CStartCitiesFile::Read(c.file, x, y, bars);
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(c.message, r.Message);
        EXPECT_EQ(FileMessageKind::ErrorBox, r.Kind);
        EXPECT_EQ(5, x);
        EXPECT_EQ(6, y);
        EXPECT_EQ((std::vector<StartCityBar>{{9.0f, 9.0f}}), bars);
    }
}

TEST(StartCitiesFile, EarlierTextChildrenAreSkippedAndElementNamesNotChecked) {
    float x = 0;
    float y = 0;
    std::vector<StartCityBar> bars;
    // The text junk lies between two elements and is passed over; the same kind of text as the
    // last child is refused above.
    const std::string file = "<StartCitiesData><Anything Offs_X='1' Offs_Y='2'/>junk<Bar X='1' Nmb_of_Starts='2'/>"
                             "<Bar X='3' Nmb_of_Starts='4'/><Bar X='5' Nmb_of_Starts='6'/></StartCitiesData>";
    ASSERT_TRUE(CStartCitiesFile::Read(file, x, y, bars).Ok());
    EXPECT_EQ((std::vector<StartCityBar>{{1, 2}, {3, 4}, {5, 6}}), bars);
}

TEST(StartCitiesFile, WritesTheChartData) {
    CStartCitiesData chart;
    chart.SetOffsets(3.0f, 4.0f);
    chart.Replace(Bars(10));
    const filetest::TempDir dir;
    const auto path = dir / "chart.xml";
    ASSERT_TRUE(CStartCitiesFile::WriteFile(path, Graph(10), chart).Ok());
    float x = 0;
    float y = 0;
    std::vector<StartCityBar> bars;
    ASSERT_TRUE(CStartCitiesFile::ReadFile(path, x, y, bars).Ok());
    EXPECT_EQ(3.0f, x);
    EXPECT_EQ(Bars(10), bars);
}

} // namespace
