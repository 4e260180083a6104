#pragma once

#include "chart/CChart.h"

#include <QDateTime>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class CPageCtrl;
class QLabel;
class QPainter;
class QPrinter;
class QPushButton;

/**
 * "Chart Data View": one chart's points as a table split into pages, with page buttons, "Print"
 * and "Close". It holds its own copy of the chart.
 */
class CChartDataView : public QWidget {
    Q_OBJECT

public:
    /** Lets the user choose the printer; false cancels. */
    using PrintSetup = std::function<bool(QPrinter&)>;

    /** How a page is laid out: column groups of X and Y side by side, rows in each group. */
    struct PageLayout {
        int rows = 0;
        int groups = 0;
        double groupWidth = 0.0;
        double columnWidth = 0.0;
        double lineHeight = 0.0;
        int PointsPerPage() const {
            return rows * groups;
        }
        bool IsValid() const {
            return rows > 0 && groups > 0;
        }
    };

    CChartDataView(QWidget* owner, const CChart& chart, const std::string& nameX, CChart::ValueFormatter formatterX,
                   int precisionX);

    /** The caption line: name, point count and the time the view was opened. */
    QString Caption() const;
    /** "%a, %b %d, %Y, %H:%M" in the C locale. */
    static QString Timestamp(const QDateTime& when);

    int CurrentPage() const {
        return m_page;
    }
    int PageCount() const;
    void SetPage(int page);
    void OnCommand(int command);
    void SetPrintSetup(PrintSetup setup) {
        m_printSetup = std::move(setup);
    }
    /** Prints every page of the table; false when nothing was printed. */
    bool PrintTo(QPrinter& printer) const;
    /** Places the window next to a window, inside the screen's work area. */
    void PlaceBeside(const QWidget* window);

    const CChart& Chart() const {
        return m_chart;
    }
    const PageLayout& Layout() const {
        return m_layout;
    }
    CPageCtrl* PageButton(int command) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    PageLayout ComputeLayout(const QSizeF& area, const QFont& font, const QPaintDevice* device) const;
    void DrawTable(QPainter& painter, const QRectF& area, const PageLayout& layout, int page) const;
    void Relayout();
    void UpdateControls();
    QString TextX(double x) const;
    QString TextY(double y) const;

    CChart m_chart;
    QString m_nameX;
    CChart::ValueFormatter m_formatterX;
    int m_precisionX = 3;
    QDateTime m_opened;
    int m_page = 0;
    PageLayout m_layout;
    QFont m_tableFont;
    PrintSetup m_printSetup;

    QLabel* m_pCaption = nullptr;
    QWidget* m_pTableArea = nullptr;
    QLabel* m_pFooter = nullptr;
    QPushButton* m_pPrint = nullptr;
    CPageCtrl* m_pFirst = nullptr;
    CPageCtrl* m_pPrev = nullptr;
    CPageCtrl* m_pNext = nullptr;
    CPageCtrl* m_pLast = nullptr;
    QPushButton* m_pClose = nullptr;
};
