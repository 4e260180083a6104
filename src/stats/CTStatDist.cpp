/*
 * Sums, over the ants of one colony, how many edges CountEdgesNotIn finds against the best-to-date
 * ant, and pushes the mean and deviation.
 */
#include "stats/CTStatDist.h"

#include <cstdint>

#include "engine/CColony.h"

CTStatDist::CTStatDist() {
    m_names = {"Avg_Distance", "Avg_Dst+Dev", "Avg_Dst-Dev"};
}

void CTStatDist::Collect(const CColony& colony) {
    int64_t sum = 0;
    int64_t sumSq = 0;
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        const int64_t x = colony.CountEdgesNotIn(Ant_BestToDate, i);
        sum += x;
        sumSq += x * x;
    }
    // The last argument is the number of values summed, so it must change together with
    // kAntsNumber.
    PushMeanDev(static_cast<double>(sum), static_cast<double>(sumSq), 10.0);
}

int32_t CTStatDist::UpdateCharts(CChartContainerData& charts, int32_t initEpoch) {
    return AppendByRule(charts, initEpoch, ChartForm::MeanDev);
}
