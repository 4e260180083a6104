#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/** The published optimal tour length of a TSPLIB instance, by its NAME and DIMENSION (a file that
 *  shares a name but not the size is another instance). */
std::optional<double> PublishedOptimum(std::string_view name, int32_t dimension);
