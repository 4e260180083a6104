// Buffered views on a screen with two device pixels per logical pixel.
#include "controls/slider/CSliderGdiCtrlT.h"
#include "engine/CAntPath.h"
#include "views/CCitiesChart.h"
#include "views/CStCities.h"
#include "views/CStLegend.h"
#include "views/CStRes.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

class tst_HighDpi : public QObject {
    Q_OBJECT

private slots:
    void viewsPaintAtDeviceResolution_data();
    void viewsPaintAtDeviceResolution();
};

namespace {

using Maker = std::function<std::unique_ptr<QWidget>()>;

CitiesTable Cities() {
    CitiesTable t;
    const float xs[] = {12.0f, 80.0f, 55.0f, 20.0f, 70.0f};
    const float ys[] = {15.0f, 22.0f, 85.0f, 60.0f, 50.0f};
    for (int i = 0; i < 5; ++i) {
        CVertex v;
        v.id = i;
        v.name = "City " + std::to_string(i);
        v.x = xs[i];
        v.y = ys[i];
        t[i] = v;
    }
    return t;
}

// A buffer painted at logical size and scaled up repeats every pixel in a 2 x 2 block; a buffer
// painted at device resolution has blocks whose pixels differ along every curve and glyph.
int BlocksWithDeviceDetail(const QImage& image) {
    // Blocks start at even coordinates, in step with the way a doubled image repeats its pixels; a
    // block counts once however many of its pixels differ. An odd last row or column is left out.
    int count = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

void tst_HighDpi::viewsPaintAtDeviceResolution_data() {
    QTest::addColumn<Maker>("make");
    QTest::addColumn<QSize>("size");
    // Rows hold factories rather than widgets: a unique_ptr cannot be copied into a test row, and
    // this way each widget is built only when its own row runs.
    QTest::newRow("city map") << Maker([] {
        auto map = std::make_unique<CStCities>();
        map->SetCities(100.0f, Cities());
        return std::unique_ptr<QWidget>(std::move(map));
    }) << QSize(300, 300);
    QTest::newRow("result pane") << Maker([] {
        auto pane = std::make_unique<CStRes>();
        pane->SetText(QStringLiteral("Epoch 100, Ant 3, Travel  4.012"));
        return std::unique_ptr<QWidget>(std::move(pane));
    }) << QSize(260, 40);
    QTest::newRow("legend") << Maker([] { return std::unique_ptr<QWidget>(std::make_unique<CStLegend>()); })
                            << QSize(480, 70);
    QTest::newRow("slider") << Maker([] {
        auto slider = std::make_unique<SliderGdi::CSliderGdiCtrlT<double>>();
        slider->SetCaption(QStringLiteral("Alpha"));
        slider->SetRange(2, 0.0, 5.0, 1.0);
        return std::unique_ptr<QWidget>(std::move(slider));
    }) << QSize(240, 60);
    QTest::newRow("start-cities chart") << Maker([] {
        auto chart = std::make_unique<CCitiesChart>();
        chart->SetBars({{0, 3.0}, {1, 7.0}, {2, 5.0}});
        chart->SetOffsets(3, 112);
        return std::unique_ptr<QWidget>(std::move(chart));
    }) << QSize(200, 120);
}

void tst_HighDpi::viewsPaintAtDeviceResolution() {
    QFETCH(Maker, make);
    QFETCH(QSize, size);
    const std::unique_ptr<QWidget> widget = make();
    widget->resize(size);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    // Everything below rests on a ratio of 2. If the scale factor did not take effect, this fails
    // first and names the real cause.
    QCOMPARE(widget->devicePixelRatioF(), 2.0);
    const QImage image = widget->grab().toImage();
    // The grab is in device pixels: a 300 x 300 widget gives 600 x 600.
    QCOMPARE(image.size(), size * 2);
    // Size alone proves nothing, since a scaled-up buffer has the same size. More than 20 uneven
    // blocks are asked for, so a few stray pixels do not pass for real detail.
    QVERIFY2(BlocksWithDeviceDetail(image) > 20, "the view was painted at logical resolution and scaled up");
}

// Written out in place of QTEST_MAIN because Qt reads QT_SCALE_FACTOR while the application object
// is being created; set any later, it would have no effect.
int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_HighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_HighDpi.moc"
