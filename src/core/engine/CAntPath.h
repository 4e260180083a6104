#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/CColonyGraph.h"
#include "engine/CVertex.h"

/**
 * The cities of an ant's tour in walking order ("Travel_Path"): copies of the graph's vertices.
 *
 * Entries appended from a graph refer to that graph's shared vertex list, so building a tour
 * copies no names; entries read from a file carry their own records.
 */
class CAntPath {
public:
    size_t size() const {
        return m_index.size();
    }
    bool empty() const {
        return m_index.empty();
    }
    void clear();

    /** Appends vertex v of graph (always a visited entry). */
    void PushVertex(const CColonyGraph& graph, int32_t v);
    /** True while an entry of a graph with this topology can be appended as its number alone. */
    bool BackedBy(const GraphTopology* topo) const {
        return !m_ownMode && m_graph.get() == topo;
    }
    /** Appends vertex v of the graph the path is BackedBy. */
    void AppendBacked(int32_t v) {
        m_index.push_back(v);
    }
    void Reserve(size_t n) {
        m_index.reserve(n);
    }
    /** Appends a record of its own. */
    void Push(const CVertex& v);

    /** The entry as a vertex record. */
    CVertex At(size_t i) const;
    /** The city id of entry i; ids are the vertex numbers that edges are looked up by. */
    int32_t Id(size_t i) const {
        const auto at = static_cast<size_t>(m_index[i]);
        return m_ownMode ? m_own[at].id : m_graph->Vertices[at].id;
    }

    bool operator==(const CAntPath& other) const;

private:
    void Materialise();

    std::shared_ptr<const GraphTopology> m_graph; // source of graph-backed entries
    std::vector<int32_t> m_index;                 // vertex number in m_graph, or index into m_own
    std::vector<CVertex> m_own;                   // used once any entry is not graph-backed
    bool m_ownMode = false;
};
