#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/CAntPath.h"
#include "engine/CColonyGraph.h"

/** One row of the edge view's table: whether the ant took the edge, and the six cells. */
struct EdgeTableRow {
    bool Traveled = false;
    int32_t Target = -1; ///< the target vertex of the row's edge
    /** ID, Target, Distance, Pheromone, Prob. of choice, Updated Pher. */
    std::array<std::string, 6> Cells;
};

/** The key moves of the edge table. */
enum class TableKey { PageUp, PageDown, Home, End, Up, Down };

/** How many paper pages the edge printout takes. */
struct PaperPages {
    int32_t Selected = 0; ///< the current screen page
    int32_t All = 0;      ///< every screen page

    bool operator==(const PaperPages&) const = default;
};

/** Measures a text's width in the layout's units. */
using TextWidth = std::function<double(const std::string&)>;

/**
 * The rules of the edge view and its printout that need no window: the edge table of a source city,
 * the table of the ant's walked edges, the page flags, the key moves, the paper-page estimate and
 * the reflow of the titles.
 */
class CEdgeTable {
public:
    /** The column titles, in column order. */
    static const std::array<std::string, 6>& ColumnTitles();

    /** The rows of source city a: its out-edges in the ant's graph in list order, 5 significant
     *  digits; probabilities over all out-edges; the updated pheromone from the colony's graph at
     *  the same position. traveledTarget (may be null) gets the target of the last traveled row,
     *  -1 when there is none. Empty when a is not a vertex. */
    static std::vector<EdgeTableRow> EdgeRows(const CColonyGraph& antGraph, const CColonyGraph& colonyGraph, int32_t a,
                                              int32_t* traveledTarget = nullptr);
    /** The rows of the path table: for each city of the walk its traveled out-edges, the last of
     *  them with its probability of choice. */
    static std::vector<EdgeTableRow> PathRows(const CAntPath& path, const CColonyGraph& antGraph,
                                              const CColonyGraph& colonyGraph);

    /** The button flags of a page: 12 on the path page (-1), 3 on the last city's page, 15 else. */
    static int32_t PageFlags(int32_t page, int32_t cities);
    /** The first visible row after a key; nothing moves while all rows are visible. */
    static int32_t KeyMove(int32_t rows, int32_t visible, int32_t first, TableKey key);

    /** Paper pages: the current screen page takes ceil((r + [p = -1]) / q), all pages need
     *  n * ceil(r / q) + ceil((r + 1) / q); q below 1 counts as 1. */
    static PaperPages EstimatePages(int32_t cities, int32_t rows, int32_t page, int32_t rowsPerPaper);
    /** The warning of the print dialog for an estimate. */
    static std::string WarningText(const PaperPages& pages);

    /** A title reflowed to a width: line feeds become spaces; while the rest is wider than the width,
     *  the longest prefix ending with ", " that fits ends its line after the comma; a line feed
     *  ends the text. */
    static std::string Reflow(const std::string& text, const TextWidth& width, double layoutWidth);
    /** The number of lines of a reflowed text: its line feeds. */
    static int32_t LineCount(const std::string& text);

    /** A number with 5 significant digits, as the table shows it. */
    static std::string Num5(double value);
};
