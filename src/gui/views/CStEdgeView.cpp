/*
 * Shows an ant's path (a negative page) or the outgoing edges of one city (page k) as a title, a
 * small diagram and a table, on screen and on paper. SetData stores the graphs and opens page -1;
 * GoToPage builds m_rows and has EnsureLayout compute m_screen, and Draw paints from these two and
 * the scroll position m_first. Print takes its rows from RowsOf and its own layout, so the page on
 * screen is not disturbed. Both outputs share the drawing methods, which switch fonts and sizes by
 * the print flag.
 */
#include "views/CStEdgeView.h"

#include "gfx/BufferedPaint.h"
#include "gfx/Bitmap.h"
#include "gfx/Brush.h"
#include "gfx/Font.h"
#include "gfx/Graphics.h"
#include "gfx/GraphicsPath.h"
#include "gfx/Pen.h"
#include "gfx/StringFormat.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

using namespace gfx;

const QString& TableFamily() {
    static const QString family = QStringLiteral("Courier New");
    return family;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

/** A probe surface whose pixels are the units of a layout: the screen's, or 1/300 inch. */
struct Probe {
    // QImage stores dots per metre: 300 / 0.0254 rounds to 11811. Fonts measured on the bitmap
    // then come out in units of that resolution.
    explicit Probe(double dpi) : bitmap(1, 1) {
        const int dpm = int(std::lround(dpi / 0.0254));
        bitmap.Image().setDotsPerMeterX(dpm);
        bitmap.Image().setDotsPerMeterY(dpm);
    }
    Bitmap bitmap;
};

// Returns a function that measures with this font on g's device. It keeps the raw device pointer,
// so it must not outlive the device; without a device the default font metrics serve.
TextWidth WidthOn(Graphics& g, const Font& font) {
    const QFont qf = font.ToQFont(g);
    QPaintDevice* dev = g.Device();
    return [qf, dev](const std::string& s) {
        const QFontMetricsF m = dev != nullptr ? QFontMetricsF(qf, dev) : QFontMetricsF(qf);
        return m.horizontalAdvance(Q(s));
    };
}

/** The page layout of the default printer, asked for once: the estimate needs it on every new data. */
const QPageLayout& DefaultPageLayout() {
    // Initialised on the first call and then kept, so a default printer chosen later in the
    // process has no effect here.
    static const QPageLayout layout = [] {
        QPrinter printer(QPrinter::HighResolution);
        return printer.pageLayout();
    }();
    return layout;
}

} // namespace

CStEdgeView::CStEdgeView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

// The resolution test comes before any field changes, so a throw leaves the old data in place. The
// path, graphs and texts must be stored before GoToPage, which builds rows and layout from them.
void CStEdgeView::SetData(const CAntPath& path, const CColonyGraph& antGraph, const CColonyGraph& colonyGraph,
                          const std::array<std::string, 5>& texts) {
    if (logicalDpiX() != logicalDpiY()) {
        throw std::invalid_argument("The edge view needs equal horizontal and vertical screen resolutions");
    }
    m_path = path;
    m_antGraph = antGraph;
    m_colonyGraph = colonyGraph;
    m_startCity = antGraph.Props().StartID;
    m_texts = texts;
    // Units of 1/300 inch per screen pixel, 3.125 at 96 dpi. ComputePrintLayout multiplies by it,
    // so it is set before the rows per paper page are counted.
    m_printScale = 300.0f / float(logicalDpiY());
    m_page = -2; // so that page -1 is built anew
    m_rows.clear();
    GoToPage(-1);
    {
        Probe probe(300.0);
        Graphics g(probe.bitmap);
        const QRectF page = DefaultPageLayout().paintRectPixels(300);
        m_rowsPerPaper = ComputePrintLayout(g, QRectF(0, 0, page.width(), page.height())).visible;
    }
    m_first = 0;
}

int32_t CStEdgeView::BuildEdgeTable(int32_t city) {
    int32_t next = -1;
    m_rows = CEdgeTable::EdgeRows(m_antGraph, m_colonyGraph, city, &next);
    m_first = 0;
    return next;
}

void CStEdgeView::BuildPathTable() {
    m_rows = CEdgeTable::PathRows(m_path, m_antGraph, m_colonyGraph);
    m_first = 0;
}

// Builds the rows of a page without touching m_rows or m_first, which lets Print run through pages
// while the screen keeps its own.
std::vector<EdgeTableRow> CStEdgeView::RowsOf(int32_t page) const {
    return page < 0 ? CEdgeTable::PathRows(m_path, m_antGraph, m_colonyGraph)
                    : CEdgeTable::EdgeRows(m_antGraph, m_colonyGraph, page);
}

// Rows are rebuilt, and scrolling returns to the top, only when the page changes; the same page
// again keeps its scroll position. k is not checked against the number of cities, so the caller
// must pass a valid one.
int32_t CStEdgeView::GoToPage(int32_t k) {
    if (k != m_page) {
        if (k >= 0) {
            BuildEdgeTable(k);
        } else {
            BuildPathTable();
        }
    }
    m_page = k;
    EnsureLayout();
    if (isVisible()) {
        repaint();
    }
    return CEdgeTable::PageFlags(k, Cities());
}

// The result stays in m_screen until the flag is cleared, as resizeEvent does.
void CStEdgeView::EnsureLayout() {
    if (m_tableComputed) {
        return;
    }
    Probe probe(logicalDpiY());
    Graphics g(probe.bitmap);
    m_screen = ComputeScreenLayout(g);
    m_tableComputed = true;
}

// Stacks title, band, hint and table downwards. For a control of 640 by 560, a font height of 14
// and a title of one line, the row height is 21, the band starts at 3 + 15 + 21 + 20 = 59, and
// floor((556 - 89 - 70) / 21) - 1 = 17 rows are visible.
CStEdgeView::Layout CStEdgeView::ComputeScreenLayout(Graphics& g) const {
    Layout l;
    const QRectF b(rect());
    l.area = QRectF(b.x() + 3, b.y() + 3, b.width() - 7, b.height() - 7);
    const Font font(TableFamily(), 9.0f);
    l.fontH = font.GetHeight(g);
    l.rowH = 1.5 * l.fontH;
    l.unit = l.area.width() / 6.0;
    const std::string title = CEdgeTable::Reflow(m_texts[0], WidthOn(g, font), l.area.width());
    l.lines = CEdgeTable::LineCount(title);
    l.title = QRectF(l.area.x(), l.area.y(), l.area.width(), l.lines * 1.5 * l.fontH);
    double bandY = l.area.y() + 15.0 + l.title.height() + 20.0;
    // One row is taken off because the header is 1.5 rows high and starts half a row early, so the
    // first data row begins one row height further down.
    l.visible = static_cast<int32_t>(std::floor((l.area.bottom() - (bandY + 30.0) - 70.0) / l.rowH)) - 1;
    l.visible = std::max(l.visible, 1);
    // When all rows fit, Draw leaves the scroll hint out, and the band and table move down.
    if (static_cast<int32_t>(m_rows.size()) <= l.visible) {
        bandY += 35.0;
    }
    l.band = QRectF(l.area.x() + 20.0, bandY, l.area.width() - 40.0, 30.0);
    l.hint = QRectF(l.area.x(), bandY + 53.0, l.area.width(), 19.0);
    l.table = QRectF(l.area.x(), bandY + 100.0 - l.rowH / 2.0, l.area.width(), l.visible * l.rowH + l.rowH / 2.0);
    l.valid = l.area.width() > 0 && l.area.height() > 0;
    return l;
}

// Works in 1/300 inch. Wraps all five texts in the bold font, just as DrawTitle prints them; a
// different font or width there would no longer match the line count. With a bottom edge at
// 3137.5, the band ending at 721.875, s = 3.125 and rows of 60, floor(2196.875 / 60) - 1 = 35 rows
// fit.
CStEdgeView::Layout CStEdgeView::ComputePrintLayout(Graphics& g, const QRectF& page) const {
    const double s = m_printScale;
    Layout l;
    l.area = QRectF(page.x() + 51.0 * s, page.y() + 3.0 * s, page.width() - 103.0 * s, page.height() - 7.0 * s);
    const Font font(TableFamily(), 9.0f, FontStyle::Bold);
    l.fontH = font.GetHeight(g);
    l.rowH = 1.5 * l.fontH;
    l.unit = l.area.width() / 6.0;
    const TextWidth width = WidthOn(g, font);
    l.lines = 0;
    for (const std::string& text : m_texts) {
        l.lines += CEdgeTable::LineCount(CEdgeTable::Reflow(text, width, l.area.width()));
    }
    l.title = QRectF(l.area.x(), l.area.y() + 15.0 * s, l.area.width(), l.lines * l.fontH);
    l.band = QRectF(l.area.x() + 20.0 * s, l.title.bottom() + 55.0 * s, l.area.width() - 40.0 * s, 30.0 * s);
    l.visible = static_cast<int32_t>(std::floor((l.area.bottom() - (l.band.y() + 30.0 * s) - 70.0 * s) / l.rowH)) - 1;
    l.table = QRectF(l.area.x(), l.band.y() + 30.0 * s + 70.0 * s - l.rowH / 2.0, l.area.width(),
                     l.visible * l.rowH + l.rowH / 2.0);
    l.valid = l.visible > 0;
    return l;
}

// The screen shows the first text, centred; paper gets all five, left-aligned in a frame that lies
// 3 * s outside the title rectangle.
void CStEdgeView::DrawTitle(Graphics& g, const Layout& l, bool print) const {
    const Brush ink = Brush::Solid(Colors::Black);
    if (!print) {
        const Font font(TableFamily(), 9.0f);
        const std::string title = CEdgeTable::Reflow(m_texts[0], WidthOn(g, font), l.area.width());
        StringFormat centred(StringAlignment::Center, StringAlignment::Near);
        centred.SetNoWrap(true);
        g.DrawString(Q(title), font, ink, l.title, centred);
        return;
    }
    const double s = m_printScale;
    const Font font(TableFamily(), 9.0f, FontStyle::Bold);
    const TextWidth width = WidthOn(g, font);
    std::string title;
    for (const std::string& text : m_texts) {
        title += CEdgeTable::Reflow(text, width, l.area.width());
    }
    StringFormat left(StringAlignment::Near, StringAlignment::Near);
    left.SetNoWrap(true);
    g.DrawString(Q(title), font, ink, l.title, left);
    g.DrawRectangle(Pen(Colors::Black, float(2.0 * s)), l.title.adjusted(-3.0 * s, -3.0 * s, 3.0 * s, 3.0 * s));
}

// Scans the city's outgoing edges, which lie side by side from OutBegin to OutEnd, and keeps the
// last traveled target. The result is -1 for the path page or when none is traveled. DrawDiagram
// picks its target circle by the same scan.
int32_t CStEdgeView::NextCity() const {
    const int32_t a = m_page;
    if (a < 0 || a >= m_antGraph.VertexCount()) {
        return -1;
    }
    int32_t next = -1;
    for (int32_t e = m_antGraph.OutBegin(a); e < m_antGraph.OutEnd(a); ++e) {
        if (m_antGraph.Traveled(e)) {
            next = m_antGraph.Target(e);
        }
    }
    return next;
}

// Must agree with cx2 in DrawDiagram, since mousePressEvent tests clicks against it. A band 30
// high centred at 319.5 puts the circle's centre at 379.5 and its square from 364.5 to 394.5.
QRectF CStEdgeView::TargetCircle() const {
    const QRectF& band = m_screen.band;
    const double d = band.height();
    const double cx = band.center().x() + 2.0 * d;
    return QRectF(cx - d / 2.0, band.y(), d, d);
}

// A negative page shows one circle, the start city. A city page shows the city two band heights
// left of the centre and, if an edge was traveled, the target equally far to the right with an
// arrow between the rims.
void CStEdgeView::DrawDiagram(Graphics& g, const Layout& l, int32_t page, bool print) const {
    const double s = print ? m_printScale : 1.0;
    const QRectF& band = l.band;
    const double d = band.height();
    const double cy = band.center().y();
    const Font names(TableFamily(), 9.0f, print ? FontStyle::Bold : FontStyle::Regular);
    const Font index(QStringLiteral("Verdana"), 12.0f);
    const Brush ink = Brush::Solid(Colors::Black);
    const Pen outline(Colors::Black, float(s));
    StringFormat centred(StringAlignment::Center, StringAlignment::Center);
    centred.SetNoWrap(true);
    StringFormat right(StringAlignment::Far, StringAlignment::Center);
    right.SetNoWrap(true);
    StringFormat leftFormat(StringAlignment::Near, StringAlignment::Center);
    leftFormat.SetNoWrap(true);
    if (print) {
        g.DrawRectangle(Pen(Colors::Black, float(2.0 * s)),
                        QRectF(l.area.x(), band.y() - 10.0 * s, l.area.width(), band.height() + 20.0 * s));
    }
    const int32_t a = page < 0 ? m_startCity : page;
    if (a < 0 || a >= m_antGraph.VertexCount()) {
        return;
    }
    const CVertex va = m_antGraph.Vertex(a);
    auto circle = [&](double cx, int32_t city, ARGB fill) {
        const QRectF r(cx - d / 2.0, band.y(), d, d);
        g.FillEllipse(Brush::Solid(fill), r);
        g.DrawEllipse(outline, r);
        g.DrawString(QString::number(city), index, ink, r, centred);
        return r;
    };
    const double gap = 8.0 * s;
    if (page < 0) {
        const QRectF r = circle(band.center().x(), a, a == m_startCity ? Colors::Chartreuse : Colors::LightPink);
        g.DrawString(QStringLiteral("Ant Path ") + QStringLiteral("From ") + Q(va.name), names, ink,
                     QRectF(l.area.x(), band.y(), r.left() - gap - l.area.x(), d), right);
        return;
    }
    const QRectF r1 = circle(band.center().x() - 2.0 * d, a, a == m_startCity ? Colors::Chartreuse : Colors::LightPink);
    int32_t next = -1;
    for (int32_t e = m_antGraph.OutBegin(a); e < m_antGraph.OutEnd(a); ++e) {
        if (m_antGraph.Traveled(e)) {
            next = m_antGraph.Target(e);
        }
    }
    g.DrawString(QStringLiteral("From ") + Q(va.name), names, ink,
                 QRectF(l.area.x(), band.y(), r1.left() - gap - l.area.x(), d), right);
    if (next < 0) {
        return;
    }
    Pen arrow(Colors::LightSteelBlue, float(7.0 * s));
    arrow.SetDashStyle(DashStyle::Dot);
    arrow.SetEndCap(LineCap::ArrowAnchor);
    const double cx2 = band.center().x() + 2.0 * d;
    g.DrawLine(arrow, QPointF(r1.right(), cy), QPointF(cx2 - d / 2.0, cy));
    const QRectF r2 = circle(cx2, next, next == m_startCity ? Colors::Chartreuse : Colors::LightSteelBlue);
    g.DrawString(QStringLiteral("to ") + Q(m_antGraph.Vertex(next).name), names, ink,
                 QRectF(r2.right() + gap, band.y(), l.area.right() - r2.right() - gap, d), leftFormat);
}

// The caller must keep first + count within rows, as the indexing is unchecked. A count of 0 still
// draws the header and the outline.
void CStEdgeView::DrawTable(Graphics& g, const Layout& l, const std::vector<EdgeTableRow>& rows, int32_t first,
                            int32_t count, bool print) const {
    const double s = print ? m_printScale : 1.0;
    const double u = l.unit;
    const double h = l.rowH;
    const QRectF& t = l.table;
    const double header = 1.5 * h;
    // The widths add up to 6 * u, the table's full width, because u is a sixth of it; changing one
    // means adjusting another.
    const double widths[6] = {0.5 * u, 1.5 * u, u, u, u, u};
    GraphicsPath grid;
    const double bottom = t.y() + count * h + header + 3.0;
    // Each line is the top edge of a row, and the outline closes the last one. With the table at y
    // = 100, rows of 20 and a count of 3, the lines lie at 130, 150 and 170 and the outline ends
    // at 193.
    for (int32_t i = 0; i < count; ++i) {
        const double y = t.y() + header + i * h;
        grid.StartFigure();
        grid.AddLine(QPointF(t.x(), y), QPointF(t.right(), y));
    }
    double x = t.x();
    for (int c = 0; c < 5; ++c) {
        x += widths[c];
        grid.StartFigure();
        grid.AddLine(QPointF(x, t.y()), QPointF(x, bottom));
    }
    g.DrawPath(Pen(Colors::Black, float(s)), grid);
    g.DrawRectangle(Pen(Colors::Black, float(2.0 * s)), QRectF(t.x(), t.y(), t.width(), bottom - t.y()));

    const Font titleFont(TableFamily(), 9.0f, print ? FontStyle::Bold : FontStyle::Regular);
    const Font rowFont(TableFamily(), 9.0f);
    StringFormat centred(StringAlignment::Center, StringAlignment::Center);
    centred.SetNoWrap(true);
    StringFormat right(StringAlignment::Far, StringAlignment::Center);
    right.SetNoWrap(true);
    const Brush black = Brush::Solid(Colors::Black);
    const Brush brown = Brush::Solid(Colors::Brown);
    x = t.x();
    const std::array<std::string, 6>& titles = CEdgeTable::ColumnTitles();
    for (int c = 0; c < 6; ++c) {
        g.DrawString(Q(titles[static_cast<size_t>(c)]), titleFont, black, QRectF(x, t.y(), widths[c], header), centred);
        x += widths[c];
    }
    const double pad = 4.0 * s;
    for (int32_t i = 0; i < count; ++i) {
        const EdgeTableRow& row = rows[static_cast<size_t>(first) + static_cast<size_t>(i)];
        const double y = t.y() + header + i * h;
        x = t.x();
        for (int c = 0; c < 6; ++c) {
            g.DrawString(Q(row.Cells[static_cast<size_t>(c)]), rowFont, row.Traveled ? brown : black,
                         QRectF(x, y, widths[c] - pad, h), right);
            x += widths[c];
        }
    }
}

void CStEdgeView::DrawHint(Graphics& g) const {
    const QRectF& band = m_screen.hint;
    StringFormat centred(StringAlignment::Center, StringAlignment::Center);
    centred.SetNoWrap(true);
    g.DrawString(QString::fromLatin1(ScrollHint), Font(TableFamily(), 9.0f, FontStyle::Bold), Brush::Solid(0xFF8B0000),
                 band, centred);
    if (hasFocus()) {
        Pen dashed(Colors::Black, 1.0f);
        dashed.SetDashStyle(DashStyle::Dash);
        g.DrawRectangle(dashed, QRectF(band.x() + 2, band.y() + 1, band.width() - 4, band.height() - 2));
    }
}

// The white fill must come before the early return, because the constructor told Qt not to clear
// the background.
void CStEdgeView::Draw(Graphics& g) {
    g.SetSmoothing(true);
    g.SetTextAntiAliasGridFit(true);
    const QRect b = g.VisibleClipBounds();
    g.FillRectangle(Brush::Solid(Colors::White), QRectF(b));
    if (!(m_page >= 0 || m_pathTableMode) || !m_tableComputed) {
        return;
    }
    DrawTitle(g, m_screen, false);
    DrawDiagram(g, m_screen, m_page, false);
    const auto rows = static_cast<int32_t>(m_rows.size());
    // The last screenful may be short: 20 rows with 17 visible and m_first at 10 leave 10 to draw.
    const int32_t count = std::max(0, std::min(m_screen.visible, rows - m_first));
    DrawTable(g, m_screen, m_rows, m_first, count, false);
    if (rows > m_screen.visible) {
        DrawHint(g);
    }
}

void CStEdgeView::paintEvent(QPaintEvent*) {
    gfx::PaintBuffered(this, [&](gfx::Graphics& g) { Draw(g); });
}

// CEdgeTable::KeyMove gives the new first row; a key that changes nothing causes no repaint.
void CStEdgeView::MoveRows(TableKey key) {
    const auto rows = static_cast<int32_t>(m_rows.size());
    const int32_t moved = CEdgeTable::KeyMove(rows, m_screen.visible, m_first, key);
    if (moved != m_first) {
        m_first = moved;
        repaint();
    }
}

void CStEdgeView::keyPressEvent(QKeyEvent* event) {
    TableKey key;
    switch (event->key()) {
    case Qt::Key_PageUp:
        key = TableKey::PageUp;
        break;
    case Qt::Key_PageDown:
        key = TableKey::PageDown;
        break;
    case Qt::Key_Home:
        key = TableKey::Home;
        break;
    case Qt::Key_End:
        key = TableKey::End;
        break;
    case Qt::Key_Up:
        key = TableKey::Up;
        break;
    case Qt::Key_Down:
        key = TableKey::Down;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // With all rows on screen there is nothing to scroll, so the base class gets the key.
    if (static_cast<int32_t>(m_rows.size()) <= m_screen.visible) {
        QWidget::keyPressEvent(event);
        return;
    }
    MoveRows(key);
    event->accept();
}

// The path page has no target circle, so a press there does nothing here.
void CStEdgeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_page < 0 || !m_tableComputed) {
        return;
    }
    if (static_cast<int32_t>(m_rows.size()) > m_screen.visible) {
        setFocus(Qt::MouseFocusReason);
    }
    // Tests the position only; NextCity tells whether the page has a target.
    if (TargetCircle().contains(event->position())) {
        emit targetClicked();
    }
}

// Only the hint band depends on the focus, through its dashed frame, so only that part is
// repainted.
void CStEdgeView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    repaint(m_screen.hint.toAlignedRect());
}

void CStEdgeView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    repaint(m_screen.hint.toAlignedRect());
}

// Without an earlier layout nothing is computed here; the first GoToPage does it for the size the
// control has by then.
void CStEdgeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The layout belongs to the control's size.
    if (m_tableComputed) {
        m_tableComputed = false;
        EnsureLayout();
    }
}

// Uses the given device's page, whereas m_rowsPerPaper comes from the default printer. SetData
// must have run, since the layout needs m_printScale and the texts.
int32_t CStEdgeView::RowsPerPaperPage(QPagedPaintDevice& device) const {
    Probe probe(300.0);
    Graphics g(probe.bitmap);
    const QRectF page = device.pageLayout().paintRectPixels(300);
    return std::max(0, ComputePrintLayout(g, QRectF(0, 0, page.width(), page.height())).visible);
}

PaperPages CStEdgeView::Estimate() const {
    return CEdgeTable::EstimatePages(Cities(), static_cast<int32_t>(m_rows.size()), m_page, m_rowsPerPaper);
}

// Limits the range to the path page, -1, and the cities: with 5 cities a call for -3 to 10 prints
// pages -1 to 4. Returns the sheets printed, or 0 when the range is empty, the device cannot be
// painted on or no row fits.
int32_t CStEdgeView::Print(QPagedPaintDevice& device, int32_t first, int32_t last) {
    const int32_t n = Cities();
    first = std::max(first, -1);
    last = std::min(last, n - 1);
    if (first > last) {
        return 0;
    }
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) {
        printer->setDocName(QString());
    }
    Graphics g(&device);
    if (!g.IsActive()) {
        return 0;
    }
    // Document units are 1/300 inch. They are set before the layout so that the clip bounds and
    // font heights come out in the unit ComputePrintLayout expects.
    g.SetPageUnit(PageUnit::Document);
    g.SetSmoothing(true);
    g.SetTextAntiAliasGridFit(true);
    const Layout l = ComputePrintLayout(g, g.VisibleClipBoundsF());
    // Also keeps the loop below finite: with no visible row, count would not be positive and next
    // would never reach total.
    if (!l.valid) {
        return 0;
    }
    int32_t sheets = 0;
    for (int32_t k = first; k <= last; ++k) {
        const std::vector<EdgeTableRow> rows = RowsOf(k);
        const auto total = static_cast<int32_t>(rows.size());
        int32_t next = 0;
        // The test comes last so that a page without rows still gets one sheet with title, diagram
        // and header.
        do {
            // The device already starts on a page, so a new one is asked for only from the second
            // sheet on.
            if (sheets > 0) {
                device.newPage();
            }
            ++sheets;
            DrawTitle(g, l, true);
            DrawDiagram(g, l, k, true);
            // With 80 rows and 35 per sheet the counts are 35, 35 and 10.
            const int32_t count = std::min(l.visible, total - next);
            DrawTable(g, l, rows, next, count, true);
            next += count;
        } while (next < total);
    }
    return sheets;
}

QSize CStEdgeView::sizeHint() const {
    return QSize(640, 560);
}
