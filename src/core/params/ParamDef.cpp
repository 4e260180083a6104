/*
 * Reads, writes, converts and describes settings through a ParamDef instead of by naming their
 * members. Two templates resolve the member pointer in p.Field, and values pass through double
 * whatever type the member has. ToAttr and FromAttr choose the stored form by p.Type, and the list
 * functions apply them to a whole table by position. Asking a settings object for a parameter it
 * does not hold throws std::logic_error.
 */
#include "params/ParamDef.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace {

/** The value of p's member in owner as a double; throws std::logic_error when p lives elsewhere. */
template <typename Owner> double GetIn(const ParamDef& p, const Owner& owner) {
    return std::visit(
        [&owner, &p](auto field) -> double {
            // The lambda is compiled once for each alternative of ParamField. Only pointers to
            // members of Owner satisfy the requires test; for the others, ColonyCounter included,
            // just the throw remains.
            if constexpr (requires { owner.*field; }) {
                return static_cast<double>(owner.*field);
            }
            throw std::logic_error(std::string("parameter ") + p.Key + " is not kept here");
        },
        p.Field);
}

template <typename Owner> void SetIn(const ParamDef& p, Owner& owner, double v) {
    std::visit(
        [&owner, &p, v](auto field) {
            if constexpr (requires { owner.*field = v; }) {
                using T = std::remove_reference_t<decltype(owner.*field)>;
                // bool counts as an integral type as well, so it has to be tested first: 0.4 is
                // stored as true here but would be rounded to 0 below.
                if constexpr (std::is_same_v<T, bool>) {
                    owner.*field = v != 0.0;
                } else if constexpr (std::is_integral_v<T>) {
                    // Rounds to the nearest whole number, halves away from zero: 2.6 is stored as
                    // 3, where a plain cast would give 2.
                    owner.*field = static_cast<T>(std::lround(v));
                } else {
                    owner.*field = static_cast<T>(v);
                }
                return;
            }
            throw std::logic_error(std::string("parameter ") + p.Key + " is not kept here");
        },
        p.Field);
}

// The second argument only selects the overload and is not read, so a null pointer will do.
bool KeptIn(const ParamDef& p, const ProcessSettings* /*tag*/) {
    return std::holds_alternative<double ProcessSettings::*>(p.Field) ||
           std::holds_alternative<int32_t ProcessSettings::*>(p.Field) ||
           std::holds_alternative<bool ProcessSettings::*>(p.Field);
}

bool KeptIn(const ParamDef& p, const ColonyApplySettings* /*tag*/) {
    return std::holds_alternative<double ColonyApplySettings::*>(p.Field) ||
           std::holds_alternative<int32_t ColonyApplySettings::*>(p.Field) ||
           std::holds_alternative<float ColonyApplySettings::*>(p.Field);
}

} // namespace

namespace Params {

double Get(const ParamDef& p, const ProcessSettings& s) {
    return GetIn(p, s);
}

double Get(const ParamDef& p, const ColonyApplySettings& s) {
    return GetIn(p, s);
}

void Set(const ParamDef& p, ProcessSettings& s, double v) {
    SetIn(p, s, v);
}

double Default(const ParamDef& p) {
    // The owner is tested before GetIn is called, because GetIn would throw for a parameter of the
    // other one.
    if (KeptIn(p, static_cast<const ProcessSettings*>(nullptr))) {
        return GetIn(p, ProcessSettings{});
    }
    if (KeptIn(p, static_cast<const ColonyApplySettings*>(nullptr))) {
        return GetIn(p, ColonyApplySettings{});
    }
    return 0.0; // the colony's counters start at 0
}

AttrValue ToAttr(const ParamDef& p, const ProcessSettings& s) {
    const double v = Get(p, s);
    switch (p.Type) {
    case ParamType::Real:
    case ParamType::Float:
        return v;
    case ParamType::Int:
    case ParamType::Mask:
        // A double holds every int32 exactly, so the detour through Get loses nothing.
        return static_cast<int32_t>(v);
    case ParamType::Bool:
        return std::string(v != 0.0 ? "true" : "false");
    case ParamType::Choice:
        return std::string(p.ChoiceName(static_cast<int32_t>(v)));
    }
    throw std::logic_error("ToAttr: unknown parameter type");
}

void FromAttr(const ParamDef& p, const AttrValue& v, ProcessSettings& s) {
    switch (p.Type) {
    case ParamType::Real:
    case ParamType::Float:
        Set(p, s, AttrToDouble(v));
        return;
    case ParamType::Int:
    case ParamType::Mask:
        Set(p, s, AttrToInt(v));
        return;
    case ParamType::Bool:
        Set(p, s, AttrToBool(v) ? 1.0 : 0.0);
        return;
    case ParamType::Choice: {
        const int32_t choice = p.ChoiceFromName(AttrToString(v));
        if (choice >= 0) {
            Set(p, s, choice);
        }
        return;
    }
    }
}

// The table may hold only ProcessSettings parameters; for others ToAttr throws std::logic_error.
void WriteList(ParamTable table, const ProcessSettings& s, AttrList& attributes) {
    for (const ParamDef* p : table) {
        attributes.emplace_back(p->Key, ToAttr(*p, s));
    }
}

void ReadList(ParamTable table, const AttrList& attributes, ProcessSettings& live) {
    if (attributes.size() != table.size()) {
        return;
    }
    // FromAttr may throw halfway through the list, so it works on a copy and live is not touched
    // until the loop is done.
    ProcessSettings s = live;
    for (size_t i = 0; i < table.size(); ++i) {
        if (attributes[i].first == table[i]->Key) {
            FromAttr(*table[i], attributes[i].second, s);
        }
    }
    // Entries skipped for a wrong key still have live's own value in s, so copying them back
    // changes nothing.
    for (const ParamDef* p : table) {
        Set(*p, live, Get(*p, s));
    }
}

std::string NumberText(double v) {
    std::ostringstream s;
    // The stream's default format shows six significant digits and drops trailing zeros, so 10.0
    // reads "10".
    s << v;
    return s.str();
}

std::string RangeText(const ParamDef& p, int32_t cities) {
    switch (p.Type) {
    case ParamType::Choice: {
        std::string text = "one of";
        for (int32_t i = 0; i < p.ChoiceCount; ++i) {
            text += std::string(i == 0 ? " '" : ", '") + p.ChoiceName(i) + "'";
        }
        return text;
    }
    case ParamType::Bool:
        return "true or false";
    case ParamType::Mask: {
        std::ostringstream bits;
        bits << std::hex << std::showbase << p.RequiredBits;
        return NumberText(p.Lo) + ".." + NumberText(p.High(cities)) + " with bit " + bits.str() + " set";
    }
    default:
        // High brings in the city count where it is the bound: RstTrsh gives "0..20" for 20
        // cities.
        return NumberText(p.Lo) + ".." + NumberText(p.High(cities));
    }
}

} // namespace Params
