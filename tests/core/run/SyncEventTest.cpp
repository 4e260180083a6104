/*
 * Pins the rules of CSyncEvent: an automatic event is used up by the one wait it releases, while a
 * manual one stays set until Reset. Waits on several events return the index of the one that ended
 * them and need all events in one CEventGroup. The threaded tests poll Waiters() to know that a
 * thread is really blocked before they set anything, which keeps their results independent of
 * scheduling.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "run/CSyncEvent.h"

using namespace std::chrono_literals;
using Mode = CSyncEvent::ResetMode;

TEST(SyncEvent, AutomaticIsConsumedByOneWaitManualStays) {
    CSyncEvent automatic(Mode::Automatic, true);
    CSyncEvent manual(Mode::Manual, true);
    automatic.Wait();
    EXPECT_FALSE(automatic.IsSet());
    // The timed wait shows that the event was consumed without blocking the test; nullopt means
    // the time ran out.
    EXPECT_EQ(CSyncEvent::WaitAnyFor({&automatic}, 1ms), std::nullopt);
    manual.Wait();
    manual.Wait();
    EXPECT_TRUE(manual.IsSet());
    manual.Reset();
    EXPECT_EQ(CSyncEvent::WaitAnyFor({&manual}, 1ms), std::nullopt);
    CSyncEvent unset(Mode::Manual, false);
    EXPECT_FALSE(unset.IsSet());
}

TEST(SyncEvent, LowestSignalledIndexWinsAndOnlyItIsConsumed) {
    auto group = std::make_shared<CEventGroup>();
    CSyncEvent cancel(group, Mode::Automatic, false);
    CSyncEvent stop(group, Mode::Automatic, false);
    CSyncEvent refresh(group, Mode::Automatic, false);
    CSyncEvent run(group, Mode::Manual, true);
    // Only run is set, so index 3 is returned. Being manual it stays set, and answers again below
    // once the others are used up.
    EXPECT_EQ(CSyncEvent::WaitAny({&cancel, &stop, &refresh, &run}), 3u);
    refresh.Set();
    stop.Set();
    // Position in the list decides, not the order of setting: refresh was set first, but stop
    // stands before it.
    EXPECT_EQ(CSyncEvent::WaitAny({&cancel, &stop, &refresh, &run}), 1u);
    EXPECT_TRUE(refresh.IsSet()); // left for a later wait
    EXPECT_EQ(CSyncEvent::WaitAny({&cancel, &stop, &refresh, &run}), 2u);
    cancel.Set();
    EXPECT_EQ(CSyncEvent::WaitAny({&cancel, &stop, &refresh, &run}), 0u);
    EXPECT_EQ(CSyncEvent::WaitAny({&cancel, &stop, &refresh, &run}), 3u);
    EXPECT_TRUE(run.IsSet());
}

TEST(SyncEvent, WakesAWaiterOnAnotherThread) {
    auto group = std::make_shared<CEventGroup>();
    CSyncEvent cancel(group, Mode::Automatic, false);
    CSyncEvent run(group, Mode::Manual, false);
    std::atomic<int> woken{-1};
    std::thread waiter([&] { woken = static_cast<int>(CSyncEvent::WaitAny({&cancel, &run})); });
    // Works whether the waiter has blocked yet or not, because a manual event stays set for a wait
    // that begins later.
    run.Set();
    waiter.join();
    EXPECT_EQ(woken.load(), 1);

    // Many rounds of hand-over: every set is seen by exactly one wait.
    CSyncEvent ping(group, Mode::Automatic, false);
    CSyncEvent pong(group, Mode::Automatic, false);
    std::thread echo([&] {
        for (int i = 0; i < 1000; ++i) {
            ping.Wait();
            pong.Set();
        }
    });
    for (int i = 0; i < 1000; ++i) {
        // The rounds run in lockstep: ping is set again only after pong has answered, so no set
        // falls on a ping that is still unconsumed.
        ping.Set();
        pong.Wait();
    }
    echo.join();
    EXPECT_FALSE(ping.IsSet());
    EXPECT_FALSE(pong.IsSet());
}

TEST(SyncEvent, RefusesBadWaitLists) {
    CSyncEvent a(Mode::Automatic, false);
    CSyncEvent b(Mode::Automatic, true); // its own group
    // Refused although b is already set, so the group check does not depend on whether a wait
    // could succeed.
    EXPECT_THROW(CSyncEvent::WaitAny({&a, &b}), std::invalid_argument);
    EXPECT_THROW(CSyncEvent::WaitAny({}), std::invalid_argument);
    EXPECT_THROW(CSyncEvent::WaitAny({&a, nullptr}), std::invalid_argument);
    EXPECT_THROW(CSyncEvent(nullptr, Mode::Manual, false), std::invalid_argument);
}

TEST(SyncEvent, SetReleasesTheWaitsBlockedAtThatMomentEvenIfResetAtOnce) {
    for (const Mode mode : {Mode::Manual, Mode::Automatic}) {
        SCOPED_TRACE(mode == Mode::Manual ? "manual" : "automatic");
        auto group = std::make_shared<CEventGroup>();
        CSyncEvent cancel(group, Mode::Automatic, false);
        CSyncEvent run(group, mode, false);
        std::atomic<int> woken{-1};
        std::thread waiter([&] { woken = static_cast<int>(CSyncEvent::WaitAny({&cancel, &run})); });
        // Without this the Set and Reset could both pass before the wait began, and the waiter
        // would then block for good.
        while (run.Waiters() == 0) {
            std::this_thread::yield();
        }
        run.Set();
        run.Reset(); // before the waiter has had a chance to run
        waiter.join();
        EXPECT_EQ(woken.load(), 1);
        EXPECT_FALSE(run.IsSet());
    }
}

TEST(SyncEvent, AutomaticSetReleasesOneBlockedWaitManualAll) {
    for (const Mode mode : {Mode::Manual, Mode::Automatic}) {
        SCOPED_TRACE(mode == Mode::Manual ? "manual" : "automatic");
        CSyncEvent e(mode, false);
        std::atomic<int> woken{0};
        std::thread a([&] {
            e.Wait();
            ++woken;
        });
        std::thread b([&] {
            e.Wait();
            ++woken;
        });
        // Both threads must be blocked first, or the test would not show how many waits a single
        // Set releases.
        while (e.Waiters() < 2) {
            std::this_thread::yield();
        }
        e.Set();
        if (mode == Mode::Automatic) {
            // The count falling from 2 to 1 shows that the first Set has released its one thread;
            // the second Set is then free to release the other.
            while (e.Waiters() != 1) {
                std::this_thread::yield();
            }
            EXPECT_FALSE(e.IsSet()); // handed over, not left set
            e.Set();
        }
        a.join();
        b.join();
        EXPECT_EQ(woken.load(), 2);
        // Both automatic sets were consumed by a wait, whereas the manual event remains set after
        // releasing both threads.
        EXPECT_EQ(e.IsSet(), mode == Mode::Manual);
    }
}

TEST(SyncEvent, WaitSinceAMarkCountsAManualSetInBetween) {
    auto group = std::make_shared<CEventGroup>();
    CSyncEvent cancel(group, Mode::Automatic, false);
    CSyncEvent run(group, Mode::Manual, false);
    // Marks must be taken before the sets. Taken afterwards, they would already include the set of
    // run, and the wait below would find nothing newer.
    const uint64_t cancelMark = cancel.SetCount();
    const uint64_t runMark = run.SetCount();
    // An automatic event taken in between does not count; a manual one set and reset does.
    cancel.Set();
    cancel.Reset();
    run.Set();
    run.Reset();
    // run is no longer set, but its count has passed runMark, so the wait returns its index, 1, at
    // once.
    EXPECT_EQ(CSyncEvent::WaitAnySince({&cancel, &run}, {cancelMark, runMark}), 1u);
    EXPECT_EQ(CSyncEvent::WaitAnyFor({&cancel, &run}, 1ms), std::nullopt); // without marks: nothing set
}
