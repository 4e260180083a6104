/*
 * Renders the legend widget to an image and compares chosen pixels with the expected colours. The
 * places to probe come from the widget's own static geometry functions, so the tests follow its
 * layout at whatever size they set. One test walks a table of samples at a single size, the other
 * repeats its checks at two sizes.
 */
#include "views/CStLegend.h"

#include <QTest>

class tst_CStLegend : public QObject {
    Q_OBJECT

private slots:
    void samples_data();
    void samples();
    void scalesWithItsSize();
};

namespace {

// Compares channel by channel and ignores alpha. With the default tolerance, a wanted red of 0xB0
// (176) accepts 164 to 188.
bool Is(QColor c, QRgb want, int tol = 12) {
    const QColor w = QColor::fromRgba(want);
    return std::abs(c.red() - w.red()) <= tol && std::abs(c.green() - w.green()) <= tol &&
           std::abs(c.blue() - w.blue()) <= tol;
}

} // namespace

// Column 1, row 2 is not in the table: the traveled sample is a pattern without one colour, and
// scalesWithItsSize() counts its pixels instead.
void tst_CStLegend::samples_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<uint>("colour");
    QTest::newRow("out edge") << 0 << 0 << 0xFFB0C4DEu;
    QTest::newRow("min pher") << 0 << 1 << 0xFF00008Bu;
    QTest::newRow("max pher") << 0 << 2 << 0xFF556B2Fu;
    QTest::newRow("min prob") << 1 << 0 << 0xFF8B008Bu;
    QTest::newRow("max prob") << 1 << 1 << 0xFF006400u;
    QTest::newRow("start city") << 2 << 0 << 0xFF7FFF00u;
    QTest::newRow("source") << 2 << 1 << 0xFFFFB6C1u;
    QTest::newRow("target") << 2 << 2 << 0xFFA52A2Au;
}

void tst_CStLegend::samples() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(uint, colour);
    CStLegend legend;
    legend.resize(601, 91);
    const QImage img = legend.grab().toImage();
    const double y = CStLegend::RowCentre(91, row);
    const double x = column < 2 ? (CStLegend::SampleStart(601, column) + CStLegend::SampleEnd(601, column)) / 2.0 - 10
                                : CStLegend::CircleCentre(601);
    const QColor c = img.pixelColor(int(x), int(y));
    QVERIFY2(Is(c, colour), qPrintable(c.name()));
}

void tst_CStLegend::scalesWithItsSize() {
    CStLegend legend;
    for (QSize size : {QSize(481, 61), QSize(901, 121)}) {
        legend.resize(size);
        const QImage img = legend.grab().toImage();
        // The traveled sample: a light steel blue band, white dots along its middle.
        const double y = CStLegend::RowCentre(size.height(), 2);
        const double x0 = CStLegend::SampleStart(size.width(), 1);
        const double x1 = CStLegend::SampleEnd(size.width(), 1);
        int white = 0;
        int blue = 0;
        // White and light steel blue differ by 79 in red, more than twice the tolerance of 30, so
        // no pixel can count as both.
        for (int x = int(x0) + 2; x < int(x1) - 16; ++x) {
            const QColor c = img.pixelColor(x, int(y));
            white += Is(c, 0xFFFFFFFF, 30);
            blue += Is(c, 0xFFB0C4DE, 30);
        }
        QVERIFY2(white > 3 && blue > 3, qPrintable(QStringLiteral("%1 %2").arg(white).arg(blue)));
        QVERIFY(Is(img.pixelColor(int(x0) + 2, int(y) - 8), 0xFFB0C4DE, 20));
        QVERIFY(img.pixelColor(int(x0) - 4, int(y)).lightness() < 60); // the band's frame
        // The 7-pixel line keeps its width whatever the size.
        const double y0 = CStLegend::RowCentre(size.height(), 0);
        const int xm = int((CStLegend::SampleStart(size.width(), 0) + CStLegend::SampleEnd(size.width(), 0)) / 2 - 10);
        // A 7-pixel line centred on the row reaches 3 pixels to either side, so offset 3 still
        // hits it and offset 5 must miss.
        QVERIFY(Is(img.pixelColor(xm, int(y0) + 3), 0xFFB0C4DE, 20));
        QVERIFY(!Is(img.pixelColor(xm, int(y0) + 5), 0xFFB0C4DE, 20));
    }
}

QTEST_MAIN(tst_CStLegend)
#include "tst_CStLegend.moc"
