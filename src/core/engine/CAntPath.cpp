/*
 * Keeps a tour in one of two forms: vertex numbers into one shared topology, or records of its
 * own. A path starts in the first form and changes to the second when an entry arrives that the
 * shared topology does not back. Only clear() leads back.
 */
#include "engine/CAntPath.h"

#include "engine/CColonyGraph.h"

void CAntPath::clear() {
    m_graph.reset();
    m_index.clear();
    m_own.clear();
    m_ownMode = false;
}

void CAntPath::Materialise() {
    if (m_ownMode) {
        return;
    }
    m_own.clear();
    m_own.reserve(m_index.size() + 1);
    // At() still reads through m_graph, so the records are copied before the numbers change: 4, 7,
    // 2 becomes 0, 1, 2 over the records of those vertices.
    for (size_t i = 0; i < m_index.size(); ++i) {
        m_own.push_back(At(i));
    }
    for (size_t i = 0; i < m_index.size(); ++i) {
        m_index[i] = static_cast<int32_t>(i);
    }
    m_graph.reset();
    m_ownMode = true;
}

void CAntPath::PushVertex(const CColonyGraph& graph, int32_t v) {
    if (!m_ownMode) {
        if (m_index.empty() || !m_graph) {
            m_graph = graph.SharedTopology();
        }
        // Compares the object, not its content, because v is a position in that one vertex list.
        if (m_graph.get() == &graph.Topology()) {
            m_index.push_back(v);
            return;
        }
        Materialise();
    }
    CVertex copy = graph.Vertex(v);
    copy.visited = true;
    Push(copy);
}

void CAntPath::Push(const CVertex& v) {
    Materialise();
    m_index.push_back(static_cast<int32_t>(m_own.size()));
    m_own.push_back(v);
}

CVertex CAntPath::At(size_t i) const {
    if (m_ownMode) {
        return m_own[static_cast<size_t>(m_index[i])];
    }
    // Works on a copy, as the vertex list is shared and must not get the visited mark.
    CVertex v = m_graph->Vertices[static_cast<size_t>(m_index[i])];
    v.visited = true;
    return v;
}

bool CAntPath::operator==(const CAntPath& other) const {
    if (size() != other.size()) {
        return false;
    }
    for (size_t i = 0; i < size(); ++i) {
        if (!(At(i) == other.At(i))) {
            return false;
        }
    }
    return true;
}
