#pragma once

#include <QDialog>

#include <string>
#include <vector>

class CChartContainer;
struct CChartNotification;

/**
 * "Charts": the modeless, resizable window with a large copy of the statistic charts. The copy is
 * taken by ViewCharts and does not follow later refreshes. Showing or hiding one chart of an
 * average statistic also shows or hides its deviation charts.
 */
class CDlgCharts : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 154;
    static constexpr int IDC_CHARTS = 1076;
    static constexpr int MinWidth = 450;
    static constexpr int MinHeight = 200;

    /** Created hidden, at x = (owner's client width) * 7 / 8 - 10, y = 150 on the screen. */
    explicit CDlgCharts(QWidget* owner);

    /** "View Charts": shows the window and copies source into it when source has charts; every
     *  chart becomes visible. */
    void ViewCharts(const CChartContainer& source);
    /** Apply: empties the window's charts and hides the window. */
    void ClearCharts();

    CChartContainer* Container() const {
        return m_pCharts;
    }

    /** The names of the average statistics (average, average + deviation, average - deviation). */
    static const std::vector<std::vector<std::string>>& Families();

    /** Closing (Cancel or the close box): the container's data window goes, the window hides. */
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnChartNotify(const CChartNotification& notification);
    void ApplyFamilyRule(int32_t index, bool bVisible);
    /** The value range over the charts shown now (as the statistics set it at every refresh). */
    void FitValueRange();
    void LimitSize();

    CChartContainer* m_pCharts;
};
