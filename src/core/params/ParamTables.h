#pragma once

#include "params/ParamSpec.h"

/**
 * Every parameter of the program, one table per algorithm and per setting group. The dialogs build
 * their sliders from these, `myrvex-cli --set` validates with them and the file readers and writers
 * take their keys and types from them; add a parameter here and nowhere else.
 */
namespace Params {

// Elitist ant system
extern const ParamSpec EasFactor;
// Ranked ant system
extern const ParamSpec RasNmb;
extern const ParamSpec RasFactor;
// Min-max ant system
extern const ParamSpec MmasMinPher;
extern const ParamSpec MmasMaxPher;
extern const ParamSpec MmasUpdateMode;
extern const ParamSpec MmasPeriodUpdate;
// Best-worst ant system
extern const ParamSpec BwasFactor;
extern const ParamSpec BwasEvapFactor;
// Ant colony system
extern const ParamSpec AcsLocEvapFactor;
extern const ParamSpec AcsRndSelTrsh;
extern const ParamSpec AcsPherSource;
// Pheromone mutations
extern const ParamSpec MutAllowed;
extern const ParamSpec MutMinPher;
extern const ParamSpec MutMaxPher;
extern const ParamSpec MutPeriod;
extern const ParamSpec MutRndTrsh;
extern const ParamSpec MutRate;
extern const ParamSpec MutStrength;
extern const ParamSpec MutRstTrsh;
/** The colony's count of reset events since the last mutation point: saved with the mutation
 *  settings, never edited. */
extern const ParamSpec MutRstCnt;
// Pheromone resets
extern const ParamSpec RstAllowed;
extern const ParamSpec RstTrsh;
extern const ParamSpec RstCntTrsh;
extern const ParamSpec RstAction;
// Statistics
extern const ParamSpec StatMask;
extern const ParamSpec BranchTrsh;
// Research options: candidate lists and local search
extern const ParamSpec Candidates;
extern const ParamSpec LocalSearch;
extern const ParamSpec LsNeighbours;
// The main window's six sliders
extern const ParamSpec Alpha;
extern const ParamSpec Beta;
extern const ParamSpec Evap;
extern const ParamSpec CitiesExtent;
extern const ParamSpec CitiesNum;
extern const ParamSpec MaxTests;
/** `myrvex-cli run --epochs`: the epochs of the run, any positive count. */
extern const ParamSpec Epochs;

/** The parameters of each algorithm, in the order its files list them (the Ant System has none). */
ParamTable AsTable();
ParamTable EasTable();
ParamTable RasTable();
ParamTable MmasTable();
ParamTable BwasTable();
ParamTable AcsTable();
/** The mutation settings without the counter MutRstCnt, in file order. */
ParamTable MutationTable();
ParamTable ResetTable();
ParamTable StatisticsTable();
/** Candidates, LocalSearch and LsNeighbours; off by default, stored only when one is changed. */
ParamTable ResearchTable();
/** Alpha, beta, evaporation, extent, cities and max tests, as the main window shows them. */
ParamTable MainSliderTable();
/** Everything `--set` reaches: the algorithms, mutations, resets, statistics and research options,
 *  in usage order. */
ParamTable SettingsTable();

} // namespace Params
