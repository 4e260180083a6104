#pragma once

#include "stats/CTStatBase.h"

/** Average and deviation of how many edges of each working ant's tour the best-to-date tour does
 *  not use. */
class CTStatDist : public CTStatBase {
public:
    CTStatDist();

    int32_t GetID() const override {
        return STAT_DIST;
    }
    void Collect(const CColony& colony) override;
    int32_t UpdateCharts(CChartContainerData& charts, int32_t initEpoch) override;
};
