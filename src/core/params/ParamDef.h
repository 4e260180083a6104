#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "params/Attributes.h"
#include "params/ApplySettings.h"
#include "params/ProcessSettings.h"

/** How a parameter's value is stored and edited. */
enum class ParamType : int32_t {
    Real,   ///< a double on a slider with Precision decimals
    Int,    ///< a whole number on an integer slider
    Float,  ///< a float on a slider with Precision decimals
    Bool,   ///< a check box, "true" or "false" in the files
    Choice, ///< a drop-down list, the choice's name in the files
    Mask,   ///< whole-number bit mask with bits that must stay set
};

/** A counter of the colony's run state (MutRstCnt): the files keep it, no setting holds it, and it
 *  starts at 0. */
struct ColonyCounter {};

/** Where a parameter lives: a setting of the run context, a setting of the main window's Apply, or
 *  the colony's run state. */
using ParamField = std::variant<double ProcessSettings::*, int32_t ProcessSettings::*, bool ProcessSettings::*,
                                double ColonyApplySettings::*, int32_t ColonyApplySettings::*,
                                float ColonyApplySettings::*, ColonyCounter>;

/**
 * One parameter: the key the files and `--set` use, the member it is kept in, its type, the range
 * and precision of its slider, the slider's caption and a one-line help text saying what it changes.
 * The default is the member's value in a default-constructed owner.
 */
struct ParamDef {
    const char* Key;
    ParamType Type;
    ParamField Field;
    double Lo = 0.0;
    double Hi = 0.0;
    int32_t Precision = 0;
    const char* Caption = "";
    const char* Help = "";
    /** The upper bound is the number of cities, not Hi. */
    bool HiIsCities = false;
    /** Masks: the bits every value must have. */
    int32_t RequiredBits = 0;
    /** Choices: the name of each value 0..ChoiceCount-1 as files and `--set` store it, and how a file's
     *  text is turned back into a value (-1 when it matches none). */
    const char* (*ChoiceName)(int32_t) = nullptr;
    int32_t (*ChoiceFromName)(const std::string&) = nullptr;
    int32_t ChoiceCount = 0;
    /** The main window's sliders: the command-line option that sets them (without "--"), or null. */
    const char* Option = nullptr;

    /** The upper bound for a colony of cities cities. */
    double High(int32_t cities) const {
        return HiIsCities ? static_cast<double>(cities) : Hi;
    }
};

using ParamTable = std::span<const ParamDef* const>;

namespace Params {

/** The value of p in s (process-wide parameters only), as a double. */
double Get(const ParamDef& p, const ProcessSettings& s);
/** The value of p in s (Apply parameters only), as a double. */
double Get(const ParamDef& p, const ColonyApplySettings& s);
/** Stores v (already checked) into s; whole numbers and choices are rounded. */
void Set(const ParamDef& p, ProcessSettings& s, double v);
/** The default value: the member in a default-constructed owner. */
double Default(const ParamDef& p);

/** The value of p in s as a file attribute: reals as double, whole numbers and masks as int32,
 *  booleans as "true"/"false", choices by name. */
AttrValue ToAttr(const ParamDef& p, const ProcessSettings& s);
/** Converts a file attribute into s the way the files are read: numbers converted (throwing
 *  std::invalid_argument when they do not), booleans from their text, a choice name that matches
 *  none leaves the setting unchanged. */
void FromAttr(const ParamDef& p, const AttrValue& v, ProcessSettings& s);

/** Appends the parameters of table with their values in s, in table order. */
void WriteList(ParamTable table, const ProcessSettings& s, AttrList& attributes);
/**
 * Takes a list written by WriteList: only a list of exactly table's length is taken, each entry
 * only when its key is the one at its position. Everything is converted first, so a bad value
 * (std::invalid_argument) leaves settings unchanged; only the table's members are stored.
 */
void ReadList(ParamTable table, const AttrList& attributes, ProcessSettings& settings);

/** A number as the messages and usage text show it ("0.01", "10", "5.5"). */
std::string NumberText(double v);
/** The allowed values as the messages show them: "0.01..10", "one of 'a', 'b'", "true or false",
 *  "1..127 with bit 0x1 set". */
std::string RangeText(const ParamDef& p, int32_t cities);

} // namespace Params
