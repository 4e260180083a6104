#include "views/CCitiesChart.h"

#include <QTest>

#include <random>

namespace {

bool Dark(const QImage& img, int x, int y) {
    const QColor c = img.pixelColor(x, y);
    return c.alpha() > 128 && c.red() < 100 && c.green() < 100 && c.blue() < 100;
}

/** Any outline drawn there, however faint its smoothed edge. */
bool Ink(const QImage& img, int x, int y) {
    return img.pixelColor(x, y).alpha() > 60;
}

/** The share of the pixels of rect that carry ink. */
double InkShare(const QImage& img, const QRect& rect) {
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            ink += Ink(img, x, y) ? 1 : 0;
        }
    }
    return double(ink) / double(rect.width() * rect.height());
}

bool Clear(const QImage& img, int x, int y) {
    return img.pixelColor(x, y).alpha() == 0;
}

} // namespace

class tst_CCitiesChart : public QObject {
    Q_OBJECT

private slots:
    void equalCountsReachNinetyPercent();
    void cityWithoutStartsIsFlat();
    void barsRiseNinetyPercentAboveTheirBaseline_data();
    void barsRiseNinetyPercentAboveTheirBaseline();
    void noBarsPaintsNothing();
    void manyCitiesLeaveTheChartsReadable_data();
    void manyCitiesLeaveTheChartsReadable();
    void accumulateAddsPairwise();
    void letsTheMouseThrough();
    void followsTheAnchor();
};

// 207 x 107 gives a drawing area of 200 x 100: four bars of width 50.
void tst_CCitiesChart::equalCountsReachNinetyPercent() {
    CCitiesChart chart;
    chart.SetBars({{1, 5}, {2, 5}, {3, 5}, {4, 5}});
    chart.SetOffsets(3, 103);
    const QImage img = chart.RenderImage(207, 107);
    QVERIFY(!img.isNull());
    // Tops at 103 - 0.9 * 100 = 13, the baseline at 103, edges every 50 pixels from x = 3.
    for (int i = 0; i < 4; ++i) {
        const int mid = 3 + 50 * i + 25;
        QVERIFY2(Dark(img, mid, 13), qPrintable(QString::number(i)));
        QVERIFY(Dark(img, mid, 103));
        QVERIFY(Clear(img, mid, 60)); // outlines only, no fill
        QVERIFY(Clear(img, mid, 8));
    }
    for (int x : {3, 53, 103, 153, 203}) {
        QVERIFY2(Dark(img, x, 60), qPrintable(QString::number(x)));
    }
    QVERIFY(Clear(img, 1, 60));
}

void tst_CCitiesChart::cityWithoutStartsIsFlat() {
    CCitiesChart chart;
    chart.SetBars({{1, 0}, {2, 4}});
    chart.SetOffsets(3, 103);
    const QImage img = chart.RenderImage(207, 107);
    QVERIFY(Dark(img, 50, 103));
    QVERIFY(Clear(img, 50, 100));
    QVERIFY(Dark(img, 150, 13));
    // No starts at all: flat rectangles on the baseline instead of a division by zero.
    chart.SetBars({{1, 0}, {2, 0}});
    const QImage flat = chart.RenderImage(207, 107);
    QVERIFY(Dark(flat, 150, 103));
    QVERIFY(Clear(flat, 150, 60));
}

void tst_CCitiesChart::barsRiseNinetyPercentAboveTheirBaseline_data() {
    QTest::addColumn<int>("baseline");
    QTest::addColumn<int>("top");
    // The drawing area spans y = 3 to 103; charts with negative values put their zero line inside.
    QTest::newRow("at the bottom") << 103 << 13;
    QTest::newRow("in the middle") << 63 << 9;
    QTest::newRow("near the top") << 23 << 5;
    QTest::newRow("below the area") << 106 << 16;
}

void tst_CCitiesChart::barsRiseNinetyPercentAboveTheirBaseline() {
    QFETCH(int, baseline);
    QFETCH(int, top);
    CCitiesChart chart;
    chart.SetBars({{1, 2}, {2, 4}});
    chart.SetOffsets(3, float(baseline));
    const QImage img = chart.RenderImage(207, 107);
    QVERIFY(Dark(img, 150, baseline));
    QVERIFY2(Dark(img, 150, top), qPrintable(QString::number(top)));
    QVERIFY(Clear(img, 150, top - 2));
    // The bar of half the starts reaches half as high.
    const int half = baseline - (baseline - top) / 2;
    QVERIFY2(Dark(img, 50, half), qPrintable(QString::number(half)));
}

void tst_CCitiesChart::noBarsPaintsNothing() {
    QWidget parent;
    parent.resize(220, 120);
    parent.setAutoFillBackground(true);
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, Qt::white);
    parent.setPalette(pal);
    CCitiesChart chart(&parent);
    chart.setGeometry(0, 0, 207, 107);
    QVERIFY(chart.RenderImage(207, 107).isNull());
    const QImage shot = parent.grab().toImage();
    QCOMPARE(shot.pixelColor(50, 50), QColor(Qt::white));
    chart.SetBars({{1, 2}});
    chart.SetOffsets(3, 103);
    const QImage withBar = parent.grab().toImage();
    QVERIFY(Dark(withBar, 3, 60));
    QCOMPARE(withBar.pixelColor(100, 60), QColor(Qt::white)); // transparent inside
}

void tst_CCitiesChart::manyCitiesLeaveTheChartsReadable_data() {
    QTest::addColumn<int>("cities");
    QTest::addColumn<QSize>("size");
    // The charts area of the main window as it opens, and at its smallest.
    QTest::newRow("318 cities") << 318 << QSize(669, 472);
    QTest::newRow("783 cities") << 783 << QSize(669, 472);
    QTest::newRow("318 cities, smallest") << 318 << QSize(360, 220);
    QTest::newRow("783 cities, smallest") << 783 << QSize(360, 220);
}

void tst_CCitiesChart::manyCitiesLeaveTheChartsReadable() {
    QFETCH(int, cities);
    QFETCH(QSize, size);
    // The thousand starts of one refresh of a run, spread over the cities.
    std::mt19937 engine(5489u);
    CCitiesChart::Bars bars;
    for (int i = 0; i < cities; ++i) {
        bars.push_back({float(i + 1), 0.0f});
    }
    for (int k = 0; k < 1000; ++k) {
        bars[engine() % unsigned(cities)].second += 1.0f;
    }
    CCitiesChart chart;
    chart.SetBars(bars);
    // The charts' zero line lies a little above the bottom, where the epochs are labelled.
    const int baseline = size.height() - 12;
    chart.SetOffsets(3, float(baseline));
    const QImage img = chart.RenderImage(size.width(), size.height());
    QVERIFY(!img.isNull());
    const int right = size.width() - 4;
    const QRect area(QPoint(4, 4), QPoint(right - 1, baseline - 2));
    const double share = InkShare(img, area);
    QVERIFY2(share < 0.06, qPrintable(QString::number(share)));
    // The band just above the zero line, where the epoch values stand, stays nearly clear.
    const double band = InkShare(img, QRect(QPoint(14, baseline - 10), QPoint(right - 10, baseline - 2)));
    QVERIFY2(band < 0.03, qPrintable(QString::number(band)));
    // Still a histogram: the highest bar reaches 90 % of the height above the baseline, and
    // nothing leaves the drawing area.
    const int top = baseline - int(std::lround(0.9 * (baseline - 3)));
    bool bTop = false;
    for (int x = 4; x < right && !bTop; ++x) {
        bTop = Ink(img, x, top) || Ink(img, x, top + 1);
    }
    QVERIFY(bTop);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (Ink(img, x, y)) {
                QVERIFY2(x >= 2 && x <= right + 1 && y >= top - 1 && y <= baseline + 1,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
    }
}

void tst_CCitiesChart::accumulateAddsPairwise() {
    CCitiesChart chart;
    chart.AccumulateBars({{1, 2}, {2, 3}});
    chart.AccumulateBars({{11, 1}, {12, 1}, {13, 7}});
    const CCitiesChart::Bars expected{{11, 3}, {12, 4}, {13, 7}};
    QCOMPARE(chart.GetBars(), expected);
}

void tst_CCitiesChart::letsTheMouseThrough() {
    CCitiesChart chart;
    QVERIFY(chart.testAttribute(Qt::WA_TransparentForMouseEvents));
}

void tst_CCitiesChart::followsTheAnchor() {
    CCitiesChart chart;
    chart.resize(207, 107);
    double scale = 10.0;
    chart.SetAnchorMapper([&scale](double x, double y) { return std::optional<QPointF>(QPointF(x * scale, 100 - y)); });
    chart.SetStartCities(2.0, 0.0, {{2, 1}, {3, 1}});
    QCOMPARE(chart.OffsetX(), 20.0f);
    QCOMPARE(chart.OffsetY(), 100.0f);
    // The charts below were zoomed: the next paint moves the bars with their anchor.
    scale = 3.0;
    chart.grab();
    QCOMPARE(chart.OffsetX(), 6.0f);
    // Explicit offsets (a loaded chart) drop the anchor.
    chart.SetOffsets(4, 50);
    chart.grab();
    QCOMPARE(chart.OffsetX(), 4.0f);
}

QTEST_MAIN(tst_CCitiesChart)
#include "tst_CCitiesChart.moc"
