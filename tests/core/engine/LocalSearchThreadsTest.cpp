/*
 * Checks that the number of local search threads changes neither the tours nor the errors a caller
 * sees, and that a pool comes up only when a travel step needs it. The colony tests set
 * process-wide state (settings, random engines, thread count), place the ants, run a travel step
 * and then read the tours or the pool's size. That state outlives a test, so a guard puts the
 * settings and the thread count back. The WorkerPool tests drive the pool directly: Run returns
 * once its batch has ended, while Start and Wait split this so that the caller can act in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/CASTravel.h"
#include "engine/CACSTravel.h"
#include "engine/CColony.h"
#include "engine/LocalSearch.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "engine/WorkerPool.h"
#include "TestContext.h"

// These tests run the local search's worker threads; the TSan build runs them by the label
// "threads" (see tests/CMakeLists.txt).

namespace {

/** n cities whose distances differ by direction. */
CColonyGraph AsymmetricGraph(int32_t n) {
    std::vector<CVertex> vertices(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        vertices[static_cast<size_t>(i)].id = i;
    }
    // The remainder is a whole number and the half is added in one direction only, so the two
    // directions of every pair differ. From 1 to 2 the distance is 1 + 33 % 17 + 0.5 = 17.5, from
    // 2 to 1 it is 1 + 27 % 17 = 11.
    return CColonyGraph::Complete(
        vertices, [](int32_t u, int32_t v) { return 1.0 + ((u * 7 + v * 13) % 17) + (u < v ? 0.5 : 0.0); }, 0.5);
}

// The destructor runs however the test body ends, an exception included, so no setting leaks into
// the next test. It leaves the random engines alone; a test that depends on the drawn cities has
// to reset them itself.
struct ThreadsGuard {
    ~ThreadsGuard() {
        SetLocalSearchThreads(0);
        ResetProcessSettings();
    }
};

} // namespace

TEST(LocalSearchThreads, AnAsymmetricColonyIsRefusedOnEveryThreadCount) {
    const ThreadsGuard guard;
    for (const int32_t kind : {LS_25OPT, LS_3OPT}) {
        for (const int32_t threads : {1, 4}) {
            SCOPED_TRACE(std::to_string(kind) + " on " + std::to_string(threads));
            ResetProcessSettings();
            ResetEngines();
            SetLocalSearchThreads(threads);
            Settings().LocalSearch = kind;
            CColony colony = TestColony();
            colony.InitRun(10, AsymmetricGraph(10));
            colony.PlaceAnts(colony.DrawStartCities(10));
            EXPECT_THROW(CASTravel().Travel(colony), std::invalid_argument);
            // A second colony, because the first has been through a travel that threw and may hold
            // unfinished tours.
            CColony acs = TestColony();
            acs.InitRun(10, AsymmetricGraph(10));
            acs.PlaceAnts(acs.DrawStartCities(10));
            EXPECT_THROW(CACSTravel().Travel(acs), std::invalid_argument);
        }
    }
}

TEST(LocalSearchThreads, AsymmetricTwoOptGivesTheSameToursOnEveryThreadCount) {
    const ThreadsGuard guard;
    std::vector<std::vector<int32_t>> first;
    for (const int32_t threads : {1, 3, 10}) {
        SCOPED_TRACE(threads);
        ResetProcessSettings();
        // Each thread count has to start from the same engine state, or the tours would differ for
        // reasons other than the threads.
        ResetEngines();
        SetLocalSearchThreads(threads);
        Settings().LocalSearch = LS_2OPT;
        Settings().LsNeighbours = 8;
        CColony colony = TestColony();
        colony.InitRun(10, AsymmetricGraph(40));
        std::vector<std::vector<int32_t>> tours;
        for (int32_t epoch = 0; epoch < 5; ++epoch) {
            colony.PlaceAnts(colony.DrawStartCities(40));
            CASTravel().Travel(colony);
            for (int32_t i = 0; i < kAntsNumber; ++i) {
                std::vector<int32_t> tour;
                const CAntPath& path = colony.Ant(i).Travel_Path;
                for (size_t j = 0; j < path.size(); ++j) {
                    tour.push_back(path.Id(j));
                }
                tours.push_back(tour);
            }
        }
        // The run on one thread comes first and is the reference for the runs on 3 and 10.
        if (first.empty()) {
            first = tours;
        } else {
            EXPECT_EQ(tours, first);
        }
    }
}

TEST(LocalSearchThreads, NoThreadsWithoutALocalSearch) {
    const ThreadsGuard guard;
    // An earlier test may have left a pool running, which would spoil the count of 0 expected
    // below.
    StopLocalSearchThreads();
    ResetEngines();
    SetLocalSearchThreads(4);
    CColony colony = RandomColony(51, 100.0f, true);
    auto epoch = [&colony] {
        colony.PlaceAnts(colony.DrawStartCities(51));
        CASTravel().Travel(colony);
    };
    epoch();
    EXPECT_EQ(LocalSearchPoolThreads(), 0);
    // The thread count has been 4 since before the first epoch, so what brings the pool up here is
    // the local search and not the count.
    Settings().LocalSearch = LS_2OPT;
    epoch();
    EXPECT_EQ(LocalSearchPoolThreads(), 4);
    SetLocalSearchThreads(1);
    epoch();
    EXPECT_EQ(LocalSearchPoolThreads(), 4); // one thread uses the caller alone and leaves the pool
    StopLocalSearchThreads();
    EXPECT_EQ(LocalSearchPoolThreads(), 0);
}

// Each context has threads of its own: a colony of another context neither sees nor makes ours.
TEST(LocalSearchThreads, EachContextHasItsOwnPool) {
    const ThreadsGuard guard;
    StopLocalSearchThreads();
    ResetEngines();
    CColony other = RandomColony(51, 100.0f, true);
    other.Context = std::make_shared<RunContext>();
    // Both values go into this colony's own context, so the pool of 3 must show there while the
    // count read without a context stays 0.
    other.Context->Settings.LocalSearch = LS_2OPT;
    other.Context->Threads.Set(3);
    other.PlaceAnts(other.DrawStartCities(51));
    CASTravel().Travel(other);
    EXPECT_EQ(other.Context->Threads.PoolThreads(), 3);
    EXPECT_EQ(LocalSearchPoolThreads(), 0);
}

TEST(LocalSearchThreads, TheKnobTakesItsDefaultBack) {
    const ThreadsGuard guard;
    SetLocalSearchThreads(3);
    EXPECT_EQ(LocalSearchThreads(), 3);
    SetLocalSearchThreads(0);
    // hardware_concurrency may return 0 when the number is unknown; the clamp makes that 1 and
    // also caps the default at one thread per ant.
    const auto cores = static_cast<int32_t>(std::thread::hardware_concurrency());
    EXPECT_EQ(LocalSearchThreads(), std::clamp(cores, 1, kAntsNumber));
    SetLocalSearchThreads(-2);
    EXPECT_EQ(LocalSearchThreads(), std::clamp(cores, 1, kAntsNumber));
}

TEST(LocalSearchThreads, ByDefaultASmallColonyRunsOnTheCallerAlone) {
    const ThreadsGuard guard;
    const int32_t cores = std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, kAntsNumber);
    struct Case {
        int32_t cities;
        int32_t set; // 0: the default
        int32_t threads;
    };
    // A count that is set wins over the size: 12 cities with 3 set give 3, and 783 with 1 set give
    // 1. With 0 set the size decides, and kPoolMinCities itself already takes the cores.
    const Case cases[] = {
        {12, 0, 1},  {kPoolMinCities - 1, 0, 1}, {kPoolMinCities, 0, cores}, {783, 0, cores}, {12, 3, 3}, {12, 1, 1},
        {783, 1, 1}, {kPoolMinCities, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cities) + " cities, set " + std::to_string(c.set));
        SetLocalSearchThreads(c.set);
        EXPECT_EQ(LocalSearchThreadsFor(c.cities), c.threads);
    }

    // A colony of 51 cities makes no pool by default; with a number of threads set it does.
    StopLocalSearchThreads();
    ResetProcessSettings();
    ResetEngines();
    SetLocalSearchThreads(0);
    Settings().LocalSearch = LS_3OPT;
    CColony small = RandomColony(51, 100.0f, true);
    small.PlaceAnts(small.DrawStartCities(51));
    CASTravel().Travel(small);
    EXPECT_EQ(LocalSearchPoolThreads(), 0);
    SetLocalSearchThreads(3);
    small.PlaceAnts(small.DrawStartCities(51));
    CASTravel().Travel(small);
    EXPECT_EQ(LocalSearchPoolThreads(), 3);

    // A colony of kPoolMinCities cities takes the cores by default.
    StopLocalSearchThreads();
    SetLocalSearchThreads(0);
    ResetProcessSettings();
    ResetEngines();
    Settings().LocalSearch = LS_2OPT;
    CColony colony = RandomColony(kPoolMinCities, 100.0f, true);
    CASTravel as;
    colony.PlaceAnts(colony.DrawStartCities(kPoolMinCities));
    as.Travel(colony);
    // On a single core the caller does the work alone, so no pool is made and the count reads 0.
    EXPECT_EQ(LocalSearchPoolThreads(), cores > 1 ? cores : 0);
    StopLocalSearchThreads();
}

TEST(WorkerPool, EveryItemRunsOnceInEveryBatch) {
    for (const int32_t workers : {0, 1, 3, 9}) {
        WorkerPool pool(workers);
        // The caller works on the batch too, so a pool with 0 workers still has one thread and
        // must finish every batch.
        EXPECT_EQ(pool.Threads(), workers + 1);
        for (const int32_t count : {0, 1, 2, 10, 37}) {
            for (int32_t batch = 0; batch < 20; ++batch) {
                std::vector<int32_t> runs(static_cast<size_t>(count), 0);
                // Each item writes only its own element, so the vector needs no lock. An item
                // skipped or run twice leaves a value other than 1 and lowers the count below.
                pool.Run(count, [&runs](int32_t i) { ++runs[static_cast<size_t>(i)]; });
                EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), count) << workers << " " << count;
            }
        }
    }
}

TEST(WorkerPool, TheLowestFailingItemsExceptionReachesTheCallerAfterAllEnded) {
    WorkerPool pool(3);
    std::atomic<int32_t> ended{0};
    try {
        pool.Run(10, [&ended](int32_t i) {
            // Counted before the throw, so the failing items are among the ten as well.
            ++ended;
            if (i == 7 || i == 4) {
                throw std::invalid_argument("item " + std::to_string(i));
            }
        });
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        // Items 4 and 7 may fail on different threads in either order; the caller must get item
        // 4's exception each time.
        EXPECT_STREQ(e.what(), "item 4");
    }
    EXPECT_EQ(ended.load(), 10);
    // The pool goes on working after a failed batch.
    std::atomic<int32_t> sum{0};
    pool.Run(5, [&sum](int32_t i) { sum += i; });
    EXPECT_EQ(sum.load(), 10);
}

TEST(WorkerPool, CallersOnSeveralThreadsTakeTurns) {
    WorkerPool pool(2);
    std::vector<int32_t> totals(4, 0);
    std::vector<std::thread> callers;
    for (size_t t = 0; t < totals.size(); ++t) {
        callers.emplace_back([&pool, &totals, t] {
            for (int32_t batch = 0; batch < 50; ++batch) {
                std::vector<int32_t> items(6, 0);
                pool.Run(6, [&items](int32_t i) { items[static_cast<size_t>(i)] = i + 1; });
                for (const int32_t v : items) {
                    // Each caller adds to its own element. If Run returned before its own six
                    // items had ended, zeros would be added and the total would fall short of 50 *
                    // (1 + 2 + ... + 6) = 1050.
                    totals[t] += v;
                }
            }
        });
    }
    for (std::thread& c : callers) {
        c.join();
    }
    for (const int32_t total : totals) {
        EXPECT_EQ(total, 50 * 21);
    }
}

TEST(WorkerPool, StartLeavesTheCallerFreeUntilWait) {
    // The items wait for what the caller does after Start: a Start that ran items on the caller
    // would never return.
    WorkerPool pool(2);
    for (int32_t batch = 0; batch < 20; ++batch) {
        std::atomic<int32_t> released{0};
        std::vector<int32_t> seen(3, -1);
        // The item captures released and seen by reference and still runs after Start has
        // returned, so both have to live until Wait is done.
        const std::function<void(int32_t)> item = [&](int32_t i) {
            // Item i passes once released is above i. The value is loaded again after each
            // wake-up, since a step from 0 to 1 frees item 0 but not item 2.
            for (int32_t r = released.load(); r <= i; r = released.load()) {
                released.wait(r);
            }
            seen[static_cast<size_t>(i)] = i;
        };
        pool.Start(3, item);
        for (int32_t i = 0; i < 3; ++i) {
            // The caller releases all three without waiting for an item, so two workers can finish
            // whichever items they take first.
            released.store(i + 1);
            released.notify_all();
        }
        pool.Wait();
        EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2}));
    }
}

TEST(LocalSearchThreads, ATourThatFailsWhileTheOthersAreImprovedEndsTheEpochCleanly) {
    const ThreadsGuard guard;
    ResetEngines();
    Settings().LocalSearch = LS_2OPT;
    Settings().Candidates = 6;
    SetLocalSearchThreads(4);
    CColony colony = RandomColony(30, 1.0f, true);
    CASTravel alg;
    colony.PlaceAnts(colony.DrawStartCities(30));
    colony.Ant(5).Travel_Path.clear(); // ant 5 cannot build its tour
    EXPECT_THROW(alg.Travel(colony), std::invalid_argument);
    // The pool is free again, and the next epoch runs whole.
    colony.PlaceAnts(colony.DrawStartCities(30));
    alg.Travel(colony);
    // A whole tour has 31 entries: the 30 cities and the return to the start.
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        EXPECT_EQ(colony.AntAt(i).Travel_Path.size(), 31u) << i;
    }
}
