/*
 * Turns one KEY=VALUE text pair into a typed setting, driven by the parameter tables. Apply looks
 * up the key's definition, converts the text by its type, checks the result and only then calls
 * Params::Set, so a rejected value throws before settings are touched. Upper limits can depend on
 * the number of cities, so the context feeds both the check and the range shown in messages.
 */
#include "cli/CliSettings.h"

#include <charconv>
#include <system_error>

#include "cli/CliRunner.h"
#include "engine/RoundTo.h"
#include "engine/AlgorithmTable.h"
#include "params/ParamTables.h"

ParamTable CliSettings::Keys() {
    return Params::SettingsTable();
}

std::string CliSettings::RangeText(const ParamDef& key, const Context& context) {
    return Params::RangeText(key, context.Cities);
}

void CliSettings::Apply(const std::string& name, const std::string& value, const Context& context,
                        ProcessSettings& settings) {
    const ParamDef* key = nullptr;
    for (const ParamDef* k : Keys()) {
        if (name == k->Key) {
            key = k;
        }
    }
    if (!key) {
        std::string known;
        for (const ParamDef* k : Keys()) {
            known += (known.empty() ? "" : ", ") + std::string(k->Key);
        }
        throw CliUsageError{"--set " + name + ": unknown key, known keys: " + known};
    }
    const std::string range = RangeText(*key, context);
    const std::string prefix = "--set " + name + ": ";
    const char* first = value.data();
    const char* last = value.data() + value.size();

    switch (key->Type) {
    case ParamType::Choice:
        // Choices match by exact name and are stored as their index, so the third name is stored
        // as 2.
        for (int32_t i = 0; i < key->ChoiceCount; ++i) {
            if (value == key->ChoiceName(i)) {
                Params::Set(*key, settings, i);
                return;
            }
        }
        throw CliUsageError{prefix + "'" + value + "' is not allowed, allowed " + range};
    case ParamType::Bool:
        if (value != "true" && value != "false") {
            throw CliUsageError{prefix + "'" + value + "' is not allowed, allowed " + range};
        }
        Params::Set(*key, settings, value == "true" ? 1.0 : 0.0);
        return;
    case ParamType::Int:
    case ParamType::Mask: {
        int32_t v = 0;
        const auto [ptr, ec] = std::from_chars(first, last, v);
        // from_chars consumes all the digits even when they overflow, so 99999999999 is reported
        // as out of range, while 99999999999x falls through to the whole-number message.
        if (ec == std::errc::result_out_of_range && ptr == last) {
            throw CliUsageError{prefix + "out of range, allowed " + range};
        }
        if (value.empty() || ec != std::errc() || ptr != last) {
            throw CliUsageError{prefix + "'" + value + "' is not a whole number, allowed " + range};
        }
        // All required bits must be present: with RequiredBits 4, the value 3 fails because 3 & 4
        // is 0.
        if (!(v >= key->Lo && v <= key->High(context.Cities)) || (v & key->RequiredBits) != key->RequiredBits) {
            throw CliUsageError{prefix + "out of range, allowed " + range};
        }
        Params::Set(*key, settings, v);
        return;
    }
    case ParamType::Real:
    case ParamType::Float:
        break;
    }
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (value.empty() || ec != std::errc() || ptr != last) {
        throw CliUsageError{prefix + "'" + value + "' is not a number, allowed " + range};
    }
    // As the slider holds it.
    v = RoundTo(key->Precision, v);
    // Checked after rounding, so a value that rounds onto a limit is accepted. The negated form
    // also rejects NaN, which from_chars reads from the text nan.
    if (!(v >= key->Lo && v <= key->High(context.Cities))) {
        throw CliUsageError{prefix + "out of range, allowed " + range};
    }
    Params::Set(*key, settings, v);
}
