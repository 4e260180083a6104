#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "params/Attributes.h"
#include "engine/CColony.h"

/** The reset test of one epoch: RstAction when the colony has converged for RstCntTrsh epochs in
 *  a row, RST_NONE (3) otherwise. Throws std::invalid_argument when resets are off. */
int32_t ResetTest(CColony& colony);

/** One mutation of the colony's graph. */
void Mutate(CColony& colony);

/** count distinct ordered city pairs drawn from the mutation engine (smaller city first when the
 *  graph is treated as symmetric), in the order chosen. */
std::vector<std::pair<int32_t, int32_t>> ChooseMutationEdges(const CColony& colony, int32_t count);

/** The mutation amount of the current epoch. */
double MutationAmount(const CColony& colony, double meanPher);

/** "Mutation enabled..." / "Mutation not enabled"; brief stops after the first line. */
std::string MutationText(const ProcessSettings& settings, bool brief, int32_t mutRstCnt = 0);
/** "Restart enabled..." / "Reset not enabled"; brief stops after the first line. */
std::string ResetText(const ProcessSettings& settings, bool brief);

/** The mutation settings as the files store them: MutAllowed, then eight more when allowed, the
 *  last of them the colony's counter mutRstCnt. */
void WriteMutationSettings(const ProcessSettings& settings, AttrList& attributes, int32_t mutRstCnt);
/** Takes the mutation settings from a list of exactly nine entries, the counter into mutRstCnt;
 *  any other length is ignored. */
void ReadMutationSettings(const AttrList& attributes, ProcessSettings& settings, int32_t& mutRstCnt);
/** The reset settings: RstAllowed, then three more when allowed. */
void WriteResetSettings(const ProcessSettings& settings, AttrList& attributes);
/** Takes the reset settings from a list of exactly four entries; any other length is ignored. */
void ReadResetSettings(const AttrList& attributes, ProcessSettings& settings);

/** File name of a reset action: "No_Pher_Rst", "Reset", "End_Run". */
const char* ResetActionName(int32_t action);
/** Dialog text of a reset action: "Action: No Pher. Reset", "Action: Reset", "Action: End Run". */
const char* ResetActionText(int32_t action);

/** What Apply does to the settings when it starts a new run on a graph of citiesNum cities (the
 *  colony's MutRstCnt is set to 0 by Apply itself). */
void PrepareSettingsForNewRun(ProcessSettings& settings, int32_t citiesNum);
