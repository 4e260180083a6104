/*
 * Passes notifications in posting order from the posting thread to a consumer that blocks in Pop
 * or polls with TryPop, one mutex guarding the deque.
 */
#include "run/CRunNotifyQueue.h"

void CRunNotifyQueue::PostRunNotify(int32_t code, int32_t index) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back({code, index});
    }
    m_cv.notify_all();
}

std::optional<RunNotification> CRunNotifyQueue::Pop(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate is tested under the lock, so neither a spurious wakeup nor an entry taken by
    // another consumer leads to front() on an empty deque.
    if (!m_cv.wait_for(lock, timeout, [this] { return !m_queue.empty(); })) {
        return std::nullopt;
    }
    const RunNotification n = m_queue.front();
    m_queue.pop_front();
    return n;
}

std::optional<RunNotification> CRunNotifyQueue::TryPop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_queue.empty()) {
        return std::nullopt;
    }
    const RunNotification n = m_queue.front();
    m_queue.pop_front();
    return n;
}

size_t CRunNotifyQueue::Size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}
