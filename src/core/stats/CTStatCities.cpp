/*
 * Counts start cities over several epochs: m_vals is indexed by city, not by epoch, so
 * UpdateCharts bypasses the shared append rule and hands the counts over as bars. m_bStarted links
 * the two methods: UpdateCharts clears it, and the next Collect then starts from zero.
 */
#include "stats/CTStatCities.h"

#include <stdexcept>
#include <string>

#include "chart/CChartContainerData.h"
#include "engine/CColony.h"
#include "stats/CStartCitiesTarget.h"

CTStatCities::CTStatCities() : CTStatBase(STAT_CITIES) {}

void CTStatCities::Collect(const CColony& colony) {
    const auto n = static_cast<size_t>(colony.Graph.VertexCount());
    // Every start city is checked before any is counted, so a bad ant leaves the histogram alone.
    StartCities starts{};
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        const int32_t city = colony.AntAt(i).StartCity;
        if (city < 0 || static_cast<size_t>(city) >= n) {
            throw std::invalid_argument("Start city " + std::to_string(city) + " of ant " + std::to_string(i) +
                                        " is not a city of the colony");
        }
        starts[static_cast<size_t>(i)] = city;
    }
    // Zeroing waits until here, so Values still returns the last histogram after an update; a
    // changed city count also drops the counts so far.
    if (!m_bStarted || m_vals.size() != n) {
        m_vals.assign(n, 0.0);
        m_bStarted = true;
    }
    for (const int32_t city : starts) {
        m_vals[static_cast<size_t>(city)] += 1.0;
    }
}

int32_t CTStatCities::UpdateCharts(CChartContainerData& charts, int32_t initEpoch) {
    if (m_vals.empty()) {
        throw std::invalid_argument("Statistic 'Start_Cities' has no values");
    }
    if (charts.IsEmpty()) {
        throw std::invalid_argument("Statistic 'Start_Cities': the chart container has no chart");
    }
    const CChart& first = charts.GetCharts().begin()->second;
    // With a first x of 101 the bar of city 3 stands at 104.
    const double x0 = first.HasPoints() ? first.GetPoints().front().x : static_cast<double>(initEpoch) + 1.0;
    std::vector<StartCityBar> bars;
    bars.reserve(m_vals.size());
    for (size_t j = 0; j < m_vals.size(); ++j) {
        bars.emplace_back(static_cast<float>(x0 + static_cast<double>(j)), static_cast<float>(m_vals[j]));
    }
    // Without a target the bars are dropped, yet the histogram still ends here.
    if (m_target != nullptr) {
        m_target->SetStartCities(x0, 0.0, std::move(bars));
    }
    m_bStarted = false;
    return static_cast<int32_t>(m_vals.size());
}
