/*
 * Turns the pen's settings into a QPen, taking the dash list from DashPattern() and carrying over
 * the caps that Qt has itself.
 */
#include "gfx/Pen.h"

#include <cmath>

namespace gfx {

Pen::Pen(ARGB color, float width) : m_color(color) {
    SetWidth(width);
}

Status Pen::SetWidth(float width) {
    // NaN and infinity are refused along with negative widths. The old width then stays, which in
    // the constructor is the default of 1.
    if (!std::isfinite(width) || width < 0.0f) {
        m_status = Status::InvalidParameter;
        return m_status;
    }
    m_width = width;
    m_status = Status::Ok;
    return m_status;
}

QList<qreal> Pen::DashPattern() const {
    switch (m_dash) {
    case DashStyle::Solid:
        return {};
    case DashStyle::Dash:
        return {3, 1};
    case DashStyle::Dot:
        return {1, 1};
    case DashStyle::DashDot:
        // Dash, gap, dot, gap: on a pen 2 wide the lengths are 6, 2, 2 and 2.
        return {3, 1, 1, 1};
    case DashStyle::DashDotDot:
        return {3, 1, 1, 1, 1, 1};
    }
    return {};
}

bool Pen::NeedsOwnCaps() const {
    return m_endCap == LineCap::ArrowAnchor || m_startCap == LineCap::ArrowAnchor ||
           (m_dash != DashStyle::Solid && m_dashCap == DashCap::Triangle);
}

QPen Pen::ToQPen() const {
    QPen pen(ToQColor(m_color));
    // A zero width would be Qt's cosmetic hairline; keep it as thin as the device allows instead.
    pen.setWidthF(m_width > 0.0f ? m_width : 0.01);
    pen.setJoinStyle(Qt::MiterJoin);
    Qt::PenCapStyle cap = Qt::FlatCap;
    if (m_dash != DashStyle::Solid) {
        // A QPen has one cap style, which Qt also puts on each dash, so a dashed pen takes it from
        // the dash cap.
        cap = m_dashCap == DashCap::Round ? Qt::RoundCap : Qt::FlatCap;
        pen.setDashPattern(DashPattern());
    } else if (m_endCap == LineCap::Round) {
        cap = Qt::RoundCap;
    } else if (m_endCap == LineCap::Square) {
        cap = Qt::SquareCap;
    }
    pen.setCapStyle(cap);
    return pen;
}

} // namespace gfx
