/*
 * Draws the result of a run on printer pages: first a page with title, framed data block and map,
 * then the tour table on as many pages as it needs, unless only the selection is wanted. Collect()
 * gathers the data, Run() settles the printer and the scale, and Print() does the drawing. Texts,
 * line breaks and table rows come from CTestReport, while positions are worked out here. Fixed
 * distances are multiplied by the scale s, and row heights follow from the font.
 */
#include "views/CPrnReport.h"
#include "context/AppContext.h"

#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "engine/MutationReset.h"
#include "gfx/Brush.h"
#include "gfx/Font.h"
#include "gfx/Graphics.h"
#include "gfx/GraphicsPath.h"
#include "gfx/Pen.h"
#include "gfx/StringFormat.h"
#include "views/CStCities.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

using namespace gfx;

// Holds the one hook that SetPrintSetup() fills and Run() reads. While it is empty, Run() shows
// the print dialog instead.
CPrnReport::PrintSetup& Setup() {
    static CPrnReport::PrintSetup setup;
    return setup;
}

// The bytes are read as UTF-8, so the report texts must be in that encoding.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

const QString& Family() {
    static const QString family = QStringLiteral("Courier New");
    return family;
}

// Returns a function that measures text in the given font. It holds a copy of the QFont but only a
// pointer to the device, so it must not outlive that device. Measuring against the device makes
// the widths fit its resolution.
TextWidth WidthOn(Graphics& g, const Font& font) {
    const QFont qf = font.ToQFont(g);
    QPaintDevice* dev = g.Device();
    return [qf, dev](const std::string& s) {
        const QFontMetricsF m = dev != nullptr ? QFontMetricsF(qf, dev) : QFontMetricsF(qf);
        return m.horizontalAdvance(Q(s));
    };
}

/** The title of every page; returns its rectangle. */
QRectF DrawTitle(Graphics& g, const QRectF& page, const std::string& title, float s) {
    const Font font(Family(), 14.0f, FontStyle::Bold);
    // Callers place the rest of the page from this rectangle's bottom edge, so a change here moves
    // everything below it.
    const QRectF r(page.x(), page.y() + 50.0 * s, page.width(), 1.5 * font.GetHeight(g));
    StringFormat centred(StringAlignment::Center, StringAlignment::Center);
    centred.SetNoWrap(true);
    g.DrawString(Q(title), font, Brush::Solid(Colors::Black), r, centred);
    return r;
}

/** One page of the tour table from row first; returns the rows drawn. */
int32_t DrawTablePage(Graphics& g, const QRectF& page, const QRectF& title, const std::vector<TourRow>& rows,
                      int32_t first, float s) {
    const Font font(Family(), 9.0f, FontStyle::Bold);
    const Font headFont(Family(), 12.0f, FontStyle::Bold);
    const Brush ink = Brush::Solid(Colors::Black);
    const double rowH = 1.5 * font.GetHeight(g);
    const double headH = 1.5 * headFont.GetHeight(g);
    const double x = page.x() + 50.0 * s;
    const double w = page.width() - 100.0 * s;
    const QRectF heading(x, title.bottom() + 30.0 * s, w, headH);
    const double top = heading.bottom() + 10.0 * s;
    const double free = page.bottom() - 30.0 * s - top;
    // m counts the rows that fit, the column titles included: free = 100 and rowH = 12 give m = 8,
    // which leaves 7 rows for the tour.
    const auto m = static_cast<int32_t>(std::floor(free / rowH));
    // There must be room for the titles and at least one tour row. The 0 tells Print() to stop
    // adding pages.
    if (m < 2) {
        return 0;
    }
    const auto total = static_cast<int32_t>(rows.size());
    // The last page takes what remains: m = 8, total = 10 and first = 7 give min(7, 3) = 3.
    const int32_t count = std::min(m - 1, total - first);
    StringFormat left(StringAlignment::Near, StringAlignment::Center);
    left.SetNoWrap(true);
    StringFormat right(StringAlignment::Far, StringAlignment::Center);
    right.SetNoWrap(true);
    StringFormat centred(StringAlignment::Center, StringAlignment::Center);
    centred.SetNoWrap(true);
    g.DrawString(QStringLiteral("Best to date path table"), headFont, ink, heading, left);
    // The text ends with its line break; drawn as it is, the break would lift it above the heading line.
    const QString pageText = Q(CTestReport::TablePageText(first, m, first + count < total)).trimmed();
    g.DrawString(pageText, headFont, ink, heading, right);

    // A sample number sets the width of the two number columns, with 8 units times s to spare.
    const double num = WidthOn(g, font)("100.34568") + 8.0 * s;
    // The name columns share the rest: w = 700 and num = 80 give 270 each. The lower limit of 1
    // keeps the width positive on a very narrow page.
    const double name = std::max(1.0, (w - 2.0 * num) / 2.0);
    const double widths[4] = {name, name, num, num};
    const double height = (count + 1) * rowH;
    GraphicsPath grid;
    for (int32_t i = 1; i <= count; ++i) {
        // Without a new figure, AddLine() would join this line to the end of the one before it
        // with a slanting stroke.
        grid.StartFigure();
        grid.AddLine(QPointF(x, top + i * rowH), QPointF(x + w, top + i * rowH));
    }
    double cx = x;
    // Three inner borders are enough for four columns, since the thicker rectangle below draws the
    // outer edges.
    for (int c = 0; c < 3; ++c) {
        cx += widths[c];
        grid.StartFigure();
        grid.AddLine(QPointF(cx, top), QPointF(cx, top + height));
    }
    g.DrawPath(Pen(Colors::Black, s), grid);
    g.DrawRectangle(Pen(Colors::Black, 2.0f * s), QRectF(x, top, w, height));
    cx = x;
    for (int c = 0; c < 4; ++c) {
        g.DrawString(Q(CTestReport::TourTitles()[static_cast<size_t>(c)]), font, ink, QRectF(cx, top, widths[c], rowH),
                     centred);
        cx += widths[c];
    }
    // Keeps the right-aligned cell text clear of the grid line to its right.
    const double pad = 6.0 * s;
    for (int32_t i = 0; i < count; ++i) {
        // i counts rows on this page and first is the page's place in the whole tour. In the y
        // position, i + 1 skips the title row.
        const TourRow& row = rows[static_cast<size_t>(first) + static_cast<size_t>(i)];
        cx = x;
        for (int c = 0; c < 4; ++c) {
            g.DrawString(Q(row.Cells[static_cast<size_t>(c)]), font, ink,
                         QRectF(cx, top + (i + 1) * rowH, widths[c] - pad, rowH), right);
            cx += widths[c];
        }
    }
    return count;
}

} // namespace

void CPrnReport::SetPrintSetup(PrintSetup setup) {
    Setup() = std::move(setup);
}

// After this, Print() needs neither the colony nor the algorithm, only the returned data and the
// map.
ReportData CPrnReport::Collect(const CColony& colony, const CASTravelBase& alg, float extent) {
    ReportData d;
    d.AlgName = alg.GetName();
    d.ParamsText = alg.GetParamsText(Settings());
    d.MutationText = MutationText(Settings(), false);
    d.ResetText = ResetText(Settings(), false);
    d.ColonyEpoch = colony.Curr_Epoch;
    d.CitiesNum = colony.Graph.VertexCount();
    d.CitiesExtent = extent;
    // When there is no such entry, d.BestToDate keeps its default value.
    const auto it = colony.Ants.find(Ant_BestToDate);
    if (it != colony.Ants.end()) {
        d.BestToDate = it->second;
    }
    return d;
}

void CPrnReport::Run(QWidget* parent, const ReportData& data, const CStCities& map) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Q(data.AlgName));
    bool selectionOnly = false;
    bool ok = false;
    if (Setup()) {
        ok = Setup()(printer, selectionOnly);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setOptions(QAbstractPrintDialog::PrintSelection | QAbstractPrintDialog::PrintToFile);
        ok = dialog.exec() == QDialog::Accepted;
        selectionOnly = dialog.printRange() == QAbstractPrintDialog::Selection;
    }
    // An output file name is enough to go on, even when the printer itself is not valid.
    if (!ok || (!printer.isValid() && printer.outputFileName().isEmpty())) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Scales the layout's distances to page units. At 96 dots per inch s is 300 / 96 = 3.125, so a
    // margin of 50 becomes 156.25.
    const float scale = parent != nullptr ? 300.0f / float(parent->logicalDpiY()) : 300.0f / 96.0f;
    Print(printer, data, map, selectionOnly, scale, local);
}

// Returns the number of pages begun, or 0 when the device cannot be drawn on. The first page is
// laid out from top to bottom, because the height of the wrapped text decides where the frame ends
// and how much room the map gets.
int32_t CPrnReport::Print(QPagedPaintDevice& device, const ReportData& data, const CStCities& map, bool selectionOnly,
                          float s, const std::tm& now) {
    // QPrinter refuses a new document name while it is printing, so this comes before Graphics
    // takes the device.
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) {
        printer->setDocName(Q(data.AlgName));
    }
    Graphics g(&device);
    if (!g.IsActive()) {
        return 0;
    }
    g.SetPageUnit(PageUnit::Document);
    g.SetSmoothing(true);
    g.SetTextAntiAliasGridFit(true);
    const QRectF page = g.VisibleClipBoundsF();
    const std::string titleText = CTestReport::Title(data.AlgName, now);
    const QRectF title = DrawTitle(g, page, titleText, s);

    // The data block.
    const Font font(Family(), 9.0f, FontStyle::Bold);
    const Brush ink = Brush::Solid(Colors::Black);
    const double h = font.GetHeight(g);
    const double bx = page.x() + 50.0 * s;
    const double bw = page.width() - 100.0 * s;
    const double top = title.bottom() + 50.0 * s;
    const TextWidth width = WidthOn(g, font);
    const double indent = width("WW");
    StringFormat left(StringAlignment::Near, StringAlignment::Near);
    left.SetNoWrap(true);
    // The first line stays one line height below the frame's top edge, because the heading sits
    // across that edge and its lower half reaches into the frame.
    double y = top + h;
    bool firstParagraph = true;
    for (const std::string& paragraph : CTestReport::Paragraphs(data)) {
        // The lines are drawn with NoWrap, so they must be broken here, to the same width as the
        // rectangle they are drawn in.
        const std::vector<std::string> lines = CTestReport::WrapAtCommas(paragraph, width, bw - indent);
        if (!firstParagraph) {
            y += h / 2.0;
        }
        firstParagraph = false;
        for (const std::string& line : lines) {
            g.DrawString(Q(line), font, ink, QRectF(bx + indent, y, bw - indent, h), left);
            y += h;
        }
    }
    const double bottom = y;
    g.DrawRectangle(Pen(Colors::Black, 2.0f * s), QRectF(bx, top, bw, bottom - top));
    const QString heading = QStringLiteral("Trip data: Best to date trip");
    const QRectF m = g.MeasureString(heading, font, QRectF(), StringFormat());
    const QRectF headRect(bx + (bw - m.width()) / 2.0, top - m.height() / 2.0, m.width(), m.height());
    // The white patch blots out the frame behind the heading, so it has to come after the frame
    // and before the heading's text.
    g.FillRectangle(Brush::Solid(Colors::White), headRect);
    StringFormat centred(StringAlignment::Center, StringAlignment::Center);
    centred.SetNoWrap(true);
    g.DrawString(heading, font, ink, headRect, centred);

    // The map.
    const QRectF mapRect(bx, bottom + 50.0 * s, bw, page.bottom() - bottom - 50.0 * s - 30.0 * s);
    const float extent = data.BestToDate.Graph.Props().CitiesExtent;
    // The map is left out when too little height remains or the extent lies outside 1 to 100. A
    // NaN extent fails the comparisons and is left out too.
    if (mapRect.height() > 40.0 * s && extent >= 1.0f && extent <= 100.0f) {
        map.DrawMapScaled(g, s, extent, data.BestToDate.Travel_Path, mapRect);
    }
    int32_t sheets = 1;
    if (selectionOnly) {
        return sheets;
    }
    const std::vector<TourRow> rows = CTestReport::TourRows(data.BestToDate, data.CitiesNum);
    int32_t next = 0;
    // With 10 rows and room for 7 on a page, next goes from 0 to 7 to 10 and sheets ends at 3.
    while (next < static_cast<int32_t>(rows.size())) {
        device.newPage();
        ++sheets;
        const QRectF t = DrawTitle(g, page, titleText, s);
        const int32_t drawn = DrawTablePage(g, page, t, rows, next, s);
        // Without progress next would stay the same and the loop would add pages forever. The page
        // already begun still counts.
        if (drawn <= 0) {
            break;
        }
        next += drawn;
    }
    return sheets;
}
