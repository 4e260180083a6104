#pragma once

#include "chart/CChart.h"
#include "chart/CChartNotification.h"
#include "chart/CChartRange.h"
#include "chart/CChartTransform.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CChartViewBase;

/** Keys the container answers to. */
enum class ChartKey { PageUp, PageDown, Up, Down, Left, Right };

/**
 * The data and the operations of a chart container, without any window: the charts by index, the
 * names, the current ranges with their zoom histories, selection, tracking and flags. User commands
 * (zoom, move, undo, visibility, tracking, scale) report to the owner through the notify sink; the
 * plain setters used by program code do not. The widget CChartContainer owns one and draws it.
 */
class CChartContainerData {
public:
    using ChartMap = std::map<int32_t, CChart>;
    using NotifySink = std::function<void(const CChartNotification&)>;

    /** The fewest points a chart needs for "Show/Hide Chart Pnts". */
    static constexpr size_t EnoughPoints = 2;
    /** Names longer than this are shortened. */
    static constexpr size_t MaxNameLength = 18;
    /** Share of the plot height the Y range fills while Y is neither zoomed nor moved. */
    static constexpr double UnzoomedHeightFactor = 0.8;

    static constexpr const char* MsgSelectChartWithPoints = "Select a chart with enough data points first";
    static constexpr const char* MsgContainerEmpty = "Chart Container Is Empty";
    static constexpr const char* MsgNoVisibleOrSelected = "View Chart Data: Has no visible or selected chart";
    static constexpr const char* MsgCantFindSelected = "View Chart Data: Can't find selected chart";

    CChartContainerData() = default;
    /** Copies the data (charts, names, ranges, flags, selection) but neither the view, the sink nor
     *  the zoom histories. */
    CChartContainerData(const CChartContainerData& other);
    CChartContainerData& operator=(const CChartContainerData&) = delete;
    ~CChartContainerData() = default;

    /** The view is not owned; null detaches it. */
    void SetView(CChartViewBase* pView) {
        m_pView = pView;
    }
    void SetNotifySink(NotifySink sink) {
        m_notify = std::move(sink);
    }

    // ---- charts ----

    /**
     * Adds a chart and returns its index, or -1 when the index is already taken. An empty name
     * asks for the default name "Cnart_<index>"; an empty Y name keeps "Y"; an empty formatter
     * keeps the default one.
     */
    int32_t AddChart(bool bVisible, bool bShowPnts, const std::string& name, const std::string& nameY,
                     int32_t precisionY, int32_t dashStyle, float penWidth, float tension, uint32_t colour,
                     std::vector<CChartPoint> points, bool bRedraw, CChart::ValueFormatter formatter = {});
    /** Merges points into a chart. False for an unknown index or no points. With bRedraw and a
     *  visible chart the ranges become the chart's bounds. */
    bool AppendPoints(int32_t index, std::vector<CChartPoint> points, bool bRedraw);

    CChart* FindChart(int32_t index);
    const CChart* FindChart(int32_t index) const;
    /** -1 when no chart has that name. */
    int32_t GetChartIdx(const std::string& name) const;
    /** Empty for an unknown index. */
    std::string GetChartName(int32_t index) const;
    bool RemoveChart(int32_t index, bool bRedraw);
    /** Removes every chart; the ranges become empty and the histories are cleared. */
    void RemoveAllCharts(bool bRedraw);
    bool ShowChart(int32_t index, bool bShow, bool bRedraw);
    bool ShowChartPoints(int32_t index, bool bShow, bool bRedraw);
    void ShowAllCharts(bool bRedraw);

    const ChartMap& GetCharts() const {
        return m_charts;
    }
    bool IsEmpty() const {
        return m_charts.empty();
    }
    size_t GetChartCount() const {
        return m_charts.size();
    }
    size_t CountVisibleCharts() const;
    bool HasVisibleCharts() const {
        return CountVisibleCharts() > 0;
    }
    /** Some visible chart has a point: the condition for drawing curves and for mouse input. */
    bool HasVisibleData() const;
    bool HasChartWithEnoughPoints() const;

    // ---- names ----

    const std::string& GetContainerName() const {
        return m_name;
    }
    void SetContainerName(std::string name) {
        m_name = std::move(name);
    }
    const std::string& GetNameX() const {
        return m_nameX;
    }
    void SetNameX(std::string nameX) {
        m_nameX = std::move(nameX);
    }
    int32_t GetPrecisionX() const {
        return m_precisionX;
    }
    void SetPrecisionX(int32_t precision) {
        m_precisionX = precision;
    }
    void SetFormatterX(CChart::ValueFormatter formatter) {
        m_formatterX = std::move(formatter);
    }
    const CChart::ValueFormatter& GetFormatterX() const {
        return m_formatterX;
    }
    /** An x value with the X precision and the X formatter. */
    std::string FormatX(double x) const;

    // ---- ranges and zoom ----

    CChartRange GetRangeX() const {
        return m_rangeX;
    }
    CChartRange GetRangeY() const {
        return m_rangeY;
    }
    void SetRangeX(const CChartRange& range, bool bRedraw = false);
    void SetRangeY(const CChartRange& range, bool bRedraw = false);
    const std::vector<CChartRange>& GetHistoryX() const {
        return m_historyX;
    }
    const std::vector<CChartRange>& GetHistoryY() const {
        return m_historyY;
    }
    /** 0.8 while Y was neither zoomed nor moved, so unzoomed charts keep a fifth of the height free. */
    double GetHeightFactor() const {
        return m_historyY.empty() ? UnzoomedHeightFactor : 1.0;
    }
    /** The mapping into area. A range of one value (the first point of a run) is drawn around
     *  that value, so a single point shows up in the middle instead of nowhere. */
    CChartTransform MakeTransform(const CChartTransform::Area& area) const {
        return CChartTransform(area, Drawable(m_rangeX), Drawable(m_rangeY), GetHeightFactor());
    }
    static CChartRange Drawable(const CChartRange& range);

    /** The point the next "Zoom In X" / "Zoom In Y" zooms around; used once. */
    void SetZoomPointX(double x) {
        m_zoomPointX = x;
    }
    void SetZoomPointY(double y) {
        m_zoomPointY = y;
    }
    std::optional<double> GetZoomPointX() const {
        return m_zoomPointX;
    }
    std::optional<double> GetZoomPointY() const {
        return m_zoomPointY;
    }

    bool ZoomInX();
    bool ZoomInY();
    /** Both X ends move by fraction · width (0.1 is "Move Right"). */
    bool MoveX(double fraction);
    /** Both Y ends move by fraction · span (0.1 is "Move Up"). */
    bool MoveY(double fraction);
    /** Zoom to a dragged rectangle: each axis whose range is given with a positive span. */
    bool ZoomTo(const std::optional<CChartRange>& rangeX, const std::optional<CChartRange>& rangeY);
    bool UndoX();
    bool UndoY();
    /** "Refresh Charts": back to the first entry of each history, both histories emptied. */
    bool Refresh();

    // ---- selection, marked points, vertical scale ----

    int32_t GetSelectedIdx() const {
        return m_selected;
    }
    /** Selects a chart (-1 clears); the marked points are forgotten. False for an unknown index. */
    bool SelectChart(int32_t index);
    /** Ctrl-click: the first visible chart in index order with a point less than 6 device units away
     *  both ways becomes selected and that point marked (again: unmarked). Returns the index or -1;
     *  with no hit the selection stays. */
    int32_t SelectChartAt(double px, double py, const CChartTransform& transform);
    const std::vector<CChartPoint>& GetMarkedPoints() const {
        return m_marked;
    }
    void ToggleMarkedPoint(const CChartPoint& point);

    /** "Show/Hide Chart Pnts"; returns the message to show on failure, empty on success. */
    std::string TogglePoints();
    /** Adds steps (1 per Up key, 10 per Page Up, negative downwards) to the selected chart's vertical
     *  scale when its points are shown. */
    bool ChangeVerticalScale(int steps, double clientHeight, double pixelsPerUnitY);

    /** The keys and the wheel; scaleY is the current vertical drawing scale in pixels per Y unit. */
    bool OnKey(ChartKey key, double clientHeight, double pixelsPerUnitY);
    /** turns > 0 forward. Shift moves X, Ctrl changes the selected chart's scale. */
    bool OnWheel(int turns, bool bShift, bool bCtrl, double clientHeight, double pixelsPerUnitY);

    // ---- visibility, tracking, flags ----

    /** A chart item of the menu: flips the chart's visibility and reports CN_VISIBILITY. */
    bool ToggleChartVisibility(int32_t index);

    bool IsTracking() const {
        return m_bTracking;
    }
    /** Switches tracking (on only when some visible chart has points) and reports CN_TRACKING;
     *  switching off forgets the tracked point. */
    bool SetTracking(bool bOn);
    void SetTrackedX(double x) {
        m_trackedX = x;
    }
    void ForgetTrackedX() {
        m_trackedX.reset();
    }
    std::optional<double> GetTrackedX() const {
        return m_trackedX;
    }
    /** Tracking is on and the tracked x lies in the X range. */
    bool IsTrackedXShown() const;
    /** The points of a visible chart shown for the tracked x; empty when none. */
    std::vector<CChartPoint> GetTrackedPoints(int32_t index) const;

    bool AreAxisBoundariesShown() const {
        return m_bAxisBoundaries;
    }
    void ShowAxisBoundaries(bool bShow) {
        m_bAxisBoundaries = bShow;
    }
    bool IsDataWndAllowed() const {
        return m_bDataWndAllowed;
    }
    void AllowDataWnd(bool bAllow) {
        m_bDataWndAllowed = bAllow;
    }
    bool IsInteractive() const {
        return m_bInteractive;
    }
    void SetInteractive(bool bInteractive) {
        m_bInteractive = bInteractive;
    }
    bool IsMenuAllowed() const {
        return m_bMenuAllowed;
    }
    void AllowMenu(bool bAllow) {
        m_bMenuAllowed = bAllow;
    }

    intptr_t GetOwnerValue() const {
        return m_ownerValue;
    }
    void SetOwnerValue(intptr_t value, bool bRedraw = false);

    // ---- whole contents ----

    /** Takes another container's charts, names, ranges, flags and selection; closes this one's child
     *  windows first and empties both histories. */
    void CopyFrom(const CChartContainerData& other);
    /** An empty container with default settings. */
    void Reset();

    /** "View Chart Data": the chart to show, or the message why there is none. */
    int32_t ChartForDataView(std::string& message) const;
    /** Whether a save has anything to write: charts exist and, unless bAllCharts, the selected chart
     *  (or with none selected some chart) is visible with a point. */
    bool CanSave(bool bAllCharts) const;

    /** Sends a notification with the current ranges. */
    void Notify(ChartNotifyCode code, int32_t index = -1, bool bFlag = false) const;

private:
    void CopyData(const CChartContainerData& other);
    void Redraw(bool bRedraw) const;
    void RefreshDataWnd() const;
    void PushX() {
        m_historyX.push_back(m_rangeX);
    }
    void PushY() {
        m_historyY.push_back(m_rangeY);
    }

    ChartMap m_charts;
    std::string m_name;
    std::string m_nameX = "X";
    int32_t m_precisionX = 3;
    CChart::ValueFormatter m_formatterX;
    CChartRange m_rangeX;
    CChartRange m_rangeY;
    std::vector<CChartRange> m_historyX;
    std::vector<CChartRange> m_historyY;
    std::optional<double> m_zoomPointX;
    std::optional<double> m_zoomPointY;
    bool m_bTracking = false;
    std::optional<double> m_trackedX;
    bool m_bDataWndAllowed = true;
    bool m_bAxisBoundaries = false;
    bool m_bInteractive = true;
    bool m_bMenuAllowed = true;
    int32_t m_selected = -1;
    std::vector<CChartPoint> m_marked;
    intptr_t m_ownerValue = 0;

    CChartViewBase* m_pView = nullptr;
    NotifySink m_notify;
};
