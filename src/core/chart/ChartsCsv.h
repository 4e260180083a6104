#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class CChart;

/**
 * The charts as CSV, as `myrvex-cli --stats-csv` and the chart container's export write them: a
 * header "epoch,<chart name>...", then one row per point of the first chart with its x and every
 * chart's y at that row, all with 17 significant digits (a chart with fewer points leaves the cell
 * empty).
 */
namespace ChartsCsv {

void Write(std::ostream& out, const std::vector<const CChart*>& columns);
/** How often each city was a start city: "city,starts", one row per city. */
void WriteStartCities(std::ostream& out, const std::vector<int64_t>& starts);
/** A number with 17 significant digits, as the rows hold it. */
std::string Format17(double v);

} // namespace ChartsCsv
