/*
 * Builds a path figure by figure on a QPainterPath. m_figureOpen tells whether the next line or
 * arc continues the current figure or starts a new one: AddLine and AddArc open a figure, while
 * the closed shapes, CloseFigure and StartFigure end it. Rejected input is recorded as the status
 * and leaves the path as it was. Widen replaces the path by the outline of its stroke, so the
 * original line is gone afterwards.
 */
#include "gfx/GraphicsPath.h"

#include "gfx/Pen.h"

#include <QPainterPathStroker>

#include <cmath>

namespace gfx {

namespace {

bool Finite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool Finite(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

} // namespace

GraphicsPath::GraphicsPath() {
    m_path.setFillRule(Qt::OddEvenFill);
}

Status GraphicsPath::AddLine(QPointF p1, QPointF p2) {
    if (!Finite(p1) || !Finite(p2)) {
        return Record(Status::InvalidParameter);
    }
    if (m_figureOpen) {
        // A line that begins where the open figure ended adds no extra point; otherwise a
        // connecting line is drawn first.
        if (m_path.currentPosition() != p1) {
            m_path.lineTo(p1);
        }
    } else {
        m_path.moveTo(p1);
        m_figureOpen = true;
    }
    m_path.lineTo(p2);
    return Record(Status::Ok);
}

Status GraphicsPath::AddArc(const QRectF& rect, float startAngle, float sweepAngle) {
    if (!Finite(rect) || !std::isfinite(startAngle) || !std::isfinite(sweepAngle) || rect.width() <= 0 ||
        rect.height() <= 0) {
        return Record(Status::InvalidParameter);
    }
    // Qt counts angles counter-clockwise on the screen.
    if (!m_figureOpen) {
        m_path.arcMoveTo(rect, -startAngle);
        m_figureOpen = true;
    }
    // In an open figure arcTo first draws a line to the arc's start. With both signs flipped,
    // start 0 and sweep 90 run clockwise from the rightmost point to the lowest.
    m_path.arcTo(rect, -startAngle, -sweepAngle);
    return Record(Status::Ok);
}

Status GraphicsPath::AddRectangle(const QRectF& rect) {
    if (!Finite(rect)) {
        return Record(Status::InvalidParameter);
    }
    m_path.addRect(rect);
    m_figureOpen = false;
    return Record(Status::Ok);
}

Status GraphicsPath::AddEllipse(const QRectF& rect) {
    if (!Finite(rect)) {
        return Record(Status::InvalidParameter);
    }
    m_path.addEllipse(rect);
    m_figureOpen = false;
    return Record(Status::Ok);
}

Status GraphicsPath::AddPolygon(const std::vector<QPointF>& points) {
    if (points.size() < 3) {
        return Record(Status::InvalidParameter);
    }
    // All points are checked before the first is added, so a bad one cannot leave half a polygon
    // behind.
    for (QPointF p : points) {
        if (!Finite(p)) {
            return Record(Status::InvalidParameter);
        }
    }
    m_path.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        m_path.lineTo(points[i]);
    }
    m_path.closeSubpath();
    m_figureOpen = false;
    return Record(Status::Ok);
}

void GraphicsPath::CloseFigure() {
    if (m_figureOpen) {
        m_path.closeSubpath();
    }
    m_figureOpen = false;
}

void GraphicsPath::StartFigure() {
    // Unlike CloseFigure, this draws no closing line; the old figure keeps its two ends.
    m_figureOpen = false;
}

void GraphicsPath::Reset() {
    m_path = QPainterPath();
    // Widen may have left the path with the winding rule.
    m_path.setFillRule(Qt::OddEvenFill);
    m_figureOpen = false;
    m_status = Status::Ok;
}

Status GraphicsPath::Widen(const Pen& pen, float flatness) {
    if (!std::isfinite(flatness) || flatness <= 0.0f) {
        return Record(Status::InvalidParameter);
    }
    QPen qpen = pen.ToQPen();
    QPainterPathStroker stroker(qpen);
    stroker.setCurveThreshold(flatness);
    // The stroke's pieces overlap; merge them so that drawing the result shows only its outline.
    QPainterPath widened = stroker.createStroke(m_path).simplified();
    widened.setFillRule(Qt::WindingFill);
    m_path = widened;
    m_figureOpen = false;
    return Record(Status::Ok);
}

Status GraphicsPath::Transform(const QTransform& matrix) {
    // A matrix without an inverse would flatten the path to a line or a point.
    if (!matrix.isInvertible()) {
        return Record(Status::InvalidParameter);
    }
    m_path = matrix.map(m_path);
    return Record(Status::Ok);
}

} // namespace gfx
