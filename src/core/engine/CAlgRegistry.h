#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/CASTravelBase.h"

/** A registry that creates an algorithm object from its name: Instance() is the constant registry
 *  of the algorithm table; a registry of one's own (a plain value) can hold others. */
class CAlgRegistry {
public:
    using Creator = std::function<std::unique_ptr<CASTravelBase>()>;

    /** Every algorithm of Params::Algorithms() in start-up order, made once and never changed. */
    static const CAlgRegistry& Instance();

    /** Inserts name; returns false (and changes nothing) when it is registered already. */
    bool Register(const std::string& name, Creator creator);
    /** A new object of the algorithm named exactly name. Throws
     *  std::invalid_argument("Unknown Algorithm Name") for an unregistered name. */
    std::unique_ptr<CASTravelBase> Create(const std::string& name) const;
    bool Contains(const std::string& name) const {
        return m_creators.count(name) != 0;
    }

    /** Names in registration order. */
    const std::vector<std::string>& Names() const {
        return m_names;
    }

    void Clear();
    /** Empties the registry and registers every algorithm in start-up order: the order of
     *  Params::Algorithms(). */
    void RegisterAll();

private:
    std::map<std::string, Creator> m_creators;
    std::vector<std::string> m_names;
};
