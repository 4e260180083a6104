#pragma once

#include "gfx/Color.h"
#include "gfx/GraphicsPath.h"
#include "gfx/Status.h"

#include <QBrush>
#include <QImage>
#include <QRectF>

#include <vector>

namespace gfx {

enum class BrushKind { Solid, LinearGradient, PathGradient };

/**
 * A solid colour, a linear gradient over a rectangle, or a path gradient over a path.
 *
 * Linear gradients go from the start colour to the end colour across the rectangle, vertically or at an
 * angle. A linear blend (focus f, scale s) reaches s of the end colour at f and falls back to the start
 * colour at both ends; a sigma-bell blend does the same along a bell-shaped (normal) curve.
 *
 * A path gradient shades from the centre colour in the middle of the path's bounds out to the surround
 * colours, which are spread evenly along the path's outline from its first point on.
 */
class Brush {
public:
    static Brush Solid(ARGB color);
    static Brush LinearVertical(const QRectF& rect, ARGB start, ARGB end);
    /** Angle in degrees, clockwise on the screen from the positive x axis; 90 is vertical. */
    static Brush LinearAngle(const QRectF& rect, ARGB start, ARGB end, float angle);
    static Brush PathGradient(const GraphicsPath& path);

    BrushKind Kind() const {
        return m_kind;
    }
    /** Solid brushes: change the colour in place. */
    void SetColor(ARGB c);
    ARGB Color() const {
        return m_color;
    }

    Status SetLinearBlend(float focus, float scale);
    Status SetSigmaBellBlend(float focus, float scale);

    void SetCenterColor(ARGB c);
    Status SetSurroundColors(const std::vector<ARGB>& colors);

    Status LastStatus() const {
        return m_status;
    }

    /**
     * The fraction of the end colour at position t (0 … 1) along the gradient; used for the gradient
     * stops and by tests.
     */
    double BlendFactor(double t) const;

    /** A Qt brush for filling in the path's or rectangle's coordinates. */
    QBrush ToQBrush() const;

private:
    enum class Blend { None, Linear, SigmaBell };

    Brush() = default;
    Status Record(Status s) const {
        m_status = s;
        return s;
    }
    QImage RenderPathGradient() const;

    BrushKind m_kind = BrushKind::Solid;
    ARGB m_color = 0;
    // linear gradient
    QRectF m_rect;
    ARGB m_end = 0;
    float m_angle = 0.0f;
    Blend m_blend = Blend::None;
    float m_focus = 1.0f;
    float m_scale = 1.0f;
    // path gradient
    GraphicsPath m_path;
    std::vector<ARGB> m_surround;
    mutable QImage m_cache;
    mutable Status m_status = Status::Ok;
};

} // namespace gfx
