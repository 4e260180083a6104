/*
 * Holds the charts of one container by index, together with the shown x and y ranges, their undo
 * histories, the selection with its marked points, and the tracked x. Zooming, moving, keys and
 * wheel turns end in a few methods that follow one order: check the request, save the old range,
 * set the new one, notify, then refresh the data window and redraw. Notifications carry the
 * current ranges, so state has to be changed before Notify is called. The view is optional, and
 * the helpers that call it do nothing without one. An index of -1 means no chart.
 */
#include "chart/CChartContainerData.h"

#include "chart/CChartViewBase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

/** Byte offsets of the code points of a UTF-8 text (a stray byte counts as one character). */
std::vector<size_t> CharStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so each byte of another form starts a
        // character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) {
            starts.push_back(i);
        }
    }
    return starts;
}

/** A long name keeps its first 16 characters, "^" and its last character. */
std::string ShortenName(const std::string& name) {
    const std::vector<size_t> starts = CharStarts(name);
    if (starts.size() <= CChartContainerData::MaxNameLength) {
        return name;
    }
    // Two places are reserved for "^" and the last character, so a shortened name has exactly
    // MaxNameLength characters. Cutting at character starts keeps multi-byte characters whole.
    const size_t keep = CChartContainerData::MaxNameLength - 2;
    return name.substr(0, starts[keep]) + "^" + name.substr(starts.back());
}

/** 1% of |v|, or 0.01 at v = 0, so a single value still gets a range with a span. */
double OnePercent(double v) {
    const double unit = std::abs(v) * 0.01;
    // The product is tested and not v, because a tiny v can underflow to zero here and would leave
    // the range without a span.
    return unit > 0.0 ? unit : 0.01;
}

// The value stays at the lower end: 50 becomes [50, 50.5].
void WidenX(CChartRange& r) {
    if (r.min == r.max) {
        r.max += OnePercent(r.min);
    }
}

// The value ends up four fifths of the way up the range: 50 becomes [48, 50.5], and 0 becomes
// [-0.04, 0.01].
void WidenY(CChartRange& r) {
    if (r.min == r.max) {
        const double unit = OnePercent(r.min);
        const double y = r.min;
        r.min = y - 4.0 * unit;
        r.max = y + unit;
    }
}

// An invalid range holds no data yet, so it is replaced and not merged with the new bounds.
void Grow(CChartRange& r, double lo, double hi) {
    if (r.IsValid()) {
        r.min = std::min(r.min, lo);
        r.max = std::max(r.max, hi);
    } else {
        r = {lo, hi};
    }
}

/** A range zoom and move can work on: a positive, finite span. */
bool IsUsable(const CChartRange& r) {
    // A NaN end fails the first comparison. The second test catches finite ends whose difference
    // overflows to infinity.
    return r.min < r.max && std::isfinite(r.Span());
}

/** Zoom in around an optional point; without a usable point both ends move in by 10%. */
CChartRange ZoomRange(const CChartRange& r, std::optional<double> point) {
    const double w = r.Span();
    CChartRange z = r;
    // The distance to the nearer end is cut from both ends, so the centre of the range stays put.
    // In [0, 10] point 3 gives [3, 7] and point 8 gives [2, 8]. Point 5 would leave nothing, so
    // the exact middle gets 10% of the span on each side, [4, 6]. A point on an end changes
    // nothing, and the callers report that as no zoom.
    if (point && *point >= r.min && *point <= r.max) {
        const double dLow = *point - r.min;
        const double dHigh = r.max - *point;
        if (dLow < dHigh) {
            z.min += dLow;
            z.max -= dLow;
        } else if (dHigh < dLow) {
            z.min += dHigh;
            z.max -= dHigh;
        } else {
            z = {*point - 0.1 * w, *point + 0.1 * w};
        }
    } else {
        z.min += 0.1 * w;
        z.max -= 0.1 * w;
    }
    return z;
}

} // namespace

CChartContainerData::CChartContainerData(const CChartContainerData& other) {
    // CopyData leaves out the view, the notify callback, the owner value and the histories, so the
    // new container does not take them over from the source.
    CopyData(other);
}

int32_t CChartContainerData::AddChart(bool bVisible, bool bShowPnts, const std::string& name, const std::string& nameY,
                                      int32_t precisionY, int32_t dashStyle, float penWidth, float tension,
                                      uint32_t colour, std::vector<CChartPoint> points, bool bRedraw,
                                      CChart::ValueFormatter formatter) {
    // The next index is the largest one plus one, which would overflow here.
    if (!m_charts.empty() && m_charts.rbegin()->first == std::numeric_limits<int32_t>::max()) {
        return -1;
    }
    // Gaps are not filled: indices 0, 1 and 4 lead to 5. Removing the chart with the largest index
    // makes that index available again.
    const int32_t index = m_charts.empty() ? 0 : m_charts.rbegin()->first + 1;

    std::string chartName;
    if (name.empty()) {
        chartName = "Cnart_" + std::to_string(index);
    } else {
        chartName = ShortenName(name);
        // The shortened name is the one compared, since two different long names can shorten to
        // the same text. The suffix is added after shortening and is not cut.
        if (GetChartIdx(chartName) != -1) {
            chartName += "_" + std::to_string(index);
        }
    }

    CChart chart;
    chart.SetIndex(index);
    chart.SetVisible(bVisible);
    chart.ShowPoints(bShowPnts);
    chart.SetName(std::move(chartName));
    if (!nameY.empty()) {
        chart.SetNameY(nameY);
    }
    chart.SetPrecisionY(precisionY);
    chart.SetDashStyle(dashStyle);
    chart.SetPenWidth(penWidth);
    chart.SetTension(tension);
    chart.SetColour(colour);
    chart.SetFormatter(std::move(formatter));
    chart.SetPoints(std::move(points));

    const auto [it, bInserted] = m_charts.emplace(index, std::move(chart));
    if (!bInserted) {
        return -1;
    }
    const CChart& added = it->second;
    // A chart without points has reversed limits as bounds, which must not get into the ranges.
    if (added.HasPoints()) {
        // While zoomed, the range to come back to grows, not the zoomed one.
        CChartRange& rx = m_historyX.empty() ? m_rangeX : m_historyX.back();
        Grow(rx, added.GetMinX(), added.GetMaxX());
        WidenX(rx);
        CChartRange& ry = m_historyY.empty() ? m_rangeY : m_historyY.back();
        Grow(ry, added.GetMinY(), added.GetMaxY());
        WidenY(ry);
    }
    if (m_bTracking) {
        RefreshDataWnd();
    }
    Redraw(bRedraw);
    return index;
}

// Returns false when the chart is unknown or when no point is left after the chart has dropped the
// non-finite ones. In these cases ranges and view stay untouched.
bool CChartContainerData::AppendPoints(int32_t index, std::vector<CChartPoint> points, bool bRedraw) {
    CChart* chart = FindChart(index);
    if (chart == nullptr || points.empty()) {
        return false;
    }
    if (!chart->AppendPoints(std::move(points))) {
        return false;
    }
    RefreshDataWnd();
    // With bRedraw and a visible chart, both ranges are set to the bounds of this chart alone,
    // without regard to other charts. Otherwise they keep their values. The histories are not
    // changed and no notification is sent.
    if (bRedraw && chart->IsVisible()) {
        m_rangeX = {chart->GetMinX(), chart->GetMaxX()};
        WidenX(m_rangeX);
        m_rangeY = {chart->GetMinY(), chart->GetMaxY()};
        WidenY(m_rangeY);
        Redraw(true);
    }
    return true;
}

// The pointer refers to the entry inside m_charts. It must not be used after that chart is removed
// or the charts are replaced, as CopyData does.
CChart* CChartContainerData::FindChart(int32_t index) {
    const auto it = m_charts.find(index);
    return it == m_charts.end() ? nullptr : &it->second;
}

const CChart* CChartContainerData::FindChart(int32_t index) const {
    const auto it = m_charts.find(index);
    return it == m_charts.end() ? nullptr : &it->second;
}

// Names are compared exactly. If several charts share a name, the one with the lowest index is
// returned.
int32_t CChartContainerData::GetChartIdx(const std::string& name) const {
    for (const auto& [index, chart] : m_charts) {
        if (chart.GetName() == name) {
            return index;
        }
    }
    return -1;
}

std::string CChartContainerData::GetChartName(int32_t index) const {
    const CChart* chart = FindChart(index);
    return chart == nullptr ? std::string() : chart->GetName();
}

bool CChartContainerData::RemoveChart(int32_t index, bool bRedraw) {
    if (m_charts.erase(index) == 0) {
        return false;
    }
    // Marked points belong to the selected chart, so they go with it. The ranges are left as they
    // are, even if the removed chart had set their limits.
    if (m_selected == index) {
        m_selected = -1;
        m_marked.clear();
    }
    RefreshDataWnd();
    Redraw(bRedraw);
    return true;
}

void CChartContainerData::RemoveAllCharts(bool bRedraw) {
    m_charts.clear();
    m_rangeX = {};
    m_rangeY = {};
    m_historyX.clear();
    m_historyY.clear();
    m_zoomPointX.reset();
    m_zoomPointY.reset();
    m_trackedX.reset();
    m_selected = -1;
    m_marked.clear();
    RefreshDataWnd();
    Redraw(bRedraw);
}

bool CChartContainerData::ShowChart(int32_t index, bool bShow, bool bRedraw) {
    CChart* chart = FindChart(index);
    if (chart == nullptr) {
        return false;
    }
    chart->SetVisible(bShow);
    RefreshDataWnd();
    Redraw(bRedraw);
    return true;
}

bool CChartContainerData::ShowChartPoints(int32_t index, bool bShow, bool bRedraw) {
    CChart* chart = FindChart(index);
    if (chart == nullptr) {
        return false;
    }
    chart->ShowPoints(bShow);
    Redraw(bRedraw);
    return true;
}

void CChartContainerData::ShowAllCharts(bool bRedraw) {
    for (auto& [index, chart] : m_charts) {
        chart.SetVisible(true);
    }
    RefreshDataWnd();
    Redraw(bRedraw);
}

size_t CChartContainerData::CountVisibleCharts() const {
    return static_cast<size_t>(
        std::count_if(m_charts.begin(), m_charts.end(), [](const auto& entry) { return entry.second.IsVisible(); }));
}

bool CChartContainerData::HasVisibleData() const {
    return std::any_of(m_charts.begin(), m_charts.end(),
                       [](const auto& entry) { return entry.second.IsVisible() && entry.second.HasPoints(); });
}

// Hidden charts count too, just as in the search TogglePoints makes when nothing is selected.
bool CChartContainerData::HasChartWithEnoughPoints() const {
    return std::any_of(m_charts.begin(), m_charts.end(),
                       [](const auto& entry) { return entry.second.GetPointCount() >= EnoughPoints; });
}

std::string CChartContainerData::FormatX(double x) const {
    return m_formatterX ? m_formatterX(x, m_precisionX) : CChart::DefaultFormat(x, m_precisionX);
}

// Sets the range directly: it is not checked, not saved for UndoX and not notified.
void CChartContainerData::SetRangeX(const CChartRange& range, bool bRedraw) {
    m_rangeX = range;
    Redraw(bRedraw);
}

void CChartContainerData::SetRangeY(const CChartRange& range, bool bRedraw) {
    m_rangeY = range;
    Redraw(bRedraw);
}

bool CChartContainerData::ZoomInX() {
    // The zoom point is used up by this call even when the zoom fails, so a later zoom cannot pick
    // up an old point.
    const std::optional<double> point = std::exchange(m_zoomPointX, std::nullopt);
    if (!IsUsable(m_rangeX)) {
        return false;
    }
    const CChartRange zoomed = ZoomRange(m_rangeX, point);
    // Repeated zooming can shrink the span until rounding makes both ends equal. Such a range is
    // refused, and so is one that did not change, so neither leaves an undo step.
    if (!IsUsable(zoomed) || zoomed == m_rangeX) {
        return false;
    }
    // PushX takes no argument and has to run while m_rangeX still holds the old range.
    PushX();
    m_rangeX = zoomed;
    Notify(CN_RANGE_X);
    RefreshDataWnd();
    Redraw(true);
    return true;
}

bool CChartContainerData::ZoomInY() {
    const std::optional<double> point = std::exchange(m_zoomPointY, std::nullopt);
    if (!IsUsable(m_rangeY)) {
        return false;
    }
    const CChartRange zoomed = ZoomRange(m_rangeY, point);
    if (!IsUsable(zoomed) || zoomed == m_rangeY) {
        return false;
    }
    PushY();
    m_rangeY = zoomed;
    Notify(CN_RANGE_Y);
    RefreshDataWnd();
    Redraw(true);
    return true;
}

bool CChartContainerData::MoveX(double fraction) {
    if (!IsUsable(m_rangeX) || !std::isfinite(fraction) || fraction == 0.0) {
        return false;
    }
    // The fraction refers to the current span, so a step gets smaller as the user zooms in: 0.01
    // moves [0, 200] to [2, 202]. Each move is an undo step of its own.
    const double shift = fraction * m_rangeX.Span();
    PushX();
    m_rangeX = {m_rangeX.min + shift, m_rangeX.max + shift};
    Notify(CN_RANGE_X);
    RefreshDataWnd();
    Redraw(true);
    return true;
}

bool CChartContainerData::MoveY(double fraction) {
    if (!IsUsable(m_rangeY) || !std::isfinite(fraction) || fraction == 0.0) {
        return false;
    }
    const double shift = fraction * m_rangeY.Span();
    PushY();
    m_rangeY = {m_rangeY.min + shift, m_rangeY.max + shift};
    Notify(CN_RANGE_Y);
    RefreshDataWnd();
    Redraw(true);
    return true;
}

// The axes are handled separately: a missing, unusable or unchanged range is skipped and the other
// one still applies. If both change, there are two notifications, and the first still carries the
// old y range. The data window and the view are updated once, at the end.
bool CChartContainerData::ZoomTo(const std::optional<CChartRange>& rangeX, const std::optional<CChartRange>& rangeY) {
    bool bChanged = false;
    if (rangeX && IsUsable(*rangeX) && *rangeX != m_rangeX) {
        PushX();
        m_rangeX = *rangeX;
        Notify(CN_RANGE_X);
        bChanged = true;
    }
    if (rangeY && IsUsable(*rangeY) && *rangeY != m_rangeY) {
        PushY();
        m_rangeY = *rangeY;
        Notify(CN_RANGE_Y);
        bChanged = true;
    }
    if (bChanged) {
        RefreshDataWnd();
        Redraw(true);
    }
    return bChanged;
}

bool CChartContainerData::UndoX() {
    if (m_historyX.empty()) {
        return false;
    }
    // Takes back one zoom or move on this axis. The y history is independent and stays as it is.
    m_rangeX = m_historyX.back();
    m_historyX.pop_back();
    Notify(CN_RANGE_X);
    RefreshDataWnd();
    Redraw(true);
    return true;
}

bool CChartContainerData::UndoY() {
    if (m_historyY.empty()) {
        return false;
    }
    m_rangeY = m_historyY.back();
    m_historyY.pop_back();
    Notify(CN_RANGE_Y);
    RefreshDataWnd();
    Redraw(true);
    return true;
}

bool CChartContainerData::Refresh() {
    if (m_historyX.empty() && m_historyY.empty()) {
        return false;
    }
    // The front entry is the oldest, so this skips all steps in between, where UndoX would go back
    // one. An axis without history keeps its range. Both axes share a single CN_REFRESH
    // notification.
    if (!m_historyX.empty()) {
        m_rangeX = m_historyX.front();
    }
    if (!m_historyY.empty()) {
        m_rangeY = m_historyY.front();
    }
    m_historyX.clear();
    m_historyY.clear();
    Notify(CN_REFRESH);
    RefreshDataWnd();
    Redraw(true);
    return true;
}

// Passing -1 clears the selection, since no chart has that index and both lookups then find
// nothing. An unknown index is refused before anything changes. Marked points are cleared even
// when the same chart is selected again. Redrawing is left to the caller.
bool CChartContainerData::SelectChart(int32_t index) {
    if (index != -1 && FindChart(index) == nullptr) {
        return false;
    }
    // The old flag is cleared before the new one is set, so selecting the same chart again leaves
    // it selected.
    if (CChart* old = FindChart(m_selected)) {
        old->SetSelected(false);
    }
    m_selected = index;
    m_marked.clear();
    if (CChart* chart = FindChart(index)) {
        chart->SetSelected(true);
    }
    return true;
}

// Gives a range without a span some width for drawing: 10 becomes [5, 15], -4 becomes [-6, -2] and
// 0 becomes [-1, 1]. Other ranges, including invalid ones, are returned unchanged.
CChartRange CChartContainerData::Drawable(const CChartRange& range) {
    if (!range.IsValid() || range.Span() != 0.0 || !std::isfinite(range.min)) {
        return range;
    }
    const double half = range.min != 0.0 ? std::abs(range.min) / 2.0 : 1.0;
    return {range.min - half, range.max + half};
}

// Charts are tried in index order and the first one with a point close enough wins, even if a
// later chart has a nearer point. Hidden and empty charts cannot be hit. Returns -1 and changes
// nothing when no point is hit.
int32_t CChartContainerData::SelectChartAt(double px, double py, const CChartTransform& transform) {
    constexpr double HitDistance = 6.0;
    if (!transform.IsValid()) {
        return -1;
    }
    const double x0 = transform.ToDataX(px - HitDistance);
    const double x1 = transform.ToDataX(px + HitDistance);
    for (const auto& [index, chart] : m_charts) {
        if (!chart.IsVisible() || !chart.HasPoints()) {
            continue;
        }
        // Only points within HitDistance in x need a look, and the sorted points make that span
        // cheap to find. The min and max keep the interval in order if the transform runs x from
        // right to left.
        const auto [first, last] = chart.SpanOfX(std::min(x0, x1), std::max(x0, x1));
        const CChartPoint* best = nullptr;
        double bestDist = std::numeric_limits<double>::max();
        for (size_t i = first; i < last; ++i) {
            const CChartPoint& p = chart.GetPoints()[i];
            // The vertical scale of the chart is passed on, so the comparison is made with the
            // point's scaled position.
            const CChartPoint d = transform.ToDevice(p, chart.GetVerticalScale());
            const double dx = std::abs(d.x - px);
            const double dy = std::abs(d.y - py);
            // Both offsets must be below 6, and the smallest sum decides. Offsets (5, 1) with sum
            // 6 therefore beat (4, 4) with sum 8. On equal sums the earlier point stays.
            if (dx < HitDistance && dy < HitDistance && dx + dy < bestDist) {
                bestDist = dx + dy;
                best = &p;
            }
        }
        if (best != nullptr) {
            const CChartPoint hit = *best;
            // SelectChart would clear the marked points, so it is skipped for the chart already
            // selected. That way several points of one chart can be marked one after another.
            if (m_selected != index) {
                SelectChart(index);
            }
            ToggleMarkedPoint(hit);
            RefreshDataWnd();
            Redraw(true);
            return index;
        }
    }
    return -1;
}

void CChartContainerData::ToggleMarkedPoint(const CChartPoint& point) {
    const auto it = std::find(m_marked.begin(), m_marked.end(), point);
    if (it != m_marked.end()) {
        m_marked.erase(it);
    } else {
        m_marked.push_back(point);
    }
}

// Returns an empty string on success and otherwise the message to show.
std::string CChartContainerData::TogglePoints() {
    // Without a selection, the chart with the lowest index that has at least EnoughPoints points
    // is selected, and it stays selected afterwards.
    if (m_selected == -1) {
        const auto it = std::find_if(m_charts.begin(), m_charts.end(),
                                     [](const auto& entry) { return entry.second.GetPointCount() >= EnoughPoints; });
        if (it == m_charts.end()) {
            return MsgSelectChartWithPoints;
        }
        SelectChart(it->first);
    }
    CChart* chart = FindChart(m_selected);
    if (chart == nullptr) {
        return MsgSelectChartWithPoints;
    }
    chart->ShowPoints(!chart->ArePointsShown());
    Notify(CN_POINTS, m_selected, chart->ArePointsShown());
    Redraw(true);
    return {};
}

bool CChartContainerData::ChangeVerticalScale(int steps, double clientHeight, double pixelsPerUnitY) {
    CChart* chart = FindChart(m_selected);
    if (chart == nullptr || !chart->ArePointsShown() || !chart->HasPoints() || steps == 0) {
        return false;
    }
    const double maxAbs = std::max(std::abs(chart->GetMinY()), std::abs(chart->GetMaxY()));
    // One step changes the scale so that step * maxAbs * pixelsPerUnitY is 1% of the client
    // height. With a height of 500, 10 pixels per unit and a largest |y| of 20, the step is 0.025.
    const double step = 0.01 * clientHeight / pixelsPerUnitY / maxAbs;
    // If all y values are 0, the division gives infinity or NaN. A non-positive height or pixel
    // ratio can give a step that is zero or negative. Neither may reach the scale.
    if (!std::isfinite(step) || step <= 0.0) {
        return false;
    }
    const double before = chart->GetVerticalScale();
    chart->SetVerticalScale(before + steps * step);
    // SetVerticalScale stops at MinVerticalScale, so scaling down further changes nothing and is
    // not notified.
    if (chart->GetVerticalScale() == before) {
        return false;
    }
    Notify(CN_SCALE, m_selected);
    Redraw(true);
    return true;
}

bool CChartContainerData::OnKey(ChartKey key, double clientHeight, double pixelsPerUnitY) {
    // Left and Right move the x range whether or not a chart is selected, so they are handled
    // before the keys whose effect depends on the selection.
    switch (key) {
    case ChartKey::Left:
        return MoveX(-0.01);
    case ChartKey::Right:
        return MoveX(0.01);
    default:
        break;
    }
    int steps = 0;
    double fraction = 0.0;
    switch (key) {
    case ChartKey::PageUp:
        steps = 10;
        fraction = 0.1;
        break;
    case ChartKey::PageDown:
        steps = -10;
        fraction = -0.1;
        break;
    case ChartKey::Up:
        steps = 1;
        fraction = 0.01;
        break;
    case ChartKey::Down:
        steps = -1;
        fraction = -0.01;
        break;
    default:
        return false;
    }
    // With a selection, the vertical keys change the scale of that chart only. If that is refused,
    // the y range does not move instead.
    if (m_selected != -1) {
        return ChangeVerticalScale(steps, clientHeight, pixelsPerUnitY);
    }
    return MoveY(fraction);
}

bool CChartContainerData::OnWheel(int turns, bool bShift, bool bCtrl, double clientHeight, double pixelsPerUnitY) {
    if (turns == 0) {
        return false;
    }
    // Shift takes precedence over Ctrl. Positive turns move the range towards lower x: 3 turns
    // shift it down by 3% of its span. A turn without a modifier is reported as not handled.
    if (bShift) {
        return MoveX(-0.01 * turns);
    }
    if (bCtrl && m_selected != -1) {
        return ChangeVerticalScale(turns, clientHeight, pixelsPerUnitY);
    }
    return false;
}

bool CChartContainerData::ToggleChartVisibility(int32_t index) {
    CChart* chart = FindChart(index);
    if (chart == nullptr) {
        return false;
    }
    chart->SetVisible(!chart->IsVisible());
    // Sent after the flip, so the flag is the new state. ShowChart changes the same state without
    // a notification.
    Notify(CN_VISIBILITY, index, chart->IsVisible());
    RefreshDataWnd();
    Redraw(true);
    return true;
}

bool CChartContainerData::SetTracking(bool bOn) {
    // Tracking can start only when a visible chart has points, but it can be switched off at any
    // time. Asking for the current state returns false.
    if (bOn == m_bTracking || (bOn && !HasVisibleData())) {
        return false;
    }
    m_bTracking = bOn;
    if (!bOn) {
        // Forgets the position, so switching tracking on again does not bring back the old one.
        m_trackedX.reset();
    }
    Notify(CN_TRACKING, -1, bOn);
    Redraw(true);
    return true;
}

// Zooming or moving can leave the tracked x outside the range. It is then kept but not shown, and
// it shows again once the range includes it.
bool CChartContainerData::IsTrackedXShown() const {
    return m_bTracking && m_trackedX && *m_trackedX >= m_rangeX.min && *m_trackedX <= m_rangeX.max;
}

std::vector<CChartPoint> CChartContainerData::GetTrackedPoints(int32_t index) const {
    const CChart* chart = FindChart(index);
    if (chart == nullptr || !chart->IsVisible() || !IsTrackedXShown()) {
        return {};
    }
    std::vector<CChartPoint> points = chart->PointsNearX(*m_trackedX);
    // The nearest point is searched among all points of the chart, so it may lie outside the shown
    // range. In range [0, 10] with points at 5 and 11, a tracked x of 9 finds 11, which is
    // dropped. The result is then empty and does not fall back to 5.
    std::erase_if(points, [this](const CChartPoint& p) { return p.x < m_rangeX.min || p.x > m_rangeX.max; });
    return points;
}

void CChartContainerData::SetOwnerValue(intptr_t value, bool bRedraw) {
    m_ownerValue = value;
    Redraw(bRedraw);
}

void CChartContainerData::CopyFrom(const CChartContainerData& other) {
    // Copying onto itself would otherwise close the child windows and lose the histories.
    if (&other == this) {
        return;
    }
    if (m_pView != nullptr) {
        // Child windows are closed while the old charts still exist, before CopyData replaces
        // them.
        m_pView->CloseChildWindows();
    }
    CopyData(other);
    // The saved ranges belong to the replaced charts, so undoing to them would make no sense for
    // the new ones.
    m_historyX.clear();
    m_historyY.clear();
}

void CChartContainerData::Reset() {
    if (m_pView != nullptr) {
        m_pView->CloseChildWindows();
    }
    // A new container supplies the default values, so they are not repeated here. View and notify
    // callback are kept, as CopyData does not touch them. The owner value is not part of CopyData
    // either and is reset separately below.
    const CChartContainerData defaults;
    CopyData(defaults);
    m_historyX.clear();
    m_historyY.clear();
    m_ownerValue = 0;
}

// A selected chart comes first, even if it is hidden. Without a selection, the choice is clear
// only when exactly one chart is visible. In the other cases the result is -1 and message tells
// why, while on success message is empty.
int32_t CChartContainerData::ChartForDataView(std::string& message) const {
    message.clear();
    if (m_charts.empty()) {
        message = MsgContainerEmpty;
        return -1;
    }
    if (m_selected != -1) {
        if (FindChart(m_selected) == nullptr) {
            message = MsgCantFindSelected;
            return -1;
        }
        return m_selected;
    }
    if (CountVisibleCharts() == 1) {
        for (const auto& [index, chart] : m_charts) {
            if (chart.IsVisible()) {
                return index;
            }
        }
    }
    message = MsgNoVisibleOrSelected;
    return -1;
}

bool CChartContainerData::CanSave(bool bAllCharts) const {
    if (m_charts.empty()) {
        return false;
    }
    // Saving all charts needs no more than one chart, even a hidden or empty one. Otherwise there
    // must be something visible: the selected chart if there is one, with no fallback to others,
    // or else any visible chart with points.
    if (bAllCharts) {
        return true;
    }
    if (m_selected != -1) {
        const CChart* chart = FindChart(m_selected);
        return chart != nullptr && chart->IsVisible() && chart->HasPoints();
    }
    return HasVisibleData();
}

void CChartContainerData::Notify(ChartNotifyCode code, int32_t index, bool bFlag) const {
    if (m_notify) {
        // The ranges are read at this moment, which is why callers set them first. The callback
        // runs before the caller's redraw request.
        m_notify(CChartNotification{code, index, bFlag, m_rangeX, m_rangeY});
    }
}

// Shared by the copy constructor, CopyFrom and Reset. A new member that belongs to the content has
// to be added here, or all three will miss it. The zoom points and the tracked x are cleared and
// not copied, even when tracking itself is on.
void CChartContainerData::CopyData(const CChartContainerData& other) {
    m_charts = other.m_charts;
    m_name = other.m_name;
    m_nameX = other.m_nameX;
    m_precisionX = other.m_precisionX;
    m_formatterX = other.m_formatterX;
    m_rangeX = other.m_rangeX;
    m_rangeY = other.m_rangeY;
    m_zoomPointX.reset();
    m_zoomPointY.reset();
    m_bTracking = other.m_bTracking;
    m_trackedX.reset();
    m_bDataWndAllowed = other.m_bDataWndAllowed;
    m_bAxisBoundaries = other.m_bAxisBoundaries;
    m_bInteractive = other.m_bInteractive;
    m_bMenuAllowed = other.m_bMenuAllowed;
    m_selected = other.m_selected;
    m_marked = other.m_marked;
}

void CChartContainerData::Redraw(bool bRedraw) const {
    if (bRedraw && m_pView != nullptr) {
        m_pView->RequestRedraw();
    }
}

// Has no bRedraw switch, so callers that suppress the redraw still bring the data window up to
// date.
void CChartContainerData::RefreshDataWnd() const {
    if (m_pView != nullptr) {
        m_pView->RefreshDataWnd();
    }
}
