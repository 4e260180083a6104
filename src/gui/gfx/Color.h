/*
 * Fixes one 32-bit colour format for the drawing code and turns it into Qt colours.
 */
#pragma once

#include <QColor>

#include <cstdint>

namespace gfx {

/** A 32-bit colour, 0xAARRGGBB. */
using ARGB = uint32_t;

// The QColor constructor that takes a QRgb ignores alpha, fromRgba keeps it: 0x80FF0000 becomes
// red with alpha 128, not opaque red.
inline QColor ToQColor(ARGB c) {
    return QColor::fromRgba(c);
}

/** The named colours the views draw with. */
namespace Colors {
inline constexpr ARGB White = 0xFFFFFFFF;
inline constexpr ARGB Black = 0xFF000000;
inline constexpr ARGB Red = 0xFFFF0000;
inline constexpr ARGB LightGray = 0xFFD3D3D3;
inline constexpr ARGB LightSteelBlue = 0xFFB0C4DE;
inline constexpr ARGB LightPink = 0xFFFFB6C1;
inline constexpr ARGB LightYellow = 0xFFFFFFE0;
inline constexpr ARGB Chartreuse = 0xFF7FFF00;
inline constexpr ARGB DarkBlue = 0xFF00008B;
inline constexpr ARGB DarkOliveGreen = 0xFF556B2F;
inline constexpr ARGB DarkMagenta = 0xFF8B008B;
inline constexpr ARGB DarkGreen = 0xFF006400;
inline constexpr ARGB Brown = 0xFFA52A2A;
} // namespace Colors

} // namespace gfx
