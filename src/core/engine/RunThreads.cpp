/*
 * Decides how many threads a job gets and runs its items in a plain loop or on a pool kept between
 * calls. The lock is held for a whole pooled batch, so Stop() and PoolThreads() wait for it to
 * end, and an item must not call back into the same object's pool.
 */
#include "engine/RunThreads.h"

#include <algorithm>
#include <thread>

#include <unistd.h>

#include "engine/CColony.h"
#include "engine/LocalSearch.h"
#include "engine/WorkerPool.h"

RunThreads::RunThreads() = default;

RunThreads::RunThreads(const RunThreads& other) : m_set(other.m_set) {}

RunThreads& RunThreads::operator=(const RunThreads& other) {
    if (this != &other) {
        Stop();
        m_set = other.m_set;
    }
    return *this;
}

RunThreads::~RunThreads() {
    ReleaseForeignPool();
}

void RunThreads::ReleaseForeignPool() {
    // After a fork the child has the pool object but not its threads, so destroying it could wait
    // for them forever; the pointer is let go without running the destructor.
    if (m_pool && m_owner != getpid()) {
        (void)m_pool.release(); // its threads live in another process
    }
}

void RunThreads::Set(int32_t threads) {
    m_set = std::max(threads, 0);
}

int32_t RunThreads::Count() const {
    if (m_set > 0) {
        return m_set;
    }
    const auto hardware = static_cast<int32_t>(std::thread::hardware_concurrency());
    return std::clamp(hardware, 1, kAntsNumber);
}

int32_t RunThreads::CountFor(int32_t cities) const {
    return m_set > 0 || cities >= kPoolMinCities ? Count() : 1;
}

int32_t RunThreads::PoolThreads() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_pool && m_owner == getpid() ? m_pool->Threads() : 0;
}

void RunThreads::Stop() {
    const std::lock_guard<std::mutex> guard(m_lock);
    ReleaseForeignPool();
    m_pool.reset();
}

void RunThreads::RunParts(int32_t cities, int32_t count, const std::function<void(int32_t)>& item) {
    // Set() takes any number, but a batch uses at most kAntsNumber threads, whatever count is.
    const int32_t threads = std::min(CountFor(cities), kAntsNumber);
    if (threads <= 1) {
        for (int32_t i = 0; i < count; ++i) {
            item(i);
        }
        return;
    }
    const std::lock_guard<std::mutex> guard(m_lock);
    // Made anew when it has another size or belongs to the parent of a forked child.
    if (!m_pool || m_owner != getpid() || m_pool->Threads() != threads) {
        ReleaseForeignPool();
        m_pool.reset();
        // The caller works too: 4 threads need 3 workers. The old pool is gone by now.
        m_pool = std::make_unique<WorkerPool>(threads - 1);
        m_owner = getpid();
    }
    m_pool->Run(count, item);
}

void RunThreads::RunForEachAnt(int32_t cities, const std::function<void(int32_t)>& item) {
    RunParts(cities, kAntsNumber, item);
}
