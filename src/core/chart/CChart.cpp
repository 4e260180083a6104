/*
 * Keeps the points of one chart sorted by x, so that range and nearest-point queries can use
 * binary search and the x bounds are simply the first and last point. SetPoints and AppendPoints
 * drop non-finite points and sort what is left before anything reaches m_points. SpanOfX and
 * PointsNearX depend on that order. Both setters must also leave the four bounds in step with the
 * points.
 */
#include "chart/CChart.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace {

bool ByX(const CChartPoint& a, const CChartPoint& b) {
    return a.x < b.x;
}

void DropNonFinite(std::vector<CChartPoint>& points) {
    // A NaN x would break the strict ordering that the sort and the binary searches need.
    std::erase_if(points, [](const CChartPoint& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
}

} // namespace

std::string CChart::DefaultFormat(double value, int precision) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(std::clamp(precision, 0, 17)) << value;
    return os.str();
}

void CChart::SetVerticalScale(double scale) {
    // std::max(NaN, MinVerticalScale) returns the NaN, so the lower limit below would not stop it.
    if (std::isnan(scale)) {
        return;
    }
    m_verticalScale = std::max(scale, MinVerticalScale);
}

std::string CChart::FormatValue(double value, int precision) const {
    return m_formatter ? m_formatter(value, precision) : DefaultFormat(value, precision);
}

void CChart::SetPoints(std::vector<CChartPoint> points) {
    DropNonFinite(points);
    std::stable_sort(points.begin(), points.end(), ByX);
    m_points = std::move(points);
    RecomputeBounds();
}

bool CChart::AppendPoints(std::vector<CChartPoint> points) {
    DropNonFinite(points);
    if (points.empty()) {
        return false;
    }
    std::stable_sort(points.begin(), points.end(), ByX);
    // An equal x still counts as in order, because new points go behind old ones with the same x.
    const bool bInOrder = m_points.empty() || points.front().x >= m_points.back().x;
    const auto oldSize = static_cast<std::ptrdiff_t>(m_points.size());
    // Adding points can only widen the y bounds, so the old points need no second pass. With no
    // points yet, the bounds hold the reversed limits and the first value replaces them.
    for (const CChartPoint& p : points) {
        m_minY = std::min(m_minY, p.y);
        m_maxY = std::max(m_maxY, p.y);
    }
    m_points.insert(m_points.end(), points.begin(), points.end());
    if (!bInOrder) {
        // Old points first among equal x, so earlier values keep their place.
        std::inplace_merge(m_points.begin(), m_points.begin() + oldSize, m_points.end(), ByX);
    }
    m_minX = m_points.front().x;
    m_maxX = m_points.back().x;
    return true;
}

// With x values 1, 2, 2, 5 the interval [2, 4] gives {1, 3}. The second search starts at the first
// result, so an interval with x1 below x0 gives an empty span.
std::pair<size_t, size_t> CChart::SpanOfX(double x0, double x1) const {
    const auto first =
        std::lower_bound(m_points.begin(), m_points.end(), x0, [](const CChartPoint& p, double x) { return p.x < x; });
    const auto last =
        std::upper_bound(first, m_points.end(), x1, [](double x, const CChartPoint& p) { return x < p.x; });
    return {static_cast<size_t>(first - m_points.begin()), static_cast<size_t>(last - m_points.begin())};
}

std::vector<CChartPoint> CChart::PointsNearX(double x) const {
    std::vector<CChartPoint> result;
    if (m_points.empty() || std::isnan(x)) {
        return result;
    }
    const auto upper =
        std::lower_bound(m_points.begin(), m_points.end(), x, [](const CChartPoint& p, double v) { return p.x < v; });
    double nearX = 0.0;
    if (upper == m_points.end()) {
        nearX = m_points.back().x;
    } else if (upper == m_points.begin() || upper->x == x) {
        nearX = upper->x;
    } else {
        const double below = std::prev(upper)->x;
        const double dBelow = x - below;
        const double dAbove = upper->x - x;
        // With neighbours at 1 and 3, x = 2 returns the points of both, lower x first, while x =
        // 2.5 returns those at 3.
        if (dBelow == dAbove) {
            auto [b0, b1] = SpanOfX(below, below);
            auto [a0, a1] = SpanOfX(upper->x, upper->x);
            result.assign(m_points.begin() + static_cast<std::ptrdiff_t>(b0),
                          m_points.begin() + static_cast<std::ptrdiff_t>(b1));
            result.insert(result.end(), m_points.begin() + static_cast<std::ptrdiff_t>(a0),
                          m_points.begin() + static_cast<std::ptrdiff_t>(a1));
            return result;
        }
        nearX = dBelow < dAbove ? below : upper->x;
    }
    // nearX is copied from a stored point, so the exact comparison finds it and its duplicates.
    auto [first, last] = SpanOfX(nearX, nearX);
    result.assign(m_points.begin() + static_cast<std::ptrdiff_t>(first),
                  m_points.begin() + static_cast<std::ptrdiff_t>(last));
    return result;
}

void CChart::RecomputeBounds() {
    // Reversed limits let the first real value win each min and max, and they remain as the bounds
    // of an empty chart.
    m_minX = std::numeric_limits<double>::max();
    m_maxX = -std::numeric_limits<double>::max();
    m_minY = std::numeric_limits<double>::max();
    m_maxY = -std::numeric_limits<double>::max();
    if (m_points.empty()) {
        return;
    }
    m_minX = m_points.front().x;
    m_maxX = m_points.back().x;
    for (const CChartPoint& p : m_points) {
        m_minY = std::min(m_minY, p.y);
        m_maxY = std::max(m_maxY, p.y);
    }
}
