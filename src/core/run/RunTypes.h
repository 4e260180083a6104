#pragma once

#include <array>
#include <cstdint>

/** The run state of the main dialog (7 and 8 are never states). */
enum RunState : int32_t {
    RS_IDLE = 0,
    RS_CONFIG = 1,
    RS_READY = 2,
    RS_RUNNING = 3,
    RS_STEPPING = 4,
    RS_STOPPED = 5,
    RS_STEP_DONE = 6,
    RS_PLACING = 9,
};

/** The message number the desktop program posts run notifications under. */
inline constexpr int32_t WM_RUN_NOTIFY = 0x800A;

/** Codes of the run notifications; RN_FAILED ends a run whose epoch raised an error. */
enum RunNotifyCode : int32_t {
    RN_CANCELED = 0,
    RN_FINISHED = 2,
    RN_REFRESH = 3,
    RN_STEP_DONE = 4,
    RN_STOPPED = 5,
    RN_RESET = 7,
    RN_RESET_END = 8,
    RN_FAILED = 9,
};

/** Exit codes of the worker. */
inline constexpr uint32_t kRunExitOk = 0;
inline constexpr uint32_t kRunExitFailed = 1;
inline constexpr uint32_t kRunExitResetEnd = 8;

/** Bits of the pending-action word: commands deferred to the worker's next pause. */
enum PendingAction : int32_t {
    PA_VIEW_CHARTS = 0x01,
    PA_SAVE_CHARTS = 0x02,
    PA_SAVE_ANTS = 0x04,
    PA_SAVE_GRAPH = 0x08,
    PA_SAVE_CONFIG = 0x10,
    PA_SNAPSHOT_SETTINGS = 0x20,
    PA_SNAPSHOT = 0x40,
    PA_PRINT_REPORT = 0x80,
};

/** The order in which a pause runs the pending actions. */
inline constexpr std::array<int32_t, 8> kPendingOrder{PA_SAVE_CHARTS,       PA_VIEW_CHARTS, PA_SAVE_ANTS,
                                                      PA_SAVE_GRAPH,        PA_SAVE_CONFIG, PA_PRINT_REPORT,
                                                      PA_SNAPSHOT_SETTINGS, PA_SNAPSHOT};

/** Snapshot trigger flags, one choice of the triggers dialog each. */
enum TriggerFlag : int32_t {
    TRIG_NONE = 0,
    TRIG_BEST_TO_DATE = 0x01,
    TRIG_WORST_TO_DATE = 0x02,
    TRIG_AT_EPOCH = 0x04,
    TRIG_BEFORE_RESET = 0x08,
    TRIG_AFTER_MUTATION = 0x10,
    TRIG_NOW = 0x20,
};

/** The triggers that "Renew for Best, Worst, Rst or Mut" keeps armed. */
inline constexpr int32_t kRenewableTriggers =
    TRIG_BEST_TO_DATE | TRIG_WORST_TO_DATE | TRIG_BEFORE_RESET | TRIG_AFTER_MUTATION;

/** The epochs between two display refreshes of a continuous run. */
inline constexpr int32_t kRefreshPeriod = 100;

/** What the triggers dialog hands over on OK. */
struct TriggerChoice {
    int32_t Flag = TRIG_NONE; ///< the chosen radio button's flag
    int32_t Epoch = -1;       ///< the epoch slider, for TRIG_AT_EPOCH
    bool ContinueRun = true;  ///< "Continue Run"
    bool Renew = false;       ///< "Renew for Best, Worst, Rst or Mut"
};
