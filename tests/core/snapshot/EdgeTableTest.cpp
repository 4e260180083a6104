// The edge view's rules: its tables, page flags, key moves, the paper-page estimate, title reflow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "snapshot/CEdgeTable.h"

namespace {

/** Three cities 0 -> 1 -> 2 -> 0 walked in that order, on a complete graph. */
struct Walk {
    CColonyGraph ant;
    CColonyGraph colony;
    CAntPath path;

    Walk() {
        const float xy[3][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 2.0f}};
        for (int32_t i = 0; i < 3; ++i) {
            ant.AddVertex(CVertex{i, "C" + std::to_string(i), false, xy[i][0], xy[i][1]});
        }
        for (int32_t u = 0; u < 3; ++u) {
            for (int32_t v = 0; v < 3; ++v) {
                if (u != v) {
                    const double d = std::hypot(xy[u][0] - xy[v][0], xy[u][1] - xy[v][1]);
                    ant.AddEdge(u, v, CEdge{v == (u + 1) % 3, d, 0.5 + u + 0.25 * v});
                }
            }
        }
        ant.Props().Alpha = 1.0;
        ant.Props().Beta = 1.0;
        ant.Props().CitiesExtent = 2.0f;
        ant.Props().StartID = 0;
        colony = ant;
        for (int32_t e = 0; e < colony.EdgeCount(); ++e) {
            colony.SetPher(e, 10.0 + e);
        }
        for (int32_t v : {0, 1, 2, 0}) {
            path.PushVertex(ant, v);
        }
    }
};

TEST(CEdgeTable, EdgeRowsInOutEdgeOrderWithTheTraveledRow) {
    const Walk w;
    int32_t traveled = -2;
    const std::vector<EdgeTableRow> rows = CEdgeTable::EdgeRows(w.ant, w.colony, 1, &traveled);
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("0", rows[0].Cells[0]);
    EXPECT_EQ("C0", rows[0].Cells[1]);
    EXPECT_EQ("1", rows[0].Cells[2]);
    EXPECT_EQ("1.5", rows[0].Cells[3]);
    EXPECT_FALSE(rows[0].Traveled);
    EXPECT_TRUE(rows[1].Traveled);
    EXPECT_EQ(2, traveled);
    EXPECT_EQ("2.2361", rows[1].Cells[2]); // sqrt(5) with 5 digits
    // The updated pheromone is the colony's edge at the same position: edges 2 and 3 are city 1's.
    EXPECT_EQ("12", rows[0].Cells[5]);
    EXPECT_EQ("13", rows[1].Cells[5]);
    // Weights 2/1 * 1.5 = 3 and 2/sqrt(5) * 2 = 1.7889; the probabilities add up to 1.
    const double p0 = std::atof(rows[0].Cells[4].c_str());
    const double p1 = std::atof(rows[1].Cells[4].c_str());
    EXPECT_NEAR(1.0, p0 + p1, 1e-4);
    EXPECT_EQ("0.62645", rows[0].Cells[4]); // 3 / 4.78885
    EXPECT_TRUE(CEdgeTable::EdgeRows(w.ant, w.colony, 3).empty());
}

TEST(CEdgeTable, PathRowsTakeTheWalkedEdges) {
    const Walk w;
    const std::vector<EdgeTableRow> rows = CEdgeTable::PathRows(w.path, w.ant, w.colony);
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ("1", rows[0].Cells[0]);
    EXPECT_EQ("2", rows[1].Cells[0]);
    EXPECT_EQ("0", rows[2].Cells[0]);
    for (const EdgeTableRow& r : rows) {
        EXPECT_TRUE(r.Traveled);
        EXPECT_FALSE(r.Cells[4].empty());
    }
    EXPECT_EQ("13", rows[1].Cells[5]);
}

TEST(CEdgeTable, PageFlags) {
    EXPECT_EQ(12, CEdgeTable::PageFlags(-1, 20));
    EXPECT_EQ(15, CEdgeTable::PageFlags(0, 20));
    EXPECT_EQ(15, CEdgeTable::PageFlags(18, 20));
    EXPECT_EQ(3, CEdgeTable::PageFlags(19, 20));
}

TEST(CEdgeTable, KeyMovesTable) {
    struct Case {
        int32_t rows, visible, first;
        TableKey key;
        int32_t expected;
    };
    const Case cases[] = {
        // All rows visible: nothing moves.
        {10, 10, 0, TableKey::Down, 0},
        {5, 10, 0, TableKey::End, 0},
        // Down while rows remain below, then no further.
        {19, 12, 0, TableKey::Down, 1},
        {19, 12, 7, TableKey::Down, 7},
        {19, 12, 6, TableKey::Down, 7},
        // Up only with rows above.
        {19, 12, 0, TableKey::Up, 0},
        {19, 12, 3, TableKey::Up, 2},
        // Page Down: b while more than b remain beyond, else to the end.
        {40, 12, 0, TableKey::PageDown, 12},
        {40, 12, 12, TableKey::PageDown, 24},
        {40, 12, 24, TableKey::PageDown, 28},
        {40, 12, 28, TableKey::PageDown, 28},
        {24, 12, 0, TableKey::PageDown, 12},
        {19, 12, 0, TableKey::PageDown, 7},
        // Page Up by min(b, rows above).
        {40, 12, 28, TableKey::PageUp, 16},
        {40, 12, 5, TableKey::PageUp, 0},
        {40, 12, 0, TableKey::PageUp, 0},
        {40, 12, 17, TableKey::End, 28},
        {40, 12, 17, TableKey::Home, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << "/" << c.visible << "/" << c.first << "/" << int(c.key));
        EXPECT_EQ(c.expected, CEdgeTable::KeyMove(c.rows, c.visible, c.first, c.key));
    }
}

TEST(CEdgeTable, PaperPageEstimateTable) {
    struct Case {
        int32_t cities, rows, page, perPaper;
        PaperPages expected;
    };
    const Case cases[] = {
        {20, 19, 3, 12, {2, 42}},  // a city page
        {20, 19, -1, 12, {2, 42}}, // the path page needs the extra row
        {20, 11, -1, 12, {1, 21}}, // 12 rows on the path page fill one paper page
        {20, 12, -1, 12, {2, 22}}, // 13 do not
        {20, 12, 0, 12, {1, 22}},  // exact multiple on a city page
        {20, 24, 0, 12, {2, 43}},  // two exact paper pages per city, three for the path
        {10, 9, 0, 0, {9, 100}},   // no room counts as one row per paper page
        {0, 0, -1, 12, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cities << "/" << c.rows << "/" << c.page << "/" << c.perPaper);
        EXPECT_EQ(c.expected, CEdgeTable::EstimatePages(c.cities, c.rows, c.page, c.perPaper));
    }
}

TEST(CEdgeTable, WarningText) {
    EXPECT_EQ("Selected screen page takes 2 paper pages,\nAll pages need 42 paper pages.\n"
              "Screen page #1 shows ant's path,\nfor other pages source vertex's ID = page nmb -2\n",
              CEdgeTable::WarningText({2, 42}));
}

TEST(CEdgeTable, ReflowTable) {
    // One unit per character.
    const TextWidth chars = [](const std::string& s) { return static_cast<double>(s.size()); };
    struct Case {
        const char* text;
        double width;
        const char* expected;
    };
    const Case cases[] = {
        {"short", 20, "short\n"},
        {"two\nlines", 20, "two lines\n"},
        // The prefix counts with its ", ": "Alpha = 1, Beta = 2, " is 21 wide.
        {"Alpha = 1, Beta = 2, Evap = 0.1", 20, "Alpha = 1,\nBeta = 2, Evap = 0.1\n"},
        {"Alpha = 1, Beta = 2, Evap = 0.1", 21, "Alpha = 1, Beta = 2,\nEvap = 0.1\n"},
        {"Alpha = 1, Beta = 2, Evap = 0.1", 12, "Alpha = 1,\nBeta = 2,\nEvap = 0.1\n"},
        {"NoCommasAtAllInThisText", 10, "NoCommasAtAllInThisText\n"},
        {"Averyveryverylongpiece, b", 10, "Averyveryverylongpiece, b\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string out = CEdgeTable::Reflow(c.text, chars, c.width);
        EXPECT_EQ(c.expected, out);
    }
    EXPECT_EQ(3, CEdgeTable::LineCount("Alpha = 1,\nBeta = 2,\nEvap = 0.1\n"));
}

} // namespace
