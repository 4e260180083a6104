/*
 * Implements the events on one mutex and one condition variable per group. A wait first tries to
 * take an event that is already set; failing that, it puts a record from its own stack on the
 * group's waiter list and blocks. Set walks that list and writes the index of the releasing event
 * into the record, so the result is fixed before the waiting thread runs and a later Reset cannot
 * undo it.
 */
#include "run/CSyncEvent.h"

#include <algorithm>
#include <stdexcept>

CSyncEvent::CSyncEvent(ResetMode mode, bool initiallySet)
    : CSyncEvent(std::make_shared<CEventGroup>(), mode, initiallySet) {}

CSyncEvent::CSyncEvent(std::shared_ptr<CEventGroup> group, ResetMode mode, bool initiallySet)
    : m_group(std::move(group)), m_mode(mode), m_bSet(initiallySet) {
    if (!m_group) {
        throw std::invalid_argument("CSyncEvent: no event group");
    }
}

void CSyncEvent::Set() {
    bool released = false;
    {
        std::lock_guard<std::mutex> lock(m_group->m_mutex);
        ++m_setCount;
        // A blocked wait had none of its events set, so this one is the event that releases it.
        for (CEventGroup::Waiter* w : m_group->m_waiters) {
            // A wait that was released but has not run yet is still listed. Skipping it keeps its
            // recorded index and lets an automatic event go to the next wait.
            if (w->Released) {
                continue;
            }
            const auto it = std::find(w->Events->begin(), w->Events->end(), this);
            if (it == w->Events->end()) {
                continue;
            }
            w->Released = static_cast<size_t>(it - w->Events->begin());
            released = true;
            if (m_mode == ResetMode::Automatic) {
                break; // handed to one wait; the event stays not set
            }
        }
        // An automatic event stays set only when no wait took it, so two Set calls with nobody
        // waiting release just one later wait.
        if (m_mode == ResetMode::Manual || !released) {
            m_bSet = true;
        }
    }
    if (released) {
        // Waits on different events share this condition variable, so waking a single thread could
        // pick one that was not released.
        m_group->m_cv.notify_all();
    }
}

void CSyncEvent::Reset() {
    std::lock_guard<std::mutex> lock(m_group->m_mutex);
    m_bSet = false;
}

bool CSyncEvent::IsSet() const {
    std::lock_guard<std::mutex> lock(m_group->m_mutex);
    return m_bSet;
}

size_t CSyncEvent::Waiters() const {
    std::lock_guard<std::mutex> lock(m_group->m_mutex);
    size_t count = 0;
    for (const CEventGroup::Waiter* w : m_group->m_waiters) {
        if (!w->Released && std::find(w->Events->begin(), w->Events->end(), this) != w->Events->end()) {
            ++count;
        }
    }
    return count;
}

uint64_t CSyncEvent::SetCount() const {
    std::lock_guard<std::mutex> lock(m_group->m_mutex);
    return m_setCount;
}

CEventGroup& CSyncEvent::CommonGroup(const std::vector<CSyncEvent*>& events) {
    if (events.empty()) {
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

std::optional<size_t> CSyncEvent::TakeFirstSet(const std::vector<CSyncEvent*>& events,
                                               const std::vector<uint64_t>& marks) {
    for (size_t i = 0; i < events.size(); ++i) {
        CSyncEvent* e = events[i];
        if (e->m_bSet) {
            if (e->m_mode == ResetMode::Automatic) {
                e->m_bSet = false;
            }
            return i;
        }
        // With a mark of 3, Set followed by Reset leaves the count at 4 and the event not set, yet
        // the wait returns. Automatic events are left out because another wait may already have
        // taken the counted set.
        if (i < marks.size() && e->m_mode == ResetMode::Manual && e->m_setCount != marks[i]) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<size_t> CSyncEvent::Wait(const std::vector<CSyncEvent*>& events, const std::vector<uint64_t>& marks,
                                       std::optional<std::chrono::milliseconds> timeout) {
    CEventGroup& group = CommonGroup(events);
    std::unique_lock<std::mutex> lock(group.m_mutex);
    if (const std::optional<size_t> hit = TakeFirstSet(events, marks)) {
        return hit;
    }
    CEventGroup::Waiter self;
    self.Events = &events;
    group.m_waiters.push_back(&self);
    const auto released = [&] { return self.Released.has_value(); };
    if (timeout) {
        group.m_cv.wait_for(lock, *timeout, released);
    } else {
        group.m_cv.wait(lock, released);
    }
    // The list holds a pointer into this stack frame, so it must be removed under the lock before
    // returning.
    group.m_waiters.remove(&self);
    // A release that arrives just as the timeout expires is still returned, so an automatic event
    // handed to this wait is not lost.
    return self.Released;
}

size_t CSyncEvent::WaitAny(std::initializer_list<CSyncEvent*> events) {
    // Without a timeout Wait returns only with an index, so the result can be dereferenced.
    return *Wait(std::vector<CSyncEvent*>(events), {}, std::nullopt);
}

std::optional<size_t> CSyncEvent::WaitAnyFor(std::initializer_list<CSyncEvent*> events,
                                             std::chrono::milliseconds timeout) {
    return Wait(std::vector<CSyncEvent*>(events), {}, timeout);
}

size_t CSyncEvent::WaitAnySince(std::initializer_list<CSyncEvent*> events, std::initializer_list<uint64_t> marks) {
    return *Wait(std::vector<CSyncEvent*>(events), std::vector<uint64_t>(marks), std::nullopt);
}
