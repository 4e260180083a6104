#include "engine/RunCaches.h"

#include <algorithm>

namespace {

// One table of each kind for the colony's graph, and room for the graph of a snapshot or a second
// colony of the same window.
constexpr size_t kKept = 4;

} // namespace

std::shared_ptr<const void> RunCaches::Find(Kind kind, uint64_t stamp, int32_t k, const Make& make) {
    const std::lock_guard<std::mutex> guard(m_lock);
    for (Entry& e : m_entries) {
        if (e.kind == kind && e.stamp == stamp && e.k == k) {
            e.used = ++m_clock;
            return e.table;
        }
    }
    std::shared_ptr<const void> table = make();
    if (m_entries.size() >= kKept) {
        // The one used longest ago makes room.
        const auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                             [](const Entry& a, const Entry& b) { return a.used < b.used; });
        m_entries.erase(oldest);
    }
    m_entries.push_back({kind, stamp, k, ++m_clock, table});
    return table;
}
