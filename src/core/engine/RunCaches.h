#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

/**
 * Tables a run builds from its graph and reuses while the graph stays the same (candidate lists,
 * the local search's neighbour lists), kept with the run context: colonies of other contexts never
 * evict or read them. Each table is found by its kind, the graph's topology stamp and its size; the
 * few kept are the ones used last. A copy starts empty.
 */
class RunCaches {
public:
    enum Kind : int32_t { Candidates = 0, SearchNeighbours = 1 };
    using Make = std::function<std::shared_ptr<const void>()>;

    RunCaches() = default;
    RunCaches(const RunCaches& /*other*/) {}
    RunCaches& operator=(const RunCaches& other) {
        if (this != &other) {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_entries.clear();
        }
        return *this;
    }

    /** The table of kind for the graph of stamp and size k, made by make when it is not kept. */
    template <typename T> std::shared_ptr<const T> Get(Kind kind, uint64_t stamp, int32_t k, const Make& make) {
        return std::static_pointer_cast<const T>(Find(kind, stamp, k, make));
    }

private:
    struct Entry {
        Kind kind;
        uint64_t stamp;
        int32_t k;
        uint64_t used;
        std::shared_ptr<const void> table;
    };
    std::shared_ptr<const void> Find(Kind kind, uint64_t stamp, int32_t k, const Make& make);

    std::mutex m_lock;
    std::vector<Entry> m_entries;
    uint64_t m_clock = 0;
};
