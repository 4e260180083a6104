/*
 * Draws a fixed key of three rows by three columns: arrow samples for edges in the first two,
 * circles for cities in the third. Draw derives the positions from the given width and height
 * through the small static helpers, so the key stretches with the control and keeps no state. The
 * colours repeat those in CStEdges::Draw, so a change there needs the same change here.
 */
#include "views/CStLegend.h"

#include "gfx/BufferedPaint.h"
#include "gfx/Brush.h"
#include "gfx/Font.h"
#include "gfx/Graphics.h"
#include "gfx/Pen.h"
#include "gfx/StringFormat.h"

#include <algorithm>

namespace {
constexpr double CircleDiameter = 10.0;
constexpr double TextGap = 10.0;
} // namespace

// The legend has no face of its own: the window's background shows between the samples.
CStLegend::CStLegend(QWidget* parent) : QWidget(parent) {}

// Rows count from 0 and share h - 1 equally: a height of 70 gives rows of 23 with centres at 11.5,
// 34.5 and 57.5.
double CStLegend::RowCentre(int h, int row) {
    const double r = (h - 1) / 3.0;
    return r / 2.0 + row * r;
}

double CStLegend::SampleStart(int w, int column) {
    return 3.0 + column * ((w - 1) / 3.0);
}

// A sample fills the left half of its column less 3 at each end, leaving the right half for text.
// At w = 481 column 0 runs from 3 to 77 and column 1 from 163 to 237.
double CStLegend::SampleEnd(int w, int column) {
    return (w - 1) / 6.0 - 3.0 + column * ((w - 1) / 3.0);
}

// Measured from the second column's sample start, one column further plus 25 to the circle's left
// side: at w = 481 that is 163 + 160 + 25 + 5 = 353.
double CStLegend::CircleCentre(int w) {
    return SampleStart(w, 1) + (w - 1) / 3.0 + 25.0 + CircleDiameter / 2.0;
}

void CStLegend::Draw(gfx::Graphics& g, int w, int h) {
    using namespace gfx;
    g.SetSmoothing(true);
    g.SetTextAntiAliasGridFit(true);
    const double width = w - 1;
    const double height = h - 1;
    const double r = height / 3.0;

    const Font font(QStringLiteral("Times New Roman"), 8.0f);
    const Brush black = Brush::Solid(Colors::Black);
    StringFormat format(StringAlignment::Near, StringAlignment::Center);
    format.SetNoWrap(true);
    // The box is one row high around the row's centre, and the format centres the text in it
    // vertically. The minimum of 1 keeps the width positive when a narrow control puts the text
    // start beyond its limit.
    auto text = [&](const QString& s, double left, int row, double right) {
        g.DrawString(s, font, black, QRectF(left, RowCentre(h, row) - r / 2.0, std::max(1.0, right - left), r), format);
    };
    auto sample = [&](int column, int row, ARGB colour, float penWidth) {
        Pen pen(colour, penWidth);
        pen.SetEndCap(LineCap::ArrowAnchor);
        const double y = RowCentre(h, row);
        g.DrawLine(pen, QPointF(SampleStart(w, column), y), QPointF(SampleEnd(w, column), y));
    };
    const double columnWidth = width / 3.0;

    struct Row {
        ARGB colour;
        float width;
        const char* label;
    };
    const Row column1[] = {{Colors::LightSteelBlue, 7.0f, "Out Edge"},
                           {Colors::DarkBlue, 3.0f, "Min Pher"},
                           {Colors::DarkOliveGreen, 3.0f, "Max Pher"}};
    for (int row = 0; row < 3; ++row) {
        sample(0, row, column1[row].colour, column1[row].width);
        text(QString::fromLatin1(column1[row].label), SampleEnd(w, 0) + TextGap, row, columnWidth);
    }

    sample(1, 0, Colors::DarkMagenta, 3.0f);
    text(QStringLiteral("Min Trans. Prob."), SampleEnd(w, 1) + TextGap, 0, 2 * columnWidth);
    sample(1, 1, Colors::DarkGreen, 3.0f);
    text(QStringLiteral("Max Trans. Prob."), SampleEnd(w, 1) + TextGap, 1, 2 * columnWidth);
    {
        const double y = RowCentre(h, 2);
        const double x0 = SampleStart(w, 1);
        const double x1 = SampleEnd(w, 1);
        // White dots need a darker ground, so the band is filled first. It reaches 4 past the
        // sample on both sides and is 20 high, which fits a row of 23 at the hinted height.
        const QRectF band(x0 - 4.0, y - 10.0, x1 - x0 + 8.0, 20.0);
        g.FillRectangle(Brush::Solid(Colors::LightSteelBlue), band);
        g.DrawRectangle(Pen(Colors::Black, 1.0f), band);
        sample(1, 2, Colors::LightSteelBlue, 7.0f);
        Pen dots(Colors::White, 7.0f);
        dots.SetDashStyle(DashStyle::Dot);
        dots.SetDashCap(DashCap::Triangle);
        dots.SetEndCap(LineCap::ArrowAnchor);
        g.DrawLine(dots, QPointF(x0, y), QPointF(x1, y));
        // Starts 4 further right than the other labels of this column to clear the band.
        text(QStringLiteral("Traveled"), x1 + 4.0 + TextGap, 2, 2 * columnWidth);
    }

    const struct {
        ARGB fill;
        const char* label;
    } column3[] = {{Colors::Chartreuse, "Start City"}, {Colors::LightPink, "Source"}, {Colors::Brown, "Sel. Target"}};
    const Pen outline(Colors::Black, 1.0f);
    const double cx = CircleCentre(w);
    for (int row = 0; row < 3; ++row) {
        const double y = RowCentre(h, row);
        const QRectF circle(cx - CircleDiameter / 2.0, y - CircleDiameter / 2.0, CircleDiameter, CircleDiameter);
        g.FillEllipse(Brush::Solid(column3[row].fill), circle);
        g.DrawEllipse(outline, circle);
        // The last column has no neighbour, so its text may run to the control's right side.
        text(QString::fromLatin1(column3[row].label), circle.right() + TextGap, row, width);
    }
}

void CStLegend::paintEvent(QPaintEvent*) {
    gfx::PaintBuffered(this, [&](gfx::Graphics& g) { Draw(g, width(), height()); });
}

QSize CStLegend::sizeHint() const {
    return QSize(480, 70);
}
