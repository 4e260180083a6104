/*
 * Implements events that share one mutex and one condition variable through their group. A wait
 * checks its list and finds the common group, then locks it and sleeps until TakeFirstSet finds a
 * set event; Set changes the flag under the same lock and wakes the waiters. Testing and consuming
 * are one locked step, so one automatic signal cannot satisfy two waits.
 */
#include "engine/run/CSyncEvent.h"

#include <stdexcept>

CSyncEvent::CSyncEvent(ResetMode mode, bool initiallySet)
    : CSyncEvent(std::make_shared<CEventGroup>(), mode, initiallySet) {}

CSyncEvent::CSyncEvent(std::shared_ptr<CEventGroup> group, ResetMode mode, bool initiallySet)
    : m_group(std::move(group)), m_mode(mode), m_bSet(initiallySet) {
    // The member is tested because the parameter has already been moved from.
    if (!m_group) {
        throw std::invalid_argument("CSyncEvent: no event group");
    }
}

void CSyncEvent::Set() {
    {
        std::lock_guard<std::mutex> lock(m_group->Mutex());
        m_bSet = true;
    }
    // Every waiter rechecks its own list: a wait on other events of the group must not swallow it.
    m_group->Cv().notify_all();
}

void CSyncEvent::Reset() {
    std::lock_guard<std::mutex> lock(m_group->Mutex());
    m_bSet = false;
}

bool CSyncEvent::IsSet() const {
    std::lock_guard<std::mutex> lock(m_group->Mutex());
    return m_bSet;
}

CEventGroup& CSyncEvent::CommonGroup(std::initializer_list<CSyncEvent*> events) {
    if (events.size() == 0) {
        throw std::invalid_argument("WaitAny: no event to wait for");
    }
    CEventGroup* group = nullptr;
    for (const CSyncEvent* e : events) {
        if (e == nullptr) {
            throw std::invalid_argument("WaitAny: null event");
        }
        if (group != nullptr && e->m_group.get() != group) {
            throw std::invalid_argument("WaitAny: the events belong to different groups");
        }
        group = e->m_group.get();
    }
    return *group;
}

// The caller must hold the group's mutex. With A unset, B set and automatic, and C set, the list
// {A, B, C} gives 1, clears B and leaves C set for a later wait.
std::optional<size_t> CSyncEvent::TakeFirstSet(std::initializer_list<CSyncEvent*> events) {
    size_t index = 0;
    for (CSyncEvent* e : events) {
        if (e->m_bSet) {
            if (e->m_mode == ResetMode::Automatic) {
                e->m_bSet = false;
            }
            return index;
        }
        ++index;
    }
    return std::nullopt;
}

size_t CSyncEvent::WaitAny(std::initializer_list<CSyncEvent*> events) {
    CEventGroup& group = CommonGroup(events);
    std::unique_lock<std::mutex> lock(group.Mutex());
    std::optional<size_t> hit;
    // The predicate runs before the first sleep, so an event set earlier returns at once, and a
    // spurious wake-up goes back to sleep.
    group.Cv().wait(lock, [&] { return (hit = TakeFirstSet(events)).has_value(); });
    return *hit;
}

std::optional<size_t> CSyncEvent::WaitAnyFor(std::initializer_list<CSyncEvent*> events,
                                             std::chrono::milliseconds timeout) {
    CEventGroup& group = CommonGroup(events);
    std::unique_lock<std::mutex> lock(group.Mutex());
    std::optional<size_t> hit;
    // The predicate is tested once more when the time runs out, so hit is either a consumed event
    // or nullopt.
    group.Cv().wait_for(lock, timeout, [&] { return (hit = TakeFirstSet(events)).has_value(); });
    return hit;
}
