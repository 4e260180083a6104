#pragma once

#include <condition_variable>
#include <mutex>

/**
 * The lock and the wake-up of a set of events that are waited on together. Every event of a group
 * changes its state under the group's mutex and wakes the group's waiters, so that a wait on several
 * events sees their states at one instant.
 */
class CEventGroup {
public:
    CEventGroup() = default;
    CEventGroup(const CEventGroup&) = delete;
    CEventGroup& operator=(const CEventGroup&) = delete;

    std::mutex& Mutex() {
        return m_mutex;
    }
    std::condition_variable& Cv() {
        return m_cv;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
};
