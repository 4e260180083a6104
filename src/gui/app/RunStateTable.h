#pragma once

#include <cstdint>

struct CMainControls;

/**
 * What each run state enables, and what the options menu offers at each moment of a colony's
 * life, as tables: a new command or state is a new row, not a new branch in the window.
 */
namespace RunStateTable {

/** Which settings a state leaves editable: the algorithm and generation lists, ALPHA, BETA,
 *  EVAPORATION, MAX TESTS, and apart from them CITIES EXTENT and NUMBER OF CITIES. */
enum class Settings { All, AllButCitySize, None, Unchanged };

struct StateControls {
    int32_t state;
    bool apply, edit, run, cancel, step, stop;
    Settings settings;
};

/** The row of a state; a state without a row gets the row of RS_STEPPING. */
const StateControls& ForState(int32_t state);

/** Enables the run buttons and the settings of a state. */
void EnableControls(const CMainControls& c, int32_t state);
/** Enables or disables the settings as a group. */
void EnableSettings(const CMainControls& c, Settings settings);

/** Moments at which the options menu changes. */
enum class MenuMoment { StartUp, Applied, RunStarting, WorkerEnded };
/** Enables and disables the menu commands of a moment; commands the moment leaves out stay. */
void ApplyMenuMoment(const CMainControls& c, MenuMoment moment);

/** "Symmetrical Paths" enabled and unchecked: a new map starts asymmetric. */
void OfferSymmetricalPaths(const CMainControls& c);

} // namespace RunStateTable
