/*
 * Draws shapes, curves, images and text through a QPainter that is either created here for a
 * device or bitmap, or borrowed from the caller. The constructors end in Init, which keeps the
 * painter's starting transform; ApplyTransform lays the page unit and a half-pixel shift on top of
 * it. The drawing methods first ask Ready for an active painter, then check arguments, draw, and
 * leave the outcome as the last status, so a later success replaces an earlier failure. Pens that
 * report NeedsOwnCaps go through StrokeWithOwnCaps, which builds arrow heads and pointed dashes
 * from polygons.
 */
#include "gfx/Graphics.h"

#include "gfx/Bitmap.h"
#include "gfx/Brush.h"
#include "gfx/Font.h"
#include "gfx/GraphicsPath.h"
#include "gfx/Pen.h"
#include "gfx/StringFormat.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// Turns away infinities and NaN, so that a bad coordinate ends as InvalidParameter in the calling
// method instead of reaching the painter.
bool Finite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool Finite(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

constexpr double DocumentUnitsPerInch = 300.0;

// A zero-length vector gives (0, 0) instead of a division by zero; shapes built on it collapse
// onto one point.
QPointF Unit(QPointF d) {
    const double len = std::hypot(d.x(), d.y());
    return len > 0 ? d / len : QPointF(0, 0);
}

// Arrow anchor: tip on the end point, two pen widths long, a little wider than long.
QPolygonF ArrowHead(QPointF tip, QPointF dir, double width) {
    // dir must have length one. With width 2 and a tip at (20, 0) pointing right, the base lies at
    // x = 16 with corners at y = 2.3 and -2.3.
    const double len = 2.0 * width;
    const double half = 1.15 * width;
    const QPointF perp(-dir.y(), dir.x());
    const QPointF base = tip - dir * len;
    return QPolygonF({tip, base + perp * half, base - perp * half});
}

// The last direction of travel at one end of a polyline (towards that end).
QPointF EndDirection(const QPolygonF& poly, bool atEnd) {
    // Points equal to the end point are skipped, as they give no direction. For (0,0), (0,0),
    // (4,0) the start yields (-1,0) and the end (1,0); if all points coincide the result is (0,0).
    const int n = int(poly.size());
    if (atEnd) {
        for (int i = n - 2; i >= 0; --i) {
            if (poly[i] != poly[n - 1]) {
                return Unit(poly[n - 1] - poly[i]);
            }
        }
    } else {
        for (int i = 1; i < n; ++i) {
            if (poly[i] != poly[0]) {
                return Unit(poly[0] - poly[i]);
            }
        }
    }
    return {};
}

// Pieces of a polyline where the dash pattern (in absolute lengths) is "on".
std::vector<QPolygonF> Dashes(const QPolygonF& poly, const std::vector<double>& pattern) {
    std::vector<QPolygonF> out;
    double total = 0;
    for (double v : pattern) {
        total += v;
    }
    // With a total of zero the loop below would never use up a segment, so the line comes back
    // whole.
    if (pattern.empty() || total <= 0) {
        out.push_back(poly);
        return out;
    }
    // left is what remains of the current pattern entry. Pattern {3, 1} on a single straight
    // segment from x = 0 to x = 10 gives the pieces 0 to 3, 4 to 7 and 8 to 10.
    size_t idx = 0;
    double left = pattern[0];
    bool on = true;
    QPolygonF cur;
    if (poly.size() > 0) {
        cur << poly[0];
    }
    for (int i = 0; i + 1 < poly.size(); ++i) {
        QPointF a = poly[i];
        const QPointF b = poly[i + 1];
        double seg = std::hypot(b.x() - a.x(), b.y() - a.y());
        const QPointF dir = Unit(b - a);
        while (seg > left) {
            a += dir * left;
            seg -= left;
            if (on) {
                cur << a;
                out.push_back(cur);
                cur.clear();
            } else {
                cur << a;
            }
            // The on/off state flips independently of idx, so a pattern of odd length swaps dashes
            // and gaps on each pass: {3} means 3 on, 3 off.
            on = !on;
            idx = (idx + 1) % pattern.size();
            left = pattern[idx];
        }
        // The unused part of the entry carries over, so the pattern does not restart at a corner.
        left -= seg;
        if (on) {
            cur << b;
        } else {
            cur.clear();
            cur << b;
        }
    }
    // The line can end inside a dash; that shortened last piece is kept.
    if (on && cur.size() > 1) {
        out.push_back(cur);
    }
    return out;
}

} // namespace

// A null device, or one on which the painter cannot begin, leaves m_painter null, which Init turns
// into WrongState.
Graphics::Graphics(QPaintDevice* device) {
    if (device) {
        m_own = std::make_unique<QPainter>();
        if (m_own->begin(device)) {
            m_painter = m_own.get();
        }
    }
    Init();
}

// The bitmap must outlive this object: the painter works on its image, and the destructor writes a
// failed status back to it.
Graphics::Graphics(Bitmap& bitmap) : m_bitmap(&bitmap) {
    if (bitmap.IsValid()) {
        m_own = std::make_unique<QPainter>();
        if (m_own->begin(&bitmap.Image())) {
            m_painter = m_own.get();
        }
    }
    Init();
}

// The painter stays the caller's and must still exist when the destructor runs the restore that
// matches this save. An inactive painter is not taken over, so nothing is restored for it.
Graphics::Graphics(QPainter* painter) : m_borrowed(true) {
    if (painter && painter->isActive()) {
        m_painter = painter;
        m_painter->save();
    }
    Init();
}

Graphics::~Graphics() {
    if (m_painter && m_borrowed) {
        m_painter->restore();
    }
    if (m_own && m_own->isActive()) {
        m_own->end();
    }
    // Ok is not passed on, so a surface that ends in good order does not touch the bitmap's
    // status.
    if (m_bitmap && m_status != Status::Ok) {
        m_bitmap->SetStatus(m_status);
    }
}

void Graphics::Init() {
    if (!m_painter) {
        m_status = Status::WrongState;
        return;
    }
    // Must be read before ApplyTransform changes it: a borrowed painter may already be moved or
    // scaled, and page coordinates are relative to that.
    m_origin = m_painter->transform();
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    ApplyTransform();
}

bool Graphics::IsActive() const {
    return m_painter && m_painter->isActive();
}

QPaintDevice* Graphics::Device() const {
    return m_painter ? m_painter->device() : nullptr;
}

// Touches the status only on failure, so callers can return m_status straight after a false
// result.
bool Graphics::Ready() {
    if (!IsActive()) {
        m_status = Status::WrongState;
        return false;
    }
    return true;
}

void Graphics::ApplyTransform() {
    if (!m_painter) {
        return;
    }
    // The matrices below apply from left to right, so the shift comes after the page scale and is
    // not scaled itself: at 600 dpi in document units k is 600 / 300 = 2, and x = 10 lands on 20.5
    // if m_origin is the identity. Starting from m_origin each time keeps repeated calls from
    // adding up.
    const double k = m_unit == PageUnit::Document ? DeviceDpiY() / DocumentUnitsPerInch : 1.0;
    // Half a device pixel puts integer coordinates on pixel centres.
    m_painter->setTransform(QTransform::fromScale(k, k) * QTransform::fromTranslate(0.5, 0.5) * m_origin);
}

void Graphics::SetSmoothing(bool antiAlias) {
    if (Ready()) {
        m_painter->setRenderHint(QPainter::Antialiasing, antiAlias);
    }
}

void Graphics::SetTextAntiAliasGridFit(bool on) {
    if (Ready()) {
        m_painter->setRenderHint(QPainter::TextAntialiasing, on);
    }
}

void Graphics::SetPageUnit(PageUnit unit) {
    // The unit is stored even without a painter. A transform set directly on the painter in the
    // meantime is replaced.
    m_unit = unit;
    ApplyTransform();
}

double Graphics::DeviceDpiY() const {
    QPaintDevice* dev = Device();
    // The fallback of 96 also keeps the page scale from becoming zero, which VisibleClipBoundsF
    // could not invert.
    return dev && dev->logicalDpiY() > 0 ? dev->logicalDpiY() : 96.0;
}

double Graphics::UnitsPerInch() const {
    // Font sizes are derived from this: 12 points are 12 * 300 / 72 = 50 document units, or 16
    // pixels at 96 dpi.
    return m_unit == PageUnit::Document ? DocumentUnitsPerInch : DeviceDpiY();
}

QRectF Graphics::VisibleClipBoundsF() const {
    QPaintDevice* dev = Device();
    if (!dev || !IsActive()) {
        return {};
    }
    const double k = m_unit == PageUnit::Document ? DeviceDpiY() / DocumentUnitsPerInch : 1.0;
    // The half-pixel shift is left out, so an unclipped device of 100 by 50 pixels with an
    // identity origin yields exactly (0, 0, 100, 50) in pixel units.
    const QTransform page = QTransform::fromScale(k, k) * m_origin;
    QRectF deviceRect(0, 0, dev->width(), dev->height());
    if (m_painter->hasClipping()) {
        // clipBoundingRect is in logical coordinates, so it goes through the full current
        // transform before it is intersected with the device area.
        deviceRect &= m_painter->transform().mapRect(m_painter->clipBoundingRect());
    }
    return page.inverted().mapRect(deviceRect);
}

QRect Graphics::VisibleClipBounds() const {
    // Rounds outwards, so a partly visible unit at the edge is included.
    return VisibleClipBoundsF().toAlignedRect();
}

Status Graphics::Clear(ARGB color) {
    if (!Ready()) {
        return m_status;
    }
    m_painter->save();
    m_painter->resetTransform();
    // Source mode stores the colour with its alpha instead of blending it, so a transparent colour
    // really empties the surface. A clip set on the painter still limits the fill.
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->fillRect(QRect(0, 0, Device()->width(), Device()->height()), ToQColor(color));
    m_painter->restore();
    return Record(Status::Ok);
}

Status Graphics::DrawImage(const Bitmap& bitmap, const QRectF& dest) {
    if (!Ready()) {
        return m_status;
    }
    if (!bitmap.IsValid() || !Finite(dest)) {
        return Record(Status::InvalidParameter);
    }
    // Images are copied pixel for pixel, without the half-pixel shift of the drawing coordinates.
    const double k = m_unit == PageUnit::Document ? DeviceDpiY() / DocumentUnitsPerInch : 1.0;
    const QTransform saved = m_painter->transform();
    m_painter->setTransform(QTransform::fromScale(k, k) * m_origin);
    // The source is the bitmap's logical area at its own device pixel ratio.
    const QImage& image = bitmap.Image();
    const qreal ratio = image.devicePixelRatio();
    // Counted in image pixels from the top left corner: in pixel units at ratio 2, a dest of 100
    // by 50 reads 200 by 100 pixels. A smaller dest therefore crops the image rather than
    // shrinking it.
    const QRectF source = QRectF(0, 0, dest.width() * ratio, dest.height() * ratio) & QRectF(image.rect());
    m_painter->drawImage(dest, image, source);
    m_painter->setTransform(saved);
    return Record(Status::Ok);
}

Status Graphics::FillRectangle(const Brush& brush, const QRectF& rect) {
    if (!Ready()) {
        return m_status;
    }
    // A brush that carries a failed status is refused, and the failure shows up here as
    // InvalidParameter whatever the brush recorded.
    if (!Finite(rect) || brush.LastStatus() != Status::Ok) {
        return Record(Status::InvalidParameter);
    }
    m_painter->fillRect(rect, brush.ToQBrush());
    return Record(Status::Ok);
}

Status Graphics::DrawRectangle(const Pen& pen, const QRectF& rect) {
    if (!Ready()) {
        return m_status;
    }
    if (!Finite(rect)) {
        return Record(Status::InvalidParameter);
    }
    QPainterPath p;
    p.addRect(rect);
    // A rectangle's outline is closed, so StrokeWithOwnCaps adds no arrow heads to it, only
    // pointed dashes.
    if (pen.NeedsOwnCaps()) {
        StrokeWithOwnCaps(pen, p);
    } else {
        m_painter->strokePath(p, pen.ToQPen());
    }
    return Record(Status::Ok);
}

Status Graphics::FillEllipse(const Brush& brush, const QRectF& rect) {
    if (!Ready()) {
        return m_status;
    }
    if (!Finite(rect) || brush.LastStatus() != Status::Ok) {
        return Record(Status::InvalidParameter);
    }
    QPainterPath p;
    p.addEllipse(rect);
    m_painter->fillPath(p, brush.ToQBrush());
    return Record(Status::Ok);
}

Status Graphics::DrawEllipse(const Pen& pen, const QRectF& rect) {
    if (!Ready()) {
        return m_status;
    }
    if (!Finite(rect)) {
        return Record(Status::InvalidParameter);
    }
    QPainterPath p;
    p.addEllipse(rect);
    if (pen.NeedsOwnCaps()) {
        StrokeWithOwnCaps(pen, p);
    } else {
        m_painter->strokePath(p, pen.ToQPen());
    }
    return Record(Status::Ok);
}

Status Graphics::DrawLine(const Pen& pen, QPointF p1, QPointF p2) {
    if (!Ready()) {
        return m_status;
    }
    if (!Finite(p1) || !Finite(p2) || pen.LastStatus() != Status::Ok) {
        return Record(Status::InvalidParameter);
    }
    QPainterPath p(p1);
    p.lineTo(p2);
    if (pen.NeedsOwnCaps()) {
        StrokeWithOwnCaps(pen, p);
    } else {
        m_painter->strokePath(p, pen.ToQPen());
    }
    return Record(Status::Ok);
}

Status Graphics::FillPath(const Brush& brush, const GraphicsPath& path) {
    if (!Ready()) {
        return m_status;
    }
    if (brush.LastStatus() != Status::Ok) {
        return Record(Status::InvalidParameter);
    }
    // Built before anything is painted, so a failure at this stage leaves the surface untouched
    // and passes on the brush's own status.
    const QBrush qb = brush.ToQBrush();
    // ToQBrush records its own failure in the brush's status.
    // cppcheck-suppress identicalConditionAfterEarlyExit
    if (brush.LastStatus() != Status::Ok) {
        return Record(brush.LastStatus());
    }
    m_painter->fillPath(path.Path(), qb);
    return Record(Status::Ok);
}

Status Graphics::DrawPath(const Pen& pen, const GraphicsPath& path) {
    if (!Ready()) {
        return m_status;
    }
    if (pen.LastStatus() != Status::Ok) {
        return Record(Status::InvalidParameter);
    }
    if (pen.NeedsOwnCaps()) {
        StrokeWithOwnCaps(pen, path.Path());
    } else {
        m_painter->strokePath(path.Path(), pen.ToQPen());
    }
    return Record(Status::Ok);
}

// Each control point is offset along the line between a point's two neighbours. With tension 0.5,
// t is 1/6: for (0,0), (6,0), (6,6) the first segment gets the control points (1,0) and (5,-1).
// Tension 0 puts them on the segment's ends, which makes it straight.
QPainterPath Graphics::CardinalSpline(const std::vector<QPointF>& pts, float tension) {
    QPainterPath p;
    if (pts.empty()) {
        return p;
    }
    p.moveTo(pts[0]);
    const double t = double(tension) / 3.0;
    const size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        // The first and last points stand in for the neighbours they lack, so the indices stay in
        // range.
        const QPointF prev = pts[i == 0 ? 0 : i - 1];
        const QPointF next2 = pts[i + 2 < n ? i + 2 : n - 1];
        const QPointF c1 = pts[i] + (pts[i + 1] - prev) * t;
        const QPointF c2 = pts[i + 1] - (next2 - pts[i]) * t;
        p.cubicTo(c1, c2, pts[i + 1]);
    }
    return p;
}

Status Graphics::DrawCurve(const Pen& pen, const std::vector<QPointF>& points, float tension) {
    if (!Ready()) {
        return m_status;
    }
    // A single point would give a path with nothing to stroke.
    if (points.size() < 2 || !std::isfinite(tension) || tension < 0.0f) {
        return Record(Status::InvalidParameter);
    }
    for (QPointF pt : points) {
        if (!Finite(pt)) {
            return Record(Status::InvalidParameter);
        }
    }
    const QPainterPath p = CardinalSpline(points, tension);
    if (pen.NeedsOwnCaps()) {
        StrokeWithOwnCaps(pen, p);
    } else {
        m_painter->strokePath(p, pen.ToQPen());
    }
    return Record(Status::Ok);
}

// Flattens the path into one polygon per subpath and takes each in turn: shorten the ends that
// carry arrows, stroke the line or its dashes, then fill the heads on top. Callers must have
// checked for an active painter.
void Graphics::StrokeWithOwnCaps(const Pen& pen, const QPainterPath& path) {
    const double w = pen.Width();
    const QColor colour = ToQColor(pen.Color());
    QPen qpen = pen.ToQPen();
    qpen.setCapStyle(Qt::FlatCap);
    const bool triangleDashes = pen.Dash() != DashStyle::Solid && pen.GetDashCap() == DashCap::Triangle;
    std::vector<double> pattern;
    if (triangleDashes) {
        for (qreal v : pen.DashPattern()) {
            // Pattern entries are multiples of the pen width, while Dashes works in absolute
            // lengths: an entry of 3 at width 2 becomes 6.
            pattern.push_back(v * w);
        }
        // Dashes does the cutting, so Qt must not dash the pieces a second time.
        qpen.setStyle(Qt::SolidLine);
    }
    for (QPolygonF poly : path.toSubpathPolygons()) {
        if (poly.size() < 2) {
            continue;
        }
        const bool closed = poly.size() > 2 && poly.front() == poly.back();
        std::vector<QPolygonF> heads;
        if (!closed) {
            // The line stops inside the arrow so its square end does not show beside the tip.
            if (pen.EndCap() == LineCap::ArrowAnchor) {
                // The head is built from the true end point, so this must come before that point
                // is pulled back. With width 2 and an end at x = 20, the head spans 16 to 20 and
                // the line stops at 18.
                const QPointF dir = EndDirection(poly, true);
                heads.push_back(ArrowHead(poly.back(), dir, w));
                poly.back() -= dir * w;
            }
            if (pen.StartCap() == LineCap::ArrowAnchor) {
                const QPointF dir = EndDirection(poly, false);
                heads.push_back(ArrowHead(poly.front(), dir, w));
                poly.front() -= dir * w;
            }
        }
        if (triangleDashes) {
            for (QPolygonF dash : Dashes(poly, pattern)) {
                // The pointed ends stay within the dash, so the gaps keep their length.
                const QPointF d1 = EndDirection(dash, false);
                const QPointF d2 = EndDirection(dash, true);
                const QPointF a = dash.front();
                const QPointF b = dash.back();
                const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
                // At most half the dash is cut at each end, so the two cuts cannot pass each
                // other. At width 4 a straight dash of 10 keeps a body of 6 with a point of 2 on
                // each side; a dash of 3 is cut by 1.5 twice and leaves two triangles back to
                // back.
                const double cut = std::min(w / 2, len / 2);
                dash.front() -= d1 * cut;
                dash.back() -= d2 * cut;
                QPainterPath dp;
                dp.addPolygon(dash);
                m_painter->strokePath(dp, qpen);
                for (const auto& [pt, d] : {std::pair{dash.front(), d1}, std::pair{dash.back(), d2}}) {
                    const QPointF perp(-d.y(), d.x());
                    QPainterPath tri;
                    // pt is the shortened end and d points outwards, so the tip lands on the
                    // dash's original end.
                    tri.addPolygon(QPolygonF({pt + perp * (w / 2), pt + d * cut, pt - perp * (w / 2)}));
                    tri.closeSubpath();
                    m_painter->fillPath(tri, colour);
                }
            }
        } else {
            QPainterPath pp;
            pp.addPolygon(poly);
            m_painter->strokePath(pp, qpen);
        }
        for (const QPolygonF& head : heads) {
            QPainterPath hp;
            hp.addPolygon(head);
            hp.closeSubpath();
            m_painter->fillPath(hp, colour);
        }
    }
}

Status Graphics::DrawString(const QString& text, const Font& font, const Brush& brush, const QRectF& layout,
                            const StringFormat& format) {
    if (!Ready()) {
        return m_status;
    }
    if (!Finite(layout) || font.LastStatus() != Status::Ok || brush.LastStatus() != Status::Ok) {
        return Record(Status::InvalidParameter);
    }
    // Font and pen are put back afterwards, so text does not change the state that later drawing
    // or a borrowed painter relies on.
    m_painter->save();
    m_painter->setFont(font.ToQFont(*this));
    // QPainter colours text with the pen, not the brush, so the brush is wrapped in a pen; this
    // lets gradients fill the glyphs.
    m_painter->setPen(QPen(brush.ToQBrush(), 0));
    int flags = format.QtFlags();
    if (layout.width() <= 0 || layout.height() <= 0) {
        // An empty layout rectangle only anchors the text.
        flags = (flags & ~Qt::TextWordWrap) | Qt::TextDontClip;
    }
    m_painter->drawText(layout, flags, text);
    m_painter->restore();
    return Record(Status::Ok);
}

QRectF Graphics::MeasureString(const QString& text, const Font& font, const QRectF& layout,
                               const StringFormat& format) {
    if (!Ready()) {
        return {};
    }
    if (!Finite(layout) || font.LastStatus() != Status::Ok) {
        Record(Status::InvalidParameter);
        return {};
    }
    // ToQFont sizes the font so that its device pixels count as page units, so the metrics need no
    // conversion.
    const QFontMetricsF fm(font.ToQFont(*this), Device());
    int flags = format.QtFlags();
    QRectF r = layout;
    if (layout.width() <= 0 || layout.height() <= 0) {
        flags &= ~Qt::TextWordWrap;
        // A zero or negative size is reduced to the corner, which the alignment flags then use as
        // the anchor.
        r = QRectF(layout.topLeft(), QSizeF(0, 0));
    }
    Record(Status::Ok);
    // Empty text has no width but still reports the height of the font.
    if (text.isEmpty()) {
        return QRectF(r.topLeft(), QSizeF(0, fm.height()));
    }
    return fm.boundingRect(r, flags, text);
}

} // namespace gfx
