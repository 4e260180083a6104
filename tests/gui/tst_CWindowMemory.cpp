// What the main window keeps across program runs: its size and place, also when they come back on a
// screen smaller than the one they were kept on (ctest gives this test a 1280 x 720 screen), and
// the charts' "Show Axis Values" switch.
#include "app/CMyrvexDlg.h"
#include "app/CWindowMemory.h"
#include "app/MainLayout.h"
#include "controls/chart/CChartContainer.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

class tst_CWindowMemory : public QObject {
    Q_OBJECT

private slots:
    void keepsTheChartsSwitch();
    void restoredWindowFitsTheScreen_data();
    void restoredWindowFitsTheScreen();
};

namespace {

enum class Kept { LargerThanTheScreen, Fitting };

QRect Work() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

void tst_CWindowMemory::keepsTheChartsSwitch() {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    {
        CMyrvexDlg dlg;
        CWindowMemory memory(&dlg, ini);
        dlg.findChild<CChartContainer*>(QStringLiteral("chartContainer"))->ShowAxisValues(true);
        memory.Save();
    }
    CMyrvexDlg again;
    CWindowMemory memory(&again, ini);
    auto* charts = again.findChild<CChartContainer*>(QStringLiteral("chartContainer"));
    QVERIFY(charts->AreAxisValuesShown());
    // The switch is kept the moment it changes.
    charts->ShowAxisValues(false);
    CMyrvexDlg third;
    CWindowMemory thirdMemory(&third, ini);
    QVERIFY(!third.findChild<CChartContainer*>(QStringLiteral("chartContainer"))->AreAxisValuesShown());
}

void tst_CWindowMemory::restoredWindowFitsTheScreen_data() {
    QTest::addColumn<Kept>("kept");
    QTest::addColumn<QPoint>("at"); // from the work area's top left; for Fitting, in sizes of it
    QTest::addColumn<bool>("asKept");
    QTest::newRow("kept on a larger screen") << Kept::LargerThanTheScreen << QPoint(100, 80) << false;
    QTest::newRow("fits, hanging off the bottom right") << Kept::Fitting << QPoint(1, 1) << false;
    QTest::newRow("fits, above and left of the screen") << Kept::Fitting << QPoint(-1, -1) << false;
    QTest::newRow("fits and on the screen") << Kept::Fitting << QPoint(0, 0) << true;
}

void tst_CWindowMemory::restoredWindowFitsTheScreen() {
    QFETCH(Kept, kept);
    QFETCH(QPoint, at);
    QFETCH(bool, asKept);
    const QRect work = Work();
    const QSize room = MainLayout::Room(work);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    QRect keptGeometry;
    {
        CMyrvexDlg dlg;
        const QSize smallest = dlg.minimumSizeHint();
        if (smallest.width() > room.width() || smallest.height() > room.height()) {
            QSKIP("The screen is smaller than the window can be");
        }
        const QSize fitting = (smallest + room) / 2;
        keptGeometry =
            kept == Kept::LargerThanTheScreen
                ? QRect(work.topLeft() + at, work.size() + QSize(120, 100))
                : QRect(work.topLeft() + QPoint(50, 40) + QPoint(at.x() * fitting.width(), at.y() * fitting.height()),
                        fitting);
        CWindowMemory memory(&dlg, ini); // nothing kept yet
        dlg.setGeometry(keptGeometry);
        memory.Save();
    }
    CMyrvexDlg dlg;
    CWindowMemory memory(&dlg, ini);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.size(), kept == Kept::LargerThanTheScreen ? room : keptGeometry.size());
    if (asKept) {
        QCOMPARE(dlg.geometry(), keptGeometry);
    }
    // The whole window is on the screen, down to the Apply and Run row and the status bar.
    QVERIFY(work.contains(dlg.geometry()));
    for (const char* name : {"btnApply", "btnRun", "btnCancelRun", "statusBar"}) {
        const QWidget* w = dlg.findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY(w != nullptr);
        QVERIFY2(work.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())), name);
    }
}

QTEST_MAIN(tst_CWindowMemory)
#include "tst_CWindowMemory.moc"
