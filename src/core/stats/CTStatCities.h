#pragma once

#include "stats/CTStatBase.h"

class CStartCitiesTarget;

/**
 * How often each city was a start city since the previous display refresh. It draws no chart of
 * its own: each update hands the histogram to the start-cities target and starts a new one.
 */
class CTStatCities : public CTStatBase {
public:
    CTStatCities();

    int32_t GetID() const override {
        return STAT_CITIES;
    }
    void Collect(const CColony& colony) override;
    /** Hands the histogram to the target (when there is one), anchored at the first x of the
     *  container's first chart (initEpoch + 1 when it has no point); returns the number of cities.
     *  Throws std::invalid_argument without a histogram or without any chart. */
    int32_t UpdateCharts(CChartContainerData& charts, int32_t initEpoch) override;

    /** The start-cities chart; not owned, null for none. */
    void SetTarget(CStartCitiesTarget* target) {
        m_target = target;
    }
    bool IsStarted() const {
        return m_bStarted;
    }

private:
    bool m_bStarted = false;
    CStartCitiesTarget* m_target = nullptr;
};
