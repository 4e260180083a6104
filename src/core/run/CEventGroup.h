#pragma once

#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <vector>

class CSyncEvent;

/**
 * The lock, the wake-up and the blocked waiters of a set of events that are waited on together.
 * Every event of a group changes its state under the group's mutex, so that a wait on several
 * events sees their states at one instant, and a Set releases the waiters blocked at that instant
 * even when the event is reset again before they run.
 */
class CEventGroup {
public:
    CEventGroup() = default;
    CEventGroup(const CEventGroup&) = delete;
    CEventGroup& operator=(const CEventGroup&) = delete;

private:
    friend class CSyncEvent;

    /** A blocked wait: its events in wait order and, once released, the index that released it. */
    struct Waiter {
        const std::vector<CSyncEvent*>* Events = nullptr;
        std::optional<size_t> Released;
    };

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::list<Waiter*> m_waiters; // in the order they began to wait
};
