#include "stats/StatRegistry.h"

#include <stdexcept>

#include "stats/CTStatBest.h"
#include "stats/CTStatBranch.h"
#include "stats/CTStatCities.h"
#include "stats/CTStatDist.h"
#include "stats/CTStatLength.h"
#include "stats/CTStatRst.h"
#include "stats/CTStatWorst.h"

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

namespace {
template <typename T> std::unique_ptr<CTStatBase> Make() {
    return std::make_unique<T>();
}
} // namespace

void StatRegistry::RegisterAll() {
    Clear();
    Register(STAT_BEST, Make<CTStatBest>);
    Register(STAT_WORST, Make<CTStatWorst>);
    Register(STAT_LENGTH, Make<CTStatLength>);
    Register(STAT_DIST, Make<CTStatDist>);
    Register(STAT_BRANCH, Make<CTStatBranch>);
    Register(STAT_CITIES, Make<CTStatCities>);
    Register(STAT_RST, Make<CTStatRst>);
}
