/*
 * Counts at each vertex the outgoing edges whose value lies above a cut, and pushes the mean and
 * deviation of these counts over the graph. Collect needs the threshold that OnCreate reads from
 * the settings; UpdateCharts leaves the drawing to the base class.
 */
#include "stats/CTStatBranch.h"

#include <algorithm>
#include <cstdint>

#include "engine/CColony.h"
#include "engine/ProcessSettings.h"

CTStatBranch::CTStatBranch() {
    m_names = {"Avg_Branch", "Avg_Branch+Dev", "Avg_Branch-Dev"};
}

void CTStatBranch::OnCreate() {
    m_threshold = Settings().BranchTrsh;
}

void CTStatBranch::Collect(const CColony& colony) {
    const CColonyGraph& g = colony.Graph;
    const int32_t n = g.VertexCount();
    const double* pher = g.PherData();
    int64_t sum = 0;
    int64_t sumSq = 0;
    for (int32_t v = 0; v < n; ++v) {
        const int32_t begin = g.OutBegin(v);
        const int32_t end = g.OutEnd(v);
        if (begin == end) {
            // A vertex without edges adds 0 to the sums but still counts in n.
            continue;
        }
        double lo = pher[begin];
        double hi = pher[begin];
        for (int32_t e = begin + 1; e < end; ++e) {
            lo = std::min(lo, pher[e]);
            hi = std::max(hi, pher[e]);
        }
        // With a threshold of 0.05 and values 1, 2 and 5 the cut is 1.2, so two edges count. If
        // all are equal, none does.
        const double cut = lo + m_threshold * std::max(hi - lo, 0.0);
        int64_t x = 0;
        for (int32_t e = begin; e < end; ++e) {
            x += pher[e] > cut ? 1 : 0;
        }
        sum += x;
        sumSq += x * x;
    }
    if (n == 0) {
        PushMeanDev(0.0, 0.0, 1.0);
        return;
    }
    PushMeanDev(static_cast<double>(sum), static_cast<double>(sumSq), static_cast<double>(n));
}

int32_t CTStatBranch::UpdateCharts(CChartContainerData& charts, int32_t initEpoch) {
    return AppendByRule(charts, initEpoch, ChartForm::MeanDev);
}
