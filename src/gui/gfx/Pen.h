#pragma once

#include "gfx/Color.h"
#include "gfx/Status.h"

#include <QPen>

namespace gfx {

enum class DashStyle { Solid, Dash, Dot, DashDot, DashDotDot };
enum class LineCap { Flat, Round, Square, ArrowAnchor };
enum class DashCap { Flat, Round, Triangle };

/** A pen: colour, width, dash style and caps. The alignment is always centred on the line. */
class Pen {
public:
    explicit Pen(ARGB color, float width = 1.0f);

    void SetColor(ARGB c) {
        m_color = c;
    }
    Status SetWidth(float width);
    void SetDashStyle(DashStyle s) {
        m_dash = s;
    }
    void SetStartCap(LineCap c) {
        m_startCap = c;
    }
    void SetEndCap(LineCap c) {
        m_endCap = c;
    }
    void SetDashCap(DashCap c) {
        m_dashCap = c;
    }

    ARGB Color() const {
        return m_color;
    }
    float Width() const {
        return m_width;
    }
    DashStyle Dash() const {
        return m_dash;
    }
    LineCap StartCap() const {
        return m_startCap;
    }
    LineCap EndCap() const {
        return m_endCap;
    }
    DashCap GetDashCap() const {
        return m_dashCap;
    }
    Status LastStatus() const {
        return m_status;
    }

    /** Dash pattern in units of the pen width (empty for solid). */
    QList<qreal> DashPattern() const;
    /** True when Graphics must draw the caps itself (arrow anchors, triangular dash ends). */
    bool NeedsOwnCaps() const;
    /** The closest Qt pen; arrow anchors and triangular dash caps are drawn by Graphics. */
    QPen ToQPen() const;

private:
    ARGB m_color;
    float m_width = 1.0f;
    DashStyle m_dash = DashStyle::Solid;
    LineCap m_startCap = LineCap::Flat;
    LineCap m_endCap = LineCap::Flat;
    DashCap m_dashCap = DashCap::Flat;
    Status m_status = Status::Ok;
};

} // namespace gfx
