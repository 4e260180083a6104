/*
 * Turns a run state or a menu moment into enabled and disabled controls by looking it up in
 * constant tables. EnableControls finds the state's row, sets the six run buttons from it and
 * passes its settings group on to EnableSettings. ApplyMenuMoment goes through the menu rows first
 * and the file commands' own table second. No current state is remembered here: the caller names
 * it on each call, and whatever a row leaves out keeps its last look.
 */
#include "app/RunStateTable.h"

#include "app/MainLayout.h"
#include "commands/FileCommandTable.h"
#include "controls/slider/CSliderGdiCtrl.h"
#include "res/MyrvexDlgRes.h"
#include "run/RunTypes.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

using RunStateTable::Settings;
using RunStateTable::StateControls;

// Apply, Edit Ant Options, Run, Cancel Run, Step, Stop; the settings.
constexpr StateControls kStates[] = {
    {RS_IDLE, true, true, true, false, true, false, Settings::All},
    {RS_CONFIG, true, true, false, false, false, false, Settings::All},
    {RS_READY, true, true, true, false, true, false, Settings::All},
    {RS_PLACING, true, true, false, false, false, false, Settings::AllButCitySize},
    {RS_RUNNING, false, false, false, true, false, true, Settings::None},
    {RS_STOPPED, false, false, false, true, true, true, Settings::None},
    {RS_STEP_DONE, false, false, false, true, true, true, Settings::None},
    // Step disables the settings itself when it starts.
    {RS_STEPPING, false, false, false, false, false, false, Settings::Unchanged},
};

// The lists only point at their elements. The rows of kMenu stay valid because they are braced
// initializers of a namespace-scope array, whose elements live as long as the program.
struct MenuRow {
    RunStateTable::MenuMoment moment;
    std::initializer_list<int> enable;
    std::initializer_list<int> disable;
};

// The file commands' items change as their table says.
const MenuRow kMenu[] = {
    {RunStateTable::MenuMoment::StartUp,
     {ID_OPTIONS_SYMMETRICAL, ID_OPTIONS_PRINTREPORT, ID_OPTIONS_RESET, ID_OPTIONS_MUTATIONS, ID_OPTIONS_SETSTATISTICS,
      ID_OPTIONS_RESEARCH},
     {ID_OPTIONS_VIEWCHARTS, ID_OPTIONS_SNAPSHOTSETTINGS, ID_OPTIONS_VIEWSNAPSHOT, ID_OPTIONS_COPYCMDLINE,
      ID_OPTIONS_SAVEMAPIMAGE}},
    // "View Charts" after Apply depends on whether the charts go on: the window decides.
    {RunStateTable::MenuMoment::Applied,
     {ID_OPTIONS_SNAPSHOTSETTINGS, ID_OPTIONS_COPYCMDLINE, ID_OPTIONS_SAVEMAPIMAGE},
     {ID_OPTIONS_VIEWSNAPSHOT}},
    // The worker reads the settings these dialogs change: none opens while it exists.
    {RunStateTable::MenuMoment::RunStarting,
     {ID_OPTIONS_VIEWCHARTS},
     {ID_OPTIONS_SYMMETRICAL, ID_OPTIONS_MUTATIONS, ID_OPTIONS_RESET, ID_OPTIONS_SETSTATISTICS, ID_OPTIONS_RESEARCH}},
    // "Symmetrical Paths" comes back only for a graph with symmetric mutations: the window decides.
    {RunStateTable::MenuMoment::WorkerEnded,
     {ID_OPTIONS_MUTATIONS, ID_OPTIONS_RESET, ID_OPTIONS_SETSTATISTICS, ID_OPTIONS_RESEARCH},
     {}},
};

// Picks a file command's entry for the moment. The switch has no default, so a compiler can warn
// when a new moment lacks a case; until then such a moment changes nothing.
MenuChange ChangeAt(const MenuChanges& changes, RunStateTable::MenuMoment moment) {
    switch (moment) {
    case RunStateTable::MenuMoment::StartUp:
        return changes.StartUp;
    case RunStateTable::MenuMoment::Applied:
        return changes.Applied;
    case RunStateTable::MenuMoment::RunStarting:
        return changes.RunStarting;
    case RunStateTable::MenuMoment::WorkerEnded:
        return changes.WorkerEnded;
    }
    return MenuChange::Keep;
}

} // namespace

const StateControls& RunStateTable::ForState(int32_t state) {
    // The fallback is whichever row stands last, so RS_STEPPING has to stay at the end of kStates.
    // An unlisted state then turns all six buttons off and leaves the settings alone.
    const auto* it = std::find_if(std::begin(kStates), std::end(kStates),
                                  [state](const StateControls& row) { return row.state == state; });
    return it != std::end(kStates) ? *it : kStates[std::size(kStates) - 1];
}

void RunStateTable::EnableSettings(const CMainControls& c, Settings settings) {
    // Unchanged has to leave before the flags are worked out: it differs from None, so it would
    // otherwise enable the lists and four sliders.
    if (settings == Settings::Unchanged) {
        return;
    }
    // AllButCitySize, as in RS_PLACING, gives true here and false for citySize: the lists and four
    // sliders are enabled while the extent and the number of cities are locked.
    const bool allButCitySize = settings != Settings::None;
    const bool citySize = settings == Settings::All;
    for (QWidget* w :
         std::initializer_list<QWidget*>{c.cmbAlg, c.cmbGen, c.sldAlpha, c.sldBeta, c.sldEvap, c.sldMaxTests}) {
        w->setEnabled(allButCitySize);
    }
    c.sldExtent->setEnabled(citySize);
    c.sldCitiesNum->setEnabled(citySize);
}

void RunStateTable::EnableControls(const CMainControls& c, int32_t state) {
    const StateControls& row = ForState(state);
    c.btnApply->setEnabled(row.apply);
    c.btnEdit->setEnabled(row.edit);
    c.btnRun->setEnabled(row.run);
    c.btnCancelRun->setEnabled(row.cancel);
    c.btnStep->setEnabled(row.step);
    c.btnStop->setEnabled(row.stop);
    EnableSettings(c, row.settings);
}

void RunStateTable::ApplyMenuMoment(const CMainControls& c, MenuMoment moment) {
    for (const MenuRow& row : kMenu) {
        if (row.moment == moment) {
            // Disabling comes first, so a command named in both lists of a row would end up
            // enabled.
            c.EnableMenu(row.disable, false);
            c.EnableMenu(row.enable, true);
        }
    }
    for (const FileCommandDef& file : FileCommandTable::All()) {
        const MenuChange change = ChangeAt(file.Menu, moment);
        // Command 0 has no menu item to change. Any other command with a change must have its
        // action in the menu, since the pointer is used directly.
        if (file.Command != 0 && change != MenuChange::Keep) {
            c.MenuAction(file.Command)->setEnabled(change == MenuChange::Enable);
        }
    }
}

void RunStateTable::OfferSymmetricalPaths(const CMainControls& c) {
    QAction* symmetrical = c.MenuAction(ID_OPTIONS_SYMMETRICAL);
    symmetrical->setEnabled(true);
    // Unchecking from code emits toggled if the item was checked, but not triggered, so only slots
    // on toggled would run.
    symmetrical->setChecked(false);
}
