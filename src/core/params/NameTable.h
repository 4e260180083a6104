#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A choice whose values are 0 .. N - 1 keeps its names in one array, in value order: the names
// files, `--set` and the dialogs use.

/** The name of value in names, or "" when value is none of them. */
template <size_t N> const char* NameOf(const char* const (&names)[N], int32_t value) {
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : "";
}

/** The value whose name is text in full, or -1. */
template <size_t N> int32_t ValueOf(const char* const (&names)[N], const std::string& text) {
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}
