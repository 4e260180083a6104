/*
 * Translates the numeric values of choice parameters to their names and back. Each choice has one
 * array, and a name's position in it is its value; the functions pass that array to the shared
 * lookups, which answer "" for an unknown value and -1 for an unknown name.
 */
#include "params/ChoiceNames.h"

#include "params/NameTable.h"

namespace {

// Moving an entry in these arrays changes the value its name reads back as: "Best Ant After Reset"
// is 2 only because it stands third.
const char* const kModeNames[] = {"Best Ant for Each Iteration", "Best To Date Ant", "Best Ant After Reset",
                                  "Best Iteration's Ant or Best To Date"};
const char* const kTrailsNames[] = {"auto", "fixed", "adaptive"};
const char* const kSourceNames[] = {"Ant Best In Iteration", "Ant Best To Date", "Ant Best After Last Reset",
                                    "Use All Ants"};
const char* const kLocalSearchNames[] = {"none", "2-opt", "2.5-opt", "3-opt"};
const char* const kResetActionNames[] = {"No_Pher_Rst", "Reset", "End_Run"};

} // namespace

namespace ChoiceNames {

const char* MmasMode(int32_t mode) {
    return NameOf(kModeNames, mode);
}
int32_t MmasModeFrom(const std::string& text) {
    return ValueOf(kModeNames, text);
}
const char* MmasTrails(int32_t kind) {
    return NameOf(kTrailsNames, kind);
}
int32_t MmasTrailsFrom(const std::string& text) {
    return ValueOf(kTrailsNames, text);
}
const char* AcsSource(int32_t source) {
    return NameOf(kSourceNames, source);
}
int32_t AcsSourceFrom(const std::string& text) {
    return ValueOf(kSourceNames, text);
}
const char* LocalSearch(int32_t kind) {
    return NameOf(kLocalSearchNames, kind);
}
int32_t LocalSearchFrom(const std::string& text) {
    return ValueOf(kLocalSearchNames, text);
}
const char* ResetAction(int32_t action) {
    return NameOf(kResetActionNames, action);
}

} // namespace ChoiceNames
