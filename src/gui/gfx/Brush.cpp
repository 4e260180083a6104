/*
 * Builds solid, linear gradient and path gradient brushes and converts them to a QBrush. The
 * factories set the kind and colours, the setters refine them, and ToQBrush turns the state into a
 * colour, gradient stops or a texture. Path gradients are rendered pixel by pixel into m_cache,
 * which the colour setters must clear.
 */
#include "gfx/Brush.h"

#include <QLinearGradient>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// Channels stay in the 0 to 255 range but as doubles, so rounding happens once, in ToColor.
struct Rgba {
    double a, r, g, b;
};

// Alpha is the top byte: 0x80FF0000 gives a = 128, r = 255, g = 0, b = 0.
Rgba Unpack(ARGB c) {
    return {double((c >> 24) & 0xFF), double((c >> 16) & 0xFF), double((c >> 8) & 0xFF), double(c & 0xFF)};
}

Rgba Mix(const Rgba& p, const Rgba& q, double t) {
    return {p.a + (q.a - p.a) * t, p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t};
}

QColor ToColor(const Rgba& c) {
    auto ch = [](double v) { return std::clamp(int(std::lround(v)), 0, 255); };
    return QColor(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

// Normalised rise of the bell curve over 0 … 1 (the normal distribution's integral, ±2 sigma).
double BellRise(double u) {
    // k is the square root of 2, the erf argument of 2 sigma. Subtracting lo and dividing by the
    // span makes the result exactly 0 at u = 0 and 1 at u = 1, with 0.5 in the middle.
    const double k = 2.0 / std::sqrt(2.0);
    const double lo = std::erf(-k);
    const double hi = std::erf(k);
    return (std::erf((2.0 * u - 1.0) * k) - lo) / (hi - lo);
}

} // namespace

Brush Brush::Solid(ARGB color) {
    Brush b;
    b.m_kind = BrushKind::Solid;
    b.m_color = color;
    return b;
}

Brush Brush::LinearVertical(const QRectF& rect, ARGB start, ARGB end) {
    // With y growing downwards, 90 degrees runs from the top edge to the bottom edge.
    return LinearAngle(rect, start, end, 90.0f);
}

Brush Brush::LinearAngle(const QRectF& rect, ARGB start, ARGB end, float angle) {
    Brush b;
    b.m_kind = BrushKind::LinearGradient;
    b.m_rect = rect;
    b.m_color = start;
    b.m_end = end;
    b.m_angle = angle;
    if (!std::isfinite(angle) || rect.width() <= 0 || rect.height() <= 0) {
        b.m_status = Status::InvalidParameter;
    }
    return b;
}

Brush Brush::PathGradient(const GraphicsPath& path) {
    Brush b;
    b.m_kind = BrushKind::PathGradient;
    b.m_path = path;
    b.m_color = Colors::White;
    // m_color serves as the centre colour, so centre and outline are both white until the setters
    // change them.
    b.m_surround = {Colors::White};
    if (path.IsEmpty()) {
        b.m_status = Status::InvalidParameter;
    }
    return b;
}

void Brush::SetColor(ARGB c) {
    m_color = c;
    // The centre colour is baked into the rendered image, so the next ToQBrush must render again.
    m_cache = QImage();
}

Status Brush::SetLinearBlend(float focus, float scale) {
    // The negated range tests also refuse NaN. On failure the previous blend stays in force.
    if (m_kind != BrushKind::LinearGradient || !(focus >= 0.0f && focus <= 1.0f) || !(scale >= 0.0f && scale <= 1.0f)) {
        return Record(Status::InvalidParameter);
    }
    m_blend = Blend::Linear;
    m_focus = focus;
    m_scale = scale;
    return Record(Status::Ok);
}

Status Brush::SetSigmaBellBlend(float focus, float scale) {
    if (m_kind != BrushKind::LinearGradient || !(focus >= 0.0f && focus <= 1.0f) || !(scale >= 0.0f && scale <= 1.0f)) {
        return Record(Status::InvalidParameter);
    }
    m_blend = Blend::SigmaBell;
    m_focus = focus;
    m_scale = scale;
    return Record(Status::Ok);
}

void Brush::SetCenterColor(ARGB c) {
    m_color = c;
    m_cache = QImage();
}

Status Brush::SetSurroundColors(const std::vector<ARGB>& colors) {
    // RenderPathGradient computes k - 1 and a remainder by k, so the list must never be empty.
    if (m_kind != BrushKind::PathGradient || colors.empty()) {
        return Record(Status::InvalidParameter);
    }
    m_surround = colors;
    m_cache = QImage();
    return Record(Status::Ok);
}

// Returns the share of the end colour at position t. With a linear blend, focus 0.25 and scale
// 0.8, it climbs to 0.8 at t = 0.25 and falls back to 0 at t = 1; t = 0.125 and t = 0.625 both
// give 0.4. The tests on a focus of 0 or 1 avoid a division by zero.
double Brush::BlendFactor(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    switch (m_blend) {
    case Blend::None:
        return t;
    case Blend::Linear:
        if (t <= m_focus) {
            return m_focus > 0 ? m_scale * t / m_focus : m_scale;
        }
        return m_focus < 1 ? m_scale * (1.0 - t) / (1.0 - m_focus) : m_scale;
    case Blend::SigmaBell:
        if (t <= m_focus) {
            return m_focus > 0 ? m_scale * BellRise(t / m_focus) : m_scale;
        }
        return m_focus < 1 ? m_scale * BellRise((1.0 - t) / (1.0 - m_focus)) : m_scale;
    }
    return t;
}

QBrush Brush::ToQBrush() const {
    switch (m_kind) {
    case BrushKind::Solid:
        return QBrush(ToQColor(m_color));
    case BrushKind::LinearGradient: {
        // The gradient runs along the angle's direction across the whole rectangle.
        const double a = double(m_angle) * M_PI / 180.0;
        const QPointF d(std::cos(a), std::sin(a));
        const QPointF c = m_rect.center();
        // Half the rectangle's extent projected onto the direction: a 100 × 40 rectangle gives 20
        // at 90 degrees and about 49.5 at 45 degrees.
        const double half = 0.5 * (std::abs(m_rect.width() * d.x()) + std::abs(m_rect.height() * d.y()));
        QLinearGradient g(c - d * half, c + d * half);
        const Rgba s = Unpack(m_color);
        const Rgba e = Unpack(m_end);
        if (m_blend == Blend::None) {
            g.setColorAt(0.0, ToColor(s));
            g.setColorAt(1.0, ToColor(e));
        } else if (m_blend == Blend::Linear) {
            g.setColorAt(0.0, ToColor(Mix(s, e, BlendFactor(0.0))));
            // The linear blend has one corner, at the focus, so three stops reproduce it.
            g.setColorAt(m_focus, ToColor(Mix(s, e, BlendFactor(m_focus))));
            g.setColorAt(1.0, ToColor(Mix(s, e, BlendFactor(1.0))));
        } else {
            // QLinearGradient interpolates linearly between stops, so the bell is approximated by
            // 48 short pieces.
            const int n = 48;
            for (int i = 0; i <= n; ++i) {
                const double t = double(i) / n;
                g.setColorAt(t, ToColor(Mix(s, e, BlendFactor(t))));
            }
            // The peak may fall between two steps, as focus 0.3 does at 14.4 of 48, so it gets its
            // own stop.
            g.setColorAt(m_focus, ToColor(Mix(s, e, BlendFactor(m_focus))));
        }
        return QBrush(g);
    }
    case BrushKind::PathGradient: {
        if (m_cache.isNull()) {
            m_cache = RenderPathGradient();
        }
        // If rendering failed, the brush falls back to the plain centre colour, and the next call
        // tries again.
        if (m_cache.isNull()) {
            return QBrush(ToQColor(m_color));
        }
        QBrush b(m_cache);
        const QRectF bounds = m_path.Bounds();
        // A texture starts at the origin; this moves it to the same floored corner that
        // RenderPathGradient uses as its pixel 0, 0.
        b.setTransform(QTransform::fromTranslate(std::floor(bounds.left()), std::floor(bounds.top())));
        return b;
    }
    }
    return QBrush();
}

QImage Brush::RenderPathGradient() const {
    const QRectF bounds = m_path.Bounds();
    const QList<QPolygonF> figures = m_path.Path().toSubpathPolygons();
    if (figures.isEmpty() || bounds.width() <= 0 || bounds.height() <= 0 || bounds.width() * bounds.height() > 4.0e6) {
        Record(Status::InvalidParameter);
        return {};
    }
    // Only the first figure of the path shapes the gradient.
    QPolygonF outline = figures.front();
    // A closed figure repeats its first point at the end; the loops below close the outline by
    // taking indices modulo n.
    if (outline.size() > 1 && outline.front() == outline.back()) {
        outline.removeLast();
    }
    const int n = int(outline.size());
    if (n < 3) {
        Record(Status::InvalidParameter);
        return {};
    }
    // Colour of every outline point: the surround colours evenly along the outline's length.
    std::vector<double> along(size_t(n) + 1, 0.0);
    for (int i = 0; i < n; ++i) {
        const QPointF d = outline[(i + 1) % n] - outline[i];
        along[size_t(i) + 1] = along[size_t(i)] + std::hypot(d.x(), d.y());
    }
    const double total = along.back() > 0 ? along.back() : 1.0;
    const size_t k = m_surround.size();
    std::vector<Rgba> pointColor(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Position along the outline measured in colours. On a square with two surround colours
        // the corners get 0, 0.5, 1 and 1.5: the first colour, an even mix, the second colour, and
        // an even mix on the way back to the first.
        const double pos = along[size_t(i)] / total * double(k);
        // Guards the index in case rounding brings pos up to k.
        const size_t j = std::min(size_t(pos), k - 1);
        pointColor[size_t(i)] = Mix(Unpack(m_surround[j]), Unpack(m_surround[(j + 1) % k]), pos - double(j));
    }
    const Rgba centre = Unpack(m_color);
    const QPointF c = bounds.center();

    const int x0 = int(std::floor(bounds.left()));
    const int y0 = int(std::floor(bounds.top()));
    // The extra column keeps both rounded edges inside: bounds from 2.3 to 10.6 give x0 = 2 and w
    // = 10, covering columns 2 to 11.
    const int w = int(std::ceil(bounds.right())) - x0 + 1;
    const int h = int(std::ceil(bounds.bottom())) - y0 + 1;
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // Triangle fan from the centre: each pixel mixes the centre and the two outline points of its triangle.
    for (int i = 0; i < n; ++i) {
        const QPointF p = outline[i];
        const QPointF q = outline[(i + 1) % n];
        const Rgba& cp = pointColor[size_t(i)];
        const Rgba& cq = pointColor[size_t((i + 1) % n)];
        // Twice the signed area of the triangle. Near zero the centre and both points lie on one
        // line, so there is nothing to fill and the divisions below would fail.
        const double det = (p.x() - c.x()) * (q.y() - c.y()) - (q.x() - c.x()) * (p.y() - c.y());
        if (std::abs(det) < 1e-12) {
            continue;
        }
        // The triangle's bounding box plus a margin of one pixel for its edges, clipped to the
        // image so that setPixelColor stays in range.
        const int ix0 = std::max(0, int(std::floor(std::min({c.x(), p.x(), q.x()}))) - x0 - 1);
        const int ix1 = std::min(w - 1, int(std::ceil(std::max({c.x(), p.x(), q.x()}))) - x0 + 1);
        const int iy0 = std::max(0, int(std::floor(std::min({c.y(), p.y(), q.y()}))) - y0 - 1);
        const int iy1 = std::min(h - 1, int(std::ceil(std::max({c.y(), p.y(), q.y()}))) - y0 + 1);
        for (int iy = iy0; iy <= iy1; ++iy) {
            for (int ix = ix0; ix <= ix1; ++ix) {
                const double px = x0 + ix + 0.5 - c.x();
                const double py = y0 + iy + 0.5 - c.y();
                // u and v are the weights of p and q that place the pixel's middle relative to the
                // centre: (0, 0) is the centre, (1, 0) is p and (0, 1) is q.
                const double u = (px * (q.y() - c.y()) - (q.x() - c.x()) * py) / det;
                const double v = ((p.x() - c.x()) * py - px * (p.y() - c.y())) / det;
                // The slight overlap keeps gaps from opening along edges shared by two triangles;
                // where both cover a pixel, the later one wins.
                const double tol = -0.02;
                if (u < tol || v < tol || u + v > 1.5) {
                    continue;
                }
                // Pixels just outside the outline (anti-aliased edge) take the outline's colour.
                const double uc = std::max(0.0, u);
                const double vc = std::max(0.0, v);
                const double sum = uc + vc;
                // Past the outline the weights are scaled to sum to 1, which leaves no centre
                // colour: 0.9 and 0.3 become 0.75 and 0.25.
                const double su = sum > 1.0 ? uc / sum : uc;
                const double sv = sum > 1.0 ? vc / sum : vc;
                const double sc = 1.0 - su - sv;
                const Rgba col{centre.a * sc + cp.a * su + cq.a * sv, centre.r * sc + cp.r * su + cq.r * sv,
                               centre.g * sc + cp.g * su + cq.g * sv, centre.b * sc + cp.b * su + cq.b * sv};
                img.setPixelColor(ix, iy, ToColor(col));
            }
        }
    }
    Record(Status::Ok);
    return img;
}

} // namespace gfx
