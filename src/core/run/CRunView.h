#pragma once

#include <cstdint>
#include <string>

/**
 * What the run engine needs of the main dialog's window: texts, the Stop box, the progress bar, the
 * clock timer, message boxes, the controls of a state and the deferred operations. Called on the
 * dialog's thread only; the worker never touches it.
 */
class CRunView {
public:
    enum class BoxKind { Plain, Information, Error };

    virtual ~CRunView() = default;

    /** Text of status bar part 0 (state) or 3 (clock). */
    virtual void SetStatusText(int32_t part, const std::string& text) = 0;
    /** The Stop check box: checked state and caption ("Stop" or "Resume Run"). */
    virtual void SetStopBox(bool checked, const std::string& caption) = 0;
    /** A message box with an OK button. */
    virtual void ShowMessage(const std::string& text, BoxKind kind) = 0;
    virtual void SetProgressRange(int32_t lo, int32_t hi) = 0;
    virtual void SetProgressPos(int32_t pos) = 0;
    /** The run clock (timer 2, every 1000 ms); its ticks go to CRunEngine::OnClockTick. */
    virtual void StartClockTimer() = 0;
    virtual void StopClockTimer() = 0;
    /** Run or Step begins: the record list enabled, "Symmetrical Paths", "Mutations", "Reset",
     *  "Set Statistics && Charts" disabled, the save items and "View Charts" enabled; for a step also
     *  the algorithm list, the cities generation list and the six sliders disabled. */
    virtual void OnRunStarting(bool stepping) = 0;
    /** The worker has ended: "Mutations", "Reset", "Set Statistics && Charts" enabled, and
     *  "Symmetrical Paths" when the graph props have SymMut. */
    virtual void OnWorkerEnded(bool symMut) = 0;
    virtual void EnableCitiesGeneration(bool enable) = 0;
    /** Selects record 10 ("BestForIter") in the record list and shows it; the colony is held. */
    virtual void ShowBestOfIteration() = 0;
    /** The statistics appended to the charts and set their ranges: repaint the container. */
    virtual void ChartsRefreshed() = 0;
    /** Runs one deferred operation (one PendingAction bit); the colony is held. */
    virtual void RunPendingAction(int32_t action) = 0;
    /** Enables the buttons and settings of a run state. */
    virtual void EnableControlsForState(int32_t state) = 0;

protected:
    CRunView() = default;
    CRunView(const CRunView&) = default;
    CRunView& operator=(const CRunView&) = default;
};
