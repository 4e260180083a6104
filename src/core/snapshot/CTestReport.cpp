/*
 * Builds the strings of the test report and leaves measuring and drawing to the caller. Paragraphs
 * yields the data block, whose entries WrapAtCommas can then break to a block width using the
 * caller's measuring function. TourRows and TablePageText supply the table that follows. The
 * methods share no state, so they can be called in any order.
 */
#include "snapshot/CTestReport.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace {

// Gives 4 significant digits, not 4 decimals: 0.123456 becomes "0.1235" and 123456 becomes
// "1.235e+05".
std::string Num4(double v) {
    std::ostringstream s;
    s << std::setprecision(4) << v;
    return s.str();
}

std::string TrimLeft(const std::string& s) {
    const size_t at = s.find_first_not_of(' ');
    return at == std::string::npos ? std::string() : s.substr(at);
}

} // namespace

std::string CTestReport::Title(const std::string& algName, const std::tm& t) {
    char when[64] = {};
    std::strftime(when, sizeof when, "%a, %b %d, %Y, %H:%M", &t);
    return "Test Report: " + algName + "      " + when;
}

std::vector<std::string> CTestReport::Paragraphs(const ReportData& d) {
    const CAnt& ant = d.BestToDate;
    const CGraphProps& p = ant.Graph.Props();
    std::vector<std::string> out;
    {
        std::ostringstream s;
        s << std::setprecision(4) << "Travel length = " << ant.TravelLength << ", Epoch = " << ant.Curr_Epoch << " of "
          << d.ColonyEpoch << " passes\n";
        out.push_back(s.str());
    }
    {
        std::string name;
        // An index outside the graph leaves the name blank, while the number itself is still
        // printed.
        if (ant.StartCity >= 0 && ant.StartCity < ant.Graph.VertexCount()) {
            name = ant.Graph.Vertex(ant.StartCity).name;
        }
        out.push_back("Number of cities: " + std::to_string(d.CitiesNum) + ", Start City " +
                      std::to_string(ant.StartCity) + ", City Name " + name + "\n");
    }
    out.push_back("Algorithm Name: " + d.AlgName + "\n");
    out.push_back(std::string("Algorithm data: ") + (p.SymMut ? "SymMut = true" : "SymMut = false") + ", " +
                  (p.SymDist ? "Sym = true" : "Sym = false") + ", " + "StartPher = " + Num4(p.StartPher) + ", " +
                  "Alpha = " + Num4(p.Alpha) + ", " + "Beta = " + Num4(p.Beta) + ", " + "EvapFactor = " + Num4(p.Evap) +
                  ", " + "CitiesExtent = " + Num4(p.CitiesExtent) + "\n");
    // The last three paragraphs are passed through as the caller formatted them, even when empty,
    // so the result has seven entries in a fixed order.
    out.push_back(d.ParamsText);
    out.push_back(d.MutationText);
    out.push_back(d.ResetText);
    return out;
}

std::vector<std::string> CTestReport::WrapAtCommas(const std::string& paragraph, const TextWidth& width,
                                                   double blockWidth) {
    std::string text = paragraph;
    // Trailing line ends are dropped before measuring, so they neither count towards the width nor
    // appear in the returned lines.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    if (width(text) <= blockWidth) {
        return {text};
    }
    std::vector<std::string> pieces;
    size_t start = 0;
    // Each piece keeps its comma, and text after the last comma becomes a final piece.
    for (size_t at = text.find(','); at != std::string::npos; at = text.find(',', at + 1)) {
        pieces.push_back(text.substr(start, at + 1 - start));
        start = at + 1;
    }
    if (start < text.size()) {
        pieces.push_back(text.substr(start));
    }
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& piece : pieces) {
        // Lines are filled greedily. If each character is 1 wide and the block 13, "A = 1, B = 2,
        // C = 3" gives "A = 1, B = 2," (exactly 13) and then "C = 3".
        const std::string candidate = line + (line.empty() ? TrimLeft(piece) : piece);
        if (width(candidate) <= blockWidth) {
            line = candidate;
            continue;
        }
        // With an empty line the candidate was this trimmed piece itself, so it cannot fit
        // anywhere. Returning here also discards lines already built.
        if (line.empty() || width(TrimLeft(piece)) > blockWidth) {
            return {}; // one piece alone is wider than the block
        }
        lines.push_back(line);
        line = TrimLeft(piece);
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<TourRow> CTestReport::TourRows(const CAnt& ant, int32_t n) {
    std::vector<TourRow> rows;
    const CAntPath& path = ant.Travel_Path;
    // A tour of n cities returns to its start and so has n + 1 entries: 3 cities need 4 entries
    // and give 3 rows.
    if (n < 1 || path.size() != static_cast<size_t>(n) + 1) {
        return rows;
    }
    const CColonyGraph& g = ant.Graph;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const int32_t a = path.Id(i);
        const int32_t b = path.Id(i + 1);
        // Without an edge between the two cities the row stays, with its distance and pheromone
        // cells blank.
        const int32_t e = a >= 0 && a < g.VertexCount() ? g.FindEdge(a, b) : -1;
        TourRow row;
        row.Cells[0] = path.At(i).name;
        row.Cells[1] = path.At(i + 1).name;
        row.Cells[2] = e >= 0 ? Num4(g.Dist(e)) : std::string();
        row.Cells[3] = e >= 0 ? Num4(g.Pher(e)) : std::string();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string CTestReport::TablePageText(int32_t firstRow, int32_t rowsPerPage, bool more) {
    // Pages advance by one row less than rowsPerPage, and at least 1 to avoid dividing by zero.
    // With rowsPerPage 41, firstRow 80 gives 80 / 40 + 1 = page 3.
    const int32_t per = std::max<int32_t>(1, rowsPerPage - 1);
    return "Table Page " + std::to_string(firstRow / per + 1) + (more ? " (Cont'd)" : "") + "\n";
}

const std::array<std::string, 4>& CTestReport::TourTitles() {
    static const std::array<std::string, 4> titles{"From City", "To City", "Distance", "Pher."};
    return titles;
}
