#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "stats/CTStatBase.h"

/** A registry that creates a statistic object from its id: Instance() is the constant registry of
 *  the statistics table; a registry of one's own (a plain value) can hold others. */
class StatRegistry {
public:
    using Factory = std::function<std::unique_ptr<CTStatBase>()>;

    /** Every statistic of Stats::Statistics() under its id, made once and never changed. */
    static const StatRegistry& Instance();

    /** Inserts the factory of id; returns false (and changes nothing) when id has one already. */
    bool Register(int32_t id, Factory factory);
    /** A new statistic of id. Throws std::runtime_error("Unknown res statisticsID") for an id
     *  without a factory. */
    std::unique_ptr<CTStatBase> Create(int32_t id) const;
    bool Contains(int32_t id) const {
        return m_factories.count(id) != 0;
    }

    void Clear() {
        m_factories.clear();
    }
    /** Empties the registry and registers every statistic of the table under its id. */
    void RegisterAll();

private:
    std::map<int32_t, Factory> m_factories;
};
