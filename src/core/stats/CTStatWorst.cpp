#include "stats/CTStatWorst.h"

#include "engine/CColony.h"

CTStatWorst::CTStatWorst() : CTStatBase(STAT_WORST) {}

void CTStatWorst::Collect(const CColony& colony) {
    // Both ants are looked up before anything is stored, so a missing one leaves the series alike.
    const double first = colony.AntAt(Ant_LastIterWorst).TravelLength;
    const double second = colony.AntAt(Ant_WorstToDate).TravelLength;
    m_vals.push_back(first);
    m_vals2.push_back(second);
}

int32_t CTStatWorst::UpdateCharts(CChartContainerData& charts, int32_t initEpoch) {
    return AppendByRule(charts, initEpoch, ChartForm::Two);
}
