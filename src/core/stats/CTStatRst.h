#pragma once

#include "stats/CTStatBase.h"

/** The tour length of the best ant since the last pheromone reset. */
class CTStatRst : public CTStatBase {
public:
    CTStatRst();

    int32_t GetID() const override {
        return STAT_RST;
    }
    void Collect(const CColony& colony) override;
    int32_t UpdateCharts(CChartContainerData& charts, int32_t initEpoch) override;
};
