#pragma once

#include <QRectF>

namespace gfx {

class GraphicsPath;

/**
 * Resets the path to a rounded rectangle: four quarter arcs of radius r joined by the four sides,
 * starting at the top-left corner and running clockwise. A radius larger than half a side is reduced
 * so the corners never overlap.
 */
void RoundRectPath(GraphicsPath& path, const QRectF& rect, float radius);

} // namespace gfx
