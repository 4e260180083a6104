#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stats/CStartCitiesData.h"

class CChartContainerData;
class CStatistics;

/**
 * The statistics as CSV files: `--stats-csv` (one column per chart of the chosen statistics, one row
 * per epoch) and `--start-cities-csv` (the start-city histogram of the whole run, one row per city).
 */
class CliStatsCsv {
public:
    /** "epoch" and the chart names of every statistic in ascending id order, then one row per point
     *  of the first chart: its x, then each chart's value with 17 significant digits. Throws
     *  std::runtime_error when the file cannot be written (an existing file then stays as it was). */
    static void WriteStats(const std::string& path, const CStatistics& stats, const CChartContainerData& charts);
    /** "city,starts", then one row per city: its index and its count. */
    static void WriteStartCities(const std::string& path, const std::vector<int64_t>& starts);
};

/** Hands each histogram on to the start-cities chart and also adds it to a total over the run, in
 *  whole numbers so that long runs count exactly. */
class CliStartCitiesTee : public CStartCitiesTarget {
public:
    explicit CliStartCitiesTee(CStartCitiesTarget& chart) : m_chart(chart) {}

    void SetStartCities(double anchorX, double anchorY, std::vector<StartCityBar> bars) override;
    void Redraw() override {
        m_chart.Redraw();
    }
    const std::vector<int64_t>& Total() const {
        return m_total;
    }

private:
    CStartCitiesTarget& m_chart;
    std::vector<int64_t> m_total;
};
