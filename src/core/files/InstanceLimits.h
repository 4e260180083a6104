#pragma once

#include <cstdint>

/** What a library instance may bring. The instance reader refuses more, and the colony graph file
 *  of an instance's colony reads back every distance the instance reader can give. */

/** The most cities an instance may have: a colony keeps n * (n - 1) edges, so a small file naming
 *  a huge DIMENSION must be refused before anything is allocated for it. */
inline constexpr int32_t kMaxTsplibCities = 4000;

/** The largest coordinate, either sign. */
inline constexpr double kMaxInstanceCoordinate = 1e9;

/** The largest distance: an explicit weight, or a distance between two nodes' coordinates. The
 *  library's distances are integers; a double holds these exactly, and a tour's length of
 *  kMaxTsplibCities of them too. */
inline constexpr double kMaxInstanceDistance = 1e12;

// The longest distance between coordinates: MAN_3D across the corners of the cube, 3 * 2e9.
static_assert(3.0 * 2.0 * kMaxInstanceCoordinate <= kMaxInstanceDistance);
static_assert(kMaxTsplibCities * kMaxInstanceDistance < 9007199254740992.0); // 2^53
