#pragma once

#include "stats/CTStatBase.h"

/** Average and deviation of the travel lengths of the ten working ants. */
class CTStatLength : public CTStatBase {
public:
    CTStatLength();

    int32_t GetID() const override {
        return STAT_LENGTH;
    }
    void Collect(const CColony& colony) override;
    int32_t UpdateCharts(CChartContainerData& charts, int32_t initEpoch) override;
};
