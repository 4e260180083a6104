/*
 * Writes chart series and start-city counts as comma-separated text to a stream the caller
 * supplies.
 */
#include "chart/ChartsCsv.h"

#include <cstdio>

#include "chart/CChart.h"

namespace ChartsCsv {

std::string Format17(double v) {
    // The longest finite result has 24 characters (sign, 17 digits, point, e-308), so 40 leaves
    // room for the terminator.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

void Write(std::ostream& out, const std::vector<const CChart*>& columns) {
    out << "epoch";
    for (const CChart* c : columns) {
        out << ',' << c->GetName();
    }
    out << '\n';
    // The first column sets the row count, so extra points of later ones are dropped.
    const size_t rows = columns.empty() ? 0 : columns.front()->GetPointCount();
    for (size_t r = 0; r < rows; ++r) {
        out << Format17(columns.front()->GetPoints()[r].x);
        for (const CChart* c : columns) {
            out << ',';
            if (r < c->GetPointCount()) {
                out << Format17(c->GetPoints()[r].y);
            }
        }
        out << '\n';
    }
}

void WriteStartCities(std::ostream& out, const std::vector<int64_t>& starts) {
    out << "city,starts\n";
    for (size_t j = 0; j < starts.size(); ++j) {
        out << j << ',' << starts[j] << '\n';
    }
}

} // namespace ChartsCsv
