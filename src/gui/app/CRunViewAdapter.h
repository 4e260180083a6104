#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>

#include "run/CRunNotifySink.h"
#include "run/CRunView.h"

struct CMainControls;
class CRecordList;
class CRunEngine;

/**
 * What the run engine asks of the main window, on the window's controls: the status texts, the
 * Stop box, the progress bar, the run clock, the run's enabling, the record of the best ant. A run
 * refreshes far more often than anyone can watch, and the worker waits while the window handles a
 * notification, so the charts, the map and the progress bar are redrawn at most every 100 ms.
 *
 * The worker's notifications are queued to the window's thread in posting order.
 */
class CRunViewAdapter : public QObject, public CRunView, public CRunNotifySink {
public:
    struct Hooks {
        /** A message box of the window. */
        std::function<void(QMessageBox::Icon, const QString&)> message;
        /** Runs one deferred command (a PendingAction bit). */
        std::function<void(int32_t)> runPendingAction;
    };

    CRunViewAdapter(const CMainControls& controls, CRecordList& records, Hooks hooks);

    /** The engine whose notifications and clock ticks this adapter forwards. */
    void Attach(CRunEngine* engine) {
        m_engine = engine;
    }
    /** The window goes: no timer fires any more. */
    void StopTimers();

    void PostRunNotify(int32_t code, int32_t index) override;

    void SetStatusText(int32_t part, const std::string& text) override;
    void SetStopBox(bool checked, const std::string& caption) override;
    void ShowMessage(const std::string& text, BoxKind kind) override;
    void SetProgressRange(int32_t lo, int32_t hi) override;
    void SetProgressPos(int32_t pos) override;
    void StartClockTimer() override;
    void StopClockTimer() override;
    void OnRunStarting(bool stepping) override;
    void OnWorkerEnded(bool symMut) override;
    void EnableCitiesGeneration(bool enable) override;
    void ShowBestOfIteration() override;
    void ChartsRefreshed() override;
    void RunPendingAction(int32_t action) override;
    void EnableControlsForState(int32_t state) override;

private:
    void ScheduleRedraw();
    void Report(const QString& text);

    const CMainControls& m_c;
    CRecordList& m_records;
    Hooks m_hooks;
    CRunEngine* m_engine = nullptr;
    QTimer m_clockTimer;
    QTimer m_redraw;
    int m_progressPos = 0;
};
