// The "Charts" window.

#include "DlgTestUtil.h"
#include "TestContext.h"

#include "dialogs/CDlgCharts.h"
#include "controls/chart/CChartContainer.h"
#include "controls/chart/CDataWnd.h"
#include "controls/chart/ChartCommands.h"
#include "params/ProcessSettings.h"
#include "stats/CStatistics.h"
#include "stats/StatRegistry.h"

#include <QScreen>

#include <map>

using namespace dlgtest;

namespace {

// Command id of the menu item for chart 0. A chart's index is added to it, so chart 2 is reached
// with 33792, and sending that id to OnCommand toggles the chart.
constexpr int kChartItem = 33790;

/** A main container with the charts of mask, each with a few points. */
void FillCharts(CChartContainer& container, int32_t mask) {
    CStatistics stats;
    stats.Create(mask, Settings());
    stats.CreateCharts(container.Data());
    // Counts charts in the order of the map, whatever their indexes are, so each curve lies 5
    // below the one before it.
    int k = 0;
    for (const auto& [index, chart] : container.Data().GetCharts()) {
        std::vector<CChartPoint> points;
        for (int x = 1; x <= 20; ++x) {
            // The first chart falls from 99 at x = 1 to 80 at x = 20, the second from 94 to 75.
            // With 14 charts the last one runs from 34 to 15, so every point stays inside the
            // value range set below.
            points.push_back({double(x), 100.0 - x - 5.0 * k});
        }
        container.Data().AppendPoints(index, points, false);
        ++k;
    }
    // Both ranges are set by hand. The x range matches the first and last point exactly, and tests
    // that care about the value range set their own on top of this one.
    container.Data().SetRangeX({1.0, 20.0});
    container.Data().SetRangeY({-0.1, 110.0});
}

// Keyed by chart name, so a caller can ask for one chart without knowing its index. Two charts of
// the same name would share one entry, and the later one would win.
std::map<std::string, bool> Visibility(const CChartContainer& container) {
    std::map<std::string, bool> result;
    for (const auto& [index, chart] : container.Data().GetCharts()) {
        result[chart.GetName()] = chart.IsVisible();
    }
    return result;
}

// Shows exactly the named charts and hides all others. It writes the state into the data directly
// instead of sending the menu command, and a name that matches no chart is ignored.
void SetVisible(CChartContainer& container, std::initializer_list<const char*> names) {
    for (const auto& [index, chart] : container.Data().GetCharts()) {
        bool bShow = false;
        for (const char* name : names) {
            bShow = bShow || chart.GetName() == name;
        }
        container.Data().ShowChart(index, bShow, false);
    }
}

} // namespace

// Each test fills m_main, then builds its own CDlgCharts on the stack with m_owner as parent. The
// stack window is destroyed when the test returns, also after a failed check, and so before
// cleanup() deletes the owner. Keep that order, because a parent deletes its remaining children
// and must not find a stack object among them.
class tst_CDlgCharts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createdHiddenAndPlaced();
    void sizeLimits();
    void containerFillsTheWindow();
    void viewChartsCopiesAndShowsAll();
    void copyDoesNotFollowTheSource();
    void valueRangeFollowsTheShownCharts();
    void viewChartsAfterApplyShowsAnEmptyWindow();
    void familyRule_data();
    void familyRule();
    void closingDestroysTheDataWindow();
    void gallery();

private:
    QWidget* m_owner = nullptr;
    // Created as a child of m_owner and deleted with it. The pointer is stale between cleanup()
    // and the next init().
    CChartContainer* m_main = nullptr;
};

// Qt Test calls this before every test function and every data row, so no test sees charts or
// settings left by another. The owner's width of 800 is what the expected window position is
// worked out from.
void tst_CDlgCharts::init() {
    ResetProcessSettings();
    m_owner = new QWidget;
    m_owner->resize(800, 600);
    m_main = new CChartContainer(m_owner);
    m_main->resize(600, 300);
}

void tst_CDlgCharts::cleanup() {
    delete m_owner;
    m_owner = nullptr;
    ResetProcessSettings();
}

void tst_CDlgCharts::createdHiddenAndPlaced() {
    CDlgCharts wnd(m_owner);
    QCOMPARE(wnd.windowTitle(), QStringLiteral("Charts"));
    QVERIFY(!wnd.isVisible());
    QVERIFY(!wnd.isModal());
    QVERIFY(!wnd.windowIcon().isNull());
    QVERIFY(!(wnd.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(wnd.windowFlags() & Qt::WindowMinimizeButtonHint);
    // The x position is seven eighths of the owner's width less 10: 800 * 7 / 8 is 700, which
    // gives 690. Multiplying first keeps the integer division exact.
    QCOMPARE(wnd.pos(), QPoint(800 * 7 / 8 - 10, 150));
    // A property that was not set reads as 0, so this also fails when the container has no id at
    // all.
    QCOMPARE(wnd.Container()->property("ctrlId").toInt(), 1076);
}

void tst_CDlgCharts::sizeLimits() {
    CDlgCharts wnd(m_owner);
    wnd.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wnd));
    QCOMPARE(wnd.minimumSize(), QSize(450, 200));
    const QSize work = wnd.screen()->availableGeometry().size();
    QCOMPARE(wnd.maximumSize(), QSize(work.width() - 3, work.height() - 3));
    // Qt clamps a resize to the minimum and maximum size, so asking for too little must end at the
    // lower limit and asking for too much, below, at the upper one.
    wnd.resize(100, 50);
    QCOMPARE(wnd.size(), QSize(450, 200));
    wnd.resize(work.width() + 500, work.height() + 500);
    QCOMPARE(wnd.size(), QSize(work.width() - 3, work.height() - 3));
}

void tst_CDlgCharts::containerFillsTheWindow() {
    CDlgCharts wnd(m_owner);
    wnd.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wnd));
    QCOMPARE(wnd.Container()->geometry(), wnd.rect());
    wnd.resize(700, 420);
    QCOMPARE(wnd.Container()->geometry(), QRect(0, 0, 700, 420));
}

void tst_CDlgCharts::viewChartsCopiesAndShowsAll() {
    // With the seven low bits set the statistics create 14 charts, which is the full set the
    // family test lists by name.
    FillCharts(*m_main, 0x7F);
    // The main window shows only Best and BestToDate.
    QCOMPARE(m_main->Data().CountVisibleCharts(), size_t(2));
    CDlgCharts wnd(m_owner);
    wnd.ViewCharts(*m_main);
    QVERIFY(wnd.isVisible());
    const CChartContainerData& data = wnd.Container()->Data();
    QCOMPARE(data.GetChartCount(), m_main->Data().GetChartCount());
    QCOMPARE(data.GetChartCount(), size_t(14));
    QCOMPARE(data.CountVisibleCharts(), size_t(14));
    QCOMPARE(data.GetPrecisionX(), 5);
    QCOMPARE(data.GetChartName(0), std::string("Best"));
    QCOMPARE(data.FindChart(0)->GetPoints().size(), size_t(20));
    // The main container itself is left as it was.
    QCOMPARE(m_main->Data().CountVisibleCharts(), size_t(2));

    // Drawn: the dark green "Best" curve shows in the window's container.
    QVERIFY(QTest::qWaitForWindowExposed(&wnd));
    const QImage img = wnd.Container()->grab().toImage();
    int green = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Adds 1 only if all bounds hold: a pixel of 0, 100, 0 counts, while a bright 0, 255,
            // 0 or a grey one does not. The threshold below asks for more than 30 such pixels, so
            // a few strays are not taken for a curve.
            green += c.red() < 40 && c.green() > 80 && c.green() < 130 && c.blue() < 40 ? 1 : 0;
        }
    }
    QVERIFY(green > 30);
}

void tst_CDlgCharts::copyDoesNotFollowTheSource() {
    FillCharts(*m_main, 0x01);
    CDlgCharts wnd(m_owner);
    wnd.ViewCharts(*m_main);
    // Only the source grows to 21 points. If the window shared its data with the source, the count
    // checked next would be 21 instead of 20.
    m_main->Data().AppendPoints(0, {{21.0, 50.0}}, false);
    QCOMPARE(wnd.Container()->Data().FindChart(0)->GetPoints().size(), size_t(20));
    // Hidden by the user, then "View Charts" again: shown, with the new copy.
    wnd.close();
    QVERIFY(!wnd.isVisible());
    wnd.ViewCharts(*m_main);
    QVERIFY(wnd.isVisible());
    QCOMPARE(wnd.Container()->Data().FindChart(0)->GetPoints().size(), size_t(21));
}

void tst_CDlgCharts::valueRangeFollowsTheShownCharts() {
    FillCharts(*m_main, 0x03);
    CChartContainerData& main = m_main->Data();
    const int32_t worst = main.GetChartIdx("Worst");
    // An outlier far above the other points, whose highest value is 99. It makes the range tell
    // whether this chart was counted: 500 with it, 99 without.
    main.AppendPoints(worst, {{21.0, 500.0}}, false);
    // The main window ranges its shown charts only: Best and BestToDate.
    main.SetRangeY({-0.1, 99.0});
    CDlgCharts wnd(m_owner);
    wnd.ViewCharts(*m_main);
    CChartContainer& charts = *wnd.Container();
    // Here every chart is shown, so every chart counts.
    QCOMPARE(charts.Data().GetRangeY(), (CChartRange{-0.1, 500.0}));
    // Toggles the chart off through the menu command, which also has to work the value range out
    // again.
    charts.OnCommand(kChartItem + worst);
    QVERIFY(!charts.Data().FindChart(worst)->IsVisible());
    QCOMPARE(charts.Data().GetRangeY(), (CChartRange{-0.1, 99.0}));
    // A zoomed value range stays as the user made it.
    charts.OnCommand(ChartCmd::ZoomInY);
    const CChartRange zoomed = charts.Data().GetRangeY();
    // Brings the outlier back. An automatic range would jump to 500 here, so an unchanged range
    // proves that the zoom is respected.
    charts.OnCommand(kChartItem + worst);
    QCOMPARE(charts.Data().GetRangeY(), zoomed);
    // So does one zoomed in the main window, which the copy takes along.
    main.ZoomInY();
    // All charts are shown again by this call, the outlier included, yet the range must come from
    // the zoomed source and not from the points.
    wnd.ViewCharts(*m_main);
    QCOMPARE(charts.Data().GetRangeY(), main.GetRangeY());
}

void tst_CDlgCharts::viewChartsAfterApplyShowsAnEmptyWindow() {
    FillCharts(*m_main, 0x03);
    CDlgCharts wnd(m_owner);
    wnd.ViewCharts(*m_main);
    QCOMPARE(wnd.Container()->Data().GetChartCount(), size_t(4));
    // Apply: the window is emptied and hidden; the main container gets fresh, empty charts.
    wnd.ClearCharts();
    QVERIFY(!wnd.isVisible());
    QVERIFY(wnd.Container()->Data().IsEmpty());
    // Does by hand to the main container what the comment above describes, so the next call has an
    // empty source to copy. Even then the window has to open.
    m_main->Data().RemoveAllCharts(false);
    wnd.ViewCharts(*m_main);
    QVERIFY(wnd.isVisible());
    QVERIFY(wnd.Container()->Data().IsEmpty());
}

void tst_CDlgCharts::familyRule_data() {
    // Each row gives the charts shown at the start, the one chart whose menu item is used, and the
    // charts that must be shown afterwards.
    QTest::addColumn<QStringList>("visibleBefore");
    QTest::addColumn<QString>("toggled");
    QTest::addColumn<QStringList>("visibleAfter");
    auto list = [](std::initializer_list<const char*> names) {
        QStringList result;
        for (const char* name : names) {
            result << QString::fromLatin1(name);
        }
        return result;
    };
    // The order matters: the test collects visible names in map order and compares the lists
    // element by element, so expected lists must keep this order too.
    const QStringList all = list({"Best", "BestToDate", "Worst", "WorstToDate", "Avg_Travel", "Avg_Travel+Dev",
                                  "Avg_Travel-Dev", "Avg_Distance", "Avg_Dst+Dev", "Avg_Dst-Dev", "Avg_Branch",
                                  "Avg_Branch+Dev", "Avg_Branch-Dev", "BestAfterReset"});
    QStringList noTravel = all;
    // removeAll() matches whole strings, so removing the average leaves its two deviations in the
    // list and they need lines of their own.
    noTravel.removeAll(QStringLiteral("Avg_Travel"));
    noTravel.removeAll(QStringLiteral("Avg_Travel+Dev"));
    noTravel.removeAll(QStringLiteral("Avg_Travel-Dev"));
    QTest::newRow("hide average hides the band") << all << "Avg_Travel" << noTravel;
    // The average pulls its band along only when it is hidden. Shown from a state without the
    // band, it appears by itself.
    QTest::newRow("show average alone") << list({"Best"}) << "Avg_Travel" << list({"Best", "Avg_Travel"});
    // Lacks both distance deviations, not just the minus one, while Avg_Distance stays in.
    QStringList noDstMinus = all;
    noDstMinus.removeAll(QStringLiteral("Avg_Dst+Dev"));
    noDstMinus.removeAll(QStringLiteral("Avg_Dst-Dev"));
    QTest::newRow("hide one deviation hides the other") << all << "Avg_Dst+Dev" << noDstMinus;
    QTest::newRow("show a deviation shows the family")
        << list({"Best"}) << "Avg_Dst+Dev" << list({"Best", "Avg_Distance", "Avg_Dst+Dev", "Avg_Dst-Dev"});
    QTest::newRow("show the other deviation")
        << list({"Avg_Branch"}) << "Avg_Branch-Dev" << list({"Avg_Branch", "Avg_Branch+Dev", "Avg_Branch-Dev"});
    QStringList noWorst = all;
    noWorst.removeAll(QStringLiteral("Worst"));
    QTest::newRow("two-series statistic untouched") << all << "Worst" << noWorst;
    QStringList noReset = all;
    noReset.removeAll(QStringLiteral("BestAfterReset"));
    QTest::newRow("one-series statistic untouched") << all << "BestAfterReset" << noReset;
}

void tst_CDlgCharts::familyRule() {
    QFETCH(QStringList, visibleBefore);
    QFETCH(QString, toggled);
    QFETCH(QStringList, visibleAfter);
    FillCharts(*m_main, 0x7F);
    CDlgCharts wnd(m_owner);
    wnd.ViewCharts(*m_main);
    CChartContainer& charts = *wnd.Container();
    for (const auto& [index, chart] : charts.Data().GetCharts()) {
        charts.Data().ShowChart(index, visibleBefore.contains(QString::fromStdString(chart.GetName())), false);
    }
    const int32_t index = charts.Data().GetChartIdx(toggled.toStdString());
    // A name that is not found gives a negative index, and adding that to the base id would send
    // some other command.
    QVERIFY(index >= 0);
    // The chart's item of the container's menu.
    charts.OnCommand(kChartItem + index);
    QStringList visible;
    for (const auto& [idx, chart] : charts.Data().GetCharts()) {
        if (chart.IsVisible()) {
            visible << QString::fromStdString(chart.GetName());
        }
    }
    QCOMPARE(visible, visibleAfter);
}

void tst_CDlgCharts::closingDestroysTheDataWindow() {
    FillCharts(*m_main, 0x01);
    CDlgCharts wnd(m_owner);
    wnd.ViewCharts(*m_main);
    QVERIFY(QTest::qWaitForWindowExposed(&wnd));
    wnd.Container()->ShowDataWnd(true);
    QVERIFY(wnd.Container()->IsDataWndVisible());
    QPointer<CDataWnd> legend = wnd.Container()->DataWnd();
    QVERIFY(!legend.isNull());
    QTest::keyClick(&wnd, Qt::Key_Escape);
    QVERIFY(!wnd.isVisible());
    QVERIFY(wnd.Container()->DataWnd() == nullptr);
    // The container drops its pointer at once, but the object itself may go only when the event
    // loop runs. QTRY_VERIFY keeps processing events until the QPointer turns null or the time is
    // up.
    QTRY_VERIFY(legend.isNull());

    // Repeats the check for a plain close(), with a data window made anew after the first one was
    // destroyed.
    wnd.ViewCharts(*m_main);
    wnd.Container()->ShowDataWnd(true);
    legend = wnd.Container()->DataWnd();
    wnd.close();
    QVERIFY(!wnd.isVisible());
    QTRY_VERIFY(legend.isNull());
    // The window object is kept for the next "View Charts".
    wnd.ViewCharts(*m_main);
    QVERIFY(wnd.isVisible());
}

void tst_CDlgCharts::gallery() {
    FillCharts(*m_main, 0x7F);
    CDlgCharts wnd(m_owner);
    wnd.ViewCharts(*m_main);
    QVERIFY(QTest::qWaitForWindowExposed(&wnd));
    SaveGallery(&wnd, QStringLiteral("CDlgCharts"));
    SetVisible(*wnd.Container(), {"Best", "BestToDate", "Avg_Travel", "Avg_Travel+Dev", "Avg_Travel-Dev"});
    wnd.Container()->update();
    SaveGallery(&wnd, QStringLiteral("CDlgCharts-family"));
    // at() throws for an unknown name, so a renamed chart cannot pass as a hidden one.
    QCOMPARE(Visibility(*wnd.Container()).at("Avg_Travel"), true);
}

QTEST_MAIN(tst_CDlgCharts)
#include "tst_CDlgCharts.moc"
