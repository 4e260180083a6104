/*
 * Stores one length per epoch in m_vals and leaves m_vals2 empty, which the single-chart form
 * allows.
 */
#include "stats/CTStatRst.h"

#include "engine/CColony.h"

CTStatRst::CTStatRst() : CTStatBase(STAT_RST) {}

void CTStatRst::Collect(const CColony& colony) {
    m_vals.push_back(colony.AntAt(Ant_BestAfterReset).TravelLength);
}

int32_t CTStatRst::UpdateCharts(CChartContainerData& charts, int32_t initEpoch) {
    return AppendByRule(charts, initEpoch, ChartForm::One);
}
