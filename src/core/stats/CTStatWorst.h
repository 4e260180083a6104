#pragma once

#include "stats/CTStatBase.h"

/** The tour lengths of the worst ant of each epoch and of the worst ant to date. */
class CTStatWorst : public CTStatBase {
public:
    CTStatWorst();

    int32_t GetID() const override {
        return STAT_WORST;
    }
    void Collect(const CColony& colony) override;
    int32_t UpdateCharts(CChartContainerData& charts, int32_t initEpoch) override;
};
