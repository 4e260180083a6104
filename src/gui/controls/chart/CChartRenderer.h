#pragma once

#include "chart/CChartContainerData.h"
#include "chart/CChartTransform.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

/**
 * Draws a chart container's contents: frame, axes, grid, curves with their markers, tracking,
 * highlights and the axis boundary labels. The same code paints the screen (device scale 1), the
 * saved images and the printed page (a larger device scale).
 */
class CChartRenderer {
public:
    static constexpr QRgb BackgroundColour = 0xFFFFFFFF;
    static constexpr QRgb BorderColour = 0xFF000000;
    static constexpr QRgb AxesColour = 0xFF000000;
    static constexpr QRgb TrackingColour = 0xFFFF0000;
    static constexpr QRgb GridColour = 0xFF808080;
    static constexpr QRgb HighlightColour = 0xFF8A2BE2;

    struct Options {
        /** Device units per screen pixel: 1 on the screen. */
        double scale = 1.0;
        /** Draw the dashed focus rectangle. */
        bool bFocus = false;
        /** The data window is open, so the tracked points get their circles. */
        bool bDataWndOpen = false;
        /** Draw the frame (background and border); a printed page leaves it out. */
        bool bFrame = true;
        /** Label the axes and the grid lines with their values. */
        bool bAxisValues = false;
    };

    /** The plot area inside the bounds (3 device pixels in on the screen, scaled when printing). */
    static QRectF PlotArea(const QRectF& bounds, double scale = 1.0);
    static CChartTransform::Area ToArea(const QRectF& rect) {
        return {rect.left(), rect.top(), rect.width(), rect.height()};
    }
    /** Paints into bounds and returns the mapping used. */
    static CChartTransform Draw(QPainter& painter, const CChartContainerData& data, const QRectF& bounds,
                                const Options& options);

    /** One value the axis values show: where it stands (device x of a vertical line when bX, else
     *  device y of a horizontal one), the value the mapping gives that line and its text. */
    struct AxisValue {
        bool bX = false;
        double pos = 0.0;
        double value = 0.0;
        QString text;
    };
    /** The values at the axes and at every grid line, those of the axes first, each with the
     *  decimals the step between the lines needs. Y values are the selected chart's (divided by its
     *  vertical scale), else the first shown chart's. */
    static std::vector<AxisValue> AxisValues(const CChartContainerData& data, const CChartTransform& transform);
    /** The grid lines on one side (dir -1 or 1) of an axis at axis, every step, strictly inside (lo, hi). */
    static std::vector<double> GridLines(double axis, int dir, double lo, double hi, double step);
    /** The decimals that state a value to a fiftieth of step. */
    static int DecimalsForStep(double step);

    /** The device points of one chart inside the X range. */
    static std::vector<QPointF> DevicePoints(const CChart& chart, const CChartRange& rangeX,
                                             const CChartTransform& transform);
    /** Draws one chart with the mapping. */
    static void DrawChart(QPainter& painter, const CChart& chart, const CChartRange& rangeX,
                          const CChartTransform& transform, double scale);
    /** The polyline of a cardinal spline through the points; tension 0 gives the points themselves. */
    static std::vector<QPointF> CurvePoints(const std::vector<QPointF>& points, double tension);
    /** Dash and gap lengths, in pen widths, of a chart dash style (empty for solid). */
    static std::vector<qreal> DashPattern(int dashStyle);
    /** The Qt dash pattern of a chart dash style (0..4). */
    static Qt::PenStyle PenStyleOf(int dashStyle);
    /** "Verdana" at a point size, or the sans-serif family when it is not installed. */
    static QFont ChartFont(double pointSize, bool bBold);

private:
    /** Per device column (from firstColumn) the lowest and highest y the curve takes there. */
    struct Envelope {
        int firstColumn = 0;
        std::vector<double> lo;
        std::vector<double> hi;
    };
    static Envelope MakeEnvelope(const std::vector<QPointF>& points);
    static void FillEnvelope(QPainter& painter, const Envelope& env, double width, const QColor& colour);
    static void StrokeLines(QPainter& painter, const std::vector<QPointF>& polyline, const QColor& colour, double width,
                            int dashStyle);
    static void DrawGrid(QPainter& painter, const QRectF& area, double axisX, double axisY, double scale);
    /** taken: rectangles already labelled, which the values keep clear of. */
    static void DrawAxisValues(QPainter& painter, const CChartContainerData& data, const QRectF& area,
                               const CChartTransform& transform, double scale, std::vector<QRectF> taken);
    /** Returns the two label rectangles. */
    static std::vector<QRectF> DrawBoundaryLabels(QPainter& painter, const CChartContainerData& data,
                                                  const QRectF& area, const CChartTransform& transform, double scale);
};
