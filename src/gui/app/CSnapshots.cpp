/*
 * Keeps the one snapshot window and ties it to the run engine, the Stop box and the menu command
 * that shows it again. The first snapshot creates the window, later ones refill it, and Destroy
 * ends it so that the next snapshot starts with a new one. Showing the window disables the menu
 * command; its windowClosed signal enables the command again.
 */
#include "app/CSnapshots.h"
#include "context/AppContext.h"

#include "app/MainLayout.h"
#include "engine/CColony.h"
#include "params/ProcessSettings.h"
#include "res/MyrvexDlgRes.h"
#include "run/CRunEngine.h"
#include "snapshot/CSnapshotTexts.h"
#include "dialogs/CDlgEdges.h"
#include "dialogs/CDlgTrigs.h"

#include <QAction>
#include <QPushButton>
#include <QSignalBlocker>

CSnapshots::CSnapshots(QWidget* window, const CMainControls& controls, const CColony& colony, CRunEngine& engine,
                       AlgorithmSource algorithm)
    : m_parent(window), m_c(controls), m_colony(colony), m_engine(engine), m_algorithm(std::move(algorithm)) {}

CSnapshots::~CSnapshots() {
    Destroy();
}

void CSnapshots::ShowSettings() {
    CDlgTrigs dlg(m_parent);
    dlg.setObjectName(QStringLiteral("dlgTrigs"));
    {
        // The lock covers only the reading of the values. Held across the modal dialog, it would
        // keep the worker out of the colony until the user closed it.
        const auto lock = m_engine.LockColony();
        dlg.Init(m_colony.Curr_Epoch, m_colony.MaxRun, Settings().RstAllowed, Settings().MutAllowed);
    }
    if (dlg.DoModal() == kDialogOk) {
        m_engine.ApplyTriggerChoice(dlg.Result());
    }
}

void CSnapshots::ShowSnapshot() {
    const int32_t state = m_engine.GetRunState();
    // A stopped worker keeps the resume on offer even for a continuing trigger: the user's Stop
    // met the trigger's pause and won.
    if (state != RS_STOPPED && state != RS_STEP_DONE) {
        m_c.btnStop->setText(QString::fromLatin1(CRunEngine::CaptionStop));
    } else {
        const QSignalBlocker block(m_c.btnStop);
        m_c.btnStop->setChecked(true);
        m_c.btnStop->setText(QString::fromLatin1(CRunEngine::CaptionResume));
    }
    if (m_window == nullptr) {
        m_window = new CDlgEdges(m_parent, m_algorithm);
        m_window->PlaceBeside(m_parent);
        // Connected only where the window is created, so refilling it does not add a second
        // handler.
        QObject::connect(m_window, &CDlgEdges::windowClosed, m_parent,
                         [this] { m_c.MenuAction(ID_OPTIONS_VIEWSNAPSHOT)->setEnabled(true); });
    }
    m_window->setWindowTitle(QString::fromStdString(CSnapshotTexts::Caption(m_engine.GetTrigFlags())));
    if (m_window->isHidden()) {
        m_window->show();
    }
    m_window->TakeSnapshot(m_colony);
    m_c.MenuAction(ID_OPTIONS_VIEWSNAPSHOT)->setEnabled(false);
}

void CSnapshots::ViewSnapshot() {
    // Before the first snapshot there is nothing to show, and a visible window needs no second
    // showing.
    if (m_window == nullptr || !m_window->isHidden()) {
        return;
    }
    // The window's copy needs no colony; the pause lets the run's display catch up once.
    m_engine.RequestRefresh();
    m_window->ShowAgain();
    m_c.MenuAction(ID_OPTIONS_VIEWSNAPSHOT)->setEnabled(false);
}

void CSnapshots::Destroy() {
    delete m_window;
    // Null makes a repeated Destroy harmless and tells ShowSnapshot to build a new window.
    m_window = nullptr;
}
