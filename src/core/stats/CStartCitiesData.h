#pragma once

#include <vector>

#include "stats/CStartCitiesTarget.h"

/**
 * The data of the start-cities chart without a window: its bars, its drawing offsets (pixels of the
 * chart's window) and the data anchor it was last given. Replaces its bars on every hand-over, or,
 * in accumulating mode, adds the new counts to the old ones pairwise.
 */
class CStartCitiesData : public CStartCitiesTarget {
public:
    explicit CStartCitiesData(bool accumulate = false) : m_bAccumulate(accumulate) {}

    void SetStartCities(double anchorX, double anchorY, std::vector<StartCityBar> bars) override;

    /** Entry i takes the x of incoming entry i and the sum of both counts; extra entries are added. */
    void Accumulate(const std::vector<StartCityBar>& bars);
    void Replace(std::vector<StartCityBar> bars) {
        m_bars = std::move(bars);
    }
    void Clear() {
        m_bars.clear();
    }

    const std::vector<StartCityBar>& Bars() const {
        return m_bars;
    }
    float OffsetX() const {
        return m_offsX;
    }
    float OffsetY() const {
        return m_offsY;
    }
    void SetOffsets(float x, float y) {
        m_offsX = x;
        m_offsY = y;
    }
    double AnchorX() const {
        return m_anchorX;
    }
    double AnchorY() const {
        return m_anchorY;
    }

private:
    std::vector<StartCityBar> m_bars;
    float m_offsX = 0.0f;
    float m_offsY = 0.0f;
    double m_anchorX = 0.0;
    double m_anchorY = 0.0;
    bool m_bAccumulate = false;
};
