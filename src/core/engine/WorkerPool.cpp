/*
 * Workers sleep on m_wake until the batch number changes, then share the indices with the caller:
 * each index is taken under m_lock and its item runs unlocked. Start publishes a batch and Wait
 * helps to drain it, with m_batchHeld keeping m_batchLock between the two so that batches never
 * overlap.
 */
#include "engine/WorkerPool.h"

WorkerPool::WorkerPool(int32_t workers) {
    m_threads.reserve(static_cast<size_t>(workers > 0 ? workers : 0));
    for (int32_t i = 0; i < workers; ++i) {
        // A worker may enter Work at once; m_threads is declared last, so the locks and counters
        // it uses are already constructed.
        m_threads.emplace_back([this] { Work(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) {
        t.join();
    }
}

void WorkerPool::Drain(std::unique_lock<std::mutex>& lock) {
    // The item is read under the lock with each index, so a late worker never runs an index of one
    // batch with the item of another.
    while (m_next < m_count) {
        const int32_t i = m_next++;
        const std::function<void(int32_t)>& item = *m_item;
        ++m_running;
        lock.unlock();
        std::exception_ptr error;
        try {
            item(i);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error) {
            m_errors[static_cast<size_t>(i)] = error;
        }
        // Both tests are needed: with 3 items, m_running can drop to 0 after the first while
        // m_next is still 1.
        if (--m_running == 0 && m_next >= m_count) {
            m_done.notify_all();
        }
    }
}

void WorkerPool::Work() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        // A worker that sleeps through a whole batch still sees a new number, finds m_next equal
        // to m_count and waits again.
        m_wake.wait(lock, [&] { return m_stop || m_batch != seen; });
        if (m_stop) {
            return;
        }
        seen = m_batch;
        Drain(lock);
    }
}

void WorkerPool::Run(int32_t count, const std::function<void(int32_t)>& item) {
    if (count <= 0) {
        return;
    }
    Start(count, item);
    Wait();
}

void WorkerPool::Start(int32_t count, const std::function<void(int32_t)>& item) {
    std::unique_lock<std::mutex> batch(m_batchLock);
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_item = &item;
        m_count = count > 0 ? count : 0;
        m_next = 0;
        m_running = 0;
        m_errors.assign(static_cast<size_t>(m_count), nullptr);
        ++m_batch;
    }
    // A std::mutex must be unlocked by the thread that locked it, so Wait belongs on the thread
    // that called Start.
    m_batchHeld = std::move(batch);
    m_wake.notify_all();
}

void WorkerPool::Wait() {
    std::vector<std::exception_ptr> errors;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        Drain(lock);
        m_done.wait(lock, [&] { return m_running == 0 && m_next >= m_count; });
        m_item = nullptr;
        m_count = 0;
        m_next = 0;
        errors.swap(m_errors);
    }
    {
        // Taken out while still held, so the next batch's Start never meets this one's lock object.
        const std::unique_lock<std::mutex> held = std::move(m_batchHeld);
    }
    for (const std::exception_ptr& e : errors) {
        if (e) {
            std::rethrow_exception(e);
        }
    }
}
