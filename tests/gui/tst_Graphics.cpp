/*
 * Checks the gfx drawing layer by painting small bitmaps and reading single pixels back, and by
 * comparing path geometry, font sizes and text measurements with hand-worked values. A painting
 * test opens a Graphics on a Bitmap or QImage in an inner scope, draws, lets the scope end, and
 * then samples the result through At, Near or DarkRuns. Expected colours are mostly given as
 * tolerances or orderings, because gradients and smoothed edges need not land on exact values.
 * Refused input is checked through the returned Status and through LastStatus. No state is shared
 * between tests, so each one can run alone.
 */
#include "gfx/Bitmap.h"
#include "gfx/Brush.h"
#include "gfx/Font.h"
#include "gfx/Graphics.h"
#include "gfx/GraphicsPath.h"
#include "gfx/ImageCodecs.h"
#include "gfx/Pen.h"
#include "gfx/RoundRectPath.h"
#include "gfx/StringFormat.h"

#include <QFontInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace gfx;

namespace {

QColor At(const Bitmap& b, int x, int y) {
    return b.Image().pixelColor(x, y);
}

// The tolerance applies to each channel separately, alpha included, and is inclusive: with 12, a
// red of 243 still matches 255. A tolerance of 0 demands the exact colour.
bool Near(QColor c, ARGB want, int tol = 12) {
    const QColor w = ToQColor(want);
    return std::abs(c.red() - w.red()) <= tol && std::abs(c.green() - w.green()) <= tol &&
           std::abs(c.blue() - w.blue()) <= tol && std::abs(c.alpha() - w.alpha()) <= tol;
}

// Number of dark runs along row y from x0 to x1.
int DarkRuns(const Bitmap& b, int y, int x0, int x1) {
    // Both x0 and x1 are examined. A run is counted at its first dark pixel, so dark pixels at 4,
    // 5 and 8 make two runs, and a run already under way at x0 counts too.
    int runs = 0;
    bool dark = false;
    for (int x = x0; x <= x1; ++x) {
        const bool d = At(b, x, y).lightness() < 128;
        if (d && !dark) {
            ++runs;
        }
        dark = d;
    }
    return runs;
}

} // namespace

// Qt Test calls the private slots as test functions, except that a slot ending in _data supplies
// the rows for the slot of the same name without the suffix.
class tst_Graphics : public QObject {
    Q_OBJECT

private slots:
    void failuresAreRecordedAndPaintingGoesOn();
    void integerCoordinatesArePixelCentres();
    void blendFactors();
    void sigmaBellGradientIsRedNearItsFocus();
    void angledGradient();
    void pathGradientShadesFromCentre();
    void arrowAnchorCap();
    void dashStyles_data();
    void dashStyles();
    void cardinalSplineTension();
    void pathOperations();
    void roundRectPath();
    void fontsFallBackAndScale();
    void documentPageUnit();
    void measureString();
    void imageEncoders();
};

void tst_Graphics::failuresAreRecordedAndPaintingGoesOn() {
    // A zero width leaves a bitmap that only carries its error. A Graphics opened on it can still
    // be called, but answers WrongState instead of painting.
    Bitmap none(0, 10);
    QCOMPARE(none.LastStatus(), Status::InvalidParameter);
    Graphics dead(none);
    QCOMPARE(dead.FillRectangle(Brush::Solid(Colors::Red), QRectF(0, 0, 5, 5)), Status::WrongState);
    // Both sides are positive here, so the size is valid as a parameter; ten billion pixels are
    // reported as a lack of memory instead.
    QCOMPARE(Bitmap(100000, 100000).LastStatus(), Status::OutOfMemory);

    Bitmap bmp(20, 20);
    {
        Graphics g(bmp);
        // One point does not make a curve. The refusal is returned and also kept in LastStatus.
        QCOMPARE(g.DrawCurve(Pen(Colors::Black), {QPointF(1, 1)}), Status::InvalidParameter);
        QCOMPARE(g.LastStatus(), Status::InvalidParameter);
        // A NaN in one coordinate is enough to have the call refused.
        QCOMPARE(g.DrawLine(Pen(Colors::Black), QPointF(0, qQNaN()), QPointF(3, 3)), Status::InvalidParameter);
        // With integer coordinates at pixel centres, -0.5 to 19.5 covers pixels 0 to 19
        // completely. The fill succeeds after two refused calls, and its Ok replaces the earlier
        // error in LastStatus.
        QCOMPARE(g.FillRectangle(Brush::Solid(Colors::Red), QRectF(-0.5, -0.5, 20, 20)), Status::Ok);
        QCOMPARE(g.LastStatus(), Status::Ok);
    }
    QVERIFY(Near(At(bmp, 10, 10), Colors::Red, 0));
}

void tst_Graphics::integerCoordinatesArePixelCentres() {
    Bitmap bmp(10, 10);
    {
        Graphics g(bmp);
        g.SetSmoothing(true);
        g.Clear(Colors::White);
        // The line covers x from 2.5 to 3.5, which is exactly pixel column 3. Smoothing is on so
        // that a wrong offset shows: with integers on pixel edges the line would spread over two
        // columns as grey, and the zero tolerances below would fail.
        g.DrawLine(Pen(Colors::Black, 1.0f), QPointF(3, 0), QPointF(3, 9));
    }
    QVERIFY(Near(At(bmp, 3, 5), Colors::Black, 0));
    QVERIFY(Near(At(bmp, 2, 5), Colors::White, 0));
    QVERIFY(Near(At(bmp, 4, 5), Colors::White, 0));
}

void tst_Graphics::blendFactors() {
    // A blend factor of 0 stands for the first colour and 1 for the second. The factor climbs from
    // 0 at the start to its peak at the focus, here 0.95, and is back at 0 at the far end.
    Brush bell = Brush::LinearVertical(QRectF(0, 0, 10, 100), Colors::White, Colors::Red);
    QCOMPARE(bell.SetSigmaBellBlend(0.95f, 1.0f), Status::Ok);
    QCOMPARE(bell.BlendFactor(0.0), 0.0);
    QVERIFY(std::abs(bell.BlendFactor(0.95) - 1.0) < 1e-5);
    QCOMPARE(bell.BlendFactor(1.0), 0.0);
    QVERIFY(bell.BlendFactor(0.2) < bell.BlendFactor(0.5));
    QVERIFY(bell.BlendFactor(0.5) < bell.BlendFactor(0.8));
    // 0.475 is half of the focus position 0.95.
    QVERIFY(std::abs(bell.BlendFactor(0.475) - 0.5) < 1e-6); // the bell's middle is half way

    Brush tri = Brush::LinearVertical(QRectF(0, 0, 10, 100), 0xFF5B7ACA, Colors::White);
    // The linear blend rises evenly up to the focus, so 0.175 of the way gives 0.175 / 0.35 = 0.5.
    QCOMPARE(tri.SetLinearBlend(0.35f, 1.0f), Status::Ok);
    QVERIFY(std::abs(tri.BlendFactor(0.35) - 1.0) < 1e-6);
    QVERIFY(std::abs(tri.BlendFactor(0.175) - 0.5) < 1e-6);
    QCOMPARE(tri.BlendFactor(1.0), 0.0);
    // The focus is a fraction of the gradient's length, so 1.5 lies outside it.
    QCOMPARE(tri.SetLinearBlend(1.5f, 1.0f), Status::InvalidParameter);
    // Surround colours belong to path gradients; a solid brush refuses them.
    QCOMPARE(Brush::Solid(Colors::Red).SetSurroundColors({Colors::Red}), Status::InvalidParameter);
}

void tst_Graphics::sigmaBellGradientIsRedNearItsFocus() {
    Bitmap bmp(20, 100);
    const QRectF r(0, 0, 20, 100);
    {
        Graphics g(bmp);
        Brush b = Brush::LinearVertical(r, Colors::White, Colors::Red);
        b.SetSigmaBellBlend(0.95f, 1.0f);
        // Moving the rectangle by half a pixel puts its edges on pixel edges, so that rows 0 to 99
        // are filled whole. The brush keeps the unshifted rectangle.
        g.FillRectangle(b, r.translated(-0.5, -0.5));
    }
    QVERIFY(Near(At(bmp, 10, 0), Colors::White, 20));
    // The focus lies at 0.95 * 100 = 95, so row 94 is close to the full second colour.
    QVERIFY(Near(At(bmp, 10, 94), Colors::Red, 20));
    // Green is the channel that drops on the way from white to red, so less green further down
    // means the blend is still rising.
    QVERIFY(At(bmp, 10, 30).green() > At(bmp, 10, 70).green());
}

void tst_Graphics::angledGradient() {
    Bitmap bmp(100, 10);
    const QRectF r(0, 0, 100, 10);
    {
        Graphics g(bmp);
        // An angle of 0 shades from left to right.
        g.FillRectangle(Brush::LinearAngle(r, Colors::Black, Colors::White, 0.0f), r.translated(-0.5, -0.5));
    }
    QVERIFY(At(bmp, 1, 5).lightness() < 20);
    QVERIFY(At(bmp, 98, 5).lightness() > 235);
    // Column 50 is half way between black and white, at about 128 of 255.
    QVERIFY(std::abs(At(bmp, 50, 5).lightness() - 128) < 15);
    // With a horizontal gradient, the top and bottom pixels of one column must be identical.
    QCOMPARE(At(bmp, 30, 0), At(bmp, 30, 9));
}

void tst_Graphics::pathGradientShadesFromCentre() {
    Bitmap bmp(60, 60);
    GraphicsPath path;
    // The sides at 0 and 59 run through the centres of the outermost pixels, which puts the middle
    // of the path at 29.5, right beside the sampled pixel (30, 30).
    path.AddRectangle(QRectF(0, 0, 59, 59));
    Brush b = Brush::PathGradient(path);
    b.SetCenterColor(Colors::Red);
    // A single surround colour serves the whole outline.
    QCOMPARE(b.SetSurroundColors({Colors::Black}), Status::Ok);
    {
        Graphics g(bmp);
        QCOMPARE(g.FillPath(b, path), Status::Ok);
    }
    QVERIFY(Near(At(bmp, 30, 30), Colors::Red, 25));
    QVERIFY(At(bmp, 2, 30).red() < 40);
    // Red falls off towards the black outline: by distance, x = 15 is about half way to the centre
    // and x = 5 about a sixth.
    QVERIFY(At(bmp, 15, 30).red() > At(bmp, 5, 30).red());

    // Several surround colours go round the outline from its first point.
    Bitmap two(60, 60);
    Brush b2 = Brush::PathGradient(path);
    b2.SetCenterColor(Colors::White);
    // One colour for each corner in path order: blue top left, green top right, red bottom right,
    // black bottom left. Between corners the outline blends from one to the next.
    b2.SetSurroundColors({0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF000000});
    {
        Graphics g(two);
        g.FillPath(b2, path);
    }
    // Ten pixels along the top edge, the colour is still mostly the blue of the first corner. The
    // white centre adds equally to all channels, so it cannot upset the comparison.
    const QColor top = At(two, 10, 1);
    QVERIFY2(top.blue() > top.green() && top.blue() > top.red(), qPrintable(top.name()));
    // Ten pixels below the green corner on the right edge, green still outweighs the red of the
    // next corner.
    const QColor right = At(two, 58, 10);
    QVERIFY2(right.green() > right.red() && right.green() > right.blue(), qPrintable(right.name()));
}

void tst_Graphics::arrowAnchorCap() {
    Bitmap bmp(100, 40);
    Pen pen(Colors::Black, 4.0f);
    pen.SetEndCap(LineCap::ArrowAnchor);
    QVERIFY(pen.NeedsOwnCaps());
    {
        Graphics g(bmp);
        g.SetSmoothing(true);
        g.Clear(Colors::White);
        g.DrawLine(pen, QPointF(10, 20), QPointF(80, 20));
    }
    // The shaft is 4 wide; near the end the head is wider; nothing past the tip.
    QVERIFY(At(bmp, 40, 23).lightness() > 200);
    // Row 23 is 3 pixels off the axis while the shaft reaches only 2, so it is light at x = 40 and
    // dark at x = 74, where the head has widened. The tip is at the line's end, x = 80: 83 must
    // stay white and 78 must be dark.
    QVERIFY(At(bmp, 74, 23).lightness() < 100);
    QVERIFY(At(bmp, 83, 20).lightness() > 240);
    QVERIFY(At(bmp, 78, 20).lightness() < 100);
}

void tst_Graphics::dashStyles_data() {
    // The enums travel as int and are cast back in dashStyles.
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("dashCap");
    QTest::addColumn<int>("minRuns");
    QTest::addColumn<int>("maxRuns");
    // A 2-pixel pen over 96 pixels.
    QTest::newRow("solid") << int(DashStyle::Solid) << int(DashCap::Flat) << 1 << 1;
    // The counts fit dashes of 3 pen widths, dots of 1 and gaps of 1. A dash and its gap take 4 *
    // 2 = 8 pixels, and 96 / 8 = 12 runs. The range allows one more or less for the way the ends
    // fall.
    QTest::newRow("dash") << int(DashStyle::Dash) << int(DashCap::Flat) << 11 << 13;
    // A dot and its gap take 4 pixels: 96 / 4 = 24.
    QTest::newRow("dot") << int(DashStyle::Dot) << int(DashCap::Flat) << 23 << 25;
    // The pattern takes 6 widths, or 12 pixels, and holds two marks: 8 * 2 = 16.
    QTest::newRow("dash-dot") << int(DashStyle::DashDot) << int(DashCap::Flat) << 15 << 17;
    // The pattern takes 8 widths, or 16 pixels, and holds three marks: 6 * 3 = 18.
    QTest::newRow("dash-dot-dot") << int(DashStyle::DashDotDot) << int(DashCap::Flat) << 17 << 19;
    // Shaped dash ends must neither close the gaps nor split a dash, so the range is that of the
    // plain dash.
    QTest::newRow("dash with triangle caps") << int(DashStyle::Dash) << int(DashCap::Triangle) << 11 << 13;
}

void tst_Graphics::dashStyles() {
    QFETCH(int, style);
    QFETCH(int, dashCap);
    QFETCH(int, minRuns);
    QFETCH(int, maxRuns);
    Bitmap bmp(110, 10);
    Pen pen(Colors::Black, 2.0f);
    pen.SetDashStyle(DashStyle(style));
    pen.SetDashCap(DashCap(dashCap));
    {
        Graphics g(bmp);
        g.Clear(Colors::White);
        // The line runs from 4 to 100, which gives the 96 pixels the expected counts are based on.
        // The pen covers y from 4 to 6, so row 5 is fully inside it.
        g.DrawLine(pen, QPointF(4, 5), QPointF(100, 5));
    }
    const int runs = DarkRuns(bmp, 5, 0, 109);
    QVERIFY2(runs >= minRuns && runs <= maxRuns, qPrintable(QString::number(runs)));
}

void tst_Graphics::cardinalSplineTension() {
    const std::vector<QPointF> pts{{0, 0}, {10, 10}, {20, 0}};
    const QPainterPath straight = Graphics::CardinalSpline(pts, 0.0f);
    // Tension 0 gives straight segments. A quarter of the way along is the middle of the first
    // one, from (0, 0) to (10, 10), where x equals y.
    QVERIFY(std::abs(straight.pointAtPercent(0.25).x() - straight.pointAtPercent(0.25).y()) < 1e-6);
    const QPainterPath curved = Graphics::CardinalSpline(pts, 0.5f);
    QCOMPARE(curved.elementAt(0), straight.elementAt(0));
    QCOMPARE(QPointF(curved.elementAt(curved.elementCount() - 1)), QPointF(20, 0));
    // With tension 0.5 the tangent at a point is a sixth of the chord between its neighbours.
    const QPointF c2 = curved.elementAt(2);
    // Element 0 is the start and elements 1 and 2 are the control points of the first cubic. The
    // neighbours of (10, 10) are 20 apart in x, so the second control point sits at 10 - 20 / 6 =
    // 6.67, with y unchanged.
    QVERIFY(std::abs(c2.x() - (10.0 - 20.0 / 6.0)) < 1e-6 && std::abs(c2.y() - 10.0) < 1e-6);
    // With tension 0 the control point falls onto the curve point itself; the path is still built
    // from cubics.
    QCOMPARE(QPointF(straight.elementAt(2)), QPointF(10, 10));
    Bitmap bmp(30, 30);
    Graphics g(bmp);
    QCOMPARE(g.DrawCurve(Pen(Colors::Black), pts, 0.5f), Status::Ok);
    QCOMPARE(g.DrawCurve(Pen(Colors::Black), pts, -1.0f), Status::InvalidParameter);
}

void tst_Graphics::pathOperations() {
    GraphicsPath p;
    // Angles run clockwise on the screen: 0 → 90 ends at the bottom of the circle.
    p.AddArc(QRectF(10, 10, 80, 80), 0.0f, 90.0f);
    // The circle has its centre at (50, 50) and radius 40, so the arc ends at (50, 90).
    const QPointF end = p.Path().currentPosition();
    QVERIFY(std::abs(end.x() - 50) < 1e-6 && std::abs(end.y() - 90) < 1e-6);
    p.AddLine(QPointF(20, 90), QPointF(20, 50)); // joined to the arc
    QCOMPARE(p.Path().toSubpathPolygons().size(), 1);
    p.CloseFigure();
    // The closed figure is finished, so the ellipse starts a second subpath.
    p.AddEllipse(QRectF(0, 0, 4, 4));
    QCOMPARE(p.Path().toSubpathPolygons().size(), 2);
    // A polygon needs more than two points.
    QCOMPARE(p.AddPolygon({QPointF(0, 0), QPointF(1, 1)}), Status::InvalidParameter);

    GraphicsPath r;
    r.AddRectangle(QRectF(0, 0, 40, 20));
    QVERIFY(r.Path().contains(QPointF(20, 10)));
    // Widen replaces the path by the outline of its stroke. A 4-wide pen leaves a band reaching 2
    // to each side of the old edge: y = 1 and y = -1 are inside, the former middle is not, and the
    // left bound moves to -2.
    QCOMPARE(r.Widen(Pen(Colors::Black, 4.0f), 0.25f), Status::Ok);
    QVERIFY(!r.Path().contains(QPointF(20, 10)));
    QVERIFY(r.Path().contains(QPointF(20, 1)));
    QVERIFY(r.Path().contains(QPointF(20, -1)));
    QVERIFY(std::abs(r.Bounds().left() + 2) < 0.1);
    // The second argument must be positive; 0 is refused.
    QCOMPARE(r.Widen(Pen(Colors::Black), 0.0f), Status::InvalidParameter);

    GraphicsPath t;
    t.AddRectangle(QRectF(0, 0, 10, 10));
    QTransform m;
    m.translate(5, 6);
    // QTransform applies the later call first, so points are scaled and then moved: (10, 10)
    // becomes (20, 30) and then (25, 36). In the opposite order the offset would be scaled as
    // well.
    m.scale(2, 3);
    QCOMPARE(t.Transform(m), Status::Ok);
    QCOMPARE(t.Bounds(), QRectF(5, 6, 20, 30));
    t.Reset();
    QVERIFY(t.IsEmpty());
}

void tst_Graphics::roundRectPath() {
    GraphicsPath p;
    RoundRectPath(p, QRectF(10, 10, 60, 30), 6.0f);
    // Rounding cuts the corners but leaves the sides in place, so the bounds are still the full
    // rectangle.
    QCOMPARE(p.Bounds(), QRectF(10, 10, 60, 30));
    QVERIFY(p.Path().contains(QPointF(40, 25)));
    QVERIFY(!p.Path().contains(QPointF(10.5, 10.5))); // the corner is cut
    QVERIFY(p.Path().contains(QPointF(40, 10.5)));
    QCOMPARE(p.Path().toSubpathPolygons().size(), 1);
}

void tst_Graphics::fontsFallBackAndScale() {
    // Which family replaces a missing one depends on the machine, so the expected name is obtained
    // from Qt with the same family and a sans-serif hint.
    QFont generic;
    generic.setStyleHint(QFont::SansSerif);
    generic.setFamily(QStringLiteral("NoSuchFamilyAnywhere"));
    const Font missing(QStringLiteral("NoSuchFamilyAnywhere"), 10.0f);
    QVERIFY(!missing.Family().isEmpty());
    QCOMPARE(missing.Family(), QFontInfo(generic).family());
    QCOMPARE(Font(QStringLiteral("X"), -1.0f).LastStatus(), Status::InvalidParameter);

    QImage img(50, 50, QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterY(3780); // 96 dpi
    img.setDotsPerMeterX(3780);
    Graphics g(&img);
    // 3780 dots per metre is 96.012 per inch; DpiY must give the whole number.
    QCOMPARE(g.DpiY(), 96.0);
    const Font pt(QStringLiteral("Verdana"), 12.0f);
    // Points are 1/72 inch: 12 * 96 / 72 = 16 pixels.
    QCOMPARE(pt.SizeInUnits(g), 16.0);
    const Font px(QStringLiteral("Verdana"), 12.0f, FontStyle::Bold, FontUnit::Pixel);
    // A size given in pixels does not depend on the resolution.
    QCOMPARE(px.SizeInUnits(g), 12.0);
    QVERIFY(px.ToQFont(g).bold());
    QVERIFY(pt.GetHeight(g) > px.GetHeight(g));
}

void tst_Graphics::documentPageUnit() {
    QImage img(600, 600, QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(23622); // 600 dpi
    img.setDotsPerMeterY(23622);
    img.fill(Qt::white);
    {
        Graphics g(&img);
        g.SetPageUnit(PageUnit::Document);
        // A document unit is 1/300 inch, so the 600-pixel image, one inch wide at 600 dpi,
        // measures 300 units.
        QCOMPARE(g.UnitsPerInch(), 300.0);
        const QRectF bounds = g.VisibleClipBoundsF();
        QVERIFY(std::abs(bounds.width() - 300.0) < 0.5);
        const Font pt(QStringLiteral("Verdana"), 72.0f);
        // 72 points are one inch, hence 300 units.
        QCOMPARE(pt.SizeInUnits(g), 300.0);
        g.FillRectangle(Brush::Solid(Colors::Black), QRectF(0, 0, 150, 150));
    }
    // 150 units are 300 pixels. The samples lie ten pixels to either side of that edge, clear of
    // any rounding.
    QCOMPARE(img.pixelColor(290, 290), QColor(Qt::black));
    QCOMPARE(img.pixelColor(310, 310), QColor(Qt::white));
}

void tst_Graphics::measureString() {
    Bitmap bmp(200, 100);
    Graphics g(bmp);
    const Font f(QStringLiteral("Lucida Sans Unicode"), 8.0f);
    const QRectF one = g.MeasureString(QStringLiteral("Paris"), f, QRectF(), StringFormat());
    QCOMPARE(one.topLeft(), QPointF(0, 0));
    QVERIFY(one.width() > 10 && one.height() > 5);
    const QRectF two = g.MeasureString(QStringLiteral("Paris\nLyon"), f, QRectF(), StringFormat());
    // Two lines should be about twice as high as one; 1.8 leaves room for line spacing that
    // differs from the measured height of a single line.
    QVERIFY(two.height() > 1.8 * one.height());
    // In a narrow layout rectangle the words wrap unless wrapping is off.
    const QRectF narrow(0, 0, one.width() + 2, 100);
    // The rectangle is two units wider than one word, so the second word has to move to a new
    // line.
    const QRectF wrapped = g.MeasureString(QStringLiteral("Paris Paris"), f, narrow, StringFormat());
    QVERIFY(wrapped.height() > 1.8 * one.height());
    StringFormat noWrap;
    noWrap.SetNoWrap(true);
    QVERIFY(g.MeasureString(QStringLiteral("Paris Paris"), f, narrow, noWrap).height() < 1.5 * one.height());
}

void tst_Graphics::imageEncoders() {
    const std::vector<ImageEncoder> encoders = ImageCodecs::Encoders();
    QVERIFY(!encoders.empty());
    QCOMPARE(encoders.front().Format, QByteArray("bmp"));
    // The patterns are matched in upper case, as a file dialog filter would list them.
    QVERIFY(encoders.front().FilenameExtension.contains(QStringLiteral("*.BMP")));
    const ImageEncoder png = ImageCodecs::Find(QStringLiteral("image/png"));
    QCOMPARE(png.Format, QByteArray("png"));

    QTemporaryDir dir;
    Bitmap bmp(8, 8);
    // Image() gives access to the bitmap's own pixels, so this fill is what Save writes.
    bmp.Image().fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("a.png"));
    QCOMPARE(ImageCodecs::Save(bmp, file, png), Status::Ok);
    // The file is decoded again from disk, which shows that real PNG data was written and not just
    // that Save returned Ok.
    QCOMPARE(QImageReader(file).read().pixelColor(3, 3), QColor(Qt::red));
    // A default-constructed encoder names no format.
    QCOMPARE(ImageCodecs::Save(bmp, file, ImageEncoder{}), Status::UnknownImageFormat);
    // Save does not create missing directories. Which error comes back is left open.
    QVERIFY(ImageCodecs::Save(bmp, dir.filePath(QStringLiteral("no/such/dir/a.png")), png) != Status::Ok);
}

QTEST_MAIN(tst_Graphics)
#include "tst_Graphics.moc"
