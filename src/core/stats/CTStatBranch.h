#pragma once

#include "stats/CTStatBase.h"

/** Average and deviation over the cities of the lambda-branching factor: how many out-edges of a
 *  city carry pheromone strictly above tau_min + lambda * (tau_max - tau_min). */
class CTStatBranch : public CTStatBase {
public:
    CTStatBranch();

    int32_t GetID() const override {
        return STAT_BRANCH;
    }
    /** Takes the branch threshold setting as the working threshold. */
    void OnCreate(const ProcessSettings& settings) override;
    void Collect(const CColony& colony) override;
    int32_t UpdateCharts(CChartContainerData& charts, int32_t initEpoch) override;

    double GetThreshold() const {
        return m_threshold;
    }

private:
    double m_threshold = 0.3; ///< lambda; a changed setting takes effect at the next creation only
};
