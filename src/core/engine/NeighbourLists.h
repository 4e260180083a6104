#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CColonyGraph;

/**
 * For every city, its nearest cities by the distance of its out-edges (ties by city number), at
 * most K of them: the candidate lists of the choice rule and the neighbour lists of the local search.
 */
class NeighbourLists {
public:
    /** The lists of graph for K neighbours, kept per thread while the graph's edges stay the same. */
    static const NeighbourLists& For(const CColonyGraph& graph, int32_t k);

    /** Builds the lists of graph (vertex numbers), K at most the out-degree of each city. */
    NeighbourLists(const CColonyGraph& graph, int32_t k);

    /** The neighbours of c, nearest first: Size(c) entries. */
    const int32_t* Of(int32_t c) const {
        return m_city.data() + static_cast<size_t>(c) * static_cast<size_t>(m_k);
    }
    /** The edges c->Of(c)[i] of the graph. */
    const int32_t* EdgesOf(int32_t c) const {
        return m_edge.data() + static_cast<size_t>(c) * static_cast<size_t>(m_k);
    }
    /** The distances of those edges, in list order. */
    const double* DistOf(int32_t c) const {
        return m_dist.data() + static_cast<size_t>(c) * static_cast<size_t>(m_k);
    }
    int32_t Size(int32_t c) const {
        return m_size[static_cast<size_t>(c)];
    }
    int32_t K() const {
        return m_k;
    }

private:
    int32_t m_k = 0;
    std::vector<int32_t> m_city;
    std::vector<int32_t> m_edge;
    std::vector<double> m_dist;
    std::vector<int32_t> m_size;
};
