/*
 * Exports run statistics as CSV files. Both exports pass a callback to one shared writer, which
 * opens the file, fills it and commits it, and throws std::runtime_error when opening or
 * committing fails. Separately, the tee sums the start-city histograms on their way to the chart,
 * and its total has the form that WriteStartCities takes.
 */
#include "cli/CliStatsCsv.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "chart/CChartContainerData.h"
#include "chart/ChartsCsv.h"
#include "files/CSafeFileWriter.h"
#include "stats/CStatistics.h"
#include "stats/StatisticTable.h"

namespace {

/** Writes through a temporary file, so that a failed write leaves an old file alone. */
template <typename Fill> void WriteFile(const std::string& path, Fill fill) {
    CSafeFileWriter writer(path);
    if (!writer.Open()) {
        throw std::runtime_error("Can't write '" + path + "': " + writer.Error());
    }
    fill(writer.Stream());
    if (!writer.Commit()) {
        throw std::runtime_error("Can't write '" + path + "': " + writer.Error());
    }
}

} // namespace

void CliStatsCsv::WriteStats(const std::string& path, const CStatistics& stats, const CChartContainerData& charts) {
    std::vector<const CChart*> columns;
    for (const auto& [id, stat] : stats.Map()) {
        const StatisticDef* def = Stats::FindStatistic(id);
        if (def == nullptr || !def->Charted) {
            continue;
        }
        for (const std::string& name : stat->GetNames()) {
            const CChart* chart = charts.FindChart(charts.GetChartIdx(name));
            // Thrown while columns are still being gathered, before the file is opened, so a
            // missing chart leaves the target path untouched.
            if (chart == nullptr) {
                throw std::runtime_error("--stats-csv: missing chart '" + name + "'");
            }
            columns.push_back(chart);
        }
    }
    WriteFile(path, [&](std::ostream& out) { ChartsCsv::Write(out, columns); });
}

void CliStatsCsv::WriteStartCities(const std::string& path, const std::vector<int64_t>& starts) {
    WriteFile(path, [&](std::ostream& out) { ChartsCsv::WriteStartCities(out, starts); });
}

void CliStartCitiesTee::SetStartCities(double anchorX, double anchorY, std::vector<StartCityBar> bars) {
    // The total only grows, so a shorter histogram adds to the leading cities and keeps the other
    // counts.
    if (m_total.size() < bars.size()) {
        m_total.resize(bars.size(), 0);
    }
    for (size_t j = 0; j < bars.size(); ++j) {
        // Each bar is rounded before it is added: 3.0 after 2.0 makes 5.
        m_total[j] += std::llround(bars[j].second);
    }
    // This moves bars away, so the total has to be updated first.
    m_chart.SetStartCities(anchorX, anchorY, std::move(bars));
}
