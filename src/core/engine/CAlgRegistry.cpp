#include "engine/CAlgRegistry.h"

#include <stdexcept>

#include "engine/AlgorithmList.h"

CAlgRegistry& CAlgRegistry::Instance() {
    static CAlgRegistry registry;
    return registry;
}

bool CAlgRegistry::Register(const std::string& name, Creator creator) {
    const bool inserted = m_creators.emplace(name, std::move(creator)).second;
    if (inserted) {
        m_names.push_back(name);
    }
    return inserted;
}

std::unique_ptr<CASTravelBase> CAlgRegistry::Create(const std::string& name) {
    const auto it = m_creators.find(name);
    if (it == m_creators.end()) {
        throw std::invalid_argument("Unknown Algorithm Name");
    }
    auto alg = it->second();
    m_current = name;
    return alg;
}

void CAlgRegistry::Clear() {
    m_creators.clear();
    m_names.clear();
    m_current.clear();
}

void CAlgRegistry::RegisterAll() {
    Clear();
    RegisterAlgorithms(*this);
}
