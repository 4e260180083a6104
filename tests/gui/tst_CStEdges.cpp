#include "SnapshotFixture.h"

#include "views/CStEdges.h"

#include <QSignalSpy>
#include <QTest>

using snaptest::FiveCities;
using snaptest::Is;

class tst_CStEdges : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void coloursAndOrder();
    void noStartCity();
    void clickChoosesTheSource();
    void ctrlClickChoosesTheTarget_data();
    void ctrlClickChoosesTheTarget();
    void showGraphKeepsTheTarget();
    void labels();
    void followsItsSize();

private:
    QImage Grab() {
        return m_view->grab().toImage();
    }
    /** How many of the points along a -> b have the colour. */
    static int Along(const QImage& img, QPointF a, QPointF b, QRgb colour) {
        int count = 0;
        for (int i = 20; i <= 80; ++i) {
            const QPointF p = a + (b - a) * (i / 100.0);
            count += Is(img.pixelColor(p.toPoint()), colour, 12) ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<CStEdges> m_view;
};

void tst_CStEdges::init() {
    m_view = std::make_unique<CStEdges>();
    m_view->resize(220, 220);
    m_view->ShowGraph(FiveCities(0));
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->repaint();
}

void tst_CStEdges::cleanup() {
    m_view.reset();
}

void tst_CStEdges::coloursAndOrder() {
    QVERIFY(m_view->LaidOut());
    QCOMPARE(m_view->CityPos(0), QPointF(30, 110));
    QCOMPARE(m_view->CityPos(3), QPointF(110, 190));
    const QImage img = Grab();
    const QPointF a(30, 110), b(190, 30), c(190, 190), d(110, 190);
    // A -> B has the least pheromone and the least probability: the probability's colour comes later.
    QVERIFY(Along(img, a, b, 0xFF8B008B) > 30);
    QCOMPARE(Along(img, a, b, 0xFF00008B), 0);
    // A -> C has the most of both and is the ant's edge: dark green under white dots, no olive.
    QVERIFY(Along(img, a, c, 0xFFFFFFFF) > 10);
    QVERIFY(Along(img, a, c, 0xFF006400) > 10);
    QCOMPARE(Along(img, a, c, 0xFF556B2F), 0);
    // A -> D is a plain out-edge.
    QVERIFY(Along(img, a, d, 0xFFB0C4DE) > 40);
    // The start city (also the source) is chartreuse, the others light steel blue; a white face.
    QVERIFY(Is(img.pixelColor(30, 110), 0xFF7FFF00));
    QVERIFY(Is(img.pixelColor(110, 30), 0xFFB0C4DE));
    QVERIFY(Is(img.pixelColor(60, 40), 0xFFFFFFFF));
    QVERIFY(Is(img.pixelColor(0, 100), 0xFF000000, 40));
}

void tst_CStEdges::noStartCity() {
    m_view->ShowGraph(FiveCities(-1));
    m_view->repaint();
    QCOMPARE(m_view->SourceId(), 0);
    QCOMPARE(m_view->StartCity(), -1);
    const QImage img = Grab();
    // City 0 is the source, light pink; nothing is chartreuse.
    QVERIFY(Is(img.pixelColor(30, 110), 0xFFFFB6C1));
    for (int32_t v = 1; v < 5; ++v) {
        QVERIFY(!Is(img.pixelColor(m_view->CityPos(v).toPoint()), 0xFF7FFF00));
    }
}

void tst_CStEdges::clickChoosesTheSource() {
    QSignalSpy clicked(m_view.get(), &CStEdges::clicked);
    QSignalSpy changed(m_view.get(), &CStEdges::sourceChanged);
    // The current source again changes nothing.
    const std::string before = m_view->InfoText();
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 110));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_view->InfoText(), before);
    // B becomes the source: its out-edges are drawn, the target is cleared.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(190, 190));
    QCOMPARE(m_view->SelectedTarget(), 2);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(191, 31));
    QCOMPARE(m_view->SourceId(), 1);
    QCOMPARE(m_view->SelectedTarget(), -1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QVERIFY(
        QString::fromStdString(m_view->InfoText()).startsWith(QStringLiteral(":\n Source B: Coords X 0.9, Y 0.1\n")));
    const QImage img = Grab();
    QVERIFY(Is(img.pixelColor(190, 30), 0xFFFFB6C1));
    QVERIFY(Along(img, QPointF(190, 30), QPointF(110, 30), 0xFFB0C4DE) +
                Along(img, QPointF(190, 30), QPointF(110, 30), 0xFF006400) +
                Along(img, QPointF(190, 30), QPointF(110, 30), 0xFF8B008B) >
            30);
    // A miss changes nothing but is still reported.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    QCOMPARE(m_view->SourceId(), 1);
    QCOMPARE(clicked.count(), 4);
}

void tst_CStEdges::ctrlClickChoosesTheTarget_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("text");
    QTest::newRow("traveled edge") << QPoint(190, 190) << 2
                                   << QStringLiteral(" Target C: Coords X 0.9, Y 0.9\n Path to selected target:\n");
    QTest::newRow("plain edge") << QPoint(110, 190) << 3 << QStringLiteral(" Target D: Coords X 0.5, Y 0.9\n");
    QTest::newRow("no edge") << QPoint(110, 30) << 4
                             << QStringLiteral("\n\nThere is no edge between\nsource A and target E");
}

void tst_CStEdges::ctrlClickChoosesTheTarget() {
    QFETCH(QPoint, at);
    QFETCH(int, target);
    QFETCH(QString, text);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::ControlModifier, at);
    QCOMPARE(m_view->SelectedTarget(), target);
    QCOMPARE(m_view->SourceId(), 0);
    const QString info = QString::fromStdString(m_view->InfoText());
    QVERIFY2(info.contains(text), qPrintable(info));
    QCOMPARE(info.endsWith(QStringLiteral(" Edge was traveled")), target == 2);
    const QImage img = Grab();
    // The target is brown, and so is its edge unless the colours of later edges cover it.
    QVERIFY(Is(img.pixelColor(at), 0xFFA52A2A));
    if (target == 3) {
        QVERIFY(Along(img, QPointF(30, 110), QPointF(110, 190), 0xFFA52A2A) > 30);
    }
}

void tst_CStEdges::showGraphKeepsTheTarget() {
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(110, 190));
    m_view->ShowGraph(FiveCities(1));
    QVERIFY(!m_view->LaidOut());
    QCOMPARE(m_view->SelectedTarget(), 3);
    QCOMPARE(m_view->SourceId(), 1);
    m_view->repaint();
    QVERIFY(m_view->LaidOut());
    QVERIFY(QString::fromStdString(m_view->InfoText()).contains(QStringLiteral(" Target D: ")));
}

void tst_CStEdges::labels() {
    QTest::mouseClick(m_view.get(), Qt::RightButton, Qt::NoModifier, QPoint(110, 190));
    QCOMPARE(int(m_view->Labels().size()), 1);
    const QRectF r = m_view->Labels().at(3);
    // Right of the city and above it, with the gap of 5.
    QCOMPARE(r.left(), 115.0);
    QCOMPARE(r.bottom(), 185.0);
    QImage img = Grab();
    QVERIFY(Is(img.pixelColor(r.center().toPoint() + QPoint(int(r.width() / 2) - 3, 0)), 0xFFFFFFE0, 8));
    QTest::mouseClick(m_view.get(), Qt::RightButton, Qt::NoModifier, QPoint(190, 30));
    QCOMPARE(int(m_view->Labels().size()), 2);
    // A second right click takes the label away again.
    QTest::mouseClick(m_view.get(), Qt::RightButton, Qt::NoModifier, QPoint(110, 190));
    QCOMPARE(int(m_view->Labels().size()), 1);
    QTest::mouseDClick(m_view.get(), Qt::RightButton, Qt::NoModifier, QPoint(60, 60));
    QVERIFY(m_view->Labels().empty());
    img = Grab();
    QVERIFY(Is(img.pixelColor(r.center().toPoint() + QPoint(int(r.width() / 2) - 3, 0)), 0xFFFFFFFF, 8));
}

void tst_CStEdges::followsItsSize() {
    QTest::mouseClick(m_view.get(), Qt::RightButton, Qt::NoModifier, QPoint(110, 190));
    m_view->resize(420, 420);
    QCOMPARE(m_view->CityPos(0), QPointF(50, 210));
    QCOMPARE(m_view->Labels().at(3).left(), 215.0);
    QVERIFY(
        QString::fromStdString(m_view->InfoText()).startsWith(QStringLiteral(":\n Source A: Coords X 0.1, Y 0.5\n")));
    QVERIFY(Is(Grab().pixelColor(50, 210), 0xFF7FFF00));
}

QTEST_MAIN(tst_CStEdges)
#include "tst_CStEdges.moc"
