#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/ProcessSettings.h"

/**
 * The process-wide settings that `myrvex-cli run --set KEY=VALUE` reaches: every algorithm
 * parameter, every mutation and reset setting and the statistics settings, by the attribute key the graph files use,
 * with values in the text the files store and the range the parameter dialogs allow.
 */
class CliSettings {
public:
    /** What a range can depend on besides the key. */
    struct Context {
        int32_t Cities = 20;
    };

    /** One key of the table. */
    struct Key {
        const char* Name;
        std::variant<double ProcessSettings::*, int32_t ProcessSettings::*, bool ProcessSettings::*> Field;
        double Lo = 0.0; ///< numbers: the dialog's range
        double Hi = 0.0;
        bool HiIsCities = false; ///< the upper bound is the number of cities
        /** Settings stored as names: the name of each value 0..NameCount-1. */
        const char* (*NameOf)(int32_t) = nullptr;
        int32_t NameCount = 0;
        /** Whole numbers that are bit masks: the bits every value must have. */
        int32_t RequiredBits = 0;
    };

    /** The table, in the order the usage text lists it. */
    static const std::vector<Key>& Keys();

    /** Converts value for key, checks its range and stores it in settings. Throws CliUsageError
     *  naming the key and its range when the key is unknown or the value does not convert or fit;
     *  settings are then unchanged. */
    static void Apply(const std::string& key, const std::string& value, const Context& context,
                      ProcessSettings& settings);

    /** The allowed values of a key as the messages show them, e.g. "0.01..10". */
    static std::string RangeText(const Key& key, const Context& context);
};
