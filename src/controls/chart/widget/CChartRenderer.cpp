/*
 * Paints a chart container onto a QPainter: frame, axes, grid, curves, tracked and marked points,
 * then the range labels. Draw derives one transform from the plot area and hands it to its
 * helpers, so that everything lands in the same coordinates. It returns that transform even when
 * it stops early, and each exit first restores the painter state saved at the start. Curves pass
 * through DevicePoints, which thins dense data before DrawChart picks lines, crosses or markers.
 * Sizes multiplied by the scale grow with the output, while a few are fixed in device units.
 */
#include "controls/chart/widget/CChartRenderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

constexpr double MarkerDiameter = 6.0;

// Alpha 0x40 is 64 of 255, about a quarter opaque. The colour is taken by value, so the caller's
// copy keeps its own alpha.
QColor Translucent(QColor colour) {
    colour.setAlpha(0x40);
    return colour;
}

QPointF ToQt(const CChartPoint& p) {
    return {p.x, p.y};
}

} // namespace

// Leaves 3 scaled units at the left and top and 4 at the right and bottom: bounds 200 wide from 0
// give an area from 3 to 196 at scale 1. Tiny bounds give a zero or negative size, which Draw
// checks before painting into the area.
QRectF CChartRenderer::PlotArea(const QRectF& bounds, double scale) {
    return {bounds.x() + 3.0 * scale, bounds.y() + 3.0 * scale, bounds.width() - 7.0 * scale,
            bounds.height() - 7.0 * scale};
}

// Values outside 1 to 4 fall back to a solid line. DrawChart handles DashNoLine itself, so that
// style doesn't depend on this mapping.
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

// The style hint makes Qt choose another sans-serif face where Verdana is not installed.
QFont CChartRenderer::ChartFont(double pointSize, bool bBold) {
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bBold);
    return font;
}

CChartTransform CChartRenderer::Draw(QPainter& painter, const CChartContainerData& data, const QRectF& bounds,
                                     const Options& options) {
    const double s = options.scale;
    painter.save();
    if (options.bFrame) {
        // Crisp one-pixel lines: no smoothing for the frame.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // drawRect puts its right and bottom lines at x + width and y + height, so one unit is
        // taken off to keep them inside. With bounds 100 wide from 0, the right line falls on
        // pixel 99, the last one.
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
    // The transform is built before this test because the caller gets it back even when there is
    // nothing to draw.
    if (data.IsEmpty() || area.width() <= 0.0 || area.height() <= 0.0) {
        painter.restore();
        return transform;
    }
    if (!data.HasVisibleData()) {
        // There are no axes to start from here, so the grid is counted from the painter's origin.
        // Only the lines that fall inside the area appear.
        DrawGrid(painter, area, 0.0, 0.0, s);
        painter.restore();
        return transform;
    }

    // Axes.
    QPen axesPen(QColor::fromRgba(AxesColour), 2.0 * s);
    axesPen.setCapStyle(Qt::FlatCap);
    painter.setPen(axesPen);
    painter.drawLine(QPointF(area.left() - 3.0 * s, transform.AxisY()),
                     QPointF(area.right() + 3.0 * s, transform.AxisY()));
    painter.drawLine(QPointF(transform.AxisX(), area.bottom() + 3.0 * s),
                     QPointF(transform.AxisX(), area.top() - 3.0 * s));
    DrawGrid(painter, area, transform.AxisX(), transform.AxisY(), s);
    // Axes and grid are already painted at this point. What follows maps data points to the
    // device, which needs a valid transform.
    if (!transform.IsValid()) {
        painter.restore();
        return transform;
    }

    // Curves never cover the border.
    if (options.bFrame) {
        // For bounds from 0 to 100 the clip runs from 1 to 98, which leaves the border pixels at 0
        // and 99 untouched.
        painter.setClipRect(bounds.adjusted(1.0, 1.0, -2.0, -2.0));
    }
    const CChartRange rangeX = data.GetRangeX();
    for (const auto& [index, chart] : data.GetCharts()) {
        if (chart.IsVisible() && chart.HasPoints()) {
            DrawChart(painter, chart, rangeX, transform, s);
        }
    }

    // Points shown in the data window for the tracked x.
    painter.setBrush(Qt::NoBrush);
    if (options.bDataWndOpen && data.IsTrackedXShown()) {
        // Three scaled units of tolerance keep the circle of a point lying on the edge of the
        // area, or just past it. The marked points further down get no such margin.
        const QRectF wide = area.adjusted(-3.0 * s, -3.0 * s, 3.0 * s, 3.0 * s);
        painter.setPen(QPen(QColor::fromRgba(TrackingColour), s));
        const double r = 4.5 * s;
        for (const auto& [index, chart] : data.GetCharts()) {
            for (const CChartPoint& p : data.GetTrackedPoints(index)) {
                const QPointF d = ToQt(transform.ToDevice(p, chart.GetVerticalScale()));
                if (wide.contains(d)) {
                    painter.drawEllipse(d, r, r);
                }
            }
        }
    }
    if (data.IsTrackedXShown()) {
        painter.setPen(QPen(QColor::fromRgba(TrackingColour), s));
        const double x = transform.ToDeviceX(*data.GetTrackedX());
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    // Marked points are placed with the vertical scale of the selected chart, so without a
    // selected, visible chart none are drawn.
    if (const CChart* selected = data.FindChart(data.GetSelectedIdx()); selected != nullptr && selected->IsVisible()) {
        painter.setPen(QPen(QColor::fromRgba(HighlightColour), 2.0 * s));
        for (const CChartPoint& p : data.GetMarkedPoints()) {
            const QPointF d = ToQt(transform.ToDevice(p, selected->GetVerticalScale()));
            if (area.contains(d)) {
                painter.drawEllipse(d, 4.0 * s, 4.0 * s);
            }
        }
    }
    // The labels may reach beyond the curves' clip, so clipping is off while they are drawn. The
    // restore below brings back the clip state the caller had.
    painter.setClipping(false);
    if (data.AreAxisBoundariesShown()) {
        DrawBoundaryLabels(painter, data, area, transform, s);
    }
    painter.restore();
    return transform;
}

// Spaces the lines a tenth of the area apart and counts them outwards from the axes, so the grid
// moves with the axes and no line is drawn on an axis itself. With an area from 0 to 200 and axisY
// at 150, the step is 20: lines go up from 130 to 10 and down to 170 and 190.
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
        // An axis may lie outside the area, in which case steps are passed over until they enter
        // it. The cap ends the loop when they never do, as with a NaN position, for which no
        // comparison holds.
        for (int k = 1; k <= 10000; ++k) {
            const double y = axisY + dir * k * stepY;
            if ((dir < 0 && y <= area.top()) || (dir > 0 && y >= area.bottom())) {
                break;
            }
            if (y > area.top() && y < area.bottom()) {
                painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            }
        }
        for (int k = 1; k <= 10000; ++k) {
            const double x = axisX + dir * k * stepX;
            if ((dir < 0 && x <= area.left()) || (dir > 0 && x >= area.right())) {
                break;
            }
            if (x > area.left() && x < area.right()) {
                painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
            }
        }
    }
}

// Converts the points within the x range to device coordinates, reducing them when they far
// outnumber the device columns. pbThinned may be null; otherwise it is set on every path, and
// DrawChart uses it to leave out markers.
std::vector<QPointF> CChartRenderer::DevicePoints(const CChart& chart, const CChartRange& rangeX,
                                                  const CChartTransform& transform, bool* pbThinned) {
    std::vector<QPointF> result;
    if (pbThinned != nullptr) {
        *pbThinned = false;
    }
    // The span is half-open, last being one past the final index, so equal values mean that no
    // point is in range.
    const auto [first, last] = chart.SpanOfX(rangeX.min, rangeX.max);
    if (first >= last) {
        return result;
    }
    const std::vector<CChartPoint>& points = chart.GetPoints();
    const double vscale = chart.GetVerticalScale();
    const size_t count = last - first;
    const double columns = std::max(1.0, std::ceil(transform.GetArea().width));
    // Thinning yields up to four points per column, so it starts only above two per column. An
    // area 300.4 wide counts as 301 columns, and up to 602 points pass through unchanged.
    if (static_cast<double>(count) <= 2.0 * columns) {
        result.reserve(count);
        for (size_t i = first; i < last; ++i) {
            result.push_back(ToQt(transform.ToDevice(points[i], vscale)));
        }
        return result;
    }

    // More points than columns: per device column keep the first, lowest, highest and last point,
    // which draws the same line at a fraction of the cost.
    if (pbThinned != nullptr) {
        *pbThinned = true;
    }
    result.reserve(static_cast<size_t>(4.0 * columns) + 4);
    size_t i = first;
    // Each pass consumes the run of consecutive points that share one device column. The point
    // that ends a run is not consumed and becomes p0 of the next one. The inner loop advances i
    // before testing anything, so every pass makes progress.
    while (i < last) {
        const QPointF p0 = ToQt(transform.ToDevice(points[i], vscale));
        const double column = std::floor(p0.x());
        QPointF lo = p0;
        QPointF hi = p0;
        QPointF end = p0;
        // Positions count from 0 within the column, where 0 is p0. They let the extremes be
        // emitted in their original order and without repeats.
        size_t loAt = 0;
        size_t hiAt = 0;
        size_t n = 1;
        for (++i; i < last; ++i) {
            const QPointF p = ToQt(transform.ToDevice(points[i], vscale));
            if (std::floor(p.x()) != column) {
                break;
            }
            if (p.y() < lo.y()) {
                lo = p;
                loAt = n;
            }
            if (p.y() > hi.y()) {
                hi = p;
                hiAt = n;
            }
            end = p;
            ++n;
        }
        result.push_back(p0);
        // The extreme that came first is emitted first, so the line keeps its direction inside the
        // column. For y values 5, 9, 6, 2, 7 the highest is at 1 and the lowest at 3, which gives
        // 5, 9, 2, 7.
        const QPointF& a = loAt <= hiAt ? lo : hi;
        const QPointF& b = loAt <= hiAt ? hi : lo;
        const size_t aAt = std::min(loAt, hiAt);
        const size_t bAt = std::max(loAt, hiAt);
        // Position 0 means that the extreme is p0, which is already in the result. In a flat
        // column both extremes are, and just the first and last points remain.
        if (aAt != 0) {
            result.push_back(a);
        }
        if (bAt != 0 && bAt != aAt) {
            result.push_back(b);
        }
        // The later extreme can itself be the last point, as in 5, 9, 2, and must not be added
        // twice.
        if (n > 1 && bAt != n - 1) {
            result.push_back(end);
        }
    }
    return result;
}

void CChartRenderer::DrawCurve(QPainter& painter, const std::vector<QPointF>& points, double tension) {
    if (points.size() < 2) {
        return;
    }
    // Zero tension would give straight segments anyway, and a non-finite one would spoil the
    // control points, so both take the plain polyline.
    if (tension == 0.0 || !std::isfinite(tension)) {
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        return;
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
        // Each control point lies along the line joining the neighbours of its end point, so
        // adjoining segments share a direction where they meet. For (0,0), (30,0), (60,30) and
        // tension 0.5, k is 1/6 and the first segment has controls (5,0) and (20,-5).
        path.cubicTo(p1 + k * (p2 - p0), p2 - k * (p3 - p1), p2);
    }
    painter.drawPath(path);
}

// Draws one curve as crosses, or as a line with optional round markers. The brush must be empty
// while lines are drawn, because a path drawn with a brush would be filled as well.
void CChartRenderer::DrawChart(QPainter& painter, const CChart& chart, const CChartRange& rangeX,
                               const CChartTransform& transform, double scale) {
    bool bThinned = false;
    const std::vector<QPointF> points = DevicePoints(chart, rangeX, transform, &bThinned);
    if (points.empty()) {
        return;
    }
    const QColor colour = QColor::fromRgba(chart.GetColour());
    const double width = chart.GetPenWidth() * scale;
    QPen pen(colour, width, PenStyleOf(chart.GetDashStyle()), Qt::FlatCap, Qt::RoundJoin);
    // The highlight appears only at scale 1.0, which is why the 6.0 added to its pen width needs
    // no scaling.
    const bool bHighlight = chart.IsSelected() && scale == 1.0;
    const QPen highlightPen(Translucent(colour), width + 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setBrush(Qt::NoBrush);

    // This style returns from within the block, so neither the highlight nor the round markers
    // below apply to it. A lone point becomes an open circle, several points become crosses 6
    // scaled units across.
    if (chart.GetDashStyle() == CChart::DashNoLine) {
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        if (points.size() == 1) {
            const double r = MarkerDiameter * scale / 2.0;
            painter.drawEllipse(points.front(), r, r);
            return;
        }
        const double h = 3.0 * scale;
        for (const QPointF& p : points) {
            painter.drawLine(QPointF(p.x() - h, p.y()), QPointF(p.x() + h, p.y()));
            painter.drawLine(QPointF(p.x(), p.y() - h), QPointF(p.x(), p.y() + h));
        }
        return;
    }

    if (points.size() >= 2) {
        QPen linePen = pen;
        // Two points in range without markers are joined by a line at a quarter of the opacity.
        if (points.size() == 2 && !chart.ArePointsShown()) {
            linePen.setColor(Translucent(colour));
        }
        painter.setPen(linePen);
        DrawCurve(painter, points, chart.GetTension());
        if (bHighlight) {
            painter.setPen(highlightPen);
            DrawCurve(painter, points, chart.GetTension());
        }
    }

    const double diameter = MarkerDiameter * scale;
    // Markers are dropped once their average horizontal distance is below their diameter, as they
    // would merge into a band. At scale 1, 101 points over 500 pixels are 5 apart, less than 6, so
    // none are drawn. The size test also avoids dividing by zero for a single point.
    const bool bDense =
        bThinned || (points.size() > 1 &&
                     (points.back().x() - points.front().x()) / static_cast<double>(points.size() - 1) < diameter);
    // A single point gets its marker even when points are switched off, since no line can be drawn
    // through it and the chart would otherwise show nothing.
    if ((chart.ArePointsShown() || points.size() == 1) && !bDense) {
        const double r = diameter / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (const QPointF& p : points) {
            painter.drawEllipse(p, r, r);
        }
        // The highlight adds translucent rings around the markers; with the brush still set, it
        // would fill them a second time.
        painter.setBrush(Qt::NoBrush);
        if (bHighlight) {
            painter.setPen(highlightPen);
            for (const QPointF& p : points) {
                painter.drawEllipse(p, r, r);
            }
        }
    }
}

// Writes the smallest and largest x of the range beside the horizontal axis, at the left and right
// ends of the area.
void CChartRenderer::DrawBoundaryLabels(QPainter& painter, const CChartContainerData& data, const QRectF& area,
                                        const CChartTransform& transform, double scale) {
    const QFont font = ChartFont(7.0, true);
    painter.setFont(font);
    // Measuring against the painter's own device makes the text sizes match its resolution, which
    // can differ from the screen's.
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
        // With the axis inside the area, labels go below it unless they would cross the bottom
        // edge. For an axis at 95, height 14, bottom 100 and scale 1, 98 + 14 is too far, so the
        // top moves to 78.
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
    // The background is filled before the text so that grid lines and curves don't run through it.
    // The right label comes second and covers the left one where a narrow area makes them overlap.
    painter.fillRect(leftRect, background);
    painter.drawText(leftRect, Qt::AlignCenter, left);
    painter.fillRect(rightRect, background);
    painter.drawText(rightRect, Qt::AlignCenter, right);
}
