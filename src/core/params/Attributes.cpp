/*
 * Converts attribute values between the double, int32 and text forms they can hold. Each converter
 * first tries the forms that need no parsing and falls back to text, which must be consumed whole
 * apart from surrounding blanks. Whatever does not convert raises std::invalid_argument, so
 * callers get no partial result.
 */
#include "params/Attributes.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace {

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

double ParseDouble(const std::string& text) {
    const std::string t = Trim(text);
    double d = 0.0;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    // std::from_chars takes a leading minus but no plus, so a plus is stepped over here.
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [ptr, ec] = std::from_chars(first, last, d);
    if (t.empty() || ec != std::errc() || ptr != last) {
        throw std::invalid_argument("'" + text + "' is not a number");
    }
    return d;
}

} // namespace

std::string AttrToText(const AttrValue& v) {
    if (const auto* d = std::get_if<double>(&v)) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, *d);
        // std::to_chars writes no terminating zero; r.ptr marks the end of the text.
        return std::string(buf, r.ptr);
    }
    if (const auto* i = std::get_if<int32_t>(&v)) {
        return std::to_string(*i);
    }
    return std::get<std::string>(v);
}

std::string AttrToString(const AttrValue& v) {
    return AttrToText(v);
}

double AttrToDouble(const AttrValue& v) {
    if (const auto* d = std::get_if<double>(&v)) {
        return *d;
    }
    if (const auto* i = std::get_if<int32_t>(&v)) {
        return *i;
    }
    return ParseDouble(std::get<std::string>(v));
}

int32_t AttrToInt(const AttrValue& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) {
        return *i;
    }
    if (const auto* d = std::get_if<double>(&v)) {
        // The comparison is negated so that NaN, which compares false with everything, is refused
        // too. 7.0 passes as 7, while 7.5 fails the std::trunc test.
        if (!(std::fabs(*d) <= std::numeric_limits<int32_t>::max()) || std::trunc(*d) != *d) {
            throw std::invalid_argument("value does not fit an int32");
        }
        return static_cast<int32_t>(*d);
    }
    const std::string t = Trim(std::get<std::string>(v));
    int64_t value = 0;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (first != last && *first == '+') {
        ++first;
    }
    // Parsing stops at the first character that is no digit, so the text "2.0" is refused although
    // the double 2.0 converts. "3000000000" fits the int64 and is then refused by the range check.
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (t.empty() || ec != std::errc() || ptr != last || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        throw std::invalid_argument("'" + t + "' is not an int32");
    }
    return static_cast<int32_t>(value);
}

bool AttrToBool(const AttrValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) {
        const std::string t = Trim(*s);
        if (t == "true" || t == "1" || t == "-1") {
            return true;
        }
        if (t == "false" || t == "0") {
            return false;
        }
        throw std::invalid_argument("'" + t + "' is not a boolean");
    }
    // A stored number is true when it is not zero, so the int32 2 is true while the text "2"
    // throws above.
    return AttrToDouble(v) != 0.0;
}
