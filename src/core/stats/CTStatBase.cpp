/*
 * Values gather in m_vals and m_vals2 epoch by epoch, and AppendByRule later turns those not yet
 * charted into chart points. It keeps no cursor of its own: the position comes from the first
 * chart's point count less the loaded points, so points added to that chart by another path would
 * make it skip values. PushMeanDev adds to both series together, which keeps them equal in length
 * as the two-series forms require.
 */
#include "stats/CTStatBase.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "chart/CChartContainerData.h"
#include "stats/StatisticTable.h"

CTStatBase::CTStatBase(int32_t id) {
    if (const StatisticDef* def = Stats::FindStatistic(id)) {
        m_names = def->Names();
    }
}

void CTStatBase::ReserveForRun(int32_t maxRun) {
    if (maxRun < 1) {
        return;
    }
    const auto run = static_cast<size_t>(maxRun);
    if (m_vals.size() >= m_vals.capacity()) {
        const size_t capacity = run * (m_vals.size() / run + 1);
        m_vals.reserve(capacity);
        m_vals2.reserve(capacity);
    }
}

int32_t CTStatBase::AppendByRule(CChartContainerData& charts, int32_t initEpoch, ChartForm form) const {
    const size_t chartCount = form == ChartForm::One ? 1 : form == ChartForm::Two ? 2 : 3;
    const std::string& first = m_names.empty() ? std::string() : m_names.front();
    if (m_vals.empty()) {
        throw std::invalid_argument("Statistic '" + first + "' has no values to chart");
    }
    if (form != ChartForm::One && m_vals.size() != m_vals2.size()) {
        throw std::invalid_argument("Statistic '" + first + "' has series of different lengths");
    }
    if (m_names.size() < chartCount) {
        throw std::invalid_argument("Statistic '" + first + "' names fewer charts than it draws");
    }
    std::array<int32_t, 3> index{-1, -1, -1};
    // Every index is resolved before a point is appended, so a missing chart throws with no chart
    // half updated.
    for (size_t c = 0; c < chartCount; ++c) {
        index[c] = charts.GetChartIdx(m_names[c]);
        if (index[c] < 0) {
            throw std::invalid_argument("Missing chart '" + m_names[c] + "'");
        }
    }

    const CChart* firstChart = charts.FindChart(index[0]);
    const size_t p = firstChart->GetPointCount();
    if (p < m_loadedPoints) {
        throw std::invalid_argument("Chart '" + first + "' lost some of its loaded points");
    }
    // With 120 points, 100 of them loaded, k is 20, so 25 values leave the five from index 20 to
    // append; the check above keeps this unsigned difference from wrapping.
    const size_t k = p - m_loadedPoints;
    if (k >= m_vals.size()) {
        return 0;
    }
    const double x0 = p == 0 ? static_cast<double>(initEpoch) : firstChart->GetPoints().back().x;

    const size_t added = m_vals.size() - k;
    std::array<std::vector<CChartPoint>, 3> points;
    for (size_t c = 0; c < chartCount; ++c) {
        points[c].reserve(added);
    }
    for (size_t j = 0; j < added; ++j) {
        const double x = x0 + static_cast<double>(j + 1);
        const double m = m_vals[k + j];
        points[0].push_back({x, m});
        if (form == ChartForm::Two) {
            points[1].push_back({x, m_vals2[k + j]});
        } else if (form == ChartForm::MeanDev) {
            const double s = m_vals2[k + j];
            points[1].push_back({x, m + s});
            points[2].push_back({x, m - s});
        }
    }
    for (size_t c = 0; c < chartCount; ++c) {
        charts.AppendPoints(index[c], std::move(points[c]), false);
    }
    return static_cast<int32_t>(added);
}

void CTStatBase::PushMeanDev(double sum, double sumSq, double n) {
    const double m = sum / n;
    // Rounding can make this slightly negative for equal values, and std::sqrt would then give
    // NaN. Values 2 and 4 give 20 / 2 - 9 = 1.
    const double v = sumSq / n - m * m;
    m_vals.push_back(m);
    m_vals2.push_back(v > 0.0 ? std::sqrt(v) : 0.0);
}
