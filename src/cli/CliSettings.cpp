#include "cli/CliSettings.h"

#include <charconv>
#include <sstream>
#include <system_error>

#include "cli/CliRunner.h"
#include "engine/CACSTravel.h"
#include "engine/CMMASTravel.h"
#include "engine/MutationReset.h"
#include "engine/RoundTo.h"

namespace {

using PS = ProcessSettings;

CliSettings::Key Real(const char* name, double PS::*field, double lo, double hi) {
    return {name, field, lo, hi};
}

CliSettings::Key Whole(const char* name, int32_t PS::*field, double lo, double hi, bool hiIsCities = false) {
    return {name, field, lo, hi, hiIsCities};
}

CliSettings::Key Flag(const char* name, bool PS::*field) {
    return {name, field};
}

CliSettings::Key Mask(const char* name, int32_t PS::*field, double lo, double hi, int32_t required) {
    CliSettings::Key k{name, field, lo, hi};
    k.RequiredBits = required;
    return k;
}

CliSettings::Key Named(const char* name, int32_t PS::*field, const char* (*nameOf)(int32_t), int32_t count) {
    CliSettings::Key k{name, field};
    k.NameOf = nameOf;
    k.NameCount = count;
    return k;
}

const char* MmasModeName(int32_t mode) {
    return CMMASTravel::ModeName(mode);
}

const char* AcsSourceName(int32_t source) {
    return CACSTravel::SourceName(source);
}

std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

} // namespace

const std::vector<CliSettings::Key>& CliSettings::Keys() {
    // Reals are taken with the dialogs' 3 decimals; add a line here for a new key.
    static const std::vector<Key> keys{
        Real("EasFactor", &PS::EasFactor, 0.0, 10.0),
        Whole("RasNmb", &PS::RasNmb, 2, 10),
        Real("RasFactor", &PS::RasFactor, 0.01, 10.0),
        Real("MmasMinPher", &PS::MmasMinPher, 0.0, 5.5),
        Real("MmasMaxPher", &PS::MmasMaxPher, 0.1, 6.0),
        Named("MmasUpdateMode", &PS::MmasUpdateMode, MmasModeName, 4),
        Whole("MmasPeriodUpdate", &PS::MmasPeriodUpdate, 2, 25),
        Real("BwasFactor", &PS::BwasFactor, 0.01, 1.0),
        Real("BwasEvapFactor", &PS::BwasEvapFactor, 0.0, 5.0),
        Real("AcsLocEvapFactor", &PS::AcsLocEvapFactor, 0.0, 0.8),
        Real("AcsRndSelTrsh", &PS::AcsRndSelTrsh, 0.0, 1.0),
        Named("AcsPherSource", &PS::AcsPherSource, AcsSourceName, 4),
        Flag("MutAllowed", &PS::MutAllowed),
        Real("MutMinPher", &PS::MutMinPher, 0.0, 15.0),
        Real("MutMaxPher", &PS::MutMaxPher, 0.0, 15.0),
        Whole("MutPeriod", &PS::MutPeriod, 1, 1000),
        Real("MutRndTrsh", &PS::MutRndTrsh, 0.0, 1.0),
        Real("MutRate", &PS::MutRate, 0.0, 1.0),
        Real("MutStrength", &PS::MutStrength, 0.0, 1.0),
        Whole("MutRstTrsh", &PS::MutRstTrsh, 0, 10),
        Flag("RstAllowed", &PS::RstAllowed),
        Whole("RstTrsh", &PS::RstTrsh, 0, 0, true),
        Whole("RstCntTrsh", &PS::RstCntTrsh, 1, 10),
        Named("RstAction", &PS::RstAction, ResetActionName, 3),
        // "Statistics and Charts": "Best && BestToDate" is always on.
        Mask("StatMask", &PS::StatMask, 1, 127, 0x01),
        Real("BranchTrsh", &PS::BranchTrsh, 0.0, 1.0),
    };
    return keys;
}

std::string CliSettings::RangeText(const Key& key, const Context& context) {
    if (key.NameOf) {
        std::string text = "one of";
        for (int32_t i = 0; i < key.NameCount; ++i) {
            text += std::string(i == 0 ? " '" : ", '") + key.NameOf(i) + "'";
        }
        return text;
    }
    if (std::holds_alternative<bool PS::*>(key.Field)) {
        return "true or false";
    }
    const double hi = key.HiIsCities ? context.Cities : key.Hi;
    if (key.RequiredBits != 0) {
        std::ostringstream bits;
        bits << std::hex << std::showbase << key.RequiredBits;
        return Number(key.Lo) + ".." + Number(hi) + " with bit " + bits.str() + " set";
    }
    return Number(key.Lo) + ".." + Number(hi);
}

void CliSettings::Apply(const std::string& name, const std::string& value, const Context& context,
                        ProcessSettings& settings) {
    const Key* key = nullptr;
    for (const Key& k : Keys()) {
        if (name == k.Name) {
            key = &k;
        }
    }
    if (!key) {
        std::string known;
        for (const Key& k : Keys()) {
            known += (known.empty() ? "" : ", ") + std::string(k.Name);
        }
        throw CliUsageError{"--set " + name + ": unknown key, known keys: " + known};
    }
    const std::string range = RangeText(*key, context);
    const std::string prefix = "--set " + name + ": ";
    const char* first = value.data();
    const char* last = value.data() + value.size();

    if (key->NameOf) {
        for (int32_t i = 0; i < key->NameCount; ++i) {
            if (value == key->NameOf(i)) {
                settings.*std::get<int32_t PS::*>(key->Field) = i;
                return;
            }
        }
        throw CliUsageError{prefix + "'" + value + "' is not allowed, allowed " + range};
    }
    if (const auto* flag = std::get_if<bool PS::*>(&key->Field)) {
        if (value != "true" && value != "false") {
            throw CliUsageError{prefix + "'" + value + "' is not allowed, allowed " + range};
        }
        settings.** flag = value == "true";
        return;
    }
    const double hi = key->HiIsCities ? context.Cities : key->Hi;
    if (const auto* whole = std::get_if<int32_t PS::*>(&key->Field)) {
        int32_t v = 0;
        const auto [ptr, ec] = std::from_chars(first, last, v);
        if (value.empty() || ec != std::errc() || ptr != last) {
            throw CliUsageError{prefix + "'" + value + "' is not a whole number, allowed " + range};
        }
        if (!(v >= key->Lo && v <= hi) || (v & key->RequiredBits) != key->RequiredBits) {
            throw CliUsageError{prefix + "out of range, allowed " + range};
        }
        settings.** whole = v;
        return;
    }
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (value.empty() || ec != std::errc() || ptr != last) {
        throw CliUsageError{prefix + "'" + value + "' is not a number, allowed " + range};
    }
    // The sliders hold 3 decimals.
    v = RoundTo(3, v);
    if (!(v >= key->Lo && v <= hi)) {
        throw CliUsageError{prefix + "out of range, allowed " + range};
    }
    settings.*std::get<double PS::*>(key->Field) = v;
}
