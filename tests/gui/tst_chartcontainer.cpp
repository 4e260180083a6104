/*
 * Drives a CChartContainer with synthetic mouse, wheel, key and menu input and checks what comes
 * out in four places: the container's data, its chartNotify signals, the pixels it paints and the
 * texts it reports. Tests run on a fresh 400 by 300 widget that init() shows and cleanup()
 * deletes, so no chart, range or selection carries over from one to the next. Message texts land
 * in m_messages, and file access goes to a fake layer where a test installs it. Positions are
 * given in data units and turned into pixels through the current transform, which makes the order
 * of range changes and position lookups matter. Handlers for saving and printing answer in place
 * of dialogs, so a run needs no user.
 */
#include "ChartTextRecorder.h"
#include "chart/CChartFileIO.h"
#include "controls/chart/CChartContainer.h"
#include "controls/chart/CChartDataView.h"
#include "controls/chart/CDataWnd.h"
#include "controls/chart/ChartCommands.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImageReader>
#include <QImageWriter>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <sstream>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The values are laid out as 0xAARRGGBB with full alpha. Green is the darker 0x00A000, not
// Qt::green, which is why the load test looks for QColor(0, 0xA0, 0).
constexpr uint32_t Red = 0xFFFF0000u;
constexpr uint32_t Blue = 0xFF0000FFu;
constexpr uint32_t Green = 0xFF00A000u;

/** Mostly red: a thin antialiased red line over white. */
bool Reddish(const QColor& c) {
    // The limits accept a pixel that the line covers at least about a third: half coverage over
    // white gives (255, 127, 127) and passes, while 30 percent gives (255, 178, 178) and fails.
    // Pure white fails on green and blue.
    return c.red() > 200 && c.green() < 170 && c.blue() < 170;
}

// One matching pixel is enough, so callers first cut the image down to the few pixels where the
// red is expected.
bool HasReddish(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Reddish(image.pixelColor(x, y))) {
                return true;
            }
        }
    }
    return false;
}

// Compares the channels one by one, so no single channel may be off by more than the tolerance.
// For red over white the tolerance sets the coverage needed: 40 asks for about 84 percent and 80
// for about 69 percent, which is why points halfway along an antialiased line are tested with the
// larger value.
bool Near(const QColor& a, const QColor& b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

/** Whether any pixel of the image is close to the colour. */
bool HasColour(const QImage& image, const QColor& colour, int tolerance = 40) {
    // An image without pixels yields false, so a negated check would also hold for an empty grab;
    // the tests pair such checks with a positive one where they can.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Near(image.pixelColor(x, y), colour, tolerance)) {
                return true;
            }
        }
    }
    return false;
}

// The result holds only for the ranges and widget size at the time of the call, so it must be
// asked for again after a zoom or move. Rounding to whole pixels shifts the position by up to half
// a pixel per axis; tests that read a value back either allow for that or convert the rounded
// pixel itself.
QPoint DevicePoint(const CChartContainer& c, double x, double y) {
    const CChartTransform t = c.CurrentTransform();
    return QPointF(t.ToDeviceX(x), t.ToDeviceY(y)).toPoint();
}

// The event sits at the widget's centre and carries only an angle delta, with an empty pixel
// delta. 120 is one notch of an ordinary wheel, and a positive angle means turning away from the
// user. sendEvent delivers it at once, so the effect can be checked on the next line.
void SendWheel(QWidget* w, int angle, Qt::KeyboardModifiers mods) {
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent ev(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
}

// A move is caused by no button, hence Qt::NoButton as the event's own button, while the held ones
// go into the button state. Without that state the widget could not tell a drag from a hover.
void SendMove(QWidget* w, QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent ev(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton, buttons, mods);
    QApplication::sendEvent(w, &ev);
}

// Searches depth first: an action is compared before its sub-menu is entered, and the first match
// wins. The tests rely on the null result to show that an item is absent, as with the undo items
// before any zoom.
QAction* FindAction(const QMenu* menu, const QString& objectName) {
    for (QAction* a : menu->actions()) {
        if (a->objectName() == objectName) {
            return a;
        }
        if (a->menu() != nullptr) {
            if (QAction* inner = FindAction(a->menu(), objectName)) {
                return inner;
            }
        }
    }
    return nullptr;
}

// Gives the object name by which a command's menu action is found, for example "chartCmd7" for
// command 7. Chart items use FirstChart plus the chart's index, so names stay valid whatever the
// item's text is.
QString CmdName(int command) {
    return QStringLiteral("chartCmd") + QString::number(command);
}

/** A charts file layer that remembers what it was asked to do. */
class FakeFileIO : public CChartFileIO {
public:
    // Keeps the arguments for the test to look at and writes no file. The container is only
    // counted, and the message is overwritten in success too, with whatever the test prepared.
    int WriteCharts(const std::string& path, const CChartContainerData& container, const std::string& chartName,
                    bool bAllCharts, std::string& message) override {
        ++writes;
        lastPath = path;
        lastName = chartName;
        lastAll = bAllCharts;
        lastCount = container.GetChartCount();
        message = writeMessage;
        return writeResult;
    }
    // Fills the target even when it is set to fail. That is what lets the load test show that a
    // failed read leaves the container's present charts alone: a container that read straight into
    // its own data would end up holding "Loaded".
    int ReadCharts(const std::string& path, CChartContainerData& target, std::string& message) override {
        lastPath = path;
        target.Reset();
        target.AddChart(true, true, "Loaded", "", 3, 0, 2.0f, 0.0f, Green, {{0, 1}, {5, 2}}, false);
        target.SetNameX("Epoch");
        if (readResult != 0) {
            message = "It is not a chart file";
        }
        return readResult;
    }
    // Runs the writer callback into memory instead of a file and hands back the prepared message,
    // which is empty unless a test sets it.
    std::string WriteText(const std::string& path, const std::function<void(std::ostream&)>& write) override {
        lastPath = path;
        std::ostringstream text;
        write(text);
        lastText = text.str();
        return writeMessage;
    }
    std::string lastText;
    int writes = 0;
    // Zero stands for success in both results, so a default object succeeds at reading and writing
    // until a test changes it.
    int writeResult = 0;
    int readResult = 0;
    std::string writeMessage;
    std::string lastPath;
    std::string lastName;
    bool lastAll = false;
    size_t lastCount = 0;
};

} // namespace

// Lets CChartRange travel inside the QVariants behind addColumn and QFETCH, where the axis value
// test keeps its Y ranges. The macro has to stand at global scope.
Q_DECLARE_METATYPE(CChartRange)

class tst_ChartContainer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void legendFollowsItsWindow();
    void foldersFallBackToTheUserDataFolder();

    void drawsCurveInItsColourAndSkipsHiddenCharts();
    void dashStyleFiveDrawsCrossesOrACircle();
    void twoPointsWithHiddenPointsAreTranslucent();
    void emptyContainerDrawsFrameOnly();
    void selectedChartIsHighlighted();
    void dragZoomsAndUndoRestores();
    void keysMoveTheRanges();
    void shiftWheelMovesX();
    void ctrlWheelAndKeysScaleTheSelectedChart();
    void escapeClearsTheSelection();
    void shiftClickPicksTheZoomPoint();
    void middleButtonTogglesTrackingWithTheDataWindow();
    void plainClickMovesTheTrackingLine();
    void contextMenuItemsAndEnabling();
    void contextMenuChoosesWithTheMouse();
    void chartItemSwitchesVisibilityAndNotifies();
    void menuCommandsZoomMoveUndoRefresh();
    void legendAndAxisBoundaries();
    void axisValuesAreTheValuesAtTheGridLines_data();
    void axisValuesAreTheValuesAtTheGridLines();
    void togglePointsNeedsEnoughPoints();
    void viewChartDataMessagesAndWindow();
    void printWithNothingVisibleIsRefused();
    void printsIntoAPdfFile();
    void imageFiltersOfferEveryEncoderWithBmpFirst();
    void saveAsImageWritesAReadableFile();
    void saveAsImageReportsFailures();
    void saveChartsGoesThroughTheFileLayer();
    void saveChartsWithoutFileLayerSaysSo();
    void loadChartsReplacesContentsOnlyOnSuccess();

private:
    // Adds to the fixture's container and returns the index that ShowChart, SelectChart and
    // FindChart take, counted from 0 in order of adding. The defaults give a visible chart with
    // style 0 and its points shown. The points are moved on, so a caller that needs them later
    // passes a copy.
    int AddChart(const std::string& name, uint32_t colour, std::vector<CChartPoint> points, bool bVisible = true,
                 int dashStyle = 0, bool bShowPoints = true) {
        return m_c->Data().AddChart(bVisible, bShowPoints, name, "", 3, dashStyle, 3.0f, 0.0f, colour,
                                    std::move(points), true);
    }
    void ChooseFromMenu(const QString& objectName);

    // Has no parent widget, so the fixture owns it and cleanup() has to delete it.
    CChartContainer* m_c = nullptr;
    // Texts in the order reported. Tests compare the whole list, so an unexpected extra message
    // fails them as well as a missing one.
    QStringList m_messages;
    // The container is given this object's address, so it must outlive m_c. Being a member it
    // does, and init() resets it by assignment, which keeps the address the same.
    FakeFileIO m_io;
};

void tst_ChartContainer::init() {
    m_c = new CChartContainer;
    m_c->resize(400, 300);
    m_messages.clear();
    // The handler takes the place of message boxes, which would otherwise wait for a user. The
    // icon is dropped, so severity is not checked here.
    m_c->SetMessageHandler([this](QMessageBox::Icon, const QString& text) { m_messages << text; });
    m_c->show();
    // Waits for the window system to show the widget before a test sends input, since focus and
    // popup menus depend on a window that is really there.
    QVERIFY(QTest::qWaitForWindowExposed(m_c));
    m_io = FakeFileIO();
}

// A failed QVERIFY leaves the test function early, so the deletion sits here, where QtTest gets to
// it after a failure too.
void tst_ChartContainer::cleanup() {
    delete m_c;
    m_c = nullptr;
}

// Opens the context menu and picks one item as a user would. The menu blocks inside the event that
// opens it, so the choice has to be queued beforehand: the zero timer fires from the menu's own
// event loop, finds the popup, activates the item and presses Return. Control then comes back from
// sendEvent with the command already carried out.
void tst_ChartContainer::ChooseFromMenu(const QString& objectName) {
    bool bChosen = false;
    QTimer::singleShot(0, this, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failing check inside the lambda returns only from the lambda. bChosen then stays
        // false, and the last check of the function makes the test itself stop.
        QVERIFY(popup != nullptr);
        QAction* action = FindAction(popup, objectName);
        QVERIFY2(action != nullptr, qPrintable(objectName));
        // The key goes to the outermost popup, so this serves items of the top level; the callers
        // pass axis boundaries, tracking and chart items, which all stand there.
        popup->setActiveAction(action);
        QTest::keyClick(popup, Qt::Key_Return);
        bChosen = true;
    });
    const QPoint pos(m_c->width() / 2, m_c->height() / 2);
    // The click delivers only mouse press and release. The context menu event that a window system
    // would add is therefore sent by hand at the same spot.
    QTest::mouseClick(m_c, Qt::RightButton, Qt::NoModifier, pos);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, m_c->mapToGlobal(pos));
    QApplication::sendEvent(m_c, &event);
    QVERIFY(bChosen);
}

void tst_ChartContainer::drawsCurveInItsColourAndSkipsHiddenCharts() {
    AddChart("red", Red, {{0, 0}, {50, 50}, {100, 100}});
    // Hidden from the start, so blue anywhere in the first grab would mean that a hidden chart was
    // painted.
    AddChart("blue", Blue, {{0, 100}, {50, 20}, {100, 0}}, false);
    const QImage image = m_c->grab().toImage();
    QVERIFY(Near(image.pixelColor(DevicePoint(*m_c, 50, 50)), QColor(Qt::red)));
    // Half-way between two points lies on the line too.
    QVERIFY(Near(image.pixelColor(DevicePoint(*m_c, 25, 25)), QColor(Qt::red), 80));
    QVERIFY(!HasColour(image, QColor(Qt::blue)));
    // Frame and background.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(image.pixelColor(m_c->width() - 40, 20), QColor(Qt::white));

    // Shows the second chart and grabs again. This also proves that the blue search can succeed,
    // which gives the earlier negated check its worth.
    m_c->Data().ShowChart(1, true, true);
    QVERIFY(HasColour(m_c->grab().toImage(), QColor(Qt::blue)));
}

void tst_ChartContainer::dashStyleFiveDrawsCrossesOrACircle() {
    AddChart("crosses", Red, {{0, 0}, {50, 50}, {100, 100}}, true, CChart::DashNoLine);
    QImage image = m_c->grab().toImage();
    const QPoint p = DevicePoint(*m_c, 50, 50);
    // In this style a chart with several points marks them with crosses and one with a single
    // point gets a ring, so the same pixel, the point's centre, must be red here and not red
    // further down.
    QVERIFY(Near(image.pixelColor(p), QColor(Qt::red)));
    // Arms of half-size 3 both ways.
    for (const QPoint arm : {QPoint(-2, 0), QPoint(2, 0), QPoint(0, -2), QPoint(0, 2)}) {
        QVERIFY(Reddish(image.pixelColor(p + arm)));
    }
    // No line between the crosses.
    QVERIFY(!Near(image.pixelColor(DevicePoint(*m_c, 25, 25)), QColor(Qt::red), 80));

    // The first chart must go before the ring is drawn, or its crosses would be in the picture. A
    // single point spans no range of its own, so both ranges are set to 0..20, which puts (10, 10)
    // in the middle of the plot.
    m_c->Data().Reset();
    AddChart("circle", Red, {{10, 10}}, true, CChart::DashNoLine);
    m_c->Data().SetRangeX({0, 20});
    m_c->Data().SetRangeY({0, 20}, true);
    image = m_c->grab().toImage();
    const QPoint c = DevicePoint(*m_c, 10, 10);
    QVERIFY(!Near(image.pixelColor(c), QColor(Qt::red), 80)); // a ring, not a dot
    // Three pixels to the right of the centre lies on the ring. The wide tolerance allows for a
    // thin antialiased curve that covers the pixel only partly.
    QVERIFY(Near(image.pixelColor(c + QPoint(3, 0)), QColor(Qt::red), 90));
}

void tst_ChartContainer::twoPointsWithHiddenPointsAreTranslucent() {
    // The last argument hides the points. With only two points that leaves the bare line, which is
    // then drawn faintly.
    AddChart("pair", Red, {{0, 0}, {100, 100}}, true, 0, false);
    QImage image = m_c->grab().toImage();
    QColor mid = image.pixelColor(DevicePoint(*m_c, 50, 50));
    // 0x40 red over white.
    QVERIFY2(mid.red() > 240 && mid.green() > 150 && mid.green() < 230, qPrintable(mid.name()));

    m_c->Data().ShowChartPoints(0, true, true);
    image = m_c->grab().toImage();
    mid = image.pixelColor(DevicePoint(*m_c, 50, 50));
    // With the points shown the same line is opaque, so green drops towards 0.
    QVERIFY2(mid.green() < 90, qPrintable(mid.name()));
}

void tst_ChartContainer::emptyContainerDrawsFrameOnly() {
    QImage image = m_c->grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(image.pixelColor(200, 150), QColor(Qt::white));
    // The cut leaves out two pixels on each side, and with them the frame, so that only grid grey
    // inside the plot could match.
    QVERIFY(!HasColour(image.copy(2, 2, 396, 296), QColor(0x80, 0x80, 0x80), 10));
    // Charts without points: only the grid.
    AddChart("empty", Red, {});
    image = m_c->grab().toImage();
    // One chart is enough to bring up the grid, even if it has no points and so nothing red to
    // draw.
    QVERIFY(HasColour(image, QColor(0x80, 0x80, 0x80), 30));
    QVERIFY(!HasColour(image, QColor(Qt::red)));
}

void tst_ChartContainer::selectedChartIsHighlighted() {
    AddChart("red", Red, {{0, 0}, {50, 50}, {100, 100}});
    const QPoint p = DevicePoint(*m_c, 50, 50);
    // The highlight colour must be missing before the click, or finding it afterwards would prove
    // nothing.
    QVERIFY(!HasColour(m_c->grab().toImage(), QColor(0x8A, 0x2B, 0xE2), 25));
    // The click lands two pixels right of and below the point on purpose: selecting has to work
    // near a point, not just exactly on it.
    QTest::mouseClick(m_c, Qt::LeftButton, Qt::ControlModifier, p + QPoint(2, 2));
    QCOMPARE(m_c->Data().GetSelectedIdx(), 0);
    QCOMPARE(m_c->Data().GetMarkedPoints().size(), size_t(1));
    const QImage image = m_c->grab().toImage();
    // The marked point's circle (diameter 8) in the highlight colour.
    QVERIFY(HasColour(image.copy(p.x() - 6, p.y() - 6, 13, 13), QColor(0x8A, 0x2B, 0xE2), 40));
    // The translucent highlight widens the curve: 5 pixels off the line is tinted.
    const QPoint off = DevicePoint(*m_c, 25, 25) + QPoint(0, -4);
    // Bare background has green 255, so a value under 240 shows that the translucent band reaches
    // this pixel.
    QVERIFY(image.pixelColor(off).green() < 240);
    // The click has to give the widget the keyboard focus, since the scaling keys act on the chart
    // just selected.
    QVERIFY(m_c->hasFocus());
}

void tst_ChartContainer::dragZoomsAndUndoRestores() {
    AddChart("red", Red, {{0, 0}, {100, 100}});
    QSignalSpy spy(m_c, &CChartContainer::chartNotify);
    // Taken before the drag, because the zoom replaces the container's transform. The expected
    // ranges are worked out from the rounded pixels and this copy rather than from 20, 80, 60 and
    // 40, which is what makes a tolerance of 1e-9 possible.
    const CChartTransform t = m_c->CurrentTransform();
    const QPoint from = DevicePoint(*m_c, 20, 80);
    const QPoint to = DevicePoint(*m_c, 60, 40);
    QTest::mousePress(m_c, Qt::LeftButton, Qt::NoModifier, from);
    SendMove(m_c, (from + to) / 2, Qt::LeftButton);
    SendMove(m_c, to, Qt::LeftButton);
    QTest::mouseRelease(m_c, Qt::LeftButton, Qt::NoModifier, to);
    const CChartRange x = m_c->Data().GetRangeX();
    const CChartRange y = m_c->Data().GetRangeY();
    QVERIFY(std::abs(x.min - t.ToDataX(from.x())) < 1e-9 && std::abs(x.max - t.ToDataX(to.x())) < 1e-9);
    // Device Y grows downwards while data Y grows upwards, so the lower limit comes from the end
    // of the drag and the upper one from its start.
    QVERIFY(std::abs(y.min - t.ToDataY(to.y())) < 1e-9 && std::abs(y.max - t.ToDataY(from.y())) < 1e-9);
    // One drag changes both axes and announces X before Y.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy[0][0].value<CChartNotification>().code, CN_RANGE_X);
    QCOMPARE(spy[1][0].value<CChartNotification>().code, CN_RANGE_Y);

    // A click without a drag zooms nothing.
    QTest::mouseClick(m_c, Qt::LeftButton, Qt::NoModifier, to);
    // The drag left one entry in the X history. A press and release at the same pixel must add
    // none, or undo would have to step through ranges that are no change.
    QCOMPARE(m_c->Data().GetHistoryX().size(), size_t(1));

    // The two axes keep separate histories, so each needs its own undo to get back to 0..100.
    m_c->OnCommand(ChartCmd::UndoX);
    m_c->OnCommand(ChartCmd::UndoY);
    QCOMPARE(m_c->Data().GetRangeX(), (CChartRange{0, 100}));
    QCOMPARE(m_c->Data().GetRangeY(), (CChartRange{0, 100}));
}

void tst_ChartContainer::keysMoveTheRanges() {
    AddChart("red", Red, {{0, 0}, {100, 100}});
    m_c->setFocus();
    QTest::keyClick(m_c, Qt::Key_PageUp);
    // Page keys move by a tenth of the span and arrow keys by a hundredth. From 0..100, PageUp
    // gives 10..110 and Down then takes 1 off, giving 9..109.
    QCOMPARE(m_c->Data().GetRangeY(), (CChartRange{10, 110}));
    QTest::keyClick(m_c, Qt::Key_Down);
    QCOMPARE(m_c->Data().GetRangeY(), (CChartRange{9, 109}));
    QTest::keyClick(m_c, Qt::Key_Left);
    QCOMPARE(m_c->Data().GetRangeX(), (CChartRange{-1, 99}));
    QTest::keyClick(m_c, Qt::Key_Right);
    QCOMPARE(m_c->Data().GetRangeX(), (CChartRange{0, 100}));
    // Left and right cancel out in the range, yet both moves count in the history, because it
    // records steps and not differences.
    QCOMPARE(m_c->Data().GetHistoryX().size(), size_t(2));
    m_c->OnCommand(ChartCmd::Refresh);
    QCOMPARE(m_c->Data().GetRangeY(), (CChartRange{0, 100}));
}

void tst_ChartContainer::shiftWheelMovesX() {
    AddChart("red", Red, {{0, 0}, {100, 100}});
    SendWheel(m_c, 120, Qt::ShiftModifier);
    // A notch away from the user lowers X by a hundredth of the span, here to -1..99. The -240
    // that follows is two notches back and gives 1..101.
    QCOMPARE(m_c->Data().GetRangeX(), (CChartRange{-1, 99}));
    SendWheel(m_c, -240, Qt::ShiftModifier);
    QCOMPARE(m_c->Data().GetRangeX(), (CChartRange{1, 101}));
    // Half a turn waits for the other half.
    SendWheel(m_c, 60, Qt::ShiftModifier);
    QCOMPARE(m_c->Data().GetRangeX(), (CChartRange{1, 101}));
    SendWheel(m_c, 60, Qt::ShiftModifier);
    QCOMPARE(m_c->Data().GetRangeX(), (CChartRange{0, 100}));
    // Without Shift the wheel must leave X alone.
    SendWheel(m_c, 120, Qt::NoModifier);
    QCOMPARE(m_c->Data().GetRangeX(), (CChartRange{0, 100}));
}

void tst_ChartContainer::ctrlWheelAndKeysScaleTheSelectedChart() {
    AddChart("red", Red, {{0, 10}, {50, 50}, {100, 100}});
    QSignalSpy spy(m_c, &CChartContainer::chartNotify);
    QTest::mouseClick(m_c, Qt::LeftButton, Qt::ControlModifier, DevicePoint(*m_c, 50, 50));
    QCOMPARE(m_c->Data().GetSelectedIdx(), 0);
    // The legend is opened so that the test can watch the wheel hide it. Neither selecting nor
    // opening the legend notifies, as the count of exactly 1 after the wheel shows.
    m_c->OnCommand(ChartCmd::Legend);
    QVERIFY(m_c->IsDataWndVisible());

    SendWheel(m_c, 120, Qt::ControlModifier);
    const double afterWheel = m_c->Data().FindChart(0)->GetVerticalScale();
    QVERIFY(afterWheel > 1.0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].value<CChartNotification>().code, CN_SCALE);
    QCOMPARE(spy[0][0].value<CChartNotification>().index, 0);
    // The data window steps aside and comes back.
    QVERIFY(!m_c->IsDataWndVisible());
    QTRY_VERIFY_WITH_TIMEOUT(m_c->IsDataWndVisible(), 2000);

    // With a chart selected the page keys stretch that chart and no longer move the Y range, which
    // stays at the data's own 10..100.
    QTest::keyClick(m_c, Qt::Key_PageUp);
    QVERIFY(m_c->Data().FindChart(0)->GetVerticalScale() > afterWheel);
    QCOMPARE(m_c->Data().GetRangeY(), (CChartRange{10, 100})); // Y does not move
    // Forty steps are far more than it takes to reach the lower limit. The comparison with 0.1 is
    // exact, so the scale must stop at the limit itself and not at a last step near it.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(m_c, Qt::Key_PageDown);
    }
    QCOMPARE(m_c->Data().FindChart(0)->GetVerticalScale(), 0.1);
}

void tst_ChartContainer::escapeClearsTheSelection() {
    AddChart("red", Red, {{0, 10}, {50, 50}, {100, 100}});
    QTest::mouseClick(m_c, Qt::LeftButton, Qt::ControlModifier, DevicePoint(*m_c, 100, 100));
    QCOMPARE(m_c->Data().GetSelectedIdx(), 0);
    QTest::keyClick(m_c, Qt::Key_Escape);
    QCOMPARE(m_c->Data().GetSelectedIdx(), -1);
    QTest::keyClick(m_c, Qt::Key_Up);
    // With no chart selected, Up moves the range again: the span is 100 - 10 = 90, a hundredth of
    // it is 0.9, and 10..100 becomes 10.9..100.9. The small tolerance is there because 0.9 has no
    // exact binary form.
    QVERIFY(std::abs(m_c->Data().GetRangeY().min - 10.9) < 1e-9);
    QVERIFY(std::abs(m_c->Data().GetRangeY().max - 100.9) < 1e-9);
}

void tst_ChartContainer::shiftClickPicksTheZoomPoint() {
    AddChart("red", Red, {{0, 0}, {100, 100}});
    const QPoint p = DevicePoint(*m_c, 20, 70);
    // A Shift click and a Shift double click at the same pixel must together leave a zoom point on
    // both axes.
    QTest::mouseClick(m_c, Qt::LeftButton, Qt::ShiftModifier, p);
    QTest::mouseDClick(m_c, Qt::LeftButton, Qt::ShiftModifier, p);
    QVERIFY(m_c->Data().GetZoomPointX().has_value());
    QVERIFY(m_c->Data().GetZoomPointY().has_value());
    const double xp = *m_c->Data().GetZoomPointX();
    const double yp = *m_c->Data().GetZoomPointY();
    // The pixel rounding keeps the picked values from being exactly 20 and 70, so the expected
    // ranges below are built from the stored values.
    QVERIFY(std::abs(xp - 20) < 0.5 && std::abs(yp - 70) < 0.5);
    m_c->OnCommand(ChartCmd::ZoomInX);
    m_c->OnCommand(ChartCmd::ZoomInY);
    // The zoom takes the distance from the zoom point to its nearer end off both ends. With about
    // 20 on 0..100 that is 20, giving roughly 20..80.
    QCOMPARE(m_c->Data().GetRangeX(), (CChartRange{xp, 100 - xp}));
    // Here the upper end is nearer: about 70 lies 30 below 100, so both ends move in by 30 and the
    // range becomes roughly 30..70.
    const double dHigh = 100 - yp;
    QCOMPARE(m_c->Data().GetRangeY(), (CChartRange{0 + dHigh, 100 - dHigh}));
}

void tst_ChartContainer::middleButtonTogglesTrackingWithTheDataWindow() {
    AddChart("red", Red, {{0, 0}, {50, 50}, {100, 100}});
    AddChart("blue", Blue, {{0, 100}, {50, 20}, {100, 0}});
    QSignalSpy spy(m_c, &CChartContainer::chartNotify);
    QCOMPARE(m_c->cursor().shape(), Qt::ArrowCursor);
    // The click is at X 48, where no chart has a point. The rows must therefore show the nearest
    // point, at 50, and not a value interpolated at 48.
    QTest::mouseClick(m_c, Qt::MiddleButton, Qt::NoModifier, DevicePoint(*m_c, 48, 0));
    QVERIFY(m_c->Data().IsTracking());
    QCOMPARE(m_c->cursor().shape(), Qt::CrossCursor);
    QVERIFY(m_c->IsDataWndVisible());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].value<CChartNotification>().code, CN_TRACKING);
    QVERIFY(spy[0][0].value<CChartNotification>().flag);

    const CDataWnd* wnd = m_c->DataWnd();
    QCOMPARE(wnd->Rows().size(), size_t(2));
    QCOMPARE(wnd->Rows()[0].name, QStringLiteral("red"));
    QCOMPARE(wnd->Rows()[0].values, QStringLiteral("50.000, Y 50.000"));
    QCOMPARE(wnd->Rows()[1].values, QStringLiteral("50.000, Y 20.000"));
    QCOMPARE(wnd->Rows()[1].colour, QColor(Qt::blue));

    // The tracking line and the circles of the tracked points.
    const QImage image = m_c->grab().toImage();
    // Uses the tracked X, which is near 48, and not the 50 of the rows: the line stays where the
    // user put it. At Y 90 it is clear of both curves, which pass this X at about 48 and 23, so
    // the red found there belongs to the line.
    const QPoint line = DevicePoint(*m_c, *m_c->Data().GetTrackedX(), 90);
    QVERIFY(HasReddish(image.copy(line.x() - 1, line.y(), 3, 1)));
    // This is a point of the blue chart, so red around it comes from a tracking mark and not from
    // the curve.
    const QPoint tracked = DevicePoint(*m_c, 50, 20);
    QVERIFY(HasReddish(image.copy(tracked.x() - 6, tracked.y() - 6, 13, 13)));

    // The same click switches tracking off again. That has to undo the whole state: the window,
    // the tracked position and the cursor.
    QTest::mouseClick(m_c, Qt::MiddleButton, Qt::NoModifier, DevicePoint(*m_c, 48, 0));
    QVERIFY(!m_c->Data().IsTracking());
    QVERIFY(!m_c->IsDataWndVisible());
    QVERIFY(!m_c->Data().GetTrackedX().has_value());
    QCOMPARE(m_c->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(spy.count(), 2);
    QVERIFY(!spy[1][0].value<CChartNotification>().flag);
}

void tst_ChartContainer::plainClickMovesTheTrackingLine() {
    AddChart("red", Red, {{0, 0}, {50, 50}, {100, 100}});
    QTest::mouseClick(m_c, Qt::MiddleButton, Qt::NoModifier, DevicePoint(*m_c, 10, 0));
    QTest::mouseClick(m_c, Qt::LeftButton, Qt::NoModifier, DevicePoint(*m_c, 90, 0));
    // While tracking, a left click moves the line instead of starting a zoom. At 90 the nearest of
    // the points 0, 50 and 100 is the last, hence the row's values.
    QVERIFY(std::abs(*m_c->Data().GetTrackedX() - 90) < 0.5);
    QCOMPARE(m_c->DataWnd()->Rows()[0].values, QStringLiteral("100.000, Y 100.000"));
    QVERIFY(m_c->Data().GetHistoryX().empty()); // no zoom while tracking
    // Dragging moves it along.
    QTest::mousePress(m_c, Qt::LeftButton, Qt::NoModifier, DevicePoint(*m_c, 90, 0));
    // The line follows the held button, and at 5 the nearest point is the first one.
    SendMove(m_c, DevicePoint(*m_c, 5, 0), Qt::LeftButton);
    QTest::mouseRelease(m_c, Qt::LeftButton, Qt::NoModifier, DevicePoint(*m_c, 5, 0));
    QCOMPARE(m_c->DataWnd()->Rows()[0].values, QStringLiteral("0.000, Y 0.000"));
}

void tst_ChartContainer::contextMenuItemsAndEnabling() {
    // Lists one menu level without separators. A sub-menu shows up as its title only, so its items
    // are checked separately.
    auto texts = [](const QMenu* menu) {
        QStringList list;
        for (const QAction* a : menu->actions()) {
            if (!a->isSeparator()) {
                list << a->text();
            }
        }
        return list;
    };
    AddChart("red", Red, {{0, 0}, {100, 100}});
    // The three charts cover the cases of a chart item: visible with data, hidden with data, and
    // without data, whose item is disabled and worded differently.
    AddChart("blue", Blue, {{0, 0}}, false);
    AddChart("none", Green, {});
    // Created without a parent, so the test has to free it. Each menu shows the state at its
    // creation, which is why a new one is made after every change below.
    std::unique_ptr<QMenu> menu(m_c->CreateContextMenu(nullptr));
    QCOMPARE(texts(menu.get()), (QStringList{QStringLiteral("Show Legend"), QStringLiteral("Show Axis X boundaries"),
                                             QStringLiteral("View Chart Data"), QStringLiteral("Save/Print Charts"),
                                             QStringLiteral("Zoom/Move"), QStringLiteral("Enable Tracking"),
                                             QStringLiteral("Show/Hide Chart Pnts"), QStringLiteral("Show red"),
                                             QStringLiteral("Show blue"), QStringLiteral("none has no data")}));
    QVERIFY(FindAction(menu.get(), CmdName(ChartCmd::FirstChart))->isChecked());
    QVERIFY(!FindAction(menu.get(), CmdName(ChartCmd::FirstChart + 1))->isChecked());
    QVERIFY(!FindAction(menu.get(), CmdName(ChartCmd::FirstChart + 2))->isEnabled());
    QCOMPARE(texts(menu->findChild<QMenu*>(QStringLiteral("chartSaveMenu"))),
             (QStringList{QStringLiteral("Save chart(s)"), QStringLiteral("Save Charts As Image"),
                          QStringLiteral("Print charts")}));
    QVERIFY(FindAction(menu.get(), CmdName(ChartCmd::UndoX)) == nullptr);

    // Zoomed: the undo and refresh items appear.
    m_c->OnCommand(ChartCmd::ZoomInX);
    menu.reset(m_c->CreateContextMenu(nullptr));
    QVERIFY(FindAction(menu.get(), CmdName(ChartCmd::UndoX)) != nullptr);
    QVERIFY(FindAction(menu.get(), CmdName(ChartCmd::UndoY)) == nullptr);
    QVERIFY(FindAction(menu.get(), CmdName(ChartCmd::Refresh)) != nullptr);

    // Nothing visible: only the save sub-menu and the chart items.
    m_c->Data().ShowChart(0, false, false);
    // The chart without points still counts as visible, so it has to be hidden too before the menu
    // shrinks. The blue one was hidden from the start.
    m_c->Data().ShowChart(2, false, false);
    menu.reset(m_c->CreateContextMenu(nullptr));
    QCOMPARE(texts(menu.get()), (QStringList{QStringLiteral("Save Charts"), QStringLiteral("Show red"),
                                             QStringLiteral("Show blue"), QStringLiteral("none has no data")}));

    // No charts, or the menu not allowed: no menu at all.
    m_c->Data().AllowMenu(false);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), m_c->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(m_c, &event);
    // A menu would have blocked inside sendEvent, so getting here with no active popup shows that
    // none was opened.
    QVERIFY(QApplication::activePopupWidget() == nullptr);
}

void tst_ChartContainer::contextMenuChoosesWithTheMouse() {
    AddChart("red", Red, {{0, 0}, {100, 100}});
    ChooseFromMenu(CmdName(ChartCmd::AxisBoundaries));
    QVERIFY(m_c->Data().AreAxisBoundariesShown());
    ChooseFromMenu(CmdName(ChartCmd::Tracking));
    QVERIFY(m_c->Data().IsTracking());
    QVERIFY(m_c->IsDataWndVisible());
    // One command serves both directions: choosing it again has to end tracking and close the data
    // window as well.
    ChooseFromMenu(CmdName(ChartCmd::Tracking));
    QVERIFY(!m_c->Data().IsTracking());
    QVERIFY(!m_c->IsDataWndVisible());
}

void tst_ChartContainer::chartItemSwitchesVisibilityAndNotifies() {
    AddChart("red", Red, {{0, 0}, {100, 100}});
    AddChart("blue", Blue, {{0, 100}, {100, 0}});
    QSignalSpy spy(m_c, &CChartContainer::chartNotify);
    // FirstChart plus the index addresses a chart, so this is the second one. The notification
    // carries the same index and, as its flag, the new visibility.
    ChooseFromMenu(CmdName(ChartCmd::FirstChart + 1));
    QVERIFY(!m_c->Data().FindChart(1)->IsVisible());
    QCOMPARE(spy.count(), 1);
    const auto n = spy[0][0].value<CChartNotification>();
    QCOMPARE(n.code, CN_VISIBILITY);
    QCOMPARE(n.index, 1);
    QVERIFY(!n.flag);
    QVERIFY(!HasColour(m_c->grab().toImage(), QColor(Qt::blue)));
    ChooseFromMenu(CmdName(ChartCmd::FirstChart + 1));
    QVERIFY(spy[1][0].value<CChartNotification>().flag);
    QVERIFY(HasColour(m_c->grab().toImage(), QColor(Qt::blue)));
}

void tst_ChartContainer::menuCommandsZoomMoveUndoRefresh() {
    AddChart("red", Red, {{0, 0}, {100, 100}});
    QSignalSpy spy(m_c, &CChartContainer::chartNotify);
    struct Step {
        int command;
        CChartRange x;
        CChartRange y;
    };
    // The steps build on each other and cannot be reordered. A zoom takes a tenth of the span off
    // each end, so 0..100 becomes 10..90. A move shifts by a tenth of the current span: 80 gives
    // 8, so 10..90 becomes 18..98. UndoY returns to 18..98, the state before MoveDown, because
    // moves are history steps just like zooms. Refresh then restores both axes in one go.
    const Step steps[] = {
        {ChartCmd::ZoomInX, {10, 90}, {0, 100}}, {ChartCmd::MoveRight, {18, 98}, {0, 100}},
        {ChartCmd::UndoX, {10, 90}, {0, 100}},   {ChartCmd::MoveLeft, {2, 82}, {0, 100}},
        {ChartCmd::ZoomInY, {2, 82}, {10, 90}},  {ChartCmd::MoveUp, {2, 82}, {18, 98}},
        {ChartCmd::MoveDown, {2, 82}, {10, 90}}, {ChartCmd::UndoY, {2, 82}, {18, 98}},
        {ChartCmd::Refresh, {0, 100}, {0, 100}},
    };
    for (const Step& s : steps) {
        m_c->OnCommand(s.command);
        QCOMPARE(m_c->Data().GetRangeX(), s.x);
        QCOMPARE(m_c->Data().GetRangeY(), s.y);
    }
    // Nine steps give nine notifications, so an undo or refresh also sends exactly one.
    QCOMPARE(spy.count(), 9);
    QCOMPARE(spy.last()[0].value<CChartNotification>().code, CN_REFRESH);
}

void tst_ChartContainer::legendAndAxisBoundaries() {
    AddChart("red", Red, {{0, 0}, {100, 100}});
    m_c->Data().SetNameX("Epoch");
    // Taken before the labels are switched on, as a reference: the lower left strip must be free
    // of black first, or black found there later could be something else.
    const QImage before = m_c->grab().toImage();
    m_c->OnCommand(ChartCmd::AxisBoundaries);
    const QImage after = m_c->grab().toImage();
    // The labels sit above the bottom axis at the left and right.
    QVERIFY(!HasColour(before.copy(8, 260, 60, 30), QColor(Qt::black), 60));
    QVERIFY(HasColour(after.copy(8, 260, 60, 30), QColor(Qt::black), 60));
    QVERIFY(HasColour(after.copy(330, 260, 60, 30), QColor(Qt::black), 60));

    m_c->OnCommand(ChartCmd::Legend);
    QVERIFY(m_c->IsDataWndVisible());
    QCOMPARE(m_c->DataWnd()->Rows().size(), size_t(1));
    // Without tracking there is no position to read values for, so the legend's row has a name but
    // no values.
    QVERIFY(m_c->DataWnd()->Rows()[0].values.isEmpty());
    m_c->OnCommand(ChartCmd::Legend);
    QVERIFY(!m_c->IsDataWndVisible());
}

void tst_ChartContainer::axisValuesAreTheValuesAtTheGridLines_data() {
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QPointF>("tracked");
    QTest::addColumn<CChartRange>("rangeY");
    QTest::addColumn<bool>("bZoomY");
    QTest::addColumn<double>("vscale");
    QList<QPointF> lengths;
    for (int x = 1; x <= 20; ++x) {
        // A curve that falls from about 5.38 at X 1 and flattens towards 3.95. The last point
        // would come out at about 3.9425 and is set to exactly 3.94 below the loop, so the tracked
        // value is a round figure just under its neighbours.
        lengths << QPointF(x, 3.94 + 2.0 * std::exp(-x / 3.0) + (x == 20 ? 0.0 : 0.01));
    }
    lengths.back().setY(3.94);
    QList<QPointF> wave;
    // Both coordinates pass through zero, with Y between -3 and 7, so the axes cross inside the
    // plot and the figures have to be placed around them.
    for (int x = -30; x <= 60; x += 3) {
        wave << QPointF(x, 2.0 + 5.0 * std::sin(x / 9.0));
    }
    QList<QPointF> large;
    // Steps of 9 from 1 to 1000 give 112 points, falling from about 164296 to about 18000. The
    // figures are long here, and the tracked point large[40], at X 361 and Y about 18018, is small
    // against the range.
    for (int x = 1; x <= 1000; x += 9) {
        large << QPointF(x, 18000.0 + 150000.0 * std::exp(-x / 40.0));
    }
    // Tour lengths as the statistics range them: from -0.1, with the headroom of unzoomed charts.
    QTest::newRow("lengths") << lengths << QPointF(20, 3.94) << CChartRange{-0.1, lengths.front().y()} << false << 1.0;
    // The test zooms Y after setting this range: a tenth of the 6.1 span goes off each end,
    // leaving about 0.51..5.39, so the zero line is no longer in view.
    QTest::newRow("lengths zoomed") << lengths << QPointF(19, lengths[18].y()) << CChartRange{-0.1, 6.0} << true << 1.0;
    // The chart is drawn at twice its height, so the range is doubled as well. The figures must
    // still name the chart's own values and not the stretched ones.
    QTest::newRow("selected chart scaled")
        << lengths << QPointF(10, lengths[9].y()) << CChartRange{-0.1, lengths.front().y() * 2.0} << false << 2.0;
    QTest::newRow("axes inside") << wave << wave[13] << CChartRange{-3.0, 7.0} << false << 1.0;
    QTest::newRow("long run of a large map")
        << large << large[40] << CChartRange{-0.1, large.front().y()} << false << 1.0;
}

void tst_ChartContainer::axisValuesAreTheValuesAtTheGridLines() {
    QFETCH(QList<QPointF>, points);
    QFETCH(QPointF, tracked);
    QFETCH(CChartRange, rangeY);
    QFETCH(bool, bZoomY);
    QFETCH(double, vscale);
    std::vector<CChartPoint> data;
    for (const QPointF& p : points) {
        data.push_back({p.x(), p.y()});
    }
    const int index = AddChart("lengths", Red, data);
    CChartContainerData& d = m_c->Data();
    d.SetRangeX({points.front().x(), points.back().x()});
    // Set before the zoom below, which works from the present range.
    d.SetRangeY(rangeY);
    if (bZoomY) {
        d.ZoomInY();
    }
    if (vscale != 1.0) {
        // The chart is selected as well as scaled, since the figures are to follow the scale of
        // the selected chart.
        d.SelectChart(index);
        d.FindChart(index)->SetVerticalScale(vscale);
    }
    m_c->OfferAxisValues(true);
    m_c->ShowAxisValues(true);

    // Has the widget's size, so the text positions it records match those in the painted image
    // further down. It gathers the texts drawn on it, which can then be read as data instead of
    // pixels.
    charttext::TextRecorder recorder(m_c->size());
    CChartTransform t;
    {
        // The inner block ends the painter before the recorded texts are read. The transform that
        // Render returns is kept outside it, because the texts were placed with exactly that one.
        QPainter painter(&recorder);
        t = m_c->Render(painter, QRectF(m_c->rect()), 1.0, false);
    }
    QVERIFY(t.IsValid());
    const charttext::ReadValues read = charttext::ReadAxisValues(recorder.Texts(), t, vscale);
    // A figure that cannot be matched to a grid line would mislead the reader, so none is
    // tolerated. At least five per axis are asked for, so that the check cannot pass on too few.
    QVERIFY2(read.stray.isEmpty(), qPrintable(read.stray.join(QLatin1Char(' '))));
    QVERIFY2(read.y.size() >= 5, qPrintable(QString::number(read.y.size())));
    QVERIFY2(read.x.size() >= 5, qPrintable(QString::number(read.x.size())));
    for (const auto* values : {&read.x, &read.y}) {
        for (const charttext::ReadValue& v : *values) {
            // The error is a fraction of a grid step, which makes one limit fit ranges of 6 and of
            // 160000 alike.
            QVERIFY2(v.error <= 0.05,
                     qPrintable(QStringLiteral("%1 at %2: %3 of a step off").arg(v.value).arg(v.line).arg(v.error)));
        }
    }
    // Read off the figures, the tracked point has its own values.
    const CChartTransform::Area& a = t.GetArea();
    // The chart is drawn at its values times the scale, so the position is looked up with the
    // scaled value, while the reading must give back the unscaled one.
    const std::optional<double> y = charttext::ReadBetween(read.y, t.ToDeviceY(tracked.y() * vscale));
    QVERIFY(y.has_value());
    // A tenth of the height is one grid step in pixels; dividing by ScaleY turns it into data
    // units and by vscale into the chart's own. For the range -3..7 a step is 1, so 0.05 is
    // allowed, and a scale of 2 would halve that.
    QVERIFY2(std::abs(*y - tracked.y()) <= 0.05 * a.height / 10.0 / t.ScaleY() / vscale,
             qPrintable(QStringLiteral("%1 read as %2").arg(tracked.y()).arg(*y)));
    // So has every point, as far as the figures reach.
    for (const QPointF& p : points) {
        // Points beyond the outermost figures have no reading and are passed over. That is no gap
        // for the tracked point, whose reading was required above.
        if (const std::optional<double> v = charttext::ReadBetween(read.y, t.ToDeviceY(p.y() * vscale))) {
            QVERIFY2(std::abs(*v - p.y()) <= 0.05 * a.height / 10.0 / t.ScaleY() / vscale,
                     qPrintable(QStringLiteral("%1 read as %2").arg(p.y()).arg(*v)));
        }
        if (const std::optional<double> x = charttext::ReadBetween(read.x, t.ToDeviceX(p.x()))) {
            QVERIFY2(std::abs(*x - p.x()) <= 0.05 * a.width / 10.0 / t.ScaleX(),
                     qPrintable(QStringLiteral("%1 read as %2").arg(p.x()).arg(*x)));
        }
    }

    // Painted: the figures and, beside them, the dashed grid line they name.
    const QImage image = m_c->RenderImage();
    for (const charttext::TextRecorder::Text& text : recorder.Texts()) {
        // The recorder only shows that the text was asked for. Looking for black in its area
        // proves that it can be seen in the real image.
        QVERIFY(HasColour(image.copy(text.ink.toAlignedRect()), QColor(Qt::black), 90));
    }
    for (const charttext::ReadValue& v : read.y) {
        // A figure on the axis itself is left out, since there the axis takes the place of a grey
        // grid line.
        if (std::abs(v.line - t.AxisY()) < 1.0) {
            continue;
        }
        int grey = 0;
        // An antialiased line at a fractional position spreads over two rows: one at 120.4 is
        // looked for in rows 120 and 121, and a column counts once if either is grey.
        const int row = static_cast<int>(std::floor(v.line));
        for (int px = static_cast<int>(a.left) + 1; px < static_cast<int>(a.Right()); ++px) {
            const bool bGrey = Near(image.pixelColor(px, row), QColor(0x80, 0x80, 0x80), 90) ||
                               Near(image.pixelColor(px, row + 1), QColor(0x80, 0x80, 0x80), 90);
            grey += bGrey ? 1 : 0;
        }
        // The line is dashed, so many columns fall into gaps. A third of the width is few enough
        // for that and far more than a stray text or curve could supply.
        QVERIFY2(grey > a.width / 3.0, qPrintable(QStringLiteral("no grid line at %1").arg(v.line)));
    }
}

void tst_ChartContainer::togglePointsNeedsEnoughPoints() {
    AddChart("one", Red, {{0, 0}});
    // The only chart has a single point, so nothing qualifies and a message is all that happens.
    m_c->OnCommand(ChartCmd::Points);
    QCOMPARE(m_messages, QStringList{QStringLiteral("Select a chart with enough data points first")});
    AddChart("two", Blue, {{0, 0}, {1, 1}});
    // Created after the refused command, so the count of 1 belongs to the second one alone.
    QSignalSpy spy(m_c, &CChartContainer::chartNotify);
    m_c->OnCommand(ChartCmd::Points);
    // With none selected, the command picks the chart that has enough points, selects it and
    // switches its points off.
    QCOMPARE(m_c->Data().GetSelectedIdx(), 1);
    QVERIFY(!m_c->Data().FindChart(1)->ArePointsShown());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].value<CChartNotification>().code, CN_POINTS);
}

void tst_ChartContainer::viewChartDataMessagesAndWindow() {
    // Leads to the first of the two messages compared below. The second comes from two visible
    // charts with none selected, where the command has no way to tell which is meant.
    m_c->OnCommand(ChartCmd::DataView);
    AddChart("red", Red, {{0, 0}, {100, 100}});
    AddChart("blue", Blue, {{0, 100}, {100, 0}});
    m_c->OnCommand(ChartCmd::DataView);
    QCOMPARE(m_messages, (QStringList{QStringLiteral("Chart Container Is Empty"),
                                      QStringLiteral("View Chart Data: Has no visible or selected chart")}));
    m_c->Data().SelectChart(1);
    m_c->OnCommand(ChartCmd::DataView);
    QVERIFY(m_c->DataView() != nullptr);
    QVERIFY(m_c->DataView()->isVisible());
    QCOMPARE(m_c->DataView()->windowTitle(), QStringLiteral("Chart Data View"));
    QCOMPARE(m_c->DataView()->Chart().GetName(), std::string("blue"));
    // New contents close the data view.
    CChartContainerData other;
    // The view shows a chart of the old contents, so replacing them, even by an empty container,
    // must close it.
    m_c->CopyFrom(other);
    QVERIFY(m_c->DataView() == nullptr);
}

void tst_ChartContainer::printWithNothingVisibleIsRefused() {
    AddChart("red", Red, {{0, 0}, {100, 100}}, false);
    bool bAsked = false;
    // The callback notes that it was called and agrees to print. The refusal has to come earlier,
    // so that a user is not led through a print setup for nothing.
    m_c->SetPrintSetup([&](QPrinter&) { return bAsked = true; });
    m_c->OnCommand(ChartCmd::Print);
    QCOMPARE(m_messages, QStringList{QStringLiteral("Has no visible charts to print")});
    QVERIFY(!bAsked);
}

void tst_ChartContainer::printsIntoAPdfFile() {
    AddChart("red", Red, {{0, 0}, {50, 60}, {100, 100}});
    AddChart("blue", Blue, {{0, 100}, {100, 0}}, false);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("charts.pdf"));
    // Stands in for the print dialog: it sends the output to a PDF file and returns true to go on.
    m_c->SetPrintSetup([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    m_c->OnCommand(ChartCmd::Print);
    QVERIFY(m_messages.isEmpty());
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // The line break or blank after the word keeps "/Type /Pages", the page tree, out of the
    // count, so the sum is the number of pages.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), qsizetype(1));

    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        // Only the look at the printed page depends on the tool, so the checks above have already
        // run when the rest is skipped.
        QSKIP("pdftoppm is not installed");
    }
    // A resolution of 40 is enough to tell colours apart and keeps the image small. With
    // -singlefile the name gets no page number, so the result is simply page.png.
    QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                                 QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    QVERIFY(!page.isNull());
    QVERIFY(HasColour(page, QColor(Qt::red), 60));
    QVERIFY(!HasColour(page, QColor(Qt::blue), 60)); // the hidden chart is not printed
}

void tst_ChartContainer::imageFiltersOfferEveryEncoderWithBmpFirst() {
    const QStringList filters = CChartContainer::ImageFilters();
    QCOMPARE(filters.front(), QStringLiteral("BMP File (*.bmp)"));
    QVERIFY(filters.contains(QStringLiteral("PNG File (*.png)")));
    int extensions = 0;
    for (const QString& f : filters) {
        // One filter can list several patterns, as "(*.jpg *.jpeg)" would, so patterns and not
        // filters are counted. The total must match the number of formats that Qt can write.
        extensions += static_cast<int>(f.count(QStringLiteral("*.")));
    }
    QCOMPARE(extensions, static_cast<int>(QImageWriter::supportedImageFormats().size()));
}

void tst_ChartContainer::saveAsImageWritesAReadableFile() {
    AddChart("red", Red, {{0, 0}, {50, 50}, {100, 100}});
    QTemporaryDir dir;
    QString caption;
    QString selected;
    QString suffix;
    QString folder;
    const QString path = dir.filePath(QStringLiteral("charts.bmp"));
    // Plays the save dialog: it keeps what the dialog would have been offered and answers with a
    // fixed path.
    m_c->SetSaveFileHandler(
        [&](const QString& c, const QString& f, const QStringList&, const QString& s, const QString& d) {
            caption = c;
            folder = f;
            selected = s;
            suffix = d;
            return path;
        });
    m_c->OnCommand(ChartCmd::SaveImage);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
    QCOMPARE(caption, QStringLiteral("Save As Image"));
    QCOMPARE(selected, QStringLiteral("BMP File (*.bmp)"));
    QCOMPARE(suffix, QStringLiteral("bmp"));
    QVERIFY(folder.endsWith(QStringLiteral("/Images")));
    QCOMPARE(QImageReader(path).format(), QByteArray("bmp"));
    const QImage back(path);
    QCOMPARE(back.size(), m_c->size());
    QVERIFY(Near(back.pixelColor(DevicePoint(*m_c, 50, 50)), QColor(Qt::red)));
    // A file may be read back in another pixel format, and images in different formats do not
    // compare equal, so both are brought to RGB32. BMP and PNG lose nothing, which allows an exact
    // comparison.
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), m_c->RenderImage().convertToFormat(QImage::Format_RGB32));

    const QString png = dir.filePath(QStringLiteral("charts.png"));
    // An empty string means success; failures come back as text.
    QCOMPARE(m_c->SaveImageTo(png), QString());
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), back.convertToFormat(QImage::Format_RGB32));
}

void tst_ChartContainer::saveAsImageReportsFailures() {
    AddChart("red", Red, {{0, 0}, {100, 100}});
    QTemporaryDir dir;
    // The format is judged by the extension, so an unknown one fails. An empty path and a missing
    // folder each have a message of their own.
    QCOMPARE(m_c->SaveImageTo(dir.filePath(QStringLiteral("charts.xyz"))),
             QStringLiteral("Save Image Failed:\nInvalid Image Format"));
    QCOMPARE(m_c->SaveImageTo(QString()), QStringLiteral("Save Image Failed:\nCannot get file path name"));
    QCOMPARE(m_c->SaveImageTo(dir.filePath(QStringLiteral("no/such/folder/charts.png"))),
             QStringLiteral("Save Image Failed:\nUnknown Error"));
    // Cancelling the dialog is no failure.
    m_c->SetSaveFileHandler(
        [](const QString&, const QString&, const QStringList&, const QString&, const QString&) { return QString(); });
    m_c->OnCommand(ChartCmd::SaveImage);
    QVERIFY(m_messages.isEmpty());
}

void tst_ChartContainer::saveChartsGoesThroughTheFileLayer() {
    m_c->SetFileIO(&m_io);
    AddChart("red", Red, {{0, 0}, {100, 100}});
    AddChart("blue", Blue, {{0, 100}, {100, 0}});
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("c.xml"));
    QString caption;
    m_c->SetSaveFileHandler(
        [&](const QString& c, const QString&, const QStringList& filters, const QString&, const QString& suffix) {
            caption = c;
            return filters == QStringList{QStringLiteral("XML Files (*.xml)")} && suffix == QStringLiteral("xml")
                       ? path
                       : QString();
        });
    QSignalSpy spy(m_c, &CChartContainer::chartNotify);
    m_c->OnCommand(ChartCmd::Save);
    QCOMPARE(caption, QStringLiteral("Save Charts"));
    QCOMPARE(m_io.writes, 1);
    QCOMPARE(m_io.lastPath, path.toStdString());
    // With no chart selected the name stays empty, and the layer gets the container with both
    // charts.
    QCOMPARE(m_io.lastName, std::string());
    QVERIFY(!m_io.lastAll);
    QCOMPARE(m_io.lastCount, size_t(2));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy[0][0].value<CChartNotification>().code, CN_SAVE_START);
    QCOMPARE(spy[1][0].value<CChartNotification>().code, CN_SAVE_COPIED);

    m_c->Data().SelectChart(1);
    m_c->OnCommand(ChartCmd::Save);
    QCOMPARE(m_io.lastName, std::string("blue"));

    // A name without ".xml" writes nothing and reports nothing.
    path = dir.filePath(QStringLiteral("c.txt"));
    m_c->OnCommand(ChartCmd::Save);
    // Still 2, from the two saves that went through. The name with ".txt" never reached the file
    // layer.
    QCOMPARE(m_io.writes, 2);
    QVERIFY(m_messages.isEmpty());

    // The selected chart hidden: nothing to save.
    m_c->Data().ShowChart(1, false, false);
    path = dir.filePath(QStringLiteral("c.xml"));
    m_c->OnCommand(ChartCmd::Save);
    QCOMPARE(m_io.writes, 2);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].startsWith(QStringLiteral("Save Failed\n Select the visible chart")));

    // A failing writer.
    m_c->Data().ShowChart(1, true, false);
    m_io.writeResult = 1;
    m_io.writeMessage = "Can't create 'Container' node";
    m_c->OnCommand(ChartCmd::Save);
    // The failed save adds two messages to the one already there: the layer's own text comes first
    // and another follows it.
    QCOMPARE(m_messages.size(), 3);
    QCOMPARE(m_messages[1], QStringLiteral("Can't create 'Container' node"));
}

void tst_ChartContainer::saveChartsWithoutFileLayerSaysSo() {
    AddChart("red", Red, {{0, 0}, {100, 100}});
    m_c->OnCommand(ChartCmd::Save);
    QCOMPARE(m_messages, QStringList{QString::fromLatin1(CChartFileIO::MsgUnavailable)});
    QTemporaryDir dir;
    // Loading fails in the same situation with 1, and the present chart stays.
    QCOMPARE(m_c->LoadCharts(dir.filePath(QStringLiteral("x.xml"))), 1);
    QCOMPARE(m_c->Data().GetChartCount(), size_t(1));
}

void tst_ChartContainer::loadChartsReplacesContentsOnlyOnSuccess() {
    m_c->SetFileIO(&m_io);
    AddChart("red", Red, {{0, 0}, {100, 100}});
    // Opened so that both outcomes can be seen on it: a failed load leaves it open, a successful
    // one closes it.
    m_c->OnCommand(ChartCmd::Legend);
    m_io.readResult = 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.xml"));
    QCOMPARE(m_c->LoadCharts(path), 1);
    QCOMPARE(m_messages, QStringList{QStringLiteral("It is not a chart file")});
    // The fake layer has already put "Loaded" into its target by now, so the old name shows that
    // the target was not the container's live data.
    QCOMPARE(m_c->Data().GetChartName(0), std::string("red"));
    QVERIFY(m_c->IsDataWndVisible());

    m_io.readResult = 0;
    QCOMPARE(m_c->LoadCharts(path), 0);
    // One chart and not two: loading replaces the contents and does not add to them. The name of X
    // comes along with them.
    QCOMPARE(m_c->Data().GetChartCount(), size_t(1));
    QCOMPARE(m_c->Data().GetChartName(0), std::string("Loaded"));
    QCOMPARE(m_c->Data().GetNameX(), std::string("Epoch"));
    QVERIFY(!m_c->IsDataWndVisible());
    QVERIFY(HasColour(m_c->grab().toImage(), QColor(0, 0xA0, 0), 40));
}

void tst_ChartContainer::legendFollowsItsWindow() {
    // The container inside a window, as in the main window: the legend is a window of its own.
    QWidget top;
    top.resize(500, 400);
    top.move(100, 100);
    // The parent on the stack owns this container. The fixture's m_c plays no part here, because
    // it has no window around it, and so the chart is added directly and not through the helper.
    auto* c = new CChartContainer(&top);
    c->setGeometry(50, 40, 400, 300);
    c->Data().AddChart(true, true, "red", "", 3, 0, 3.0f, 0.0f, Red, {{0, 0}, {50, 50}, {100, 100}}, true);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    c->ShowDataWnd(true);
    QVERIFY(c->IsDataWndVisible());
    const QPoint before = c->DataWnd()->pos();
    // The legend's position is in screen coordinates, so it is compared with the container's
    // corner on the screen. This distance has to survive the move.
    const QPoint offset = before - c->mapToGlobal(QPoint(0, 0));
    top.move(top.pos() + QPoint(120, 70));
    // The move reaches the legend through events, so the check is repeated until the position is
    // right or the time is up.
    QTRY_COMPARE(c->DataWnd()->pos(), before + QPoint(120, 70));
    QCOMPARE(c->DataWnd()->pos() - c->mapToGlobal(QPoint(0, 0)), offset);
}

void tst_ChartContainer::foldersFallBackToTheUserDataFolder() {
    // Sends the standard locations to test folders, so the real user's data stays untouched. The
    // mode applies to the whole process and is therefore switched off at the end; the user path
    // below has to be asked for while it is on.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A writable program folder takes the folders.
    QCOMPARE(CChartContainer::DataFolder(QStringLiteral("Images"), dir.path()), dir.filePath(QStringLiteral("Images")));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Images"))).isDir());
    // One that cannot take them (here: below a plain file, which even root cannot write into)
    // leaves them to the user's data folder.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    // Opening for writing creates the plain file. No folder can exist below it, so creating one
    // fails whatever the rights of the account running the test.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString installed = dir.filePath(QStringLiteral("file/bin"));
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    for (const QString& name : {QStringLiteral("Images"), QStringLiteral("Charts")}) {
        const QString folder = CChartContainer::DataFolder(name, installed);
        QCOMPARE(folder, QDir(user).filePath(name));
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(QFileInfo(folder).isWritable());
    }
    // An installed program, whose bin/ has share/myrvex/ beside it, leaves its installation
    // alone even where it could write.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("usr/bin")));
    // The folder beside bin/ is what marks the program as installed. Here bin/ itself is writable,
    // so only that mark can make the folders go to the user.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("usr/share/myrvex/samples")));
    const QString bin = dir.filePath(QStringLiteral("usr/bin"));
    for (const QString& name : {QStringLiteral("Images"), QStringLiteral("Charts")}) {
        QCOMPARE(CChartContainer::DataFolder(name, bin), QDir(user).filePath(name));
    }
    // The right return value is not enough: nothing may have been created in bin/ on the way
    // either.
    QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QStandardPaths::setTestModeEnabled(false);
}

// Supplies a main() with a QApplication, which widgets need, and runs the private slots as tests.
// The .moc include after it is required because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(tst_ChartContainer)
#include "tst_chartcontainer.moc"
