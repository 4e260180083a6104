/*
 * Drives the run engine in tests with a scripted algorithm, a view that records calls, and a gate
 * that stops the worker in a chosen epoch. The worker calls Travel on its own thread, while the
 * test thread pops notifications from the queue and passes them to the engine, which reports to
 * the view. A test first calls Apply to build the colony, statistics and charts, then starts the
 * engine and steps through notifications with Next or Until. What the algorithm records has no
 * lock, so read it only while the worker is held or has ended.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "chart/CChartContainerData.h"
#include "engine/CASTravelBase.h"
#include "engine/MutationReset.h"
#include "run/CRunEngine.h"
#include "run/CRunNotifyQueue.h"
#include "run/CRunView.h"
#include "stats/CStatistics.h"
#include "stats/StatRegistry.h"
#include "TestContext.h"

/** Holds the worker inside the Travel of one epoch until the test lets it go. */
class EpochGate {
public:
    /* Clears the marks of the previous use, so one gate can serve several epochs in turn. Arm
       again only after the held worker has left Arrive: it rechecks m_released on waking and would
       go on waiting if that were cleared first. */
    void Arm(int32_t epoch) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_epoch = epoch;
        m_reached = false;
        m_released = false;
    }
    void Arrive(int32_t epoch) {
        std::unique_lock<std::mutex> lock(m_mutex);
        /* Epochs other than the armed one pass straight through. */
        if (epoch != m_epoch) {
            return;
        }
        m_reached = true;
        m_cv.notify_all();
        /* The wait gives up the mutex, which lets WaitReached and Release take it. If Release came
           first, the predicate already holds and the worker does not stop. */
        m_cv.wait(lock, [this] { return m_released; });
    }
    /* Returns false after 20 seconds, so a worker that never arrives fails the test instead of
       hanging it. m_reached stays set until the next Arm, so calling this after the arrival works
       too. */
    bool WaitReached() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(20), [this] { return m_reached; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int32_t m_epoch = -1;
    bool m_reached = false;
    bool m_released = false;
};

/**
 * A cheap algorithm for driving the run loop: constant tour lengths without tours, flags forced at
 * chosen epochs, an error at a chosen epoch, and a record of what it was asked to do.
 */
class FakeAlg : public CASTravelBase {
public:
    uint8_t Travel(CColony& colony) override {
        /* Curr_Epoch still holds the previous epoch here, hence the + 1. UpdatePheromone records
           it unchanged, so PherUpdates and Travelled agree only if the counter moves on between
           the two calls. */
        const int32_t e = colony.Curr_Epoch + 1;
        Gate.Arrive(e);
        /* Thrown after the gate but before any recording: a failing epoch can be held first, and
           leaves no entry in Travelled or BestAfterResetAtStart. */
        if (e == ThrowAt) {
            throw std::invalid_argument("Fake failure in epoch " + std::to_string(e));
        }
        /* Read before the new lengths go in, so it shows what the colony carried over from the
           epoch before, such as the effect of a reset. */
        BestAfterResetAtStart.push_back(colony.AntAt(Ant_BestAfterReset).TravelLength);
        for (int32_t i = 0; i < kAntsNumber; ++i) {
            /* Ant 0 is the shortest with 50, ant 1 has 51 and so on, the same in each epoch. */
            colony.Ant(i).TravelLength = 50.0 + i;
        }
        Travelled.push_back(e);
        uint8_t flags = colony.UpdateNamedAnts();
        /* Runs once the flags are taken, so changes the hook makes to the colony do not alter this
           epoch's flags. */
        if (AfterTravel) {
            AfterTravel(colony, e);
        }
        const auto it = Forced.find(e);
        if (it != Forced.end()) {
            /* Forced flags are added to the real ones; they cannot clear a flag that
               UpdateNamedAnts returned. */
            flags |= it->second;
        }
        return flags;
    }
    void UpdatePheromone(CColony& colony) override {
        PherUpdates.push_back(colony.Curr_Epoch);
    }
    std::string GetName() const override {
        return "Fake";
    }
    void WriteParams(const ProcessSettings& /*settings*/, AttrList& attributes) const override {
        attributes.clear();
    }
    std::string GetParamsText(const ProcessSettings& /*settings*/) const override {
        return "Fake\n";
    }
    void ReadParams(const AttrList& /*attributes*/, ProcessSettings& /*settings*/) const override {}

    EpochGate Gate;
    int32_t ThrowAt = -1;
    std::map<int32_t, uint8_t> Forced;
    std::function<void(CColony&, int32_t)> AfterTravel;
    std::vector<int32_t> Travelled;
    std::vector<int32_t> PherUpdates;
    std::vector<double> BestAfterResetAtStart;
};

/** Records what the engine shows; a pending action records the epoch it ran in. */
class RecordingView : public CRunView {
public:
    /* Part 0 is kept as the latest Status and also logged, so that tests can check the sequence;
       other parts overwrite Clock. */
    void SetStatusText(int32_t part, const std::string& text) override {
        (part == 0 ? Status : Clock) = text;
        if (part == 0) {
            StatusLog.push_back(text);
        }
    }
    void SetStopBox(bool checked, const std::string& caption) override {
        StopChecked = checked;
        StopCaption = caption;
    }
    void ShowMessage(const std::string& text, BoxKind kind) override {
        Messages.push_back({text, kind});
    }
    void SetProgressRange(int32_t lo, int32_t hi) override {
        ProgressLo = lo;
        ProgressHi = hi;
    }
    void SetProgressPos(int32_t pos) override {
        ProgressPos = pos;
    }
    void StartClockTimer() override {
        ClockRunning = true;
    }
    void StopClockTimer() override {
        ClockRunning = false;
    }
    void OnRunStarting(bool stepping) override {
        Starts.push_back(stepping);
    }
    void OnWorkerEnded(bool) override {
        ++Ended;
    }
    void EnableCitiesGeneration(bool enable) override {
        CitiesGeneration = enable;
    }
    void ShowBestOfIteration() override {
        ++RecordShown;
    }
    void ChartsRefreshed() override {
        const CChart* best = Charts->FindChart(Charts->GetChartIdx("Best"));
        /* One entry per refresh, with 0 for a missing chart as well as for an empty one. */
        BestPoints.push_back(best != nullptr ? best->GetPointCount() : 0);
    }
    void RunPendingAction(int32_t action) override {
        /* Recorded before OnAction runs, so the entry keeps the epoch at which the action began
           even if the callback changes the colony. */
        Actions.push_back({action, Colony->Curr_Epoch});
        if (OnAction) {
            OnAction(action);
        }
    }
    void EnableControlsForState(int32_t state) override {
        ControlStates.push_back(state);
    }

    struct Message {
        std::string Text;
        BoxKind Kind;
        bool operator==(const Message&) const = default;
    };
    struct Action {
        int32_t Bit;
        int32_t Epoch;
        bool operator==(const Action&) const = default;
    };

    CColony* Colony = nullptr;
    CChartContainerData* Charts = nullptr;
    std::function<void(int32_t)> OnAction;
    std::string Status, Clock, StopCaption;
    std::vector<std::string> StatusLog;
    bool StopChecked = false;
    std::vector<Message> Messages;
    int32_t ProgressLo = -1, ProgressHi = -1, ProgressPos = -1;
    bool ClockRunning = false;
    std::vector<bool> Starts;
    int Ended = 0;
    bool CitiesGeneration = false;
    int RecordShown = 0;
    std::vector<size_t> BestPoints;
    std::vector<Action> Actions;
    std::vector<int32_t> ControlStates;
};

/** A colony, its statistics and charts, a recording view and the engine; the test thread plays the
 *  dialog thread and handles the notifications it pops from the queue. */
class RunEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        View.Colony = &Colony;
        View.Charts = &Charts;
        Engine.SetAlgorithm(&Alg);
        /* Time stands still unless a test assigns Now. */
        Engine.SetClock([this] { return Now; });
    }
    void TearDown() override {
        /* Must precede Shutdown: a worker still held at the gate could not finish its epoch. */
        Alg.Gate.Release();
        Engine.Shutdown();
        EngineTest::TearDown();
    }

    /** Apply: a colony of n cities with runs of maxRun epochs, the statistics of mask and charts. */
    void Apply(int32_t maxRun, int32_t mask = 0x01, int32_t n = 10) {
        /* Assigned in place, so the pointer that View holds stays valid. */
        Colony = MakeColony(n, 1.0f, false, 1.0, 1.0, 0.1, maxRun);
        PrepareSettingsForNewRun(Settings(), n);
        /* Needs the settings prepared just above, and the charts are in turn created from these
           statistics. The ready state comes last, when all of it is in place. */
        Stats.Create(mask, Settings());
        Stats.CreateCharts(Charts);
        Engine.SetRunState(RS_READY);
    }

    /** Handles the next notification; fails the test when none comes. */
    RunNotification Next() {
        const std::optional<RunNotification> n = Queue.Pop(std::chrono::seconds(20));
        if (!n) {
            ADD_FAILURE() << "no notification";
            /* ADD_FAILURE does not leave the function, so this marker is returned; Until stops on
               its code of -1. */
            return {-1, -1};
        }
        /* Popping alone has no effect on the engine; the notification is handled here, on the test
           thread. */
        Engine.OnRunNotify(n->Code, n->Index);
        return *n;
    }
    /** Handles notifications up to and including the first with code. */
    std::vector<RunNotification> Until(int32_t code) {
        std::vector<RunNotification> seen;
        /* The bound ends the loop if other notifications keep coming without the wanted code. */
        for (int guard = 0; guard < 100000; ++guard) {
            seen.push_back(Next());
            if (seen.back().Code == code || seen.back().Code == -1) {
                return seen;
            }
        }
        ADD_FAILURE() << "code " << code << " never came";
        return seen;
    }

    CColony Colony = TestColony();
    CStatistics Stats;
    CChartContainerData Charts;
    RecordingView View;
    CRunNotifyQueue Queue;
    FakeAlg Alg;
    int64_t Now = 1000;
    /* Declared last so that it is destroyed first, while the colony, view, queue and algorithm it
       uses still exist. */
    CRunEngine Engine{Colony, Stats, Charts, View, Queue};
};

/* Builds an expected list: {100, 200} becomes two RN_REFRESH notifications with those indices, in
   that order. */
inline std::vector<RunNotification> Refreshes(std::initializer_list<int32_t> indices) {
    std::vector<RunNotification> v;
    for (const int32_t i : indices) {
        v.push_back({RN_REFRESH, i});
    }
    return v;
}

/* GoogleTest finds this overload by argument-dependent lookup and uses it to print readable values
   in failure messages. */
inline void PrintTo(const RunNotification& n, std::ostream* os) {
    *os << "(" << n.Code << ", " << n.Index << ")";
}
