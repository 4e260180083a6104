/*
 * For each city, one pass over its out-edges finds the lowest and highest pheromone and a second
 * counts those above a cut between them; the mean and deviation of the counts go through
 * PushMeanDev. OnCreate has to run before the first Collect for the setting to apply, as
 * m_threshold otherwise keeps its default. UpdateCharts leaves the drawing to the shared append
 * rule.
 */
#include "stats/CTStatBranch.h"

#include <cstdint>

#include "engine/CColony.h"
#include "params/ProcessSettings.h"

CTStatBranch::CTStatBranch() : CTStatBase(STAT_BRANCH) {}

void CTStatBranch::OnCreate(const ProcessSettings& settings) {
    m_threshold = settings.BranchTrsh;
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
            // A city without out-edges adds 0 but still counts in n, so it lowers the mean.
            continue;
        }
        // Four independent lanes: minimum, maximum and count come out the same in any order, and the
        // lanes keep the comparisons from waiting on each other.
        double lo0 = pher[begin], lo1 = lo0, lo2 = lo0, lo3 = lo0;
        double hi0 = lo0, hi1 = lo0, hi2 = lo0, hi3 = lo0;
        int32_t e = begin + 1;
        for (; e + 4 <= end; e += 4) {
            const double p0 = pher[e], p1 = pher[e + 1], p2 = pher[e + 2], p3 = pher[e + 3];
            lo0 = p0 < lo0 ? p0 : lo0;
            lo1 = p1 < lo1 ? p1 : lo1;
            lo2 = p2 < lo2 ? p2 : lo2;
            lo3 = p3 < lo3 ? p3 : lo3;
            hi0 = p0 > hi0 ? p0 : hi0;
            hi1 = p1 > hi1 ? p1 : hi1;
            hi2 = p2 > hi2 ? p2 : hi2;
            hi3 = p3 > hi3 ? p3 : hi3;
        }
        for (; e < end; ++e) {
            lo0 = pher[e] < lo0 ? pher[e] : lo0;
            hi0 = pher[e] > hi0 ? pher[e] : hi0;
        }
        lo0 = lo1 < lo0 ? lo1 : lo0;
        lo2 = lo3 < lo2 ? lo3 : lo2;
        lo0 = lo2 < lo0 ? lo2 : lo0;
        hi0 = hi1 > hi0 ? hi1 : hi0;
        hi2 = hi3 > hi2 ? hi3 : hi2;
        hi0 = hi2 > hi0 ? hi2 : hi0;
        const double spread = hi0 - lo0;
        // Pheromones 1, 2, 3 and 5 with a threshold of 0.3 give a cut of 1 + 0.3 * 4 = 2.2 and a
        // count of 2; when all are equal the cut is that value and the strict comparison counts
        // none.
        const double cut = lo0 + m_threshold * (spread > 0.0 ? spread : 0.0);
        int64_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        e = begin;
        for (; e + 4 <= end; e += 4) {
            c0 += pher[e] > cut ? 1 : 0;
            c1 += pher[e + 1] > cut ? 1 : 0;
            c2 += pher[e + 2] > cut ? 1 : 0;
            c3 += pher[e + 3] > cut ? 1 : 0;
        }
        for (; e < end; ++e) {
            c0 += pher[e] > cut ? 1 : 0;
        }
        const int64_t x = c0 + c1 + c2 + c3;
        sum += x;
        sumSq += x * x;
    }
    if (n == 0) {
        // A divisor of 1 avoids 0 / 0 and still stores one value for this epoch.
        PushMeanDev(0.0, 0.0, 1.0);
        return;
    }
    PushMeanDev(static_cast<double>(sum), static_cast<double>(sumSq), static_cast<double>(n));
}

int32_t CTStatBranch::UpdateCharts(CChartContainerData& charts, int32_t initEpoch) {
    return AppendByRule(charts, initEpoch, ChartForm::MeanDev);
}
