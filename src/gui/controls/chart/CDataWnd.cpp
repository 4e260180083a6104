/*
 * Lists the visible charts of a container in a small frameless window. SetContents copies what is
 * needed into a header string and a vector of rows and sizes the window to them; paintEvent then
 * draws from those copies alone. A change in the container therefore shows only after the next
 * SetContents. Both methods build on the same margin and stroke length, so a change to the row
 * layout in one needs the matching change in the other.
 */
#include "controls/chart/CDataWnd.h"

#include "chart/CChartContainerData.h"
#include "controls/chart/CChartRenderer.h"

#include <QFontMetrics>
#include <QPainter>

CDataWnd::CDataWnd(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("chartDataWnd"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(CChartRenderer::ChartFont(8.0, false));
}

void CDataWnd::SetContents(const CChartContainerData& container) {
    m_rows.clear();
    m_header.clear();
    // The tracked X is dereferenced only when the container says it is shown; otherwise header and
    // values stay empty, and the drawing code leaves empty ones out.
    const bool bTracked = container.IsTrackedXShown();
    if (bTracked) {
        m_header = QString::fromStdString(container.GetNameX()) + QLatin1Char(' ') +
                   QString::fromStdString(container.FormatX(*container.GetTrackedX()));
    }
    for (const auto& [index, chart] : container.GetCharts()) {
        if (!chart.IsVisible()) {
            continue;
        }
        Row row;
        row.colour = QColor::fromRgba(chart.GetColour());
        row.dashStyle = chart.GetDashStyle();
        row.penWidth = chart.GetPenWidth();
        row.bSelected = chart.IsSelected();
        row.name = QString::fromStdString(chart.GetName());
        if (bTracked) {
            QStringList values;
            for (const CChartPoint& p : container.GetTrackedPoints(index)) {
                values << QString::fromStdString(container.FormatX(p.x)) + QStringLiteral(", ") +
                              QString::fromStdString(chart.GetNameY()) + QLatin1Char(' ') +
                              QString::fromStdString(chart.FormatY(p.y));
            }
            row.values = values.join(QStringLiteral("; "));
        }
        m_rows.push_back(std::move(row));
    }

    // Selected rows are drawn in bold, so the bold font is measured and the width does not change
    // with the selection.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int width = metrics.horizontalAdvance(m_header);
    for (const Row& row : m_rows) {
        int w = StrokeLength + Margin + metrics.horizontalAdvance(row.name);
        if (!row.values.isEmpty()) {
            w += Margin + metrics.horizontalAdvance(row.values);
        }
        width = std::max(width, w);
    }
    // Three rows with a header make 4 lines, without one 3; with nothing to list, one line's
    // height and a width of 60 remain.
    const int lines = static_cast<int>(m_rows.size()) + (m_header.isEmpty() ? 0 : 1);
    resize(std::max(width + 2 * Margin, 60), std::max(lines, 1) * metrics.height() + 2 * Margin);
    update();
}

void CDataWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), QColor(255, 255, 240));
    painter.setPen(QColor(Qt::black));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.height();
    int y = Margin;
    if (!m_header.isEmpty()) {
        painter.drawText(QRect(Margin, y, width() - 2 * Margin, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         m_header);
        y += lineHeight;
    }
    for (const Row& row : m_rows) {
        QPen pen(row.colour, row.penWidth, CChartRenderer::PenStyleOf(row.dashStyle), Qt::FlatCap);
        if (row.dashStyle == 5) {
            pen.setStyle(Qt::SolidLine);
        }
        painter.setPen(pen);
        const int mid = y + lineHeight / 2;
        // Style 5 is a row of plus signs, centred at x = 10, 18 and 26 with arms of 3, so the last
        // ends at 29, inside the stroke's end at 30. The pen was made solid above because dashes
        // would break up such short arms.
        if (row.dashStyle == 5) {
            for (int x = Margin + 4; x < Margin + StrokeLength; x += 8) {
                painter.drawLine(x - 3, mid, x + 3, mid);
                painter.drawLine(x, mid - 3, x, mid + 3);
            }
        } else {
            painter.drawLine(Margin, mid, Margin + StrokeLength, mid);
        }
        QFont f = font();
        f.setBold(row.bSelected);
        painter.setFont(f);
        painter.setPen(QColor(Qt::black));
        QString text = row.name;
        if (!row.values.isEmpty()) {
            text += QStringLiteral(": ") + row.values;
        }
        painter.drawText(QRect(Margin + StrokeLength + Margin, y, width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        y += lineHeight;
    }
}
