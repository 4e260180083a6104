#pragma once

#include <cstdint>
#include <string>

// The names of the choice parameters' values as the files, `--set` and the dialogs use them, in
// value order. The engine's classes answer with these; the parameter tables read them here.
namespace ChoiceNames {

/** Min-max update modes (MmasUpdateMode). */
const char* MmasMode(int32_t mode);
int32_t MmasModeFrom(const std::string& text);
/** Min-max trails (MmasTrailsKind): "auto", "fixed", "adaptive". */
const char* MmasTrails(int32_t kind);
int32_t MmasTrailsFrom(const std::string& text);
/** Ant colony system pheromone sources (AcsPherSource). */
const char* AcsSource(int32_t source);
int32_t AcsSourceFrom(const std::string& text);
/** Local search kinds (LocalSearchKind): "none", "2-opt", "2.5-opt", "3-opt". */
const char* LocalSearch(int32_t kind);
int32_t LocalSearchFrom(const std::string& text);
/** Reset actions in the files: "No_Pher_Rst", "Reset", "End_Run"; "" for any other value. */
const char* ResetAction(int32_t action);

} // namespace ChoiceNames
