#pragma once

#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>

#include "engine/run/CEventGroup.h"

/**
 * An event with automatic or manual reset. A set event stays set until reset (manual) or until one
 * wait consumes it (automatic). Events of one group can be waited on together; the lowest signalled
 * index in the wait list wins and only that event is consumed.
 */
class CSyncEvent {
public:
    enum class ResetMode { Automatic, Manual };

    /** An event of its own group. */
    CSyncEvent(ResetMode mode, bool initiallySet);
    /** An event of group, for waits together with the other events of it. */
    CSyncEvent(std::shared_ptr<CEventGroup> group, ResetMode mode, bool initiallySet);
    CSyncEvent(const CSyncEvent&) = delete;
    CSyncEvent& operator=(const CSyncEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    ResetMode Mode() const {
        return m_mode;
    }

    /** Blocks until the event is set (and consumes it when automatic). */
    void Wait() {
        WaitAny({this});
    }
    /** Blocks until one of events is set and returns the lowest index of a set one, consuming that
     *  one when automatic. Throws std::invalid_argument for an empty list, a null event or events of
     *  different groups. */
    static size_t WaitAny(std::initializer_list<CSyncEvent*> events);
    /** As WaitAny, giving up after timeout with no result. */
    static std::optional<size_t> WaitAnyFor(std::initializer_list<CSyncEvent*> events,
                                            std::chrono::milliseconds timeout);

private:
    static CEventGroup& CommonGroup(std::initializer_list<CSyncEvent*> events);
    /** The lowest set index with the group locked, consuming it; nullopt when none is set. */
    static std::optional<size_t> TakeFirstSet(std::initializer_list<CSyncEvent*> events);

    std::shared_ptr<CEventGroup> m_group;
    ResetMode m_mode;
    bool m_bSet; // guarded by the group's mutex
};
