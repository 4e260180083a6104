/*
 * Builds the outline from alternating arcs and sides, each starting where the piece before it
 * ended.
 */
#include "gfx/RoundRectPath.h"

#include "gfx/GraphicsPath.h"

#include <algorithm>

namespace gfx {

void RoundRectPath(GraphicsPath& path, const QRectF& rect, float radius) {
    path.Reset();
    const double x = rect.x();
    const double y = rect.y();
    const double w = rect.width();
    const double h = rect.height();
    // A 20 by 10 rectangle with radius 8 gets min(8, 10, 5) = 5, so its left and right sides
    // shrink to points.
    const double r = std::min({double(radius), w / 2.0, h / 2.0});
    if (r <= 0.0) {
        path.AddRectangle(rect);
        return;
    }
    const double d = 2.0 * r;
    // 180 degrees is the left end of the corner's box: the arc runs from (x, y + r) to (x + r, y),
    // where the top side begins.
    path.AddArc(QRectF(x, y, d, d), 180.0f, 90.0f);
    path.AddLine(QPointF(x + r, y), QPointF(x + w - r, y));
    path.AddArc(QRectF(x + w - d, y, d, d), 270.0f, 90.0f);
    path.AddLine(QPointF(x + w, y + r), QPointF(x + w, y + h - r));
    path.AddArc(QRectF(x + w - d, y + h - d, d, d), 0.0f, 90.0f);
    path.AddLine(QPointF(x + w - r, y + h), QPointF(x + r, y + h));
    path.AddArc(QRectF(x, y + h - d, d, d), 90.0f, 90.0f);
    path.AddLine(QPointF(x, y + h - r), QPointF(x, y + r));
    path.CloseFigure();
}

} // namespace gfx
