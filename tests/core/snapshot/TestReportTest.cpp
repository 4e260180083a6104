// The texts of the printed test report.
#include <gtest/gtest.h>

#include "snapshot/CTestReport.h"

namespace {

// One unit per character, so the widths in the table below are plain character counts.
const TextWidth kChars = [](const std::string& s) { return static_cast<double>(s.size()); };

// A space left at the end of a line does not count: "Alpha = 1, Beta = 2," is exactly 20 wide and
// fits in 20, whereas CEdgeTable::Reflow counts the space and breaks earlier. If a single piece
// cannot fit, the result is an empty list, not a partial wrap, so callers can tell failure from
// success.
TEST(CTestReport, CommaWrappingTable) {
    struct Case {
        const char* name;
        const char* paragraph;
        double width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"fits", "Algorithm Name: Ant System\n", 40, {"Algorithm Name: Ant System"}},
        {"two lines", "Alpha = 1, Beta = 2, Evap = 0.1\n", 20, {"Alpha = 1, Beta = 2,", "Evap = 0.1"}},
        {"one piece a line", "a = 1, bb = 22, ccc = 333\n", 10, {"a = 1,", "bb = 22,", "ccc = 333"}},
        {"leading spaces dropped", "x,    y,    z", 4, {"x,", "y,", "z"}},
        {"comma-free piece too wide", "short, ThisPieceIsMuchTooWideForTheBlock, end\n", 20, {}},
        {"no comma and too wide", "NoCommaAndTooWideForTheBlock\n", 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.lines, CTestReport::WrapAtCommas(c.paragraph, kChars, c.width));
    }
}

// A closed walk 1 -> 2 -> 0 -> 1 on a complete graph. The distance 1 + u + v/8 differs for each
// direction, so a swapped edge shows up. The travel length is set by hand and is not the sum of
// the walked edges (2.25 + 3 + 1.125 = 6.375).
CAnt TourAnt() {
    CAnt ant;
    for (int32_t i = 0; i < 3; ++i) {
        ant.Graph.AddVertex(CVertex{i, "City_" + std::to_string(i), false, float(i), 0.0f});
    }
    for (int32_t u = 0; u < 3; ++u) {
        for (int32_t v = 0; v < 3; ++v) {
            if (u != v) {
                ant.Graph.AddEdge(u, v, CEdge{false, 1.0 + u + v / 8.0, 0.123456});
            }
        }
    }
    for (int32_t v : {1, 2, 0, 1}) {
        ant.Travel_Path.PushVertex(ant.Graph, v);
    }
    ant.StartCity = 1;
    ant.Curr_Epoch = 17;
    ant.TravelLength = 7.123456;
    ant.Graph.Props().GraphName = "Ant System";
    return ant;
}

// The order of the paragraphs is fixed, with the reset text last. The test sets none of the
// numbers expected in the algorithm data, so changing the default graph properties changes p[3].
TEST(CTestReport, Paragraphs) {
    ReportData d;
    d.AlgName = "Ant System";
    d.ParamsText = "Params\n";
    d.MutationText = "Mutation not enabled\n";
    d.ResetText = "Reset not enabled\n";
    d.ColonyEpoch = 1000;
    d.CitiesNum = 3;
    d.BestToDate = TourAnt();
    const std::vector<std::string> p = CTestReport::Paragraphs(d);
    ASSERT_EQ(7u, p.size());
    EXPECT_EQ("Travel length = 7.123, Epoch = 17 of 1000 passes\n", p[0]);
    EXPECT_EQ("Number of cities: 3, Start City 1, City Name City_1\n", p[1]);
    EXPECT_EQ("Algorithm Name: Ant System\n", p[2]);
    EXPECT_EQ("Algorithm data: SymMut = true, Sym = false, StartPher = 0.5, Alpha = 1, Beta = 1, "
              "EvapFactor = 0.1, CitiesExtent = 1\n",
              p[3]);
    EXPECT_EQ("Reset not enabled\n", p[6]);
}

// std::tm counts years from 1900, months from 0 and weekdays from Sunday, so 11 is December and 2
// is Tuesday. Day, hour and minute are padded to two digits.
TEST(CTestReport, TitleWithTheLocalTime) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 1;
    t.tm_wday = 2;
    t.tm_hour = 9;
    t.tm_min = 5;
    EXPECT_EQ("Test Report: Ant System      Tue, Dec 01, 2026, 09:05", CTestReport::Title("Ant System", t));
}

// A closed tour of n cities holds n + 1 vertices, the first one repeated at the end. Four vertices
// therefore match 3 cities but not 4, and the mismatch gives no rows at all. Row 0 is the edge 1
// -> 2 with the length 1 + 1 + 2/8 = 2.25.
TEST(CTestReport, TourRowsOnlyForAClosedTour) {
    const CAnt ant = TourAnt();
    const std::vector<TourRow> rows = CTestReport::TourRows(ant, 3);
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ("City_1", rows[0].Cells[0]);
    EXPECT_EQ("City_2", rows[0].Cells[1]);
    EXPECT_EQ("2.25", rows[0].Cells[2]);
    EXPECT_EQ("0.1235", rows[0].Cells[3]);
    EXPECT_EQ("City_1", rows[2].Cells[1]);
    EXPECT_TRUE(CTestReport::TourRows(ant, 4).empty());
}

// With 11 as the second argument the page number moves on every 10 rows here: 0, 10 and 20 give
// pages 1, 2 and 3. A plain 10 / 11 + 1 would still give page 1 for the second call.
TEST(CTestReport, TablePageText) {
    EXPECT_EQ("Table Page 1 (Cont'd)\n", CTestReport::TablePageText(0, 11, true));
    EXPECT_EQ("Table Page 2 (Cont'd)\n", CTestReport::TablePageText(10, 11, true));
    EXPECT_EQ("Table Page 3\n", CTestReport::TablePageText(20, 11, false));
}

} // namespace
