#pragma once

/**
 * What the chart data needs from whatever shows it: a repaint and a refresh of the data (legend and
 * tracking) window. The widget implements it; the data works without one.
 */
class CChartViewBase {
public:
    virtual ~CChartViewBase() = default;

    /** Repaint when the view is shown. */
    virtual void RequestRedraw() = 0;
    /** The data window, when open, shows the current values again. */
    virtual void RefreshDataWnd() = 0;
    /** The charts are about to be replaced: close the data window and the data view. */
    virtual void CloseChildWindows() = 0;

protected:
    CChartViewBase() = default;
    CChartViewBase(const CChartViewBase&) = default;
    CChartViewBase& operator=(const CChartViewBase&) = default;
};
