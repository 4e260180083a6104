#include "run/CRunEngine.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "engine/MutationReset.h"
#include "run/CRunNotifySink.h"
#include "run/CRunView.h"
#include "run/RunEpoch.h"
#include "stats/CStatistics.h"

CRunEngine::CRunEngine(CColony& colony, CStatistics& stats, CChartContainerData& charts, CRunView& view,
                       CRunNotifySink& sink)
    : m_colony(colony), m_stats(stats), m_charts(charts), m_view(view), m_sink(sink),
      m_now([] { return static_cast<int64_t>(std::time(nullptr)); }) {}

CRunEngine::~CRunEngine() {
    Shutdown();
}

std::string CRunEngine::FormatClock(int64_t seconds) {
    if (seconds < 0) {
        seconds = 0;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64, seconds / 60, seconds % 60);
    return text;
}

void CRunEngine::SetTriggers(int32_t flags, int32_t epoch, bool continueRun, bool renew) {
    m_nTrigFlags.store(flags);
    m_nTrigEpoch.store(epoch);
    m_bContinueRun.store(continueRun);
    m_bRenewTrigger = renew;
}

void CRunEngine::SetAlgorithm(CASTravelBase* alg) {
    if (alg != m_alg && m_worker.joinable()) {
        throw std::invalid_argument("The algorithm can't change while a run exists: cancel the run first");
    }
    m_alg = alg;
}

CRunEngine::EpochCounts CRunEngine::ColonyEpochs() {
    std::unique_lock<std::recursive_mutex> lock = LockColony();
    return {m_colony.Curr_Epoch, m_colony.Init_Epoch};
}

// ---- commands ----

void CRunEngine::CheckCanRun() {
    if (m_alg == nullptr) {
        throw std::invalid_argument("Run: no algorithm is selected");
    }
    std::unique_lock<std::recursive_mutex> lock = LockColony();
    if (m_colony.Graph.VertexCount() < kAntsNumber || m_colony.Ants.size() < 15) {
        throw std::invalid_argument("Run: the colony is not set up; click 'Apply' first");
    }
    if (m_colony.MaxRun < 1) {
        throw std::invalid_argument("Run: the number of epochs of a run must be at least 1");
    }
}

void CRunEngine::StartOrResume(bool stepping) {
    m_runState.store(stepping ? RS_STEPPING : RS_RUNNING);
    m_view.EnableControlsForState(stepping ? RS_STEPPING : RS_RUNNING);
    m_view.OnRunStarting(stepping);
    int32_t maxRun = 0;
    int32_t pos = 0;
    {
        // A worker between epochs waits; one inside an epoch finishes it first.
        std::unique_lock<std::recursive_mutex> lock = LockColony();
        m_stats.PrepareForRun(m_colony.MaxRun);
        maxRun = m_colony.MaxRun;
        pos = m_colony.Curr_Epoch % maxRun;
    }
    if (stepping) {
        m_view.SetStopBox(true, CaptionResume);
    }
    m_view.SetProgressRange(0, maxRun);
    m_view.SetProgressPos(pos);
    m_runStart = m_now();
    m_elapsed = 0;
    m_view.SetStatusText(StatusPartState, stepping ? StatusStep : StatusRunning);
    m_view.SetStatusText(StatusPartClock, "00:00");
    m_view.StartClockTimer();

    if (m_worker.joinable()) {
        m_evRun.Set();
        return;
    }
    // The events start clean before the worker exists, so no command given while it starts is lost.
    m_evCancel.Reset();
    m_evStop.Reset();
    m_evRefresh.Reset();
    m_evRun.Set();
    {
        std::lock_guard<std::mutex> lock(m_pauseMutex);
        m_pause = {};
    }
    m_handlerError.clear();
    m_bChartsFailed = false;
    try {
        m_worker = std::thread([this] { m_workerExit = RunThreadProc(); });
    } catch (const std::system_error& e) {
        m_runState.store(RS_IDLE);
        throw std::invalid_argument(std::string("Can't create the run thread: ") + e.what());
    }
}

void CRunEngine::Run() {
    CheckCanRun();
    StartOrResume(false);
}

void CRunEngine::Step() {
    CheckCanRun();
    StartOrResume(true);
}

void CRunEngine::OnStopBox(bool checked) {
    if (checked) {
        m_view.SetStopBox(true, CaptionResume);
        m_evRun.Reset();
        m_evStop.Set();
    } else {
        m_view.SetStopBox(false, CaptionStop);
        m_view.SetStatusText(StatusPartState, StatusRunning);
        m_runState.store(RS_RUNNING);
        // A Stop the worker has not reached yet is withdrawn, or it would pause a resumed run.
        m_evStop.Reset();
        m_evRun.Set();
    }
}

void CRunEngine::CancelRun() {
    m_evRun.Reset();
    m_evCancel.Set();
}

bool CRunEngine::DeferOrRun(int32_t action) {
    const int32_t state = m_runState.load();
    if (state == RS_RUNNING || state == RS_STEPPING) {
        m_evRun.Reset();
        m_evRefresh.Set();
        // One deferred command at a time, but a snapshot the worker has asked for in the epoch it
        // just ended must survive: the worker adds its bit, a command replaces only the others.
        int32_t pending = m_nPending.load();
        while (!m_nPending.compare_exchange_weak(pending, (pending & PA_SNAPSHOT) | action)) {
        }
        return true;
    }
    std::unique_lock<std::recursive_mutex> lock = LockColony();
    m_view.RunPendingAction(action);
    return false;
}

bool CRunEngine::RequestRefresh() {
    if (m_runState.load() != RS_RUNNING) {
        return false;
    }
    m_evRun.Reset();
    m_evRefresh.Set();
    return true;
}

void CRunEngine::OnClockTick() {
    const int64_t now = m_now();
    const int32_t state = m_runState.load();
    if (state == RS_RUNNING || state == RS_STEPPING) {
        m_elapsed = now - m_runStart;
        m_view.SetStatusText(StatusPartClock, FormatClock(m_elapsed));
    } else {
        // Paused: the start moves along, so the shown time stands still.
        m_runStart = now - m_elapsed;
    }
}

void CRunEngine::ApplyTriggerChoice(const TriggerChoice& choice) {
    m_bContinueRun.store(choice.ContinueRun);
    int32_t curr = 0;
    {
        std::unique_lock<std::recursive_mutex> lock = LockColony();
        curr = m_colony.Curr_Epoch;
    }
    if (choice.Flag == TRIG_NOW) {
        const int32_t state = m_runState.load();
        if ((state == RS_RUNNING || state == RS_STEPPING) && curr != 0) {
            m_nTrigFlags.store(TRIG_NOW);
        } else if (curr != 0) {
            m_nTrigFlags.store(TRIG_NONE);
            std::unique_lock<std::recursive_mutex> lock = LockColony();
            m_view.RunPendingAction(PA_SNAPSHOT);
        }
    } else {
        m_nTrigFlags.store(choice.Flag);
    }
    m_nTrigEpoch.store(choice.Flag == TRIG_AT_EPOCH ? choice.Epoch : -1);
    m_bRenewTrigger = (m_nTrigFlags.load() & kRenewableTriggers) != 0 && choice.Renew;
}

void CRunEngine::Shutdown() {
    m_bClosed = true;
    if (m_worker.joinable()) {
        m_evRun.Reset();
        m_evCancel.Set();
        m_worker.join();
        m_exitCode = m_workerExit;
    }
}

// ---- the worker ----

void CRunEngine::Post(int32_t code, int32_t index) {
    m_sink.PostRunNotify(code, index);
}

uint32_t CRunEngine::RunThreadProc() {
    int32_t i = 0;
    // The algorithm of this run: the dialog may only change its choice while no worker exists.
    CASTravelBase& alg = *m_alg;
    try {
        int32_t maxRun = 0;
        {
            std::unique_lock<std::recursive_mutex> lock = LockColony();
            maxRun = m_colony.MaxRun;
            i = m_colony.Curr_Epoch % maxRun;
        }
        if (i >= maxRun) {
            Post(RN_FINISHED, i);
            return kRunExitOk;
        }
        m_step.StartRun();
        auto epochStarted = std::chrono::steady_clock::now();
        for (; i < maxRun; ++i) {
            int32_t state = 0;
            {
                std::unique_lock<std::recursive_mutex> lock = LockColony();
                // Read once per epoch, before anything is posted, so a step stays one step.
                const TriggerSettings trigger{m_nTrigFlags.load(), m_nTrigEpoch.load()};
                state = m_runState.load();
                const RunEpochResult r = RunEpoch(m_step, m_colony, alg, &m_stats, trigger);
                if (r.Outcome.ResetCode == RST_END_RUN) {
                    Post(RN_RESET_END, i);
                    return kRunExitResetEnd;
                }
                if (r.Outcome.ResetCode == RST_RESET) {
                    Post(RN_RESET, i);
                }
                const bool last = IsLastEpoch(r.Outcome.Epoch, maxRun);
                if (r.Triggered) {
                    // Added to, not assigned: a command deferred during this epoch still runs.
                    m_nPending.fetch_or(PA_SNAPSHOT);
                    if (!last) {
                        m_evRun.Reset();
                        (m_bContinueRun.load() ? m_evRefresh : m_evStop).Set();
                    }
                } else if (state == RS_STEPPING && !last) {
                    m_evRun.Reset();
                    m_evStop.Set();
                } else if (IsRefreshEpoch(r.Outcome.Epoch, maxRun) || (m_epochsPerSecond.load() > 0.0 && !last)) {
                    // A limited speed shows every epoch, so the map's changes can be followed.
                    m_evRun.Reset();
                    m_evRefresh.Set();
                }
            }

            size_t hit = CSyncEvent::WaitAny({&m_evCancel, &m_evStop, &m_evRefresh, &m_evRun});
            if (hit == 3 || hit == 2) {
                // A limited run speed waits out the rest of the epoch's time; Cancel and Stop
                // still act at once.
                const size_t waited = WaitForNextEpoch(epochStarted);
                if (waited != 3) {
                    hit = waited;
                }
                epochStarted = std::chrono::steady_clock::now();
            }
            if (hit == 0) {
                Post(RN_CANCELED, i);
                return kRunExitOk;
            }
            if (hit == 1 || hit == 2) {
                // The pause begins with the notification: a release the dialog gives before this
                // thread blocks counts, even when a quick Stop has reset the run event again. One
                // given before the pause began does not: the run event may still be set from the
                // release of the previous pause, and a Stop that came since must hold.
                const uint64_t cancelMark = m_evCancel.SetCount();
                const uint64_t runMark = m_evRun.SetCount();
                m_evRun.Reset();
                {
                    std::lock_guard<std::mutex> lock(m_pauseMutex);
                    m_pause = {i, runMark};
                }
                Post(hit == 2 ? RN_REFRESH : state == RS_STEPPING ? RN_STEP_DONE : RN_STOPPED, i);
                if (CSyncEvent::WaitAnySince({&m_evCancel, &m_evRun}, {cancelMark, runMark}) == 0) {
                    Post(RN_CANCELED, i);
                    return kRunExitOk;
                }
            }
        }
        Post(RN_FINISHED, i);
        return kRunExitOk;
    } catch (const std::exception& e) {
        m_workerError = e.what();
    } catch (...) {
        m_workerError = "Unknown error in the run";
    }
    Post(RN_FAILED, i);
    return kRunExitFailed;
}

size_t CRunEngine::WaitForNextEpoch(std::chrono::steady_clock::time_point epochStarted) {
    const double perSecond = m_epochsPerSecond.load();
    if (perSecond <= 0.0) {
        return 3;
    }
    const auto due = epochStarted + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(1.0 / perSecond));
    const auto now = std::chrono::steady_clock::now();
    if (due <= now) {
        return 3;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
    const std::optional<size_t> hit = CSyncEvent::WaitAnyFor({&m_evCancel, &m_evStop}, wait);
    return hit ? *hit : 3;
}

// ---- the notification handler ----

void CRunEngine::WorkerEnded() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
    m_exitCode = m_workerExit;
    m_errorText = m_workerError;
    m_workerError.clear();
    m_view.OnWorkerEnded(m_colony.Graph.Props().SymMut);
}

void CRunEngine::OnRunNotify(int32_t code, int32_t index) {
    if (m_bClosed) {
        return;
    }
    const bool ended = code == RN_CANCELED || code == RN_FINISHED || code == RN_RESET_END || code == RN_FAILED;
    if (ended) {
        WorkerEnded();
    }
    // A stop pause that a resume has ended before its notice came leaves the window as the resume
    // set it: running.
    const bool overtaken = (code == RN_STOPPED || code == RN_STEP_DONE) && !PauseHolds(index);
    int32_t state = m_runState.load();
    switch (code) {
    case RN_CANCELED:
        m_view.SetStatusText(StatusPartState, StatusChange);
        m_view.SetStopBox(false, CaptionStop);
        if (m_handlerError.empty()) {
            m_view.ShowMessage(MsgCanceled, CRunView::BoxKind::Plain);
        } else {
            // The run was ended by a failure of the pause's own work.
            m_view.ShowMessage(m_handlerError, CRunView::BoxKind::Error);
            m_handlerError.clear();
        }
        m_view.StopClockTimer();
        state = RS_IDLE;
        break;
    case RN_FINISHED:
    case RN_RESET_END:
        m_view.SetStatusText(StatusPartState, code == RN_FINISHED ? StatusChange : StatusResetEnd);
        m_view.StopClockTimer();
        m_view.SetStopBox(false, CaptionStop);
        m_view.EnableCitiesGeneration(true);
        state = RS_READY;
        break;
    case RN_FAILED:
        m_view.SetStatusText(StatusPartState, StatusChange);
        m_view.StopClockTimer();
        m_view.SetStopBox(false, CaptionStop);
        m_view.EnableCitiesGeneration(true);
        m_view.ShowMessage(m_errorText, CRunView::BoxKind::Error);
        state = RS_IDLE;
        break;
    case RN_REFRESH:
        state = RS_RUNNING;
        break;
    case RN_STEP_DONE:
        if (!overtaken) {
            m_view.SetStatusText(StatusPartState, StatusStepDone);
            m_view.StopClockTimer();
            state = RS_STEP_DONE;
        }
        break;
    case RN_STOPPED:
        if (!overtaken) {
            m_view.SetStatusText(StatusPartState, StatusStopped);
            // A trigger stops the run by itself: the box must offer the resume as a user's Stop does.
            m_view.SetStopBox(true, CaptionResume);
            state = RS_STOPPED;
        }
        break;
    case RN_RESET:
        // Posted while the worker goes on: nothing here may touch the colony.
        m_view.SetStatusText(StatusPartState, StatusReset);
        m_runState.store(RS_RUNNING);
        return;
    default:
        return;
    }
    m_runState.store(state);

    // After a failed epoch the charts take what was collected; when that cannot be charted (say the
    // run failed before its first value), the epoch's error is the one worth a box.
    ColonySideWork(index, !ended, code != RN_FAILED);

    m_view.EnableControlsForState(m_runState.load());
    // Only the pause this notice came from: the worker may already wait in a later one, a Stop's.
    if (code == RN_REFRESH && m_handlerError.empty() && PauseHolds(index)) {
        m_evRun.Set();
    }
}

bool CRunEngine::PauseHolds(int32_t index) {
    std::lock_guard<std::mutex> lock(m_pauseMutex);
    return m_pause.Index == index && m_evRun.SetCount() == m_pause.RunMark;
}

void CRunEngine::ColonySideWork(int32_t index, bool workerWaits, bool reportChartErrors) {
    std::unique_lock<std::recursive_mutex> lock = LockColony();
    m_view.SetProgressPos(index);
    m_view.ShowBestOfIteration();
    try {
        if (!m_bChartsFailed) {
            m_stats.RefreshCharts(m_charts, m_colony.Init_Epoch);
            m_view.ChartsRefreshed();
        }
    } catch (const std::exception& e) {
        m_bChartsFailed = true; // reported once per run
        if (workerWaits) {
            // Every later pause would fail alike: end the run and say why when it has ended.
            m_handlerError = e.what();
            m_evRun.Reset();
            m_evCancel.Set();
        } else if (reportChartErrors) {
            m_view.ShowMessage(e.what(), CRunView::BoxKind::Error);
        }
    }
    RunPendingActions();
}

void CRunEngine::RunPendingActions() {
    for (const int32_t action : kPendingOrder) {
        if ((m_nPending.load() & action) == 0) {
            continue;
        }
        m_nPending.fetch_and(~action);
        try {
            m_view.RunPendingAction(action);
        } catch (const std::exception& e) {
            m_view.ShowMessage(e.what(), CRunView::BoxKind::Error);
        }
        if (action == PA_SNAPSHOT) {
            if (!m_bRenewTrigger) {
                m_nTrigFlags.store(TRIG_NONE);
            }
            m_nTrigEpoch.store(-1);
        }
    }
}
