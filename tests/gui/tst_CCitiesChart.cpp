#include "views/CCitiesChart.h"

#include <QTest>

namespace {

bool Dark(const QImage& img, int x, int y) {
    const QColor c = img.pixelColor(x, y);
    return c.alpha() > 128 && c.red() < 100 && c.green() < 100 && c.blue() < 100;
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
