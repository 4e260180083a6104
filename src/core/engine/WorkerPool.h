#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/**
 * A fixed set of threads that run the items of one batch at a time together with the caller.
 *
 * The items of a batch must be independent of each other: which thread runs an item is not fixed,
 * so an item may read shared data that nothing writes during the batch and write only its own.
 */
class WorkerPool {
public:
    /** A pool of workers threads besides the caller (0: the caller runs every item). */
    explicit WorkerPool(int32_t workers);
    /** Stops and joins the workers; no batch may be running. */
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /** The number of threads that run a batch, the caller included. */
    int32_t Threads() const {
        return static_cast<int32_t>(m_threads.size()) + 1;
    }

    /** Runs item(0) .. item(count - 1) on the workers and the caller and returns when every item has
     *  ended. When items throw, the exception of the lowest such item is rethrown (after all ended).
     *  One batch at a time: callers on other threads wait for the running batch. */
    void Run(int32_t count, const std::function<void(int32_t)>& item);

    /** Run in two halves: Start hands the batch to the workers and returns at once (the caller
     *  may do other work meanwhile; item must live until Wait); Wait runs what is left on the
     *  caller, waits for every item and rethrows as Run does. Every Start needs its Wait. */
    void Start(int32_t count, const std::function<void(int32_t)>& item);
    void Wait();

private:
    void Work();
    /** Takes and runs items of the current batch until none is left; lock holds m_lock. */
    void Drain(std::unique_lock<std::mutex>& lock);

    std::mutex m_batchLock;                   // one batch at a time
    std::unique_lock<std::mutex> m_batchHeld; // from Start to Wait
    std::mutex m_lock;                        // guards everything below
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(int32_t)>* m_item = nullptr;
    int32_t m_count = 0;
    int32_t m_next = 0;
    int32_t m_running = 0; // items taken and not yet ended
    uint64_t m_batch = 0;  // the number of the current batch
    bool m_stop = false;
    std::vector<std::exception_ptr> m_errors;
    std::vector<std::thread> m_threads;
};
