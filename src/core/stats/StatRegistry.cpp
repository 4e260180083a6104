/*
 * Maps ids to factories filled from the statistics table; Instance builds its registry on the
 * first call, and Create then makes a new object each time.
 */
#include "stats/StatRegistry.h"

#include <stdexcept>

#include "stats/StatisticTable.h"

const StatRegistry& StatRegistry::Instance() {
    static const StatRegistry registry = [] {
        StatRegistry r;
        r.RegisterAll();
        return r;
    }();
    return registry;
}

bool StatRegistry::Register(int32_t id, Factory factory) {
    return m_factories.emplace(id, std::move(factory)).second;
}

std::unique_ptr<CTStatBase> StatRegistry::Create(int32_t id) const {
    const auto it = m_factories.find(id);
    if (it == m_factories.end() || !it->second) {
        throw std::runtime_error("Unknown res statisticsID");
    }
    return it->second();
}

void StatRegistry::RegisterAll() {
    // Register keeps an existing factory, so without clearing first an older entry would survive.
    Clear();
    for (const StatisticDef& stat : Stats::Statistics()) {
        Register(stat.Id, stat.Create);
    }
}
