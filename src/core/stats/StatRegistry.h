#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "stats/CTStatBase.h"

/** The process-wide registry that creates a statistic object from its id. */
class StatRegistry {
public:
    using Factory = std::function<std::unique_ptr<CTStatBase>()>;

    static StatRegistry& Instance();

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
    /** Empties the registry and registers the seven statistics under their ids. */
    void RegisterAll();

private:
    std::map<int32_t, Factory> m_factories;
};
