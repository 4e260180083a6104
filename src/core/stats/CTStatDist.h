#pragma once

#include <cstdint>
#include <vector>

#include "stats/CTStatBase.h"

class CAntPath;

/** Average and deviation of how many edges of each working ant's tour the best-to-date tour does
 *  not use. */
class CTStatDist : public CTStatBase {
public:
    CTStatDist();

    int32_t GetID() const override {
        return STAT_DIST;
    }
    void Collect(const CColony& colony) override;
    int32_t UpdateCharts(CChartContainerData& charts, int32_t initEpoch) override;

private:
    /** The city ids of path into m_ids; false when one cannot index an n x n table. */
    bool ReadIds(const CAntPath& path, int32_t n);
    /** Edges of the path in m_ids that best does not use, as CColony::CountEdgesNotIn counts them,
     *  with marks in an n x n table instead of sets (best is marked in m_best already). */
    int32_t CountNotInBest(int32_t n, bool symmetric);

    // Per ordered (or, when symmetric, unordered) city pair: bit 0 the edge from the smaller city,
    // bit 1 the edge from the larger one. All zero between two calls of Collect.
    std::vector<uint8_t> m_best;
    std::vector<uint8_t> m_tour;
    std::vector<int32_t> m_touched;
    std::vector<int32_t> m_ids;
    std::vector<int32_t> m_bestIds;
};
