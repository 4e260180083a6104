#pragma once

#include "stats/CTStatBase.h"

/** The tour lengths of the best ant of each epoch and of the best ant to date. */
class CTStatBest : public CTStatBase {
public:
    CTStatBest();

    int32_t GetID() const override {
        return STAT_BEST;
    }
    void Collect(const CColony& colony) override;
    int32_t UpdateCharts(CChartContainerData& charts, int32_t initEpoch) override;
};
