/*
 * Defines the parameters as constant data and groups them into the ordered tables that other code
 * walks. Small builder functions fill in what parameters of one type share, and a few definitions
 * adjust the built copy before it becomes constant. A definition holds no current value, only a
 * member pointer that Params::Get and Params::Set apply to a settings object. The table functions
 * return spans over static arrays, whose order is also the order of the lists Params::WriteList
 * produces.
 */
#include "params/ParamTables.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "params/ChoiceNames.h"

namespace {

using PS = ProcessSettings;
using AS = ColonyApplySettings;

constexpr auto MmasModeName = &ChoiceNames::MmasMode;
constexpr auto MmasModeFromName = &ChoiceNames::MmasModeFrom;
constexpr auto AcsSourceName = &ChoiceNames::AcsSource;
constexpr auto AcsSourceFromName = &ChoiceNames::AcsSourceFrom;
constexpr auto MmasTrailsName = &ChoiceNames::MmasTrails;
constexpr auto MmasTrailsFromName = &ChoiceNames::MmasTrailsFrom;
constexpr auto LocalSearchName = &ChoiceNames::LocalSearch;
constexpr auto LocalSearchFromName = &ChoiceNames::LocalSearchFrom;
constexpr auto ResetActionName = &ChoiceNames::ResetAction;
/** The three file names of the reset actions differ in their first character, which is all a file's
 *  text is compared by. */
int32_t ResetActionFromName(const std::string& text) {
    // Stays -1 for an empty text or an unknown first letter, and FromAttr then leaves the setting
    // as it is. The comparison is case-sensitive: "Rst" is taken as "Reset", but "reset" matches
    // nothing. A new action needs a first letter of its own, since the loop does not stop at a
    // match and the last one would win.
    int32_t found = -1;
    if (!text.empty()) {
        for (int32_t action = RST_NO_PHER_RST; action <= RST_END_RUN; ++action) {
            if (text[0] == ResetActionName(action)[0]) {
                found = action;
            }
        }
    }
    return found;
}

// The builders are constexpr because the constinit definitions below must be evaluated at compile
// time. This one gives every real-valued process setting three decimals.
constexpr ParamDef Real(const char* key, double PS::*field, double lo, double hi, const char* caption,
                        const char* help) {
    return {key, ParamType::Real, field, lo, hi, 3, caption, help};
}

constexpr ParamDef Whole(const char* key, int32_t PS::*field, double lo, double hi, const char* caption,
                         const char* help) {
    return {key, ParamType::Int, field, lo, hi, 0, caption, help};
}

// The range 0 to 1 mirrors the numbers Params::Get returns for a bool member.
constexpr ParamDef Flag(const char* key, bool PS::*field, const char* caption, const char* help) {
    return {key, ParamType::Bool, field, 0.0, 1.0, 0, caption, help};
}

// The values run from 0, so the upper bound is one less than count: four choices give the range 0
// to 3. RangeText calls name for each value below count, so count must match the number of names
// behind it; a larger one would list empty names.
constexpr ParamDef Choice(const char* key, int32_t PS::*field, const char* (*name)(int32_t),
                          int32_t (*fromName)(const std::string&), int32_t count, const char* help) {
    ParamDef p{key, ParamType::Choice, field, 0.0, count - 1.0, 0, "", help};
    p.ChoiceName = name;
    p.ChoiceFromName = fromName;
    p.ChoiceCount = count;
    return p;
}

} // namespace

namespace Params {

// Being constinit, these definitions are complete before any code runs, so they can be read even
// while other static objects are still being initialised.
constinit const ParamDef EasFactor = Real("EasFactor", &PS::EasFactor, 0.0, 10.0, "EAS FACTOR",
                                          "The weight of the extra deposit on the best tour so far");

constinit const ParamDef RasNmb = Whole("RasNmb", &PS::RasNmb, 2, 10, "RANKED ANTS",
                                        "How many ranks deposit: the best ants of the epoch but one, weighted by rank");
constinit const ParamDef RasFactor = Real("RasFactor", &PS::RasFactor, 0.01, 10.0, "RAS FACTOR",
                                          "The weight unit of the ranked deposits and of the best tour's deposit");

// The ranges of the two limits are shifted against each other: the largest minimum, 5.5, still
// lies below the largest maximum, 6.0, and the smallest maximum, 0.1, above the smallest minimum,
// 0. Whatever one limit is set to, the other can be placed on its proper side.
constinit const ParamDef MmasMinPher =
    Real("MmasMinPher", &PS::MmasMinPher, 0.0, 5.5, "MIN PHEROMONE", "The lowest pheromone an edge keeps (tau min)");
constinit const ParamDef MmasMaxPher = Real("MmasMaxPher", &PS::MmasMaxPher, 0.1, 6.0, "MAX PHEROMONE",
                                            "The highest pheromone an edge can reach (tau max)");
constinit const ParamDef MmasUpdateMode = Choice("MmasUpdateMode", &PS::MmasUpdateMode, MmasModeName, MmasModeFromName,
                                                 4, "Which ant deposits pheromone after each epoch");
// The "last mode" of the help text is MmasUpdateMode 3, "Best Iteration's Ant or Best To Date".
constinit const ParamDef MmasPeriodUpdate =
    Whole("MmasPeriodUpdate", &PS::MmasPeriodUpdate, 2, 25, "Period to Use Best Ant",
          "Every how many epochs the best ant so far deposits instead of the epoch's best (last mode only)");

constinit const ParamDef BwasFactor =
    Real("BwasFactor", &PS::BwasFactor, 0.01, 1.0, "WAS FACTOR", "The weight of the deposit on the best tour so far");
constinit const ParamDef BwasEvapFactor =
    Real("BwasEvapFactor", &PS::BwasEvapFactor, 0.0, 5.0, "WORST ANT EVAP",
         "The extra evaporation of the worst tour's edges that the best tour does not use");

constinit const ParamDef AcsLocEvapFactor =
    Real("AcsLocEvapFactor", &PS::AcsLocEvapFactor, 0.0, 0.8, "LOCAL EVAP RATE",
         "The share of pheromone an ant takes from each edge it walks, pulling it back towards the start level (xi)");
constinit const ParamDef AcsRndSelTrsh =
    Real("AcsRndSelTrsh", &PS::AcsRndSelTrsh, 0.0, 1.0, "THRESHOLD Q",
         "The chance that an ant takes the best-looking edge outright instead of drawing one (q0)");
// The four sources are numbered as in ChoiceNames, from 0 for "Ant Best In Iteration" to 3 for
// "Use All Ants".
constinit const ParamDef AcsPherSource = Choice("AcsPherSource", &PS::AcsPherSource, AcsSourceName, AcsSourceFromName,
                                                4, "Whose tour the global pheromone update reinforces");

constinit const ParamDef MutAllowed =
    Flag("MutAllowed", &PS::MutAllowed, "Allow Mutationa", "Whether the pheromone is mutated at the mutation points");
constinit const ParamDef MutMinPher = Real("MutMinPher", &PS::MutMinPher, 0.0, 15.0, "MIN MUT PHER",
                                           "The lowest pheromone a mutation may leave on an edge");
constinit const ParamDef MutMaxPher = Real("MutMaxPher", &PS::MutMaxPher, 0.0, 15.0, "MAX MUT PHER",
                                           "The highest pheromone a mutation may leave on an edge");
constinit const ParamDef MutPeriod = Whole("MutPeriod", &PS::MutPeriod, 1, 1000, "MUT. PERIOD",
                                           "The epochs between mutations, counted from the last reset");
constinit const ParamDef MutRndTrsh = Real("MutRndTrsh", &PS::MutRndTrsh, 0.0, 1.0, "SEL. THRESHOLD",
                                           "The chance that a chosen edge is pushed up rather than down");
constinit const ParamDef MutRate =
    Real("MutRate", &PS::MutRate, 0.0, 1.0, "MUT_RATE", "The share of the edges a mutation changes");
constinit const ParamDef MutStrength =
    Real("MutStrength", &PS::MutStrength, 0.0, 1.0, "MUT. STRENGTH",
         "How far a mutation moves an edge's pheromone, relative to the best tour's mean");
constinit const ParamDef MutRstTrsh =
    Whole("MutRstTrsh", &PS::MutRstTrsh, 0, 10, "WAIT FOR RST", "How many reset events a mutation waits for");
// Written out in full because the builders take a ProcessSettings member and this counter has
// none. Params::Default gives 0 for it, while Get and Set throw std::logic_error. For the same
// reason it must stay out of the mutation table, where WriteList would call Get on it.
constinit const ParamDef MutRstCnt{"MutRstCnt",
                                   ParamType::Int,
                                   ColonyCounter{},
                                   0.0,
                                   std::numeric_limits<int32_t>::max(),
                                   0,
                                   "",
                                   "The reset events counted since the last mutation point"};

constinit const ParamDef RstAllowed =
    Flag("RstAllowed", &PS::RstAllowed, "Allow Reset", "Whether a converged colony triggers the reset action");
// The upper bound passed to Whole is only a placeholder: with HiIsCities set, High ignores Hi and
// returns the number of cities. The lambda runs at compile time, which allows p to be changed
// before the constant is fixed.
constinit const ParamDef RstTrsh = [] {
    ParamDef p = Whole("RstTrsh", &PS::RstTrsh, 0, 0, "SEL. THRESHOLD",
                       "How many edges of the worst tour may lie outside the best tour for the epoch to count as "
                       "converged");
    p.HiIsCities = true;
    return p;
}();
constinit const ParamDef RstCntTrsh = Whole("RstCntTrsh", &PS::RstCntTrsh, 1, 10, "REP. THRESHOLD",
                                            "How many converged epochs in a row trigger the reset action");
// File text for this choice goes through ResetActionFromName, which looks at the first letter,
// whereas the other choices need the full name.
constinit const ParamDef RstAction =
    Choice("RstAction", &PS::RstAction, ResetActionName, ResetActionFromName, 3,
           "What a triggered reset does: keep the pheromone, reset it, or end the run");

// The range alone does not describe a valid mask, because a number between the bounds can still
// lack the required bit: with bit 0x1 required, 6 lies in range but does not have it. RequiredBits
// carries that second condition, and RangeText shows both.
constinit const ParamDef StatMask = [] {
    ParamDef p{"StatMask",
               ParamType::Mask,
               &PS::StatMask,
               kStatBestBit,
               kStatFullMask,
               0,
               "",
               "Which statistics are collected and charted, one bit per statistic"};
    // "Best && BestToDate" is always on.
    p.RequiredBits = kStatBestBit;
    return p;
}();
constinit const ParamDef BranchTrsh =
    Real("BranchTrsh", &PS::BranchTrsh, 0.0, 1.0, "BRANCH TRSH",
         "The share of a city's pheromone range above which an edge counts as a branch");

// Zero is a value of its own here, not an empty list, so the range has to start at 0. The upper
// bound follows the city count as for RstTrsh.
constinit const ParamDef Candidates = [] {
    ParamDef p = Whole("Candidates", &PS::Candidates, 0, 0, "CANDIDATES",
                       "How many nearest cities an ant chooses among first; 0: every city");
    p.HiIsCities = true;
    return p;
}();
constinit const ParamDef LocalSearch =
    Choice("LocalSearch", &PS::LocalSearch, LocalSearchName, LocalSearchFromName, 4,
           "The local search that improves every ant's tour before the pheromone update");
constinit const ParamDef LsNeighbours = Whole("LsNeighbours", &PS::LsNeighbours, 1, 100, "LS NEIGHBOURS",
                                              "How many nearest cities the local search tries for each city");
// The values are 0 for "auto", 1 for "fixed" and 2 for "adaptive", following the order of the
// names in ChoiceNames and not that of the help text.
constinit const ParamDef MmasTrails =
    Choice("MmasTrails", &PS::MmasTrails, MmasTrailsName, MmasTrailsFromName, 3,
           "How the Min-Max Ant System keeps its trails: fixed (its levels and update mode), adaptive "
           "(limits from the best tour, scheduled best-tour deposits, restarts when it converges) or auto (adaptive "
           "while a local search runs)");

namespace {
// Takes the general ParamField instead of one pointer type, because the Apply settings mix double,
// int32 and float members. A null option means that no command-line option sets the parameter.
constexpr ParamDef Slider(const char* key, ParamType type, ParamField field, double lo, double hi, int32_t precision,
                          const char* caption, const char* option, const char* help) {
    ParamDef p{key, type, field, lo, hi, precision, caption, help};
    p.Option = option;
    return p;
}
} // namespace

constinit const ParamDef Alpha = Slider("Alpha", ParamType::Real, &AS::Alpha, 0.2, 5.0, 3, "ALPHA", "alpha",
                                        "The weight of the pheromone in the choice rule");
constinit const ParamDef Beta = Slider("Beta", ParamType::Real, &AS::Beta, 0.2, 5.0, 3, "BETA", "beta",
                                       "The weight of the distance heuristic in the choice rule");
constinit const ParamDef Evap = Slider("Evap", ParamType::Real, &AS::Evap, 0.0, 0.8, 3, "EVAPORATION", "evap",
                                       "The share of pheromone lost per epoch");
// The member is a float; Params::Get widens it to double like the rest.
constinit const ParamDef CitiesExtent =
    Slider("CitiesExtent", ParamType::Float, &AS::Extent, 1.0, 100.0, 1, "CITIES EXTENT", "extent",
           "The side of the square map; also the constant Q of every deposit and of the heuristic");
constinit const ParamDef CitiesNum = Slider("CitiesNum", ParamType::Int, &AS::CitiesNum, 10, 100, 0, "NUMBER OF CITIES",
                                            "cities", "How many cities the next Apply places");
constinit const ParamDef MaxTests =
    Slider("MaxTests", ParamType::Int, &AS::MaxTests, 1000, 10000, -2, "MAX TESTS", nullptr, "The epochs of one run");
// Shares the member MaxTests with the slider above, so both have the same default of 1000. They
// differ in reach: the slider covers 1000 to 10000 and has no option, while "epochs" accepts any
// count from 1 up. It is left out of kMain, which would otherwise list the same setting twice.
constinit const ParamDef Epochs = Slider("Epochs", ParamType::Int, &AS::MaxTests, 1,
                                         std::numeric_limits<int32_t>::max(), 0, "", "epochs", "The epochs of the run");

namespace {
// The order and length of these arrays are part of the stored format. ReadList ignores a list
// whose length differs from the table's, and skips an entry whose key is not the one at its
// position. Adding a parameter to kReset, for example, makes it five long, so lists stored with
// four entries are no longer taken; swapping two entries loses just those two values from older
// lists.
const ParamDef* const kEas[] = {&EasFactor};
const ParamDef* const kRas[] = {&RasNmb, &RasFactor};
const ParamDef* const kMmas[] = {&MmasMinPher, &MmasMaxPher, &MmasUpdateMode, &MmasPeriodUpdate};
const ParamDef* const kBwas[] = {&BwasFactor, &BwasEvapFactor};
const ParamDef* const kAcs[] = {&AcsLocEvapFactor, &AcsRndSelTrsh, &AcsPherSource};
const ParamDef* const kMutation[] = {&MutAllowed, &MutMinPher, &MutMaxPher,  &MutPeriod,
                                     &MutRndTrsh, &MutRate,    &MutStrength, &MutRstTrsh};
const ParamDef* const kReset[] = {&RstAllowed, &RstTrsh, &RstCntTrsh, &RstAction};
const ParamDef* const kStatistics[] = {&StatMask, &BranchTrsh};
const ParamDef* const kResearch[] = {&Candidates, &LocalSearch, &LsNeighbours, &MmasTrails};
// These entries live in ColonyApplySettings, unlike those of the arrays above.
const ParamDef* const kMain[] = {&Alpha, &Beta, &Evap, &CitiesExtent, &CitiesNum, &MaxTests};
} // namespace

// The plain Ant System has no parameters of its own, so WriteList adds nothing for it and ReadList
// has nothing to store.
ParamTable AsTable() {
    return {};
}
// The span refers to the static array and copies nothing, so callers may keep it. The same holds
// for the table functions below.
ParamTable EasTable() {
    return kEas;
}
ParamTable RasTable() {
    return kRas;
}
ParamTable MmasTable() {
    return kMmas;
}
ParamTable BwasTable() {
    return kBwas;
}
ParamTable AcsTable() {
    return kAcs;
}
ParamTable MutationTable() {
    return kMutation;
}
ParamTable ResetTable() {
    return kReset;
}
ParamTable StatisticsTable() {
    return kStatistics;
}
ParamTable ResearchTable() {
    return kResearch;
}
// Read these with the ColonyApplySettings overload of Params::Get. Set, ToAttr, FromAttr and the
// list functions work on ProcessSettings and throw std::logic_error when they reach one of these
// members.
ParamTable MainSliderTable() {
    return kMain;
}

} // namespace Params
