#pragma once

#include <cstdint>
#include <string>

#include "params/ProcessSettings.h"
#include "params/ParamDef.h"

/**
 * The process-wide settings that `myrvex-cli run --set KEY=VALUE` reaches: every algorithm
 * parameter, every mutation and reset setting and the statistics settings, by the attribute key the
 * graph files use, with values in the text the files store and the range the parameter dialogs allow.
 * The keys, types and ranges are the parameter tables' (Params::SettingsTable()).
 */
class CliSettings {
public:
    /** What a range can depend on besides the key. */
    struct Context {
        int32_t Cities = 20;
    };

    /** The keys, in the order the usage text lists them. */
    static ParamTable Keys();

    /** Converts value for key, checks its range and stores it in settings. Throws CliUsageError
     *  naming the key and its range when the key is unknown or the value does not convert or fit;
     *  settings are then unchanged. */
    static void Apply(const std::string& key, const std::string& value, const Context& context,
                      ProcessSettings& settings);

    /** The allowed values of a key as the messages show them, e.g. "0.01..10". */
    static std::string RangeText(const ParamDef& key, const Context& context);
};
