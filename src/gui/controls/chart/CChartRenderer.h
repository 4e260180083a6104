#pragma once

#include "chart/CChartContainerData.h"
#include "chart/CChartTransform.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>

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
        /** Label the axes with their values: x as whole numbers, y with the charts' precision. */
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

    /** The five values labelled along each axis when the axis values are shown: the range ends and
     *  the quarters between them, x rounded to whole numbers, y with precisionY decimals. */
    static QStringList AxisValueLabels(double lo, double hi, int precision);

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
    static void DrawAxisValues(QPainter& painter, const CChartContainerData& data, const QRectF& area, double scale);
    static void DrawBoundaryLabels(QPainter& painter, const CChartContainerData& data, const QRectF& area,
                                   const CChartTransform& transform, double scale);
};
