/*
 * Builds the edge view's tables as ready-made text and does the arithmetic for scrolling, paper
 * pages and title wrapping. Both row builders take distance, pheromone and the traveled mark from
 * the ant's graph and only the updated pheromone from the colony's. They share one weight formula,
 * so a probability is an edge's weight divided by the sum over all out-edges of its city. The
 * functions keep no state between calls.
 */
#include "snapshot/CEdgeTable.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace {

// Digits are significant digits, not decimals, so with 5 of them 123456.7 becomes 1.2346e+05.
std::string Num(double value, int digits) {
    std::ostringstream s;
    s << std::setprecision(digits) << value;
    return s.str();
}

// The unnormalised attraction of an edge, (extent / distance)^Beta * pheromone^Alpha. With extent
// 100, distance 50, Beta 2, pheromone 0.5 and Alpha 1 it is 4 * 0.5 = 2.
double Weight(const CColonyGraph& g, int32_t e) {
    const CGraphProps& p = g.Props();
    return std::pow(static_cast<double>(p.CitiesExtent) / g.Dist(e), p.Beta) * std::pow(g.Pher(e), p.Alpha);
}

// Rounds up for a positive b: 9 rows at 4 a page give (9 + 3) / 4 = 3.
int64_t CeilDiv(int64_t a, int64_t b) {
    return a <= 0 ? 0 : (a + b - 1) / b;
}

} // namespace

const std::array<std::string, 6>& CEdgeTable::ColumnTitles() {
    static const std::array<std::string, 6> titles{"ID",        "Target",          "Distance",
                                                   "Pheromone", "Prob. of choice", "Updated Pher."};
    return titles;
}

std::string CEdgeTable::Num5(double value) {
    return Num(value, 5);
}

std::vector<EdgeTableRow> CEdgeTable::EdgeRows(const CColonyGraph& g, const CColonyGraph& colony, int32_t a,
                                               int32_t* traveledTarget) {
    std::vector<EdgeTableRow> rows;
    if (traveledTarget != nullptr) {
        *traveledTarget = -1;
    }
    if (a < 0 || a >= g.VertexCount()) {
        return rows;
    }
    // Positions are comparable only when the city has equally many out-edges in both graphs;
    // otherwise the updated cell falls back to the ant's own pheromone.
    const bool sameLayout =
        a < colony.VertexCount() && colony.OutEnd(a) - colony.OutBegin(a) == g.OutEnd(a) - g.OutBegin(a);
    std::vector<double> weights;
    double sum = 0.0;
    for (int32_t e = g.OutBegin(a), i = 0; e < g.OutEnd(a); ++e, ++i) {
        const int32_t t = g.Target(e);
        EdgeTableRow row;
        row.Target = t;
        row.Traveled = g.Traveled(e);
        const CVertex v = g.Vertex(t);
        row.Cells[0] = std::to_string(v.id);
        row.Cells[1] = v.name;
        row.Cells[2] = Num5(g.Dist(e));
        row.Cells[3] = Num5(g.Pher(e));
        // The ant's graph is a copy of the colony's: the same position is the same edge.
        row.Cells[5] = Num5(sameLayout ? colony.Pher(colony.OutBegin(a) + i) : g.Pher(e));
        const double w = Weight(g, e);
        weights.push_back(w);
        sum += w;
        if (row.Traveled && traveledTarget != nullptr) {
            *traveledTarget = t;
        }
        rows.push_back(std::move(row));
    }
    // The probabilities need the complete sum, hence a second pass: weights 2 and 6 give 0.25 and
    // 0.75.
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].Cells[4] = Num5(weights[i] / sum);
    }
    return rows;
}

std::vector<EdgeTableRow> CEdgeTable::PathRows(const CAntPath& path, const CColonyGraph& g,
                                               const CColonyGraph& colony) {
    std::vector<EdgeTableRow> rows;
    // The last position of the walk gets no rows, and adding to k rather than subtracting from the
    // size keeps an empty path at zero iterations.
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        const int32_t c = path.Id(k);
        if (c < 0 || c >= g.VertexCount()) {
            continue;
        }
        double sum = 0.0;
        for (int32_t e = g.OutBegin(c); e < g.OutEnd(c); ++e) {
            sum += Weight(g, e);
        }
        double lastWeight = 0.0;
        bool any = false;
        for (int32_t e = g.OutBegin(c); e < g.OutEnd(c); ++e) {
            if (!g.Traveled(e)) {
                continue;
            }
            const int32_t t = g.Target(e);
            const CVertex v = g.Vertex(t);
            EdgeTableRow row;
            row.Traveled = true;
            row.Target = t;
            row.Cells[0] = std::to_string(v.id);
            row.Cells[1] = v.name;
            row.Cells[2] = Num5(g.Dist(e));
            row.Cells[3] = Num5(g.Pher(e));
            // The edge is looked up by its target here, not by position; when the colony has no
            // such edge the cell stays empty.
            const int32_t ce = c < colony.VertexCount() ? colony.FindEdge(c, t) : -1;
            row.Cells[5] = ce >= 0 ? Num5(colony.Pher(ce)) : std::string();
            rows.push_back(std::move(row));
            lastWeight = Weight(g, e);
            any = true;
        }
        // Only the city's last traveled row gets a probability. Without this test a city with no
        // traveled edge would overwrite the previous city's row, or call back() on an empty
        // vector.
        if (any) {
            rows.back().Cells[4] = Num5(lastWeight / sum);
        }
    }
    return rows;
}

int32_t CEdgeTable::PageFlags(int32_t page, int32_t cities) {
    // With no cities, page -1 would also match the last-city test below, so the path page is
    // decided first.
    if (page < 0) {
        return 12;
    }
    return page == cities - 1 ? 3 : 15;
}

int32_t CEdgeTable::KeyMove(int32_t rows, int32_t visible, int32_t first, TableKey key) {
    if (rows <= visible || visible < 1) {
        return first;
    }
    const int32_t b = visible;
    const int32_t p = first;
    const int32_t r = rows - first;
    switch (key) {
    case TableKey::PageUp:
        return first - std::min(b, p);
    case TableKey::PageDown:
        if (r <= b) {
            return first;
        }
        // The step is cut so that the last page stays full: with 25 rows, 10 visible and first 12,
        // 13 rows remain and the move is 3, to row 15.
        return first + (r - b > b ? b : r - b);
    case TableKey::End:
        return rows - b;
    case TableKey::Home:
        return 0;
    case TableKey::Up:
        return p > 0 ? first - 1 : first;
    case TableKey::Down:
        return r > b ? first + 1 : first;
    }
    return first;
}

PaperPages CEdgeTable::EstimatePages(int32_t cities, int32_t rows, int32_t page, int32_t rowsPerPaper) {
    const int64_t q = std::max<int32_t>(1, rowsPerPaper);
    const int64_t r = std::max<int32_t>(0, rows);
    const int64_t n = std::max<int32_t>(0, cities);
    // The path page counts one row more. For 10 cities, 9 rows, page -1 and 4 rows a paper,
    // selected is ceil(10 / 4) = 3 and all is 10 * 3 + 3 = 33.
    const int64_t selected = CeilDiv(r + (page == -1 ? 1 : 0), q);
    const int64_t all = n * CeilDiv(r, q) + CeilDiv(r + 1, q);
    // The product of two 32-bit counts fits in 64 bits; the cap keeps the narrowing below from
    // overflowing.
    constexpr int64_t top = 0x7fffffff;
    return {static_cast<int32_t>(std::min(selected, top)), static_cast<int32_t>(std::min(all, top))};
}

std::string CEdgeTable::WarningText(const PaperPages& pages) {
    return "Selected screen page takes " + std::to_string(pages.Selected) + " paper pages,\n" + "All pages need " +
           std::to_string(pages.All) + " paper pages.\n" +
           "Screen page #1 shows ant's path,\nfor other pages source vertex's ID = page nmb -2" + "\n";
}

std::string CEdgeTable::Reflow(const std::string& text, const TextWidth& width, double layoutWidth) {
    std::string rest = text;
    std::replace(rest.begin(), rest.end(), '\n', ' ');
    std::string out;
    // At one unit a character and width 7, "Aa, Bb, Cc" breaks after the first comma, since "Aa,
    // Bb, " takes 8, and gives "Aa," and "Bb, Cc" on two lines.
    while (width(rest) > layoutWidth) {
        // The longest prefix ending with ", " that fits on one line.
        size_t cut = std::string::npos;
        for (size_t at = rest.find(", "); at != std::string::npos; at = rest.find(", ", at + 1)) {
            if (width(rest.substr(0, at + 2)) > layoutWidth) {
                break;
            }
            cut = at;
        }
        if (cut == std::string::npos) {
            break; // no comma to break at: the line stays long
        }
        out += rest.substr(0, cut + 1) + "\n";
        // The comma stays on the finished line and the space after it is dropped. Each pass
        // removes at least these two characters, so the loop ends.
        rest = rest.substr(cut + 2);
    }
    return out + rest + "\n";
}

int32_t CEdgeTable::LineCount(const std::string& text) {
    return static_cast<int32_t>(std::count(text.begin(), text.end(), '\n'));
}
