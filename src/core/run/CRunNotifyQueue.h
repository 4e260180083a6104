#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "run/CRunNotifySink.h"

/** One posted run notification. */
struct RunNotification {
    int32_t Code = 0;
    int32_t Index = 0;
    bool operator==(const RunNotification&) const = default;
};

/** A thread-safe first-in first-out queue of notifications, for owners without an event loop. */
class CRunNotifyQueue : public CRunNotifySink {
public:
    void PostRunNotify(int32_t code, int32_t index) override;

    /** The oldest notification, waiting at most timeout for one. */
    std::optional<RunNotification> Pop(std::chrono::milliseconds timeout);
    std::optional<RunNotification> TryPop();
    size_t Size() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<RunNotification> m_queue;
};
