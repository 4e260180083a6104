#pragma once

#include "chart/CChartPoint.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

/**
 * One line chart of a chart container: its look, its names and its points, kept sorted by x
 * ascending with the bounds of all points. Copies are deep.
 */
class CChart {
public:
    /** Turns a value into its display text with a number of decimals. */
    using ValueFormatter = std::function<std::string(double value, int precision)>;

    /** Dash style that draws no line, only a cross at every point. */
    static constexpr int32_t DashNoLine = 5;
    static constexpr double MinVerticalScale = 0.1;

    /** The default formatter: fixed notation with `precision` decimals (none when negative). */
    static std::string DefaultFormat(double value, int precision);

    CChart() = default;

    bool IsVisible() const {
        return m_bVisible;
    }
    void SetVisible(bool bVisible) {
        m_bVisible = bVisible;
    }
    bool IsSelected() const {
        return m_bSelected;
    }
    void SetSelected(bool bSelected) {
        m_bSelected = bSelected;
    }
    bool ArePointsShown() const {
        return m_bShowPnts;
    }
    void ShowPoints(bool bShow) {
        m_bShowPnts = bShow;
    }
    int32_t GetIndex() const {
        return m_index;
    }
    void SetIndex(int32_t index) {
        m_index = index;
    }
    uint32_t GetColour() const {
        return m_colour;
    }
    void SetColour(uint32_t argb) {
        m_colour = argb;
    }
    int32_t GetDashStyle() const {
        return m_dashStyle;
    }
    void SetDashStyle(int32_t style) {
        m_dashStyle = style;
    }
    float GetPenWidth() const {
        return m_penWidth;
    }
    void SetPenWidth(float width) {
        m_penWidth = width;
    }
    float GetTension() const {
        return m_tension;
    }
    void SetTension(float tension) {
        m_tension = tension;
    }
    int32_t GetPrecisionY() const {
        return m_precisionY;
    }
    void SetPrecisionY(int32_t precision) {
        m_precisionY = precision;
    }
    double GetVerticalScale() const {
        return m_verticalScale;
    }
    /** Never below MinVerticalScale; a value that is not a number is ignored. */
    void SetVerticalScale(double scale);

    const std::string& GetName() const {
        return m_name;
    }
    void SetName(std::string name) {
        m_name = std::move(name);
    }
    const std::string& GetNameY() const {
        return m_nameY;
    }
    void SetNameY(std::string nameY) {
        m_nameY = std::move(nameY);
    }

    /** An empty formatter stands for the default one. */
    void SetFormatter(ValueFormatter formatter) {
        m_formatter = std::move(formatter);
    }
    const ValueFormatter& GetFormatter() const {
        return m_formatter;
    }
    std::string FormatValue(double value, int precision) const;
    /** A y value with this chart's Y precision. */
    std::string FormatY(double y) const {
        return FormatValue(y, m_precisionY);
    }

    double GetMinX() const {
        return m_minX;
    }
    double GetMaxX() const {
        return m_maxX;
    }
    double GetMinY() const {
        return m_minY;
    }
    double GetMaxY() const {
        return m_maxY;
    }

    const std::vector<CChartPoint>& GetPoints() const {
        return m_points;
    }
    size_t GetPointCount() const {
        return m_points.size();
    }
    bool HasPoints() const {
        return !m_points.empty();
    }

    /** Replaces the points: sorted by x (stable), bounds recomputed. Points with a non-finite
     *  coordinate are dropped, they could neither be sorted nor drawn. */
    void SetPoints(std::vector<CChartPoint> points);
    /** Merges points into the sorted list in time proportional to the points added when they all
     *  lie at or after the last x (the usual case of a growing run). Returns true when a point was
     *  added. */
    bool AppendPoints(std::vector<CChartPoint> points);

    /** Indices [first, last) of the points with x in [x0, x1]. */
    std::pair<size_t, size_t> SpanOfX(double x0, double x1) const;
    /** The points nearest to x: the one with the nearest x, or both neighbours when x lies
     *  exactly halfway; several points sharing that x are all returned. Empty for no points. */
    std::vector<CChartPoint> PointsNearX(double x) const;

private:
    void RecomputeBounds();

    bool m_bVisible = true;
    bool m_bSelected = false;
    bool m_bShowPnts = true;
    int32_t m_index = -1;
    uint32_t m_colour = 0xff000000u;
    int32_t m_dashStyle = 0;
    float m_penWidth = 2.0f;
    float m_tension = 0.0f;
    double m_minX = std::numeric_limits<double>::max();
    double m_maxX = -std::numeric_limits<double>::max();
    double m_minY = std::numeric_limits<double>::max();
    double m_maxY = -std::numeric_limits<double>::max();
    int32_t m_precisionY = 3;
    double m_verticalScale = 1.0;
    std::string m_name;
    std::string m_nameY = "Y";
    ValueFormatter m_formatter;
    std::vector<CChartPoint> m_points;
};
