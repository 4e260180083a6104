#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "run/CEventGroup.h"

/**
 * An event with automatic or manual reset, with the semantics of the Win32 events. A set event stays
 * set until reset (manual) or until one wait takes it (automatic). Setting a manual event releases
 * every wait blocked on it at that moment, setting an automatic one the longest-blocked wait, even
 * when the event is reset before they run. Events of one group can be waited on together; of the
 * events already set when a wait begins, the lowest index in its list wins and only that one is
 * taken.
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
    /** The number of waits blocked on this event now. */
    size_t Waiters() const;
    /** How often the event has been set so far; a mark for WaitAnySince. */
    uint64_t SetCount() const;

    /** Blocks until the event is set (and takes it when automatic). */
    void Wait() {
        WaitAny({this});
    }
    /** Blocks until one of events is set and returns its index in the list. Throws
     *  std::invalid_argument for an empty list, a null event or events of different groups. */
    static size_t WaitAny(std::initializer_list<CSyncEvent*> events);
    /** As WaitAny, giving up after timeout with no result. */
    static std::optional<size_t> WaitAnyFor(std::initializer_list<CSyncEvent*> events,
                                            std::chrono::milliseconds timeout);
    /** As WaitAny, as if the wait had begun when the marks (SetCount of each event) were taken: a
     *  manual event set since its mark releases the wait even when it has been reset again. For a
     *  thread that announces a pause before it blocks, so a release in between is not lost. */
    static size_t WaitAnySince(std::initializer_list<CSyncEvent*> events, std::initializer_list<uint64_t> marks);

private:
    static CEventGroup& CommonGroup(const std::vector<CSyncEvent*>& events);
    /** The lowest set index (or manual event set since its mark), taking it; nullopt when there is
     *  none. The group is locked. */
    static std::optional<size_t> TakeFirstSet(const std::vector<CSyncEvent*>& events,
                                              const std::vector<uint64_t>& marks);
    static std::optional<size_t> Wait(const std::vector<CSyncEvent*>& events, const std::vector<uint64_t>& marks,
                                      std::optional<std::chrono::milliseconds> timeout);

    std::shared_ptr<CEventGroup> m_group;
    ResetMode m_mode;
    bool m_bSet;             // guarded by the group's mutex
    uint64_t m_setCount = 0; // likewise
};
