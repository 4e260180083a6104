/*
 * Connects keys and tooltips to controls that have already been built. The function keys click the
 * matching button when its state allows, so a key takes the same path as the mouse. Save Graph
 * instead puts its key on the menu's own action.
 */
#include "app/MainKeys.h"

#include "app/MainLayout.h"
#include "controls/slider/CSliderGdiCtrl.h"
#include "params/ParamTables.h"
#include "res/MyrvexDlgRes.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

#include <functional>
#include <utility>

namespace {

void OnKey(QWidget* window, const QKeySequence& key, std::function<void()> act) {
    // The window owns the shortcut and deletes it. The window context lets the key work whichever
    // child widget has the focus.
    auto* shortcut = new QShortcut(key, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, std::move(act));
}

QString Tip(const ParamDef& p) {
    return QString::fromUtf8(p.Help);
}

} // namespace

void MainKeys::Install(QWidget* window, const CMainControls& c) {
    // The handlers keep these pointers by value; a captured reference to c would tie them to the
    // lifetime of c.
    QPushButton* run = c.btnRun;
    QPushButton* stop = c.btnStop;
    QPushButton* step = c.btnStep;
    QAction* saveGraph = c.MenuAction(ID_OPTIONS_SAVEGRAPH);

    // Run, or resume a stopped run (the Stop box reads "Resume Run" then).
    OnKey(window, QKeySequence(Qt::Key_F5), [run, stop] {
        if (run->isEnabled()) {
            run->click();
        } else if (stop->isEnabled() && stop->isChecked()) {
            stop->click();
        }
    });
    OnKey(window, QKeySequence(Qt::Key_F6), [stop] {
        // A click toggles the checkable box, so without the second test F6 would resume a run that
        // is already stopped.
        if (stop->isEnabled() && !stop->isChecked()) {
            stop->click();
        }
    });
    OnKey(window, QKeySequence(Qt::Key_F10), [step] {
        if (step->isEnabled()) {
            step->click();
        }
    });
    // The menu's own action, so the menu shows the key and a disabled command ignores it; the
    // window carries it so that it works while the menu is closed.
    saveGraph->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveGraph->setShortcutContext(Qt::WindowShortcut);
    window->addAction(saveGraph);

    // Each text comes from the ParamDef that also gives the slider its caption and range in
    // MainLayout.
    c.sldAlpha->setToolTip(Tip(Params::Alpha));
    c.sldBeta->setToolTip(Tip(Params::Beta));
    c.sldEvap->setToolTip(Tip(Params::Evap));
    c.sldExtent->setToolTip(Tip(Params::CitiesExtent));
    c.sldCitiesNum->setToolTip(Tip(Params::CitiesNum));
    c.sldMaxTests->setToolTip(Tip(Params::MaxTests));

    // These texts name the keys set above, so a changed key has to be changed here as well.
    c.btnApply->setToolTip(QStringLiteral("Builds the cities, the graph and the colony from the settings"));
    c.btnRun->setToolTip(QStringLiteral("Runs the colony for MAX TESTS epochs (F5; F5 also resumes a stopped run)"));
    c.btnStep->setToolTip(QStringLiteral("Runs one epoch and pauses (F10)"));
    c.btnStop->setToolTip(QStringLiteral("Pauses the run; click again to resume (F6 stops, F5 resumes)"));
    c.btnCancelRun->setToolTip(QStringLiteral("Ends the run where it is"));
    c.btnEdit->setToolTip(QStringLiteral("The parameters of the chosen algorithm"));
    c.btnOptions->setToolTip(
        QStringLiteral("Files (Save Graph: Ctrl+S), mutations, resets, statistics, snapshots, the random seed"));
    c.cmbAlg->setToolTip(QStringLiteral("The algorithm the next Apply uses"));
    c.cmbGen->setToolTip(QStringLiteral("How the next Apply makes the cities"));
    c.cmbRecord->setToolTip(QStringLiteral("Which ant the record line and the map show"));
}
