/*
 * Sums the travel lengths and their squares over the working ants in one pass, so each epoch adds
 * one mean and one deviation without keeping the single lengths.
 */
#include "stats/CTStatLength.h"

#include "engine/CColony.h"

CTStatLength::CTStatLength() : CTStatBase(STAT_LENGTH) {}

void CTStatLength::Collect(const CColony& colony) {
    double sum = 0.0;
    double sumSq = 0.0;
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        const double x = colony.AntAt(i).TravelLength;
        sum += x;
        sumSq += x * x;
    }
    PushMeanDev(sum, sumSq, static_cast<double>(kAntsNumber));
}

int32_t CTStatLength::UpdateCharts(CChartContainerData& charts, int32_t initEpoch) {
    return AppendByRule(charts, initEpoch, ChartForm::MeanDev);
}
