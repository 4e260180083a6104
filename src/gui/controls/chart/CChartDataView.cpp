/*
 * Shows a chart's points as a paged table of X and Y texts, on the screen and on paper. The
 * buttons all go through one command switch, which moves the page, prints or closes the window.
 * Showing or resizing the window recomputes a page layout from font metrics and the table's size,
 * and that layout decides the page count, which buttons are enabled and what the paint event
 * draws. Printing computes its own layout for the printer and shares only the table drawing, so
 * the page on screen stays as it was. Layout and current page belong together: whoever replaces
 * the layout must also recompute the page.
 */
#include "controls/chart/CChartDataView.h"

#include "controls/chart/CChartRenderer.h"
#include "controls/chart/CPageCtrl.h"
#include "controls/chart/ChartCommands.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

CChartDataView::CChartDataView(QWidget* owner, const CChart& chart, const std::string& nameX,
                               CChart::ValueFormatter formatterX, int precisionX)
    : QWidget(owner, Qt::Tool), m_chart(chart), m_nameX(QString::fromStdString(nameX)),
      m_formatterX(std::move(formatterX)), m_precisionX(precisionX), m_opened(QDateTime::currentDateTime()) {
    setObjectName(QStringLiteral("chartDataView"));
    setWindowTitle(QStringLiteral("Chart Data View"));
    // Closing only hides the window, so it can be shown again; the object lives on until its owner
    // deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_tableFont = CChartRenderer::ChartFont(9.0, false);

    m_pCaption = new QLabel(Caption(), this);
    m_pCaption->setObjectName(QStringLiteral("dataViewCaption"));
    m_pCaption->setAlignment(Qt::AlignCenter);
    m_pTableArea = new QWidget(this);
    m_pTableArea->setObjectName(QStringLiteral("dataViewTable"));
    m_pTableArea->setMinimumSize(160, 80);
    m_pTableArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pFooter = new QLabel(this);
    m_pFooter->setObjectName(QStringLiteral("dataViewFooter"));
    m_pFooter->setAlignment(Qt::AlignCenter);

    m_pPrint = new QPushButton(QStringLiteral("Print"), this);
    m_pPrint->setObjectName(QStringLiteral("dataViewPrint"));
    m_pFirst = new CPageCtrl(CPageCtrl::Kind::First, ChartCmd::PageFirst, this);
    m_pFirst->setObjectName(QStringLiteral("pageFirst"));
    m_pPrev = new CPageCtrl(CPageCtrl::Kind::Prev, ChartCmd::PagePrev, this);
    m_pPrev->setObjectName(QStringLiteral("pagePrev"));
    m_pNext = new CPageCtrl(CPageCtrl::Kind::Next, ChartCmd::PageNext, this);
    m_pNext->setObjectName(QStringLiteral("pageNext"));
    m_pLast = new CPageCtrl(CPageCtrl::Kind::Last, ChartCmd::PageLast, this);
    m_pLast->setObjectName(QStringLiteral("pageLast"));
    m_pClose = new QPushButton(QStringLiteral("Close"), this);
    m_pClose->setObjectName(QStringLiteral("dataViewClose"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pPrint);
    for (CPageCtrl* pageButton : {m_pFirst, m_pPrev, m_pNext, m_pLast}) {
        buttons->addWidget(pageButton);
        // Each page button carries its own command number, so one handler serves all four.
        connect(pageButton, &QAbstractButton::clicked, this, [this, pageButton] { OnCommand(pageButton->Command()); });
    }
    buttons->addWidget(m_pClose);
    buttons->addStretch(1);
    connect(m_pPrint, &QPushButton::clicked, this, [this] { OnCommand(ChartCmd::DataViewPrint); });
    connect(m_pClose, &QPushButton::clicked, this, [this] { OnCommand(ChartCmd::DataViewClose); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pCaption);
    layout->addWidget(m_pTableArea, 1);
    layout->addWidget(m_pFooter);
    layout->addLayout(buttons);
    resize(460, 540);
    // Until a valid layout exists the count is one page, so the footer reads "Page 1 of 1" and the
    // page buttons are disabled.
    UpdateControls();
}

// Uses the C locale, so day and month names stay English whatever the system language is.
QString CChartDataView::Timestamp(const QDateTime& when) {
    return QLocale::c().toString(when, QStringLiteral("ddd, MMM dd, yyyy, HH:mm"));
}

// Gives two lines, the name with the point count and then the time the window was constructed. A
// printout therefore carries that time too, not the time of printing.
QString CChartDataView::Caption() const {
    return QString::fromStdString(m_chart.GetName()) + QStringLiteral(" (") + QString::number(m_chart.GetPointCount()) +
           QStringLiteral(" Points") + QStringLiteral(")      \n") + Timestamp(m_opened);
}

QString CChartDataView::TextX(double x) const {
    // Calling an empty std::function throws, so a missing formatter falls back to the default
    // format.
    return QString::fromStdString(m_formatterX ? m_formatterX(x, m_precisionX)
                                               : CChart::DefaultFormat(x, m_precisionX));
}

QString CChartDataView::TextY(double y) const {
    return QString::fromStdString(m_chart.FormatY(y));
}

// Rounds up, so a partly filled last page counts: 101 points at 50 per page give (101 + 49) / 50 =
// 3. An empty chart still has one page. The validity check must come before the division, which
// relies on a valid layout holding at least one point per page.
int CChartDataView::PageCount() const {
    if (!m_layout.IsValid()) {
        return 1;
    }
    const auto perPage = static_cast<size_t>(m_layout.PointsPerPage());
    return std::max(1, static_cast<int>((m_chart.GetPointCount() + perPage - 1) / perPage));
}

// Clamps the page, so callers may pass one step too far in either direction, as the previous and
// next commands do.
void CChartDataView::SetPage(int page) {
    m_page = std::clamp(page, 0, PageCount() - 1);
    UpdateControls();
    update();
}

void CChartDataView::OnCommand(int command) {
    switch (command) {
    case ChartCmd::PageFirst:
        SetPage(0);
        break;
    case ChartCmd::PagePrev:
        SetPage(m_page - 1);
        break;
    case ChartCmd::PageNext:
        SetPage(m_page + 1);
        break;
    case ChartCmd::PageLast:
        SetPage(PageCount() - 1);
        break;
    case ChartCmd::DataViewPrint: {
        QPrinter printer(QPrinter::HighResolution);
        // Without a setup callback, or when it returns false, nothing is printed.
        if (m_printSetup && m_printSetup(printer)) {
            PrintTo(printer);
        }
        break;
    }
    case ChartCmd::DataViewClose:
        close();
        break;
    default:
        break;
    }
}

// Finds a page button by its command; null for any other command, including print and close.
CPageCtrl* CChartDataView::PageButton(int command) const {
    for (CPageCtrl* button : {m_pFirst, m_pPrev, m_pNext, m_pLast}) {
        if (button->Command() == command) {
            return button;
        }
    }
    return nullptr;
}

void CChartDataView::UpdateControls() {
    const int count = PageCount();
    // A new layout can lower the page count, so the page is brought back into range before the
    // buttons and the footer use it.
    m_page = std::clamp(m_page, 0, count - 1);
    m_pFirst->setEnabled(m_page > 0);
    m_pPrev->setEnabled(m_page > 0);
    m_pNext->setEnabled(m_page < count - 1);
    m_pLast->setEnabled(m_page < count - 1);
    m_pFooter->setText(QStringLiteral("Page ") + QString::number(m_page + 1) + QStringLiteral(" of ") +
                       QString::number(count));
}

// Measures for the given device, since the same font has other metrics on a printer than on the
// screen. A result is valid only for the device and area it was computed for.
CChartDataView::PageLayout CChartDataView::ComputeLayout(const QSizeF& area, const QFont& font,
                                                         const QPaintDevice* device) const {
    PageLayout layout;
    const QFontMetricsF metrics(font, device);
    layout.lineHeight = metrics.height() * 1.25;
    // Digits have one width in the fonts we use, so the bounds give the widest texts.
    double widest = std::max(metrics.horizontalAdvance(m_nameX),
                             metrics.horizontalAdvance(QString::fromStdString(m_chart.GetNameY())));
    if (m_chart.HasPoints()) {
        for (double v : {m_chart.GetMinX(), m_chart.GetMaxX()}) {
            widest = std::max(widest, metrics.horizontalAdvance(TextX(v)));
        }
        for (double v : {m_chart.GetMinY(), m_chart.GetMaxY()}) {
            widest = std::max(widest, metrics.horizontalAdvance(TextY(v)));
        }
    }
    const double pad = metrics.horizontalAdvance(QStringLiteral("00"));
    layout.columnWidth = widest + pad;
    layout.groupWidth = 2.0 * layout.columnWidth + pad;
    // The last group needs no gap after it, so one gap is added to the width before dividing. With
    // 60 wide columns and a 14 wide gap a group takes 134, and three fit into 388: (388 + 14) /
    // 134 = 3. A narrower area still gets one group.
    layout.groups = std::max(1, static_cast<int>((area.width() + pad) / layout.groupWidth));
    // One line for the column heads.
    layout.rows = std::max(0, static_cast<int>(area.height() / layout.lineHeight) - 1);
    return layout;
}

void CChartDataView::Relayout() {
    // Must be read from the old layout before it is replaced. Page 2 at 50 points per page starts
    // at point 100; at 30 per page that point lies on page 3, which covers 90 to 119.
    const size_t first = m_layout.IsValid() ? static_cast<size_t>(m_page) * m_layout.PointsPerPage() : 0;
    m_layout = ComputeLayout(m_pTableArea->size(), m_tableFont, this);
    // Keep the first point of the page in view.
    m_page = m_layout.IsValid() ? static_cast<int>(first / static_cast<size_t>(m_layout.PointsPerPage())) : 0;
    UpdateControls();
    update();
}

void CChartDataView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

void CChartDataView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Relayout();
}

// Fills the page group by group, top to bottom: the index runs on across groups, so with 19 rows
// the first group of page 0 shows points 0 to 18 and the second starts at 19. Groups without
// points get no heads, and an empty chart draws nothing.
void CChartDataView::DrawTable(QPainter& painter, const QRectF& area, const PageLayout& layout, int page) const {
    painter.setFont(m_tableFont);
    const std::vector<CChartPoint>& points = m_chart.GetPoints();
    const size_t perPage = static_cast<size_t>(layout.PointsPerPage());
    size_t i = static_cast<size_t>(page) * perPage;
    const size_t end = std::min(points.size(), i + perPage);
    const QString headY = QString::fromStdString(m_chart.GetNameY());
    for (int g = 0; g < layout.groups && i < end; ++g) {
        const double left = area.left() + g * layout.groupWidth;
        QRectF cellX(left, area.top(), layout.columnWidth, layout.lineHeight);
        QRectF cellY(left + layout.columnWidth, area.top(), layout.columnWidth, layout.lineHeight);
        QFont head = m_tableFont;
        head.setBold(true);
        painter.setFont(head);
        painter.drawText(cellX, Qt::AlignRight | Qt::AlignVCenter, m_nameX);
        painter.drawText(cellY, Qt::AlignRight | Qt::AlignVCenter, headY);
        painter.drawLine(QPointF(left, cellX.bottom()), QPointF(left + 2.0 * layout.columnWidth, cellX.bottom()));
        painter.setFont(m_tableFont);
        for (int r = 0; r < layout.rows && i < end; ++r, ++i) {
            // Both cells start on the head line, so they move down before each row is drawn.
            cellX.translate(0.0, layout.lineHeight);
            cellY.translate(0.0, layout.lineHeight);
            painter.drawText(cellX, Qt::AlignRight | Qt::AlignVCenter, TextX(points[i].x));
            painter.drawText(cellY, Qt::AlignRight | Qt::AlignVCenter, TextY(points[i].y));
        }
    }
}

void CChartDataView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The table is painted by this window, not by the area widget, which only reserves the space.
    // Its geometry is already in this window's coordinates. Giving that child an opaque background
    // would hide the table.
    const QRectF area = m_pTableArea->geometry();
    painter.fillRect(area, Qt::white);
    painter.setPen(Qt::black);
    if (!m_layout.IsValid()) {
        painter.setFont(m_tableFont);
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("Calculating Layout"));
        return;
    }
    DrawTable(painter, area.adjusted(4.0, 2.0, -4.0, -2.0), m_layout, m_page);
}

bool CChartDataView::PrintTo(QPrinter& printer) const {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The painter's origin on a printer is the corner of the printable area, so only the size of
    // that rectangle is used.
    const QRectF paper(0.0, 0.0, page.width(), page.height());
    const QFont captionFont = CChartRenderer::ChartFont(11.0, true);
    const QFontMetricsF captionMetrics(captionFont, &printer);
    // The caption has two lines, so 2.5 line heights leave half a line free above the table.
    const double captionHeight = 2.5 * captionMetrics.height();
    const double footerHeight = 2.0 * captionMetrics.height();
    const QRectF tableArea = paper.adjusted(0.0, captionHeight, 0.0, -footerHeight);
    const PageLayout layout = ComputeLayout(tableArea.size(), m_tableFont, &printer);
    if (!layout.IsValid()) {
        painter.end();
        return false;
    }
    const auto perPage = static_cast<size_t>(layout.PointsPerPage());
    // The count comes from the printer's layout and usually differs from the one on screen. An
    // empty chart still prints one page with caption and footer.
    const int pages = std::max(1, static_cast<int>((m_chart.GetPointCount() + perPage - 1) / perPage));
    for (int p = 0; p < pages; ++p) {
        // The painter starts on the first page, so a new one is requested only between pages;
        // otherwise a blank sheet would come first.
        if (p > 0) {
            printer.newPage();
        }
        painter.setPen(Qt::black);
        painter.setFont(captionFont);
        painter.drawText(QRectF(paper.left(), paper.top(), paper.width(), captionHeight),
                         Qt::AlignHCenter | Qt::AlignTop, Caption());
        DrawTable(painter, tableArea, layout, p);
        // DrawTable leaves the table font set, so the caption font is selected again for the
        // footer.
        painter.setFont(captionFont);
        painter.drawText(
            QRectF(paper.left(), paper.bottom() - footerHeight, paper.width(), footerHeight), Qt::AlignCenter,
            QStringLiteral("Page ") + QString::number(p + 1) + QStringLiteral(" of ") + QString::number(pages));
    }
    painter.end();
    return true;
}

// Puts the window to the right of the given one, else to its left, and finally forces it onto the
// screen even if the two then overlap. On a screen from 0 to 1919, a frame from 100 to 1499 and a
// width of 460 give 1500, which does not fit, then -360, which is clamped to 0.
void CChartDataView::PlaceBeside(const QWidget* window) {
    if (window == nullptr) {
        return;
    }
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect work = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    QSize size = this->size().boundedTo(work.size());
    int x = frame.right() + 1;
    if (x + size.width() > work.right()) {
        x = frame.left() - size.width();
    }
    // QRect::right() is left + width - 1, so a window as wide as the work area would make the
    // upper bound one less than the lower, which std::clamp does not allow; the inner max prevents
    // that.
    x = std::clamp(x, work.left(), std::max(work.left(), work.right() - size.width()));
    const int y = std::clamp(frame.top(), work.top(), std::max(work.top(), work.bottom() - size.height()));
    resize(size);
    move(x, y);
}
