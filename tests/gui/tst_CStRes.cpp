/*
 * Grabs the result pane as an image and judges it by where its dark pixels are. The frame is
 * probed at single points, while text is located through the bounding box of all dark pixels
 * inside the frame. An empty box therefore means that no text is drawn.
 */
#include "views/CStRes.h"

#include <QTest>

class tst_CStRes : public QObject {
    Q_OBJECT

private slots:
    void emptyPaneIsWhiteWithBlackFrame();
    void textIsCentredAtTheTop();
    void clearTextRepaints();
};

namespace {

// Leaves out the two outermost pixels on each side, or the black frame would count as ink. Without
// a dark pixel the result stays a null rectangle, which the callers test with isNull().
QRect DarkBounds(const QImage& img) {
    QRect r;
    for (int y = 2; y < img.height() - 2; ++y) {
        for (int x = 2; x < img.width() - 2; ++x) {
            if (img.pixelColor(x, y).lightness() < 128) {
                r |= QRect(x, y, 1, 1);
            }
        }
    }
    return r;
}

} // namespace

void tst_CStRes::emptyPaneIsWhiteWithBlackFrame() {
    CStRes pane;
    pane.resize(200, 40);
    const QImage img = pane.grab().toImage();
    for (QPoint p : {QPoint(0, 20), QPoint(199, 20), QPoint(100, 0), QPoint(100, 39)}) {
        QCOMPARE(img.pixelColor(p), QColor(Qt::black));
    }
    QVERIFY(DarkBounds(img).isNull());
    QCOMPARE(img.pixelColor(100, 20), QColor(Qt::white));
}

void tst_CStRes::textIsCentredAtTheTop() {
    CStRes pane;
    pane.resize(300, 80);
    pane.SetText(QStringLiteral("Best tour: 4235.1"));
    QCOMPARE(pane.Text(), QStringLiteral("Best tour: 4235.1"));
    const QRect ink = DarkBounds(pane.grab().toImage());
    QVERIFY(!ink.isNull());
    QVERIFY(ink.top() < 12);
    QVERIFY(ink.bottom() < 30);
    QVERIFY(std::abs((ink.left() + ink.right()) / 2 - 150) < 4);
}

void tst_CStRes::clearTextRepaints() {
    CStRes pane;
    pane.resize(200, 40);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.SetText(QStringLiteral("Mutation done"));
    QVERIFY(!DarkBounds(pane.grab().toImage()).isNull());
    pane.ClearText();
    QVERIFY(pane.Text().isEmpty());
    QVERIFY(DarkBounds(pane.grab().toImage()).isNull());
}

QTEST_MAIN(tst_CStRes)
#include "tst_CStRes.moc"
