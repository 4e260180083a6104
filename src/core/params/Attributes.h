#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

/** An attribute value: a double, an int32 or a text. */
using AttrValue = std::variant<double, int32_t, std::string>;

/** An ordered list of (key, value) pairs, as the "Alg_Params", "Mutations" and "Reset" elements store. */
using AttrList = std::vector<std::pair<std::string, AttrValue>>;

/** The value as text, the way the files store it (reals as the shortest text that reads back). */
std::string AttrToText(const AttrValue& v);

/** Converts a value to double; text is parsed whole. Throws std::invalid_argument when it does not convert. */
double AttrToDouble(const AttrValue& v);

/** Converts a value to int32; text is parsed whole and must fit. Throws std::invalid_argument otherwise. */
int32_t AttrToInt(const AttrValue& v);

/** Converts a value to bool: "true"/"false" (also "1"/"0" and numbers). Throws std::invalid_argument otherwise. */
bool AttrToBool(const AttrValue& v);

/** The value as text; numbers are formatted. */
std::string AttrToString(const AttrValue& v);
