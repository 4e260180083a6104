#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include <sys/types.h>

class WorkerPool;

/**
 * The threads with which a run improves its ants and shares out the parts of an epoch: the
 * number chosen (0: the default) and the pool, made on first use with more than one thread and
 * joined with the context. Each run context has its own, so two colonies never wait for each
 * other's batches. A copy starts with the number chosen and no pool.
 */
class RunThreads {
public:
    RunThreads();
    RunThreads(const RunThreads& other);
    RunThreads& operator=(const RunThreads& other);
    ~RunThreads();

    /** The number of threads that improve the ants of a colony at once (the caller's included); 0
     *  puts back the default, the number of cores but at most one per ant (for a colony of fewer
     *  than kPoolMinCities cities: one). 1 improves them one after the other on the caller (a
     *  sweep, which runs a colony on every core already). */
    void Set(int32_t threads);
    /** The number set, or the default for a large colony. */
    int32_t Count() const;
    /** The threads for a colony of cities cities: the number set, else one below kPoolMinCities
     *  and Count() from there. */
    int32_t CountFor(int32_t cities) const;
    /** The threads of the pool made so far (the caller's included), 0 while there is none. */
    int32_t PoolThreads() const;
    /** Joins the pool's threads now (the next use with more than one thread makes a new one). */
    void Stop();

    /** item(0) .. item(count - 1) for a colony of cities cities (CountFor(cities) threads, the
     *  caller among them; one thread: in order on the caller): parts of one job that touch nothing
     *  in common. With the pool, every item runs and the exception of the lowest failing one is
     *  rethrown. */
    void RunParts(int32_t cities, int32_t count, const std::function<void(int32_t)>& item);
    /** item(0) .. item(9), one for each working ant, the same way. */
    void RunForEachAnt(int32_t cities, const std::function<void(int32_t)>& item);

private:
    void ReleaseForeignPool();

    int32_t m_set = 0;
    mutable std::mutex m_lock;
    std::unique_ptr<WorkerPool> m_pool;
    pid_t m_owner = 0; // a child forked with a pool has none of its threads: it makes its own
};
