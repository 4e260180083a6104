/*
 * Carries calls both ways between the run engine and the window's controls. The worker's
 * notifications pass through Qt's event queue and reach the engine in the window's thread; the
 * engine then sets controls through the CRunView methods. Repaints during a run are gathered
 * behind one single-shot timer. Attach has to come before the first notification or clock tick,
 * since both go to m_engine.
 */
#include "app/CRunViewAdapter.h"

#include "app/CRecordList.h"
#include "app/Guard.h"
#include "app/MainLayout.h"
#include "app/RunStateTable.h"
#include "controls/chart/CChartContainer.h"
#include "res/MyrvexDlgRes.h"
#include "run/CRunEngine.h"
#include "views/CCitiesChart.h"
#include "views/CStCities.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

CRunViewAdapter::CRunViewAdapter(const CMainControls& controls, CRecordList& records, Hooks hooks)
    : m_c(controls), m_records(records), m_hooks(std::move(hooks)) {
    m_redraw.setSingleShot(true);
    m_redraw.setInterval(100);
    // The position is read when the timer fires, so the bar jumps to the newest one and skips
    // those in between.
    connect(&m_redraw, &QTimer::timeout, this, [this] {
        m_c.charts->RequestRedraw();
        m_c.citiesChart->update();
        m_c.map->update();
        m_c.progress->setValue(m_progressPos);
    });
    m_clockTimer.setInterval(1000);
    connect(&m_clockTimer, &QTimer::timeout, this,
            [this] { GuardCall([this](const QString& text) { Report(text); }, [this] { m_engine->OnClockTick(); }); });
}

void CRunViewAdapter::Report(const QString& text) {
    m_hooks.message(QMessageBox::Critical, text);
}

void CRunViewAdapter::StopTimers() {
    m_clockTimer.stop();
}

void CRunViewAdapter::PostRunNotify(int32_t code, int32_t index) {
    // The call runs after this method has returned, so code and index are copied. With this as the
    // context object, Qt drops calls still queued when the adapter is destroyed.
    QMetaObject::invokeMethod(
        this,
        [this, code, index] {
            GuardCall([this](const QString& text) { Report(text); }, [&] { m_engine->OnRunNotify(code, index); });
        },
        Qt::QueuedConnection);
}

void CRunViewAdapter::ScheduleRedraw() {
    // A timer already running is left alone: restarting it would put the redraw off for as long as
    // refreshes came faster than the interval. Refreshes at 0, 30 and 90 ms share the redraw at
    // 100 ms.
    if (!m_redraw.isActive()) {
        m_redraw.start();
    }
}

void CRunViewAdapter::SetStatusText(int32_t part, const std::string& text) {
    if (part >= 0 && part < 4) {
        m_c.SetStatus(part, QString::fromStdString(text));
    }
}

void CRunViewAdapter::SetStopBox(bool checked, const std::string& caption) {
    // setChecked emits toggled, and a change that follows the run's state must not act like the
    // user's click.
    QSignalBlocker block(m_c.btnStop);
    m_c.btnStop->setChecked(checked);
    m_c.btnStop->setText(QString::fromStdString(caption));
}

void CRunViewAdapter::ShowMessage(const std::string& text, BoxKind kind) {
    const QMessageBox::Icon icon = kind == BoxKind::Error         ? QMessageBox::Critical
                                   : kind == BoxKind::Information ? QMessageBox::Information
                                                                  : QMessageBox::NoIcon;
    m_hooks.message(icon, QString::fromStdString(text));
}

void CRunViewAdapter::SetProgressRange(int32_t lo, int32_t hi) {
    // Qt shows a range of 0 to 0 as a busy indicator, so the upper end is at least one above the
    // lower: 0, 0 becomes 0 to 1.
    m_c.progress->setRange(lo, std::max(lo + 1, hi));
}

void CRunViewAdapter::SetProgressPos(int32_t pos) {
    // The bar paints itself at once when its value changes; during a run that would keep the
    // waiting worker waiting, so it follows with the charts.
    m_progressPos = pos;
    // Outside a run the bar is set at once. A redraw still due from the run does no harm then,
    // because it reads the same m_progressPos.
    if (m_engine->GetRunState() == RS_RUNNING) {
        ScheduleRedraw();
    } else {
        m_c.progress->setValue(pos);
    }
}

void CRunViewAdapter::StartClockTimer() {
    m_clockTimer.start();
}

void CRunViewAdapter::StopClockTimer() {
    m_clockTimer.stop();
}

void CRunViewAdapter::OnRunStarting(bool stepping) {
    m_c.cmbRecord->setEnabled(true);
    RunStateTable::ApplyMenuMoment(m_c, RunStateTable::MenuMoment::RunStarting);
    if (stepping) {
        RunStateTable::EnableSettings(m_c, RunStateTable::Settings::None);
    }
}

void CRunViewAdapter::OnWorkerEnded(bool symMut) {
    RunStateTable::ApplyMenuMoment(m_c, RunStateTable::MenuMoment::WorkerEnded);
    if (symMut) {
        m_c.MenuAction(ID_OPTIONS_SYMMETRICAL)->setEnabled(true);
    }
}

void CRunViewAdapter::EnableCitiesGeneration(bool enable) {
    m_c.cmbGen->setEnabled(enable);
}

void CRunViewAdapter::ShowBestOfIteration() {
    m_records.ShowBestOfIteration();
    // The map is drawn with the charts, at most every 100 ms: a pause of the worker must never
    // wait behind a paint.
    ScheduleRedraw();
}

void CRunViewAdapter::ChartsRefreshed() {
    // The worker must not wait behind paints of long charts.
    ScheduleRedraw();
}

void CRunViewAdapter::RunPendingAction(int32_t action) {
    m_hooks.runPendingAction(action);
}

void CRunViewAdapter::EnableControlsForState(int32_t state) {
    RunStateTable::EnableControls(m_c, state);
}
