/*
 * Creates algorithm objects by name from a map of creators, while a separate vector keeps the
 * registration order that the map, sorted by name, cannot give.
 */
#include "engine/CAlgRegistry.h"

#include <stdexcept>

#include "engine/AlgorithmTable.h"

const CAlgRegistry& CAlgRegistry::Instance() {
    // Initialised on the first call only; the lambda lets the registry be filled before it becomes
    // const.
    static const CAlgRegistry registry = [] {
        CAlgRegistry r;
        r.RegisterAll();
        return r;
    }();
    return registry;
}

bool CAlgRegistry::Register(const std::string& name, Creator creator) {
    const bool inserted = m_creators.emplace(name, std::move(creator)).second;
    // emplace leaves an existing entry alone, so a duplicate keeps its first creator and must not
    // enter m_names twice.
    if (inserted) {
        m_names.push_back(name);
    }
    return inserted;
}

std::unique_ptr<CASTravelBase> CAlgRegistry::Create(const std::string& name) const {
    const auto it = m_creators.find(name);
    if (it == m_creators.end()) {
        throw std::invalid_argument("Unknown Algorithm Name");
    }
    return it->second();
}

void CAlgRegistry::Clear() {
    m_creators.clear();
    m_names.clear();
}

void CAlgRegistry::RegisterAll() {
    Clear();
    // In the table's order: the selector lists the names from the last registered to the first.
    for (const AlgorithmDef& alg : Params::Algorithms()) {
        Register(alg.Name, alg.Create);
    }
}
