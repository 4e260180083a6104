/*
 * Stores the chart's anchor and bars, either replacing the bars or adding them by position: counts
 * 2, 4 plus 3, 1, 6 give 5, 5, 6, and old bars beyond a shorter input stay unchanged.
 */
#include "stats/CStartCitiesData.h"

#include <algorithm>

void CStartCitiesData::SetStartCities(double anchorX, double anchorY, std::vector<StartCityBar> bars) {
    m_anchorX = anchorX;
    m_anchorY = anchorY;
    if (m_bAccumulate) {
        Accumulate(bars);
    } else {
        m_bars = std::move(bars);
    }
}

void CStartCitiesData::Accumulate(const std::vector<StartCityBar>& bars) {
    const size_t common = std::min(m_bars.size(), bars.size());
    for (size_t i = 0; i < common; ++i) {
        m_bars[i] = {bars[i].first, m_bars[i].second + bars[i].second};
    }
    m_bars.insert(m_bars.end(), bars.begin() + static_cast<std::ptrdiff_t>(common), bars.end());
}
