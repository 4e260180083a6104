#include "stats/CTStatBest.h"

#include "engine/CColony.h"

CTStatBest::CTStatBest() : CTStatBase(STAT_BEST) {}

void CTStatBest::Collect(const CColony& colony) {
    // Both ants are looked up before anything is stored, so a missing one leaves the series alike.
    const double first = colony.AntAt(Ant_LastIterBest).TravelLength;
    const double second = colony.AntAt(Ant_BestToDate).TravelLength;
    m_vals.push_back(first);
    m_vals2.push_back(second);
}

int32_t CTStatBest::UpdateCharts(CChartContainerData& charts, int32_t initEpoch) {
    return AppendByRule(charts, initEpoch, ChartForm::Two);
}
