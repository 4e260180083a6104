/*
 * Decides whether the parameter lists read from a file can be used, and says why when they cannot.
 * The algorithm's own reader and the mutation and reset readers write the lists into a copy of the
 * settings, and SettingsFault then checks the values that came out. If a reader throws, BadEntry
 * goes through the lists again to find the entry behind it, so the message can name the element,
 * key and value. An empty fault string means acceptance throughout.
 */
#include "files/ParamLists.h"

#include <cmath>
#include <exception>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/CAlgRegistry.h"
#include "engine/MutationReset.h"
#include "files/XmlFile.h"
#include "engine/AlgorithmTable.h"
#include "params/ParamTables.h"

namespace {

// Stream formatting gives six significant digits without trailing zeros: 0.5 reads "0.5", where
// std::to_string would give "0.500000".
std::string ValueText(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

/** What a value of p must be, as a message says it. */
const char* KindText(const ParamDef& p) {
    switch (p.Type) {
    case ParamType::Int:
    case ParamType::Mask:
        return "a whole number";
    case ParamType::Bool:
        return "true or false";
    case ParamType::Choice:
        return "one of its choices";
    default:
        return "a number";
    }
}

/** The entry of a file's list whose value does not convert to its parameter's type, as a message
 *  line; empty when every entry converts. */
std::string BadEntry(const char* element, const AttrList& list, ParamTable table) {
    // The converted values land in scratch and are dropped; only whether the conversion throws
    // matters here.
    ProcessSettings scratch;
    for (const auto& [key, value] : list) {
        const ParamDef* def = nullptr;
        for (const ParamDef* p : table) {
            def = key == p->Key ? p : def;
        }
        // The counter has no row in the table that is searched, so it is recognised by its key.
        // Other keys without a row are passed over, not reported.
        const bool counter = key == Params::MutRstCnt.Key;
        if (def == nullptr && !counter) {
            continue;
        }
        try {
            if (counter) {
                AttrToInt(value);
            } else {
                Params::FromAttr(*def, value, scratch);
            }
        } catch (const std::exception&) {
            return std::string("'") + element + "' attribute '" + EscapeForMessage(key) + "' = \"" +
                   EscapeForMessage(AttrToText(value)) + "\" is not " + (counter ? "a whole number" : KindText(*def));
        }
    }
    return {};
}

/** The tables of the settings a colony graph file's lists and statistics hold, algorithms in the
 *  order of their kinds. */
std::vector<ParamTable> FileTables() {
    // The order of the tables decides which fault is reported when settings have several.
    std::vector<ParamTable> tables;
    for (const AlgorithmDef* alg : Params::AlgorithmsByKind()) {
        tables.push_back(alg->Params());
    }
    tables.insert(tables.end(), {Params::MutationTable(), Params::ResetTable(), Params::StatisticsTable()});
    return tables;
}

} // namespace

// Stops at the first fault. Finite reals are checked over all tables first, then the periods and
// the rank count, and the choices last.
std::string SettingsFault(const ProcessSettings& s) {
    const std::vector<ParamTable> tables = FileTables();
    for (ParamTable table : tables) {
        for (const ParamDef* p : table) {
            if (p->Type != ParamType::Real) {
                continue;
            }
            const double r = Params::Get(*p, s);
            if (!std::isfinite(r)) {
                return std::string("'") + p->Key + "' = " + ValueText(r) + " is not a finite number";
            }
        }
    }
    // Periods divide epoch counts; the ranking has ten working ants (and the best to date).
    if (s.MutPeriod < 1) {
        return std::string("'") + Params::MutPeriod.Key + "' = " + std::to_string(s.MutPeriod) + " is below 1";
    }
    if (s.MmasPeriodUpdate < 1) {
        return std::string("'") + Params::MmasPeriodUpdate.Key + "' = " + std::to_string(s.MmasPeriodUpdate) +
               " is below 1";
    }
    if (s.RasNmb > 11) {
        return std::string("'") + Params::RasNmb.Key + "' = " + std::to_string(s.RasNmb) +
               " ranks more ants than the 11 there are";
    }
    for (ParamTable table : tables) {
        for (const ParamDef* p : table) {
            if (p->Type != ParamType::Choice) {
                continue;
            }
            const double v = Params::Get(*p, s);
            // A choice is an index below ChoiceCount: with 3 choices, 0 to 2 pass while -1 and 3
            // are refused. The negated form would also refuse a NaN.
            if (!(v >= 0 && v < p->ChoiceCount)) {
                return std::string("'") + p->Key + "' = " + ValueText(v) + " is not " + Params::RangeText(*p, 0);
            }
        }
    }
    return {};
}

bool SettingsAreSound(const ProcessSettings& s) {
    return SettingsFault(s).empty();
}

bool ParamListsAcceptable(const CAlgRegistry& registry, const ProcessSettings& base, const std::string& algName,
                          const AttrList& algParams, const AttrList& mutations, const AttrList& reset,
                          std::string* reason) {
    // This must come first, because the result of Create is dereferenced below without a test.
    if (!registry.Contains(algName)) {
        if (reason != nullptr) {
            *reason = "\"" + EscapeForMessage(algName) + "\" names no algorithm";
        }
        return false;
    }
    // Tried on a copy: a file being read changes no run's settings, whatever it holds.
    ProcessSettings trial = base;
    std::string fault;
    try {
        registry.Create(algName)->ReadParams(algParams, trial);
        // The readers need somewhere to put the counter; its value is not used afterwards.
        int32_t mutRstCnt = 0;
        ReadMutationSettings(mutations, trial, mutRstCnt);
        ReadResetSettings(reset, trial);
        fault = SettingsFault(trial);
    } catch (const std::exception& e) {
        // Looks for the culprit in the order the readers ran, so the entry named is the earliest
        // one that does not convert.
        const AlgorithmDef* def = Params::FindAlgorithm(algName);
        fault = def != nullptr ? BadEntry("Alg_Params", algParams, def->Params()) : std::string();
        // The settings lists are read only at their full length.
        if (fault.empty() && mutations.size() == Params::MutationTable().size() + 1) {
            fault = BadEntry("Mutations", mutations, Params::MutationTable());
        }
        if (fault.empty() && reset.size() == Params::ResetTable().size()) {
            fault = BadEntry("Reset", reset, Params::ResetTable());
        }
        // After an exception the fault must not stay empty, since an empty one would accept the
        // lists; hence the two fallbacks.
        fault = fault.empty() ? EscapeForMessage(e.what()) : fault;
        fault = fault.empty() ? std::string("a value that does not convert") : fault;
    }
    if (reason != nullptr) {
        *reason = fault;
    }
    return fault.empty();
}
