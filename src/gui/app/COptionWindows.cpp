/*
 * Creates the option dialogs and the charts window on first use and keeps each for later calls, so
 * a null pointer means it was never opened. The three settings dialogs return early while a worker
 * exists; the charts window has no such check. Accepting the reset or mutation dialog rewrites
 * both status texts from the shared settings, while the statistics dialog leaves them alone.
 */
#include "app/COptionWindows.h"
#include "context/AppContext.h"

#include "app/MainLayout.h"
#include "controls/chart/CChartContainer.h"
#include "controls/slider/CSliderGdiCtrl.h"
#include "dialogs/CDlgCharts.h"
#include "dialogs/CDlgMut.h"
#include "dialogs/CDlgRes.h"
#include "dialogs/CDlgRst.h"
#include "dialogs/ResetQuestion.h"
#include "engine/CASTravelBase.h"
#include "engine/MutationReset.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

/** Moves a top-level window that reaches past its screen's work area back onto it. */
void KeepOnScreen(QWidget* w) {
    const QScreen* screen = w->screen() != nullptr ? w->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect work = screen->availableGeometry();
    const QRect r = w->frameGeometry();
    // QRect::right() is the last pixel inside, hence the + 1. With a work area of 0 to 1919 and a
    // frame 600 wide at x = 1500, the result is 1920 - 600 = 1320. The outer max wins for a frame
    // wider than the area, which keeps its left edge visible.
    const int x = std::max(work.left(), std::min(r.x(), work.right() + 1 - r.width()));
    const int y = std::max(work.top(), std::min(r.y(), work.bottom() + 1 - r.height()));
    if (x != r.x() || y != r.y()) {
        w->move(x, y);
    }
}

} // namespace

COptionWindows::COptionWindows(QWidget* parent, const CMainControls& controls, Hooks hooks)
    : m_parent(parent), m_c(controls), m_hooks(std::move(hooks)) {}

CDlgRst& COptionWindows::ResetDialog() {
    if (m_dlgRst == nullptr) {
        // The threshold is bounded by the cities the next Apply builds, read at every opening.
        const CMainControls& c = m_c;
        // The lambda refers to the controls themselves, not a copy, so they must outlive the
        // dialog.
        m_dlgRst = new CDlgRst(m_parent, [&c] { return static_cast<int32_t>(c.sldCitiesNum->GetValue()); });
        m_dlgRst->setObjectName(QStringLiteral("dlgRst"));
    }
    return *m_dlgRst;
}

void COptionWindows::ShowSettingsSummary() {
    m_c.SetStatus(1, QString::fromStdString(MutationText(Settings(), true)));
    m_c.SetStatus(2, QString::fromStdString(ResetText(Settings(), true)));
}

void COptionWindows::AskForReset() {
    ::AskForReset(m_parent, ResetDialog());
}

void COptionWindows::ShowResetDialog() {
    if (m_hooks.hasWorker()) {
        return;
    }
    // Cancel leaves the status bar as it was.
    if (ResetDialog().DoModal() == kDialogOk) {
        ShowSettingsSummary();
    }
}

void COptionWindows::ShowMutationsDialog() {
    if (m_hooks.hasWorker()) {
        return;
    }
    if (m_dlgMut == nullptr) {
        m_dlgMut = new CDlgMut(m_parent);
        m_dlgMut->setObjectName(QStringLiteral("dlgMut"));
    }
    if (m_dlgMut->DoModal() == kDialogOk) {
        ShowSettingsSummary();
    }
}

void COptionWindows::ShowStatisticsDialog() {
    if (m_hooks.hasWorker()) {
        return;
    }
    if (m_dlgRes == nullptr) {
        m_dlgRes = new CDlgRes(m_parent);
        m_dlgRes->setObjectName(QStringLiteral("dlgRes"));
    }
    // The new mask and threshold take effect with the next Apply.
    m_dlgRes->DoModal();
}

void COptionWindows::ShowChartsWindow() {
    if (m_dlgCharts == nullptr) {
        m_dlgCharts = new CDlgCharts(m_parent);
        m_dlgCharts->setObjectName(QStringLiteral("dlgCharts"));
        // The message hook and file access are set once, before the first charts are shown; later
        // calls skip this block and only pass the charts again.
        m_dlgCharts->Container()->SetMessageHandler(m_hooks.message);
        m_dlgCharts->Container()->SetFileIO(m_c.charts->FileIO());
        m_dlgCharts->ViewCharts(*m_c.charts);
        // Its place right of a wide main window may lie past the screen's edge.
        KeepOnScreen(m_dlgCharts);
        return;
    }
    m_dlgCharts->ViewCharts(*m_c.charts);
}

void COptionWindows::ClearChartsWindow() {
    // Does nothing if the window was never opened, rather than creating it just to empty it.
    if (m_dlgCharts != nullptr) {
        m_dlgCharts->ClearCharts();
    }
}
