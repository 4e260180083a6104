/*
 * Builds the linear mapping between data values and device positions, and its inverse. For each
 * axis the constructor picks a device position, the data value that lies there, and a scale; both
 * directions measure from that pair, so the three must stay in step.
 */
#include "chart/CChartTransform.h"

#include <cmath>
#include <limits>

CChartTransform::CChartTransform(const Area& area, const CChartRange& rangeX, const CChartRange& rangeY,
                                 double heightFactor)
    : m_area(area) {
    const double spanX = rangeX.Span();
    const double spanY = rangeY.Span();
    m_bValid = rangeX.IsValid() && rangeY.IsValid() && spanX > 0.0 && spanY > 0.0 && std::isfinite(spanX) &&
               std::isfinite(spanY) && area.width > 0.0 && area.height > 0.0;

    // Horizontal axis (the line y = 0, or an edge of the area); "First" is the bottom.
    if (rangeY.min < 0.0 && rangeY.max > 0.0) {
        m_posY = AxisPos::Inside;
        // Takes the full height, while m_scaleY includes heightFactor: for -5..5, top 0 and height
        // 100 the axis sits at 50, and with factor 0.8 the scale is 8, so y = 5 lands at 10.
        m_axisY = area.top + std::abs(rangeY.max) * area.height / spanY;
        m_refY = 0.0;
    } else if (rangeY.min >= 0.0) {
        m_posY = AxisPos::First;
        m_axisY = area.Bottom();
        m_refY = rangeY.min;
    } else {
        m_posY = AxisPos::Last;
        m_axisY = area.top;
        m_refY = rangeY.max;
    }
    // Vertical axis (the line x = 0, or an edge); "First" is the left.
    if (rangeX.min < 0.0 && rangeX.max > 0.0) {
        m_posX = AxisPos::Inside;
        m_axisX = area.left + std::abs(rangeX.min) * area.width / spanX;
        m_refX = 0.0;
    } else if (rangeX.min >= 0.0) {
        m_posX = AxisPos::First;
        m_axisX = area.left;
        m_refX = rangeX.min;
    } else {
        m_posX = AxisPos::Last;
        m_axisX = area.Right();
        m_refX = rangeX.max;
    }
    // The scales stay 0 on this path, and an axis that would lie inside falls back to the left or
    // bottom edge.
    if (!m_bValid) {
        m_axisX = m_posX == AxisPos::Last ? area.Right() : area.left;
        m_axisY = m_posY == AxisPos::Last ? area.top : area.Bottom();
        return;
    }
    m_scaleX = area.width / spanX;
    m_scaleY = heightFactor * area.height / spanY;
}

double CChartTransform::ToDataX(double px) const {
    const double x = m_refX + (px - m_axisX) / m_scaleX;
    // An invalid transform has divided by a zero scale above; the infinity or NaN is replaced
    // here.
    return std::isfinite(x) ? x : std::numeric_limits<double>::max();
}

double CChartTransform::ToDataY(double py) const {
    const double y = m_refY - (py - m_axisY) / m_scaleY;
    return std::isfinite(y) ? y : std::numeric_limits<double>::max();
}
