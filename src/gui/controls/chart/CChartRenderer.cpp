/*
 * Paints a container of charts through a QPainter, from the frame up to the axis labels, and hands
 * back the mapping between data and device coordinates that it used. Draw runs the whole sequence:
 * it derives the plot area, asks the data for a transform, and then paints layer upon layer, so
 * the order of its steps decides what covers what. A curve travels from DevicePoints either
 * through CurvePoints to StrokeLines, or, when it has more points than the plot has columns,
 * through MakeEnvelope to FillEnvelope. The grid and the figures beside it are computed separately
 * but share GridLines, which keeps them on the same positions. Rectangles taken by the boundary
 * labels are passed on to the axis values so that the two do not overlap. The helpers share
 * nothing but the painter, whose pen, brush and hints each step sets for itself.
 */
#include "controls/chart/CChartRenderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// In unscaled units: multiplied by the drawing scale it gives both the size of a marker and the
// mean spacing below which markers are dropped.
constexpr double MarkerDiameter = 6.0;

// Replaces the alpha instead of multiplying it, so a colour that was already translucent also ends
// up at 0x40. DrawChart lays its highlight layer over at the same strength.
QColor Translucent(QColor colour) {
    colour.setAlpha(0x40);
    return colour;
}

QPointF ToQt(const CChartPoint& p) {
    return {p.x, p.y};
}

} // namespace

// The margin is 3 units at the left and top but 4 at the right and bottom, because the frame is
// drawn one unit short of the bounds. At scale 1, bounds 107 wide starting at 0 give a plot from 3
// to 103.
QRectF CChartRenderer::PlotArea(const QRectF& bounds, double scale) {
    return {bounds.x() + 3.0 * scale, bounds.y() + 3.0 * scale, bounds.width() - 7.0 * scale,
            bounds.height() - 7.0 * scale};
}

// Any code outside 1 to 4 yields a solid line. The codes must keep the same meaning as in
// DashPattern, from which StrokeLines cuts its dashes.
Qt::PenStyle CChartRenderer::PenStyleOf(int dashStyle) {
    switch (dashStyle) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

QFont CChartRenderer::ChartFont(double pointSize, bool bBold) {
    QFont font(QStringLiteral("Verdana"));
    // The hint makes Qt pick another sans serif face where Verdana is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bBold);
    return font;
}

// The transform is returned on each path, even when no curve was drawn, and each of those paths
// must first call restore to balance the save at the top.
CChartTransform CChartRenderer::Draw(QPainter& painter, const CChartContainerData& data, const QRectF& bounds,
                                     const Options& options) {
    const double s = options.scale;
    painter.save();
    if (options.bFrame) {
        // Crisp one-pixel lines: no smoothing for the frame.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // An outline drawn with a one-pixel pen reaches one pixel past its rectangle's width and
        // height, so the rectangle is one smaller to stay inside the bounds.
        const QRectF frame(bounds.x(), bounds.y(), bounds.width() - 1.0, bounds.height() - 1.0);
        painter.fillRect(frame, QColor::fromRgba(BackgroundColour));
        QPen border(QColor::fromRgba(BorderColour), s);
        painter.setPen(border);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
        if (options.bFocus) {
            border.setStyle(Qt::DashLine);
            painter.setPen(border);
            painter.drawRect(QRectF(bounds.x() + 3.0, bounds.y() + 3.0, bounds.width() - 7.0, bounds.height() - 7.0));
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    const QRectF area = PlotArea(bounds, s);
    const CChartTransform transform = data.MakeTransform(ToArea(area));
    // Tested before any axis or grid line is drawn: an empty container or a plot without width or
    // height shows at most its frame.
    if (data.IsEmpty() || area.width() <= 0.0 || area.height() <= 0.0) {
        painter.restore();
        return transform;
    }
    if (!data.HasVisibleData()) {
        // With no visible chart there are no axes to count from, so the grid is counted from
        // device position 0. For a plot from 3 to 103 the step is 10 and the lines fall on 10, 20
        // and so on up to 100.
        DrawGrid(painter, area, 0.0, 0.0, s);
        painter.restore();
        return transform;
    }

    // Axes.
    QPen axesPen(QColor::fromRgba(AxesColour), 2.0 * s);
    axesPen.setCapStyle(Qt::FlatCap);
    painter.setPen(axesPen);
    // Both axes stick out of the plot by 3 units at each end, which uses up the margin PlotArea
    // leaves at the left and top.
    painter.drawLine(QPointF(area.left() - 3.0 * s, transform.AxisY()),
                     QPointF(area.right() + 3.0 * s, transform.AxisY()));
    painter.drawLine(QPointF(transform.AxisX(), area.bottom() + 3.0 * s),
                     QPointF(transform.AxisX(), area.top() - 3.0 * s));
    DrawGrid(painter, area, transform.AxisX(), transform.AxisY(), s);
    // Axes and grid are already painted at this point; an invalid transform only stops what
    // depends on mapping data points.
    if (!transform.IsValid()) {
        painter.restore();
        return transform;
    }

    // Curves never cover the border.
    if (options.bFrame) {
        painter.setClipRect(bounds.adjusted(1.0, 1.0, -2.0, -2.0));
    }
    // One x range serves all charts, so each curve is cut to the same span.
    const CChartRange rangeX = data.GetRangeX();
    for (const auto& [index, chart] : data.GetCharts()) {
        if (chart.IsVisible() && chart.HasPoints()) {
            DrawChart(painter, chart, rangeX, transform, s);
        }
    }

    // Points shown in the data window for the tracked x.
    painter.setBrush(Qt::NoBrush);
    if (options.bDataWndOpen && data.IsTrackedXShown()) {
        // Widened by 3 units so that a point on or just outside the plot's edge still gets its
        // circle.
        const QRectF wide = area.adjusted(-3.0 * s, -3.0 * s, 3.0 * s, 3.0 * s);
        painter.setPen(QPen(QColor::fromRgba(TrackingColour), s));
        const double r = 4.5 * s;
        for (const auto& [index, chart] : data.GetCharts()) {
            for (const CChartPoint& p : data.GetTrackedPoints(index)) {
                // Each point needs the vertical scale of the chart it belongs to; with another
                // scale the circle would miss its curve.
                const QPointF d = ToQt(transform.ToDevice(p, chart.GetVerticalScale()));
                if (wide.contains(d)) {
                    painter.drawEllipse(d, r, r);
                }
            }
        }
    }
    if (data.IsTrackedXShown()) {
        painter.setPen(QPen(QColor::fromRgba(TrackingColour), s));
        // The dereference relies on IsTrackedXShown being true only while a tracked x is set.
        const double x = transform.ToDeviceX(*data.GetTrackedX());
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    // The marked points are placed with the selected chart's vertical scale, so they are skipped
    // when no chart is selected or the selected one is hidden.
    if (const CChart* selected = data.FindChart(data.GetSelectedIdx()); selected != nullptr && selected->IsVisible()) {
        painter.setPen(QPen(QColor::fromRgba(HighlightColour), 2.0 * s));
        for (const CChartPoint& p : data.GetMarkedPoints()) {
            const QPointF d = ToQt(transform.ToDevice(p, selected->GetVerticalScale()));
            if (area.contains(d)) {
                painter.drawEllipse(d, 4.0 * s, 4.0 * s);
            }
        }
    }
    // Labels and values are not subject to the clip set for the curves. The final restore brings
    // back the clip the caller had.
    painter.setClipping(false);
    std::vector<QRectF> labels;
    // Boundary labels come first because their rectangles seed the list of occupied places; values
    // that would touch them are then left out.
    if (data.AreAxisBoundariesShown()) {
        labels = DrawBoundaryLabels(painter, data, area, transform, s);
    }
    if (options.bAxisValues) {
        DrawAxisValues(painter, data, area, transform, s, std::move(labels));
    }
    painter.restore();
    return transform;
}

// A tenth of the plot's size separates neighbouring lines, counted outwards from the axes.
// AxisValues computes the same steps, so a change here must be made there too or the figures drift
// off their lines.
void CChartRenderer::DrawGrid(QPainter& painter, const QRectF& area, double axisX, double axisY, double scale) {
    QPen pen(QColor::fromRgba(GridColour), scale, Qt::DashLine, Qt::FlatCap);
    painter.setPen(pen);
    const double stepY = area.height() / 10.0;
    const double stepX = area.width() / 10.0;
    if (stepY <= 0.0 || stepX <= 0.0) {
        return;
    }
    // Lines on both sides of each axis, as far as they stay strictly inside the area.
    for (int dir : {-1, 1}) {
        for (double y : GridLines(axisY, dir, area.top(), area.bottom(), stepY)) {
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        }
        for (double x : GridLines(axisX, dir, area.left(), area.right(), stepX)) {
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        }
    }
}

// Returns the device positions of the points whose indices lie in the half-open span [first, last)
// given by SpanOfX, in their stored order. An empty span gives an empty result, on which DrawChart
// stops.
std::vector<QPointF> CChartRenderer::DevicePoints(const CChart& chart, const CChartRange& rangeX,
                                                  const CChartTransform& transform) {
    std::vector<QPointF> result;
    const auto [first, last] = chart.SpanOfX(rangeX.min, rangeX.max);
    if (first >= last) {
        return result;
    }
    const std::vector<CChartPoint>& points = chart.GetPoints();
    const double vscale = chart.GetVerticalScale();
    result.reserve(last - first);
    for (size_t i = first; i < last; ++i) {
        result.push_back(ToQt(transform.ToDevice(points[i], vscale)));
    }
    return result;
}

// Returns a polyline, not control points, so the result usually has more entries than the input;
// markers must therefore be drawn from the original points. Fewer than three points, or a tension
// that is zero or not finite, leave the straight lines as they are.
std::vector<QPointF> CChartRenderer::CurvePoints(const std::vector<QPointF>& points, double tension) {
    if (points.size() < 3 || tension == 0.0 || !std::isfinite(tension)) {
        return points;
    }
    // Cardinal spline as cubic Bezier segments; the end points repeat themselves as neighbours.
    const double k = tension / 3.0;
    QPainterPath path(points.front());
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const QPointF& p0 = points[i == 0 ? 0 : i - 1];
        const QPointF& p1 = points[i];
        const QPointF& p2 = points[i + 1];
        const QPointF& p3 = points[i + 2 < n ? i + 2 : n - 1];
        // For (0,0), (6,6), (12,0) and tension 0.5, k is 1/6. The first segment gets the control
        // points (1,1) and (4,6): the first from its own doubled start point, the second from the
        // direction between the outer two points.
        path.cubicTo(p1 + k * (p2 - p0), p2 - k * (p3 - p1), p2);
    }
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    if (polygons.isEmpty()) {
        return points;
    }
    // The path has a single starting point and so a single subpath, which makes the first polygon
    // the whole curve.
    return {polygons.front().begin(), polygons.front().end()};
}

// Lengths of dash and gap in turn, in units of the pen width; an empty list means solid. The
// number of entries must stay even, or dashes and gaps would change places each time StrokeLines
// starts the list again.
std::vector<qreal> CChartRenderer::DashPattern(int dashStyle) {
    switch (dashStyle) {
    case 1:
        return {3.0, 1.0};
    case 2:
        return {1.0, 1.0};
    case 3:
        return {3.0, 1.0, 1.0, 1.0};
    case 4:
        return {3.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    default:
        return {};
    }
}

void CChartRenderer::StrokeLines(QPainter& painter, const std::vector<QPointF>& polyline, const QColor& colour,
                                 double width, int dashStyle) {
    if (polyline.size() < 2) {
        return;
    }
    // Separate segments: Qt strokes a long zigzag polyline in time that grows much faster than its
    // length, while single lines cost the same each.
    std::vector<QLineF> lines;
    lines.reserve(polyline.size());
    const std::vector<qreal> pattern = DashPattern(dashStyle);
    if (pattern.empty()) {
        for (size_t i = 1; i < polyline.size(); ++i) {
            lines.emplace_back(polyline[i - 1], polyline[i]);
        }
        // Single lines have no joins between them, so the square caps reach half a width past each
        // point and close the notches at bends.
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    } else {
        // The dash pattern runs on across the points.
        const double unit = std::max(width, 1.0);
        size_t piece = 0;
        // Counts what remains of the current dash or gap. For style 1 and width 2 a dash is 6 long
        // and a gap 2, so a segment of length 10 gives a dash from 0 to 6, a gap to 8 and a dash
        // to 10, with 4 left for the next segment.
        double left = pattern[0] * unit;
        bool bOn = true;
        for (size_t i = 1; i < polyline.size(); ++i) {
            QPointF from = polyline[i - 1];
            const QPointF to = polyline[i];
            double length = QLineF(from, to).length();
            // Repeated points have length 0 and skip the loop, which also keeps the division by
            // length below from hitting zero.
            while (length > 0.0) {
                const double step = std::min(left, length);
                const QPointF next = from + (to - from) * (step / length);
                if (bOn) {
                    lines.emplace_back(from, next);
                }
                from = next;
                length -= step;
                left -= step;
                // The tolerance absorbs rounding from the subtractions, which could otherwise
                // leave a dash or gap of practically no length.
                if (left <= 1e-9) {
                    piece = (piece + 1) % pattern.size();
                    left = pattern[piece] * unit;
                    bOn = !bOn;
                }
            }
        }
        // Flat caps keep each dash at its computed length; square ones would add a full width and
        // close the gaps, which are one unit long.
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    }
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

// Reduces the polyline to the lowest and highest y in each whole device column. The points must be
// in ascending x: the column count comes from the first and last point, and the walk only moves to
// the right.
CChartRenderer::Envelope CChartRenderer::MakeEnvelope(const std::vector<QPointF>& points) {
    Envelope env;
    if (points.empty()) {
        return env;
    }
    env.firstColumn = static_cast<int>(std::floor(points.front().x()));
    const int lastColumn = static_cast<int>(std::floor(points.back().x()));
    const auto columns = static_cast<size_t>(std::max(0, lastColumn - env.firstColumn) + 1);
    // A column starts with lo above hi, which marks it as empty, and the first value written
    // replaces both. FillEnvelope relies on this order when it tests lo against hi.
    env.lo.assign(columns, std::numeric_limits<double>::max());
    env.hi.assign(columns, -std::numeric_limits<double>::max());
    // Runs of points in one column are gathered in registers and written once.
    int column = env.firstColumn;
    double lo = points.front().y();
    double hi = lo;
    auto flush = [&env, &column, &lo, &hi] {
        const auto c = static_cast<size_t>(column - env.firstColumn);
        env.lo[c] = std::min(env.lo[c], lo);
        env.hi[c] = std::max(env.hi[c], hi);
    };
    for (size_t i = 1; i < points.size(); ++i) {
        const QPointF& q = points[i];
        const int c = static_cast<int>(std::floor(q.x()));
        if (c != column) {
            // The segment crosses the columns between its ends: its y at each boundary belongs to both.
            const QPointF& p = points[i - 1];
            // From (10.2, 5) to (12.5, 28) the line crosses 11 at y 13 and 12 at y 23, so column
            // 10 gets 5 to 13, column 11 gets 13 to 23 and column 12 gets 23 to 28. The divisor is
            // not zero, since the two ends lie in different columns.
            for (int b = column + 1; b <= c; ++b) {
                const double y = p.y() + (b - p.x()) / (q.x() - p.x()) * (q.y() - p.y());
                lo = std::min(lo, y);
                hi = std::max(hi, y);
                flush();
                column = b;
                lo = y;
                hi = y;
            }
        }
        lo = std::min(lo, q.y());
        hi = std::max(hi, q.y());
    }
    // The last column is still held in the local values at this point and would be lost without
    // this call.
    flush();
    return env;
}

// Gives the band its pen width by letting each column take the extremes of its neighbours within
// the radius, then adding half the width above and below. The pen is left at NoPen, so whoever
// strokes next must set one.
void CChartRenderer::FillEnvelope(QPainter& painter, const Envelope& env, double width, const QColor& colour) {
    // One rectangle per device column, none overlapping, so translucent colours stay even.
    const int radius = static_cast<int>(width / 2.0);
    const double half = width / 2.0;
    const auto count = static_cast<int>(env.lo.size());
    std::vector<QRectF> rects;
    rects.reserve(env.lo.size() + 2 * static_cast<size_t>(radius));
    // Starts and ends one radius outside the stored columns, so the band also grows sideways at
    // its two ends; the inner loop clamps its index to the stored range.
    for (int c = -radius; c < count + radius; ++c) {
        double lo = std::numeric_limits<double>::max();
        double hi = -std::numeric_limits<double>::max();
        for (int k = std::max(0, c - radius); k <= std::min(count - 1, c + radius); ++k) {
            lo = std::min(lo, env.lo[static_cast<size_t>(k)]);
            hi = std::max(hi, env.hi[static_cast<size_t>(k)]);
        }
        if (lo <= hi) {
            // With width 3, a column spanning 13 to 23 becomes 11.5 to 24.5, rounded to 12 and 25,
            // and is 13 high. A thin pen can round to no height at all, so one pixel is the
            // minimum.
            const double top = std::round(lo - half);
            rects.emplace_back(env.firstColumn + c, top, 1.0, std::max(1.0, std::round(hi + half) - top));
        }
    }
    // The bands are aligned to the pixel grid, so they need no smoothing, and solid spans fill
    // several times faster than smoothed ones.
    const bool bSmooth = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRects(rects.data(), static_cast<int>(rects.size()));
    painter.setBrush(Qt::NoBrush);
    // The curves drawn after this one still need smoothing, so the hint goes back to what it was.
    painter.setRenderHint(QPainter::Antialiasing, bSmooth);
}

// Chooses one of three forms: separate marks for a chart without a line, a filled band for a dense
// one, or else a stroked curve with optional markers. Highlighting applies at scale 1 only, so a
// chart drawn at any other scale shows none.
void CChartRenderer::DrawChart(QPainter& painter, const CChart& chart, const CChartRange& rangeX,
                               const CChartTransform& transform, double scale) {
    const std::vector<QPointF> points = DevicePoints(chart, rangeX, transform);
    if (points.empty()) {
        return;
    }
    const QColor colour = QColor::fromRgba(chart.GetColour());
    const double width = chart.GetPenWidth() * scale;
    const bool bHighlight = chart.IsSelected() && scale == 1.0;
    const double columns = std::max(1.0, std::ceil(transform.GetArea().width));
    // A plot 500 wide switches to the band at 501 points. Tension, dash style and markers have no
    // effect there.
    const bool bDense = static_cast<double>(points.size()) > columns;
    painter.setBrush(Qt::NoBrush);

    if (chart.GetDashStyle() == CChart::DashNoLine) {
        // A lone point is drawn as a hollow circle; two or more become crosses 6 units wide. This
        // branch is taken before the density test, so a chart without a line keeps its crosses
        // however many points it has.
        if (points.size() == 1) {
            painter.setPen(QPen(colour, width));
            const double r = MarkerDiameter * scale / 2.0;
            painter.drawEllipse(points.front(), r, r);
            return;
        }
        const double h = 3.0 * scale;
        std::vector<QLineF> crosses;
        crosses.reserve(2 * points.size());
        for (const QPointF& p : points) {
            crosses.emplace_back(p.x() - h, p.y(), p.x() + h, p.y());
            crosses.emplace_back(p.x(), p.y() - h, p.x(), p.y() + h);
        }
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLines(crosses.data(), static_cast<int>(crosses.size()));
        return;
    }

    if (bDense) {
        // More points than device columns: the curve is the band each column's points span.
        const Envelope env = MakeEnvelope(points);
        FillEnvelope(painter, env, width, colour);
        if (bHighlight) {
            // Laid over the band just drawn and 6 wider, so the curve gains a pale edge of about 3
            // pixels on each side.
            FillEnvelope(painter, env, width + 6.0, Translucent(colour));
        }
        return;
    }

    const std::vector<QPointF> curve = CurvePoints(points, chart.GetTension());
    if (points.size() >= 2) {
        // A line between just two points is drawn faintly unless the chart shows its points.
        const bool bFaint = points.size() == 2 && !chart.ArePointsShown();
        StrokeLines(painter, curve, bFaint ? Translucent(colour) : colour, width, chart.GetDashStyle());
    }
    const double diameter = MarkerDiameter * scale;
    // Uses the mean distance in x between points. Eleven points over 50 pixels lie 5 apart, less
    // than the marker's 6 at scale 1, so their markers are dropped. A single point is exempt,
    // since it has no line and would otherwise be invisible.
    const bool bCrowded = points.size() > 1 &&
                          (points.back().x() - points.front().x()) / static_cast<double>(points.size() - 1) < diameter;
    const bool bMarkers = (chart.ArePointsShown() || points.size() == 1) && !bCrowded;
    const double r = diameter / 2.0;
    if (bMarkers) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (const QPointF& p : points) {
            painter.drawEllipse(p, r, r);
        }
        painter.setBrush(Qt::NoBrush);
    }
    if (!bHighlight) {
        return;
    }
    // The highlight is drawn opaque on a layer and laid over at alpha 0x40, so overlapping strokes
    // do not darken each other.
    auto* image = dynamic_cast<QImage*>(painter.device());
    QImage layer;
    QPainter* target = &painter;
    QPainter layerPainter;
    if (image != nullptr) {
        layer = QImage(image->size(), QImage::Format_ARGB32_Premultiplied);
        // Pixel size and device pixel ratio both match the target, so the same logical coordinates
        // land on the same pixels.
        layer.setDevicePixelRatio(image->devicePixelRatio());
        layer.fill(Qt::transparent);
        layerPainter.begin(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing, true);
        // Must come before the clip, because the clip region is given in logical coordinates and
        // is read through the current transform.
        layerPainter.setTransform(painter.transform());
        layerPainter.setClipRegion(painter.clipRegion(), painter.hasClipping() ? Qt::ReplaceClip : Qt::NoClip);
        target = &layerPainter;
    }
    const QColor highlight = image != nullptr ? colour : Translucent(colour);
    if (points.size() >= 2) {
        // Style 0 makes the highlight solid, even under a dashed curve.
        StrokeLines(*target, curve, highlight, width + 6.0, 0);
    }
    if (bMarkers) {
        target->setPen(QPen(highlight, width + 6.0));
        target->setBrush(Qt::NoBrush);
        for (const QPointF& p : points) {
            target->drawEllipse(p, r, r);
        }
    }
    if (image != nullptr) {
        // Painting on the layer has to end before the image is drawn from.
        layerPainter.end();
        painter.save();
        // The layer's content already went through the transform and the clip, so it is copied
        // pixel for pixel from the origin; keeping the transform would apply it twice.
        painter.resetTransform();
        painter.setClipping(false);
        painter.setOpacity(0x40 / 255.0);
        painter.drawImage(QPointF(0.0, 0.0), layer);
        painter.restore();
    }
}

// Returns positions in one direction from the axis, strictly between lo and hi and without the
// axis itself. With axis 53, step 10 and a plot from 3 to 103, direction -1 gives 43, 33, 23 and
// 13, while 3 is on the edge and left out.
std::vector<double> CChartRenderer::GridLines(double axis, int dir, double lo, double hi, double step) {
    std::vector<double> lines;
    // Written as a negation so that a step that is not a number is rejected as well.
    if (!(step > 0.0)) {
        return lines;
    }
    // Each position is computed from the axis, so rounding errors do not add up. An axis outside
    // the plot is allowed: lines before the near edge are skipped, and the limit on k ends the
    // search if the plot is too far away.
    for (int k = 1; k <= 10000; ++k) {
        const double at = axis + dir * k * step;
        if ((dir < 0 && at <= lo) || (dir > 0 && at >= hi)) {
            break;
        }
        if (at > lo && at < hi) {
            lines.push_back(at);
        }
    }
    return lines;
}

// A step of 0.5 gives log10(50), about 1.7, and so 2 decimals; a step of 25 or more gives none.
// The limit of 9 takes effect below a step of 2.5e-8, where the precision described inside no
// longer holds.
int CChartRenderer::DecimalsForStep(double step) {
    if (!(step > 0.0) || !std::isfinite(step)) {
        return 0;
    }
    // Rounded to half a unit of its last decimal, a value is off by no more than a fiftieth of the
    // step: well under a pixel from its line.
    return std::clamp(static_cast<int>(std::ceil(std::log10(25.0 / step))), 0, 9);
}

// The order of the result is a ranking, because DrawAxisValues drops a value that collides with an
// earlier one. Values along the vertical axis come before those along the horizontal one, and in
// both groups the axis precedes its grid lines.
std::vector<CChartRenderer::AxisValue> CChartRenderer::AxisValues(const CChartContainerData& data,
                                                                  const CChartTransform& transform) {
    std::vector<AxisValue> values;
    if (!transform.IsValid()) {
        return values;
    }
    // The values of the selected chart (drawn with its vertical scale), else of the first shown.
    const CChart* source = data.FindChart(data.GetSelectedIdx());
    if (source == nullptr || !source->IsVisible()) {
        // A selected but hidden chart must not supply the scale, so the search starts afresh and
        // takes the first visible chart in container order.
        source = nullptr;
        for (const auto& [index, chart] : data.GetCharts()) {
            if (chart.IsVisible()) {
                source = &chart;
                break;
            }
        }
    }
    const double vscale = source != nullptr ? source->GetVerticalScale() : 1.0;
    const CChartTransform::Area& a = transform.GetArea();

    // The axes and the grid lines of DrawGrid, each with the value the mapping gives it there.
    auto add = [&values](bool bX, double pos, double value, double step, int decimals) {
        if (std::abs(value) < std::abs(step) * 1e-9) {
            value = 0.0; // no "-0.000" for a line on zero
        }
        values.push_back({bX, pos, value, QString::number(value, 'f', decimals)});
    };
    const double stepY = a.height / 10.0;
    // Drawing applies the chart's vertical scale, so reading a value back has to divide by it:
    // with a scale of 2, a line at 10 in the shared coordinates is labelled 5.
    const double dataStepY = stepY / transform.ScaleY() / vscale;
    const int decimalsY = DecimalsForStep(dataStepY);
    std::vector<double> rows{transform.AxisY()};
    for (int dir : {1, -1}) {
        const std::vector<double> lines = GridLines(transform.AxisY(), dir, a.top, a.Bottom(), stepY);
        rows.insert(rows.end(), lines.begin(), lines.end());
    }
    for (double y : rows) {
        add(false, y, transform.ToDataY(y) / vscale, dataStepY, decimalsY);
    }
    const double stepX = a.width / 10.0;
    const double dataStepX = stepX / transform.ScaleX();
    const int decimalsX = DecimalsForStep(dataStepX);
    std::vector<double> columns{transform.AxisX()};
    for (int dir : {1, -1}) {
        const std::vector<double> lines = GridLines(transform.AxisX(), dir, a.left, a.Right(), stepX);
        columns.insert(columns.end(), lines.begin(), lines.end());
    }
    for (double x : columns) {
        add(true, x, transform.ToDataX(x), dataStepX, decimalsX);
    }
    return values;
}

// The list of occupied rectangles is the function's own copy; it starts with the boundary labels
// and grows with each value drawn.
void CChartRenderer::DrawAxisValues(QPainter& painter, const CChartContainerData& data, const QRectF& area,
                                    const CChartTransform& transform, double scale, std::vector<QRectF> taken) {
    const QFont font = ChartFont(7.0, false);
    painter.setFont(font);
    // Passing the device makes the measured size match its resolution, which matters because the
    // font size is given in points.
    const QFontMetricsF metrics(font, painter.device());
    painter.setPen(QColor::fromRgba(AxesColour));
    const double pad = 2.0 * scale;
    const QRectF inside = area.adjusted(pad, pad, -pad, -pad);
    // Each value stands beside its line: above a horizontal one and right of a vertical one, or on
    // the other side where the plot ends; one that would leave the plot or run into a value already
    // drawn is left out. Beside the line, not on it, the dashes do not strike the figures through.
    for (const AxisValue& v : AxisValues(data, transform)) {
        const QRectF ink = metrics.tightBoundingRect(v.text);
        QRectF box(0.0, 0.0, ink.width(), ink.height());
        if (v.bX) {
            box.moveLeft(v.pos + pad);
            if (box.right() > inside.right()) {
                box.moveRight(v.pos - pad);
            }
            box.moveBottom(transform.AxisY() - pad);
            // The figures go below the horizontal axis when it has position Last, or when there is
            // no room for them above.
            if (transform.AxisYPos() == AxisPos::Last || box.top() < inside.top()) {
                box.moveTop(transform.AxisY() + pad);
            }
        } else {
            if (transform.AxisXPos() == AxisPos::Last) {
                box.moveRight(transform.AxisX() - pad);
            } else {
                box.moveLeft(transform.AxisX() + pad);
            }
            box.moveBottom(v.pos - pad);
            if (box.top() < inside.top()) {
                box.moveTop(v.pos + pad);
            }
        }
        if (!inside.contains(box)) {
            continue;
        }
        // The candidate is enlarged for the test but stored at its real size, so neighbouring
        // texts keep one pad of distance.
        const QRectF spaced = box.adjusted(-pad, -pad, pad, pad);
        if (std::any_of(taken.begin(), taken.end(), [&spaced](const QRectF& r) { return r.intersects(spaced); })) {
            continue;
        }
        taken.push_back(box);
        // The ink rectangle is relative to the start of the baseline, where drawText places the
        // text. With ink starting at (1,-7) and a box at (50,30), the text is drawn from (49,37)
        // and its ink fills the box exactly.
        painter.drawText(box.topLeft() - ink.topLeft(), v.text);
    }
}

// Writes the two ends of the x range beside the horizontal axis and returns the rectangles they
// occupy, left one first.
std::vector<QRectF> CChartRenderer::DrawBoundaryLabels(QPainter& painter, const CChartContainerData& data,
                                                       const QRectF& area, const CChartTransform& transform,
                                                       double scale) {
    const QFont font = ChartFont(7.0, true);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const CChartRange rangeX = data.GetRangeX();
    const QString name = QString::fromStdString(data.GetNameX());
    const QString left = name + QLatin1Char(' ') + QString::fromStdString(data.FormatX(rangeX.min));
    const QString right = name + QLatin1Char(' ') + QString::fromStdString(data.FormatX(rangeX.max));
    const double pad = 2.0 * scale;
    const QSizeF leftSize(metrics.horizontalAdvance(left) + 2.0 * pad, metrics.height() + pad);
    const QSizeF rightSize(metrics.horizontalAdvance(right) + 2.0 * pad, metrics.height() + pad);
    const double h = std::max(leftSize.height(), rightSize.height());

    double top = 0.0;
    switch (transform.AxisYPos()) {
    case AxisPos::Inside:
        top = transform.AxisY() + 3.0 * scale;
        // With the axis at 95, a height of 14 and the plot ending at 103, the label would reach
        // from 98 to 112, so it moves above the axis and starts at 78.
        if (top + h > area.bottom()) {
            top = transform.AxisY() - 3.0 * scale - h;
        }
        break;
    case AxisPos::Last:
        top = transform.AxisY() + 3.0 * scale;
        break;
    case AxisPos::First:
        top = transform.AxisY() - (h + 6.0 * scale);
        break;
    }
    double dLeft = (transform.AxisXPos() == AxisPos::Inside ? 3.0 : 6.0) * scale;
    double dRight = dLeft;
    if (transform.AxisXPos() == AxisPos::Last) {
        std::swap(dLeft, dRight);
    }
    const QRectF leftRect(area.left() + dLeft, top, leftSize.width(), h);
    const QRectF rightRect(area.right() - dRight - rightSize.width(), top, rightSize.width(), h);
    const QColor background = QColor::fromRgba(BackgroundColour);
    painter.setPen(QColor::fromRgba(AxesColour));
    // Each label is painted on a patch of background colour, which hides the grid and curves
    // already drawn beneath it.
    painter.fillRect(leftRect, background);
    painter.drawText(leftRect, Qt::AlignCenter, left);
    painter.fillRect(rightRect, background);
    painter.drawText(rightRect, Qt::AlignCenter, right);
    return {leftRect, rightRect};
}
