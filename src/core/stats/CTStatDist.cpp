/*
 * For each working ant, counts the tour edges missing from the best tour, then stores the mean and
 * deviation of the counts. Collect marks the best tour in m_best once, and CountNotInBest marks
 * each ant's tour in m_tour and compares the cells. Both tables must be zero again afterwards, so
 * the code clears just the cells it marked. Too many cities or an id outside the table sends the
 * whole epoch to the colony's own count.
 */
#include "stats/CTStatDist.h"

#include <cstdint>

#include "engine/CColony.h"

namespace {

/** The table cell and bit of the edge u -> v. */
inline void Cell(int32_t u, int32_t v, size_t n, bool symmetric, size_t& cell, uint8_t& bit) {
    // With n = 5 and symmetry, 1 -> 3 and 3 -> 1 share cell 1 * 5 + 3 = 8 with bits 1 and 2;
    // without it they take cells 8 and 16.
    if (symmetric) {
        const bool forward = u < v;
        cell = static_cast<size_t>(forward ? u : v) * n + static_cast<size_t>(forward ? v : u);
        bit = forward ? 1 : 2;
    } else {
        cell = static_cast<size_t>(u) * n + static_cast<size_t>(v);
        bit = 1;
    }
}

/** The number of edges a cell holds (its two bits). */
inline int Edges(uint8_t cell) {
    return (cell & 1) + (cell >> 1);
}

// Beyond this many cities the table would be too large; the sets of CountEdgesNotIn take over.
constexpr int32_t kMaxTableCities = 2048;

} // namespace

CTStatDist::CTStatDist() : CTStatBase(STAT_DIST) {}

bool CTStatDist::ReadIds(const CAntPath& path, int32_t n) {
    m_ids.resize(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        const int32_t id = path.Id(i);
        if (id < 0 || id >= n) {
            return false;
        }
        m_ids[i] = id;
    }
    return true;
}

int32_t CTStatDist::CountNotInBest(int32_t n, bool symmetric) {
    m_touched.clear();
    const auto cities = static_cast<size_t>(n);
    for (size_t i = 1; i < m_ids.size(); ++i) {
        size_t cell = 0;
        uint8_t bit = 0;
        Cell(m_ids[i - 1], m_ids[i], cities, symmetric, cell, bit);
        if (m_tour[cell] == 0) {
            m_touched.push_back(static_cast<int32_t>(cell));
        }
        m_tour[cell] |= bit;
    }
    int32_t count = 0;
    for (const int32_t c : m_touched) {
        const auto cell = static_cast<size_t>(c);
        // Each edge of best takes away one edge of the tour on the same city pair: the same one,
        // or with symmetry the reverse one.
        const int left = Edges(m_tour[cell]) - Edges(m_best[cell]);
        // Two directions in the tour against one in best leave 1; one against two would give -1,
        // which must not offset other pairs.
        count += left > 0 ? left : 0;
        m_tour[cell] = 0;
    }
    return count;
}

void CTStatDist::Collect(const CColony& colony) {
    const CAntPath& best = colony.AntAt(Ant_BestToDate).Travel_Path;
    const CAnt* ants[kAntsNumber];
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        ants[i] = &colony.AntAt(i);
    }
    const int32_t n = colony.Graph.VertexCount();
    const bool symmetric = colony.Graph.Props().TreatedAsSymmetric();

    int64_t sum = 0;
    int64_t sumSq = 0;
    bool table = n <= kMaxTableCities && ReadIds(best, n);
    if (table) {
        // ReadIds overwrites m_ids for every ant, so the best tour's ids move to m_bestIds, which
        // the clearing loop needs too.
        m_bestIds.swap(m_ids);
        const auto cities = static_cast<size_t>(n);
        if (m_best.size() != cities * cities) {
            m_best.assign(cities * cities, 0);
            m_tour.assign(cities * cities, 0);
        }
        for (size_t i = 1; i < m_bestIds.size(); ++i) {
            size_t cell = 0;
            uint8_t bit = 0;
            Cell(m_bestIds[i - 1], m_bestIds[i], cities, symmetric, cell, bit);
            m_best[cell] |= bit;
        }
        for (int32_t i = 0; i < kAntsNumber && table; ++i) {
            table = ReadIds(ants[i]->Travel_Path, n);
            if (table) {
                const int64_t x = CountNotInBest(n, symmetric);
                sum += x;
                sumSq += x * x;
            }
        }
        // This runs even when an ant's path was rejected, since marks left behind would count as
        // best edges in the next epoch.
        for (size_t i = 1; i < m_bestIds.size(); ++i) {
            size_t cell = 0;
            uint8_t bit = 0;
            Cell(m_bestIds[i - 1], m_bestIds[i], cities, symmetric, cell, bit);
            m_best[cell] = 0;
        }
    }
    if (!table) {
        // Ants counted before the rejected path are counted again below, so their sums have to go.
        sum = 0;
        sumSq = 0;
        for (int32_t i = 0; i < kAntsNumber; ++i) {
            const int64_t x = colony.CountEdgesNotIn(Ant_BestToDate, i);
            sum += x;
            sumSq += x * x;
        }
    }
    PushMeanDev(static_cast<double>(sum), static_cast<double>(sumSq), 10.0);
}

int32_t CTStatDist::UpdateCharts(CChartContainerData& charts, int32_t initEpoch) {
    return AppendByRule(charts, initEpoch, ChartForm::MeanDev);
}
