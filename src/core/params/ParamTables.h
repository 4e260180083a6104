#pragma once

#include "params/ParamDef.h"

/**
 * Every parameter of the program, one table per algorithm and per setting group. The dialogs build
 * their sliders from these, `myrvex-cli --set` validates with them and the file readers and writers
 * take their keys and types from them; add a parameter here and nowhere else.
 */
/** The statistics mask as the parameter tables bound it: the best statistic's bit, always set, and
 *  every statistic's. The statistics table, above the parameters, checks that they are its own. */
inline constexpr int32_t kStatBestBit = 0x01;
inline constexpr int32_t kStatFullMask = 0x7F;

namespace Params {

// Elitist ant system
extern const ParamDef EasFactor;
// Ranked ant system
extern const ParamDef RasNmb;
extern const ParamDef RasFactor;
// Min-max ant system
extern const ParamDef MmasMinPher;
extern const ParamDef MmasMaxPher;
extern const ParamDef MmasUpdateMode;
extern const ParamDef MmasPeriodUpdate;
// Best-worst ant system
extern const ParamDef BwasFactor;
extern const ParamDef BwasEvapFactor;
// Ant colony system
extern const ParamDef AcsLocEvapFactor;
extern const ParamDef AcsRndSelTrsh;
extern const ParamDef AcsPherSource;
// Pheromone mutations
extern const ParamDef MutAllowed;
extern const ParamDef MutMinPher;
extern const ParamDef MutMaxPher;
extern const ParamDef MutPeriod;
extern const ParamDef MutRndTrsh;
extern const ParamDef MutRate;
extern const ParamDef MutStrength;
extern const ParamDef MutRstTrsh;
/** The colony's count of reset events since the last mutation point: saved with the mutation
 *  settings, never edited. */
extern const ParamDef MutRstCnt;
// Pheromone resets
extern const ParamDef RstAllowed;
extern const ParamDef RstTrsh;
extern const ParamDef RstCntTrsh;
extern const ParamDef RstAction;
// Statistics
extern const ParamDef StatMask;
extern const ParamDef BranchTrsh;
// Research options: candidate lists and local search
extern const ParamDef Candidates;
extern const ParamDef LocalSearch;
extern const ParamDef LsNeighbours;
extern const ParamDef MmasTrails;
// The main window's six sliders
extern const ParamDef Alpha;
extern const ParamDef Beta;
extern const ParamDef Evap;
extern const ParamDef CitiesExtent;
extern const ParamDef CitiesNum;
extern const ParamDef MaxTests;
/** `myrvex-cli run --epochs`: the epochs of the run, any positive count. */
extern const ParamDef Epochs;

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
/** Candidates, LocalSearch, LsNeighbours and MmasTrails; off by default, stored only when one is
 *  changed. */
ParamTable ResearchTable();
/** Alpha, beta, evaporation, extent, cities and max tests, as the main window shows them. */
ParamTable MainSliderTable();

} // namespace Params
