#pragma once

#include "gfx/Status.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <vector>

namespace gfx {

class Pen;

/**
 * A drawing path of figures. Angles are in degrees, clockwise on the screen from the positive x axis
 * (y grows downwards). Lines and arcs join the open figure; rectangles, ellipses and polygons are
 * closed figures of their own. Filling uses the alternate (odd-even) rule.
 */
class GraphicsPath {
public:
    GraphicsPath();

    Status AddLine(QPointF p1, QPointF p2);
    Status AddArc(const QRectF& rect, float startAngle, float sweepAngle);
    Status AddRectangle(const QRectF& rect);
    Status AddEllipse(const QRectF& rect);
    Status AddPolygon(const std::vector<QPointF>& points);
    /** Closes the current figure; the next line or arc starts a new one. */
    void CloseFigure();
    /** Starts a new figure without closing the current one. */
    void StartFigure();
    void Reset();
    /** Replaces the path by the outline of its stroke with the pen (flatness: accepted curve error). */
    Status Widen(const Pen& pen, float flatness = 0.25f);
    Status Transform(const QTransform& matrix);

    QRectF Bounds() const {
        return m_path.boundingRect();
    }
    bool IsEmpty() const {
        return m_path.isEmpty();
    }
    const QPainterPath& Path() const {
        return m_path;
    }
    Status LastStatus() const {
        return m_status;
    }

private:
    Status Record(Status s) {
        m_status = s;
        return s;
    }

    QPainterPath m_path;
    bool m_figureOpen = false;
    Status m_status = Status::Ok;
};

} // namespace gfx
