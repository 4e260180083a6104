#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/EpochStep.h"
#include "run/CSyncEvent.h"
#include "run/RunTypes.h"

class CASTravelBase;
class CChartContainerData;
class CColony;
class CRunNotifySink;
class CRunView;
class CStatistics;

/**
 * The run control of the main dialog without its window: the worker thread and its epoch loop, the
 * four events, the notifications and what the dialog does with each, the run state, the snapshot
 * triggers and the deferred commands.
 *
 * The dialog owns one and calls its commands and OnRunNotify on its own thread; the window side goes
 * through CRunView and the notifications through CRunNotifySink. The colony, the statistics and the
 * chart data are the dialog's; the worker uses them only between the start of an epoch and its wait,
 * and the dialog only while the worker waits or when there is no worker. Beyond that, the worker
 * holds the colony lock for each epoch and the handler for its colony-side work, so a release that
 * overtakes a notification can never let both touch them at once.
 */
class CRunEngine {
public:
    static constexpr const char* MsgCanceled = "Run is canceled by user";
    static constexpr const char* StatusChange = "Change selections and/or repeat 'Run'/'Step'";
    static constexpr const char* StatusResetEnd = "Run ended on rst. Run again/change selections'";
    static constexpr const char* StatusStepDone = "Resume Run/Make Step or Cancel Run";
    static constexpr const char* StatusStopped = "Stopped by user";
    static constexpr const char* StatusReset = "Graph reset. Continue running...";
    static constexpr const char* StatusRunning = "Running...";
    static constexpr const char* StatusStep = "Applying one step";
    static constexpr const char* CaptionStop = "Stop";
    static constexpr const char* CaptionResume = "Resume Run";
    static constexpr int32_t StatusPartState = 0;
    static constexpr int32_t StatusPartClock = 3;

    CRunEngine(CColony& colony, CStatistics& stats, CChartContainerData& charts, CRunView& view, CRunNotifySink& sink);
    CRunEngine(const CRunEngine&) = delete;
    CRunEngine& operator=(const CRunEngine&) = delete;
    /** Shuts down: a running worker is cancelled and joined first. */
    ~CRunEngine();

    /** The current algorithm (not owned). The worker runs the one it started with, so another one
     *  is refused with std::invalid_argument while a worker exists. */
    void SetAlgorithm(CASTravelBase* alg);
    CASTravelBase* GetAlgorithm() const {
        return m_alg;
    }
    /** Limits the worker to perSecond epochs per second (0: full speed, the default). The epochs
     *  themselves do not change; the worker only waits between them. Any thread, any time. */
    void SetEpochsPerSecond(double perSecond) {
        m_epochsPerSecond.store(perSecond > 0.0 ? perSecond : 0.0);
    }
    double EpochsPerSecond() const {
        return m_epochsPerSecond.load();
    }
    /** The clock of the run timer in whole seconds (default: the C run time's clock). */
    void SetClock(std::function<int64_t()> now) {
        m_now = std::move(now);
    }

    // ---- commands (dialog thread) ----

    /** Run: continuous epochs up to the next multiple of MaxRun. Throws std::invalid_argument
     *  without an algorithm, with an empty colony or when the thread cannot be created. */
    void Run();
    /** Step: one epoch, then a pause with RN_STEP_DONE. Throws like Run. */
    void Step();
    /** The Stop box was checked (pause) or unchecked (go on). */
    void OnStopBox(bool checked);
    /** Cancel Run. */
    void CancelRun();
    /** A command that needs the colony: while running or stepping it is deferred to the next pause
     *  (the last command wins; a snapshot the worker has asked for stays) and true is returned;
     *  otherwise it runs at once. */
    bool DeferOrRun(int32_t action);
    /** "View Graph Snapshot" while running: one refresh pause without a pending action. Returns
     *  whether a pause was requested. */
    bool RequestRefresh();
    /** The clock timer's tick. */
    void OnClockTick();
    /** Stores the choice of the triggers dialog. */
    void ApplyTriggerChoice(const TriggerChoice& choice);
    /** The window closes: a worker is cancelled and joined, later notifications are ignored. Must
     *  not be called while this thread holds the colony lock. */
    void Shutdown();

    /** The notification handler (dialog thread): what the dialog does with each code. */
    void OnRunNotify(int32_t code, int32_t index);

    // ---- state ----

    int32_t GetRunState() const {
        return m_runState.load();
    }
    /** For the dialog's own transitions (Apply, selection changes, placing). */
    void SetRunState(int32_t state) {
        m_runState.store(state);
    }
    bool HasWorker() const {
        return m_worker.joinable();
    }
    /** The colony's epoch counters, read under the colony lock: the worker writes them. */
    struct EpochCounts {
        int32_t Current = 0; ///< Curr_Epoch
        int32_t Initial = 0; ///< Init_Epoch, where the charts of this colony start
    };
    EpochCounts ColonyEpochs();

    /** Holds off the worker between epochs, e.g. while the record list reads an ant. */
    std::unique_lock<std::recursive_mutex> LockColony() {
        return std::unique_lock<std::recursive_mutex>(m_colonyMutex);
    }

    int32_t GetPending() const {
        return m_nPending.load();
    }
    int32_t GetTrigFlags() const {
        return m_nTrigFlags.load();
    }
    int32_t GetTrigEpoch() const {
        return m_nTrigEpoch.load();
    }
    bool GetContinueRun() const {
        return m_bContinueRun.load();
    }
    bool GetRenewTrigger() const {
        return m_bRenewTrigger;
    }
    /** Sets the trigger members directly (files, tests); only while the worker waits or is absent. */
    void SetTriggers(int32_t flags, int32_t epoch, bool continueRun, bool renew);

    /** The exit code of the last worker joined, and the error text of a failed run. */
    uint32_t GetExitCode() const {
        return m_exitCode;
    }
    const std::string& GetErrorText() const {
        return m_errorText;
    }

    /** "mm:ss", each at least two digits, minutes not wrapped. */
    static std::string FormatClock(int64_t seconds);

private:
    uint32_t RunThreadProc();
    void CheckCanRun();
    void StartOrResume(bool stepping);
    void Post(int32_t code, int32_t index);
    void WorkerEnded();
    void ColonySideWork(int32_t index, bool workerWaits, bool reportChartErrors);
    void RunPendingActions();
    /** Whether the worker still waits in the pause it announced with the notice of index: no
     *  release has been given since it began. Dialog thread. */
    bool PauseHolds(int32_t index);
    /** Worker: waits until the next epoch is due at the limited speed; 3 when it is, or the index
     *  of the cancel (0) or stop (1) event that came first. */
    size_t WaitForNextEpoch(std::chrono::steady_clock::time_point epochStarted);

    CColony& m_colony;
    CStatistics& m_stats;
    CChartContainerData& m_charts;
    CRunView& m_view;
    CRunNotifySink& m_sink;
    CASTravelBase* m_alg = nullptr;
    std::function<int64_t()> m_now;

    std::shared_ptr<CEventGroup> m_events = std::make_shared<CEventGroup>();
    CSyncEvent m_evCancel{m_events, CSyncEvent::ResetMode::Automatic, false};
    CSyncEvent m_evStop{m_events, CSyncEvent::ResetMode::Automatic, false};
    CSyncEvent m_evRefresh{m_events, CSyncEvent::ResetMode::Automatic, false};
    CSyncEvent m_evRun{m_events, CSyncEvent::ResetMode::Manual, true};

    /** The worker's current pause: the notice's index and the run event's mark when it began. */
    struct PauseMark {
        int32_t Index = -1;
        uint64_t RunMark = 0;
    };

    std::thread m_worker;
    std::recursive_mutex m_colonyMutex;
    CEpochStep m_step; // worker only
    std::mutex m_pauseMutex;
    PauseMark m_pause; // guarded by m_pauseMutex

    std::atomic<int32_t> m_runState{RS_IDLE};
    std::atomic<int32_t> m_nPending{0};
    std::atomic<int32_t> m_nTrigFlags{0};
    std::atomic<int32_t> m_nTrigEpoch{-1};
    std::atomic<bool> m_bContinueRun{true};
    std::atomic<double> m_epochsPerSecond{0.0};
    bool m_bRenewTrigger = false;

    int64_t m_runStart = 0;
    int64_t m_elapsed = 0;
    uint32_t m_workerExit = kRunExitOk; // written by the worker, read after the join
    std::string m_workerError;          // likewise
    uint32_t m_exitCode = kRunExitOk;
    std::string m_errorText;
    std::string m_handlerError;   // a failure of the handler's own work, reported when the run ends
    bool m_bChartsFailed = false; // the charts could not be refreshed in this run
    bool m_bClosed = false;
};
