/*
 * Runs Qt tests on CStCities, the widget that lays cities out on a map, lets them be dragged and
 * labelled, and draws a tour. Each test loads cities through SetCities or SetPath, drives the
 * widget with synthetic mouse and key events, then checks its members, its signals or the pixels
 * of a grabbed image. The fixture gives each test a fresh 420 by 420 widget inside one shared
 * window. With an extent of 100 the scale is 4 pixels per map unit after a 10-pixel margin, and
 * most of the hard-coded coordinates rest on that.
 */
#include "engine/CAntPath.h"
#include "gfx/Bitmap.h"
#include "gfx/Graphics.h"
#include "views/CStCities.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

CVertex City(int32_t id, const char* name, float x, float y, bool visited = false) {
    CVertex v;
    v.id = id;
    v.name = name;
    v.visited = visited;
    v.x = x;
    v.y = y;
    return v;
}

// The corners of a square, keyed by id. On the 420-pixel map with extent 100, coordinate 10 lands
// on pixel 10 + 10 * 4 = 50 and 90 on 10 + 90 * 4 = 370, which is why 50 and 370 recur as click
// and pixel positions.
CitiesTable FourCities() {
    CitiesTable t;
    t[0] = City(0, "Aa", 10.0f, 10.0f);
    t[1] = City(1, "Bb", 90.0f, 10.0f);
    t[2] = City(2, "Cc", 90.0f, 90.0f);
    t[3] = City(3, "Dd", 10.0f, 90.0f);
    return t;
}

// A tour over the four cities, back to the start, every entry visited.
CAntPath Tour() {
    CAntPath p;
    for (int id : {0, 1, 2, 3, 0}) {
        // The table is a temporary, so the city is copied out of it before its flag is changed.
        CVertex v = FourCities()[id];
        v.visited = true;
        p.Push(v);
    }
    return p;
}

// Delivers the move synchronously to the widget itself, so the position may lie outside it and the
// held buttons can be stated explicitly. The drag tests need both.
void SendMove(QWidget* w, QPointF pos, Qt::MouseButtons buttons) {
    QMouseEvent ev(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// Rounds to the nearest pixel instead of truncating, since callers pass computed positions with
// fractions.
QColor At(const QImage& img, double x, double y) {
    return img.pixelColor(int(std::lround(x)), int(std::lround(y)));
}

// Compares red, green and blue separately, each within tol, and ignores alpha. A tol of 0 demands
// the exact colour; larger values leave room for blended pixels.
bool Is(QColor c, QRgb want, int tol = 10) {
    const QColor w = QColor::fromRgba(want);
    return std::abs(c.red() - w.red()) <= tol && std::abs(c.green() - w.green()) <= tol &&
           std::abs(c.blue() - w.blue()) <= tol;
}

} // namespace

// Qt Test calls the private slots in order of declaration and pairs a slot such as hitTest with
// hitTest_data for its rows. init and cleanup run around every row, so no row sees the state left
// by another.
class tst_CStCities : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void setCitiesClosesTheList();
    void readBackRoundTrips();
    void readBackNeedsOneClosingItem();
    void extentIsChecked_data();
    void extentIsChecked();
    void setPathKeepsOrder();
    void hitTest_data();
    void hitTest();
    void clickSetsClickedCity();
    void dragClampsToMap();
    void arrowKeysNudgeAndClamp();
    void statusText();
    void labelPlacement_data();
    void labelPlacement();
    void labelThatCannotFitIsReported();
    void rightClicksToggleAndClearLabels();
    void draggedCityTakesItsLabelAlong();
    void paintedCitiesAndFrame();
    void paintedTourAndStartCity();
    void paintedPlacementMode();
    void drawMapScaledOnAPage();
    void resizeKeepsTheMap();

private:
    QWidget m_window;
    // Created in init as a child of m_window and deleted in cleanup, so it is valid only while a
    // test runs.
    CStCities* m_map = nullptr;
};

// Key input and the hasFocus check need an active window. If activation fails here, Qt Test runs
// none of the tests.
void tst_CStCities::initTestCase() {
    m_window.resize(500, 500);
    m_window.show();
    m_window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
}

void tst_CStCities::init() {
    m_map = new CStCities(&m_window);
    // 420 minus a 10-pixel margin on both sides leaves 400 pixels, so an extent of 100 gives a
    // whole-number scale of 4.
    m_map->setGeometry(0, 0, 420, 420);
    m_map->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_map));
}

void tst_CStCities::cleanup() {
    // Deleting the child also removes it from m_window, so widgets do not pile up on top of each
    // other from test to test.
    delete m_map;
    m_map = nullptr;
}

void tst_CStCities::setCitiesClosesTheList() {
    m_map->SetCities(100.0f, FourCities());
    QCOMPARE(m_map->m_state, int(CStCities::StateLaidOut));
    QCOMPARE(m_map->m_clientRect, QRectF(0, 0, 420, 420));
    QCOMPARE(m_map->m_mapRect, QRectF(10, 10, 400, 400));
    QCOMPARE(m_map->m_scaleX, 4.0f);
    // Four cities give five items: the list ends with a copy of the first city, which closes the
    // round trip.
    QCOMPARE(m_map->m_items.size(), size_t(5));
    const CMapItem& second = *std::next(m_map->m_items.begin());
    QCOMPARE(second.id, 1);
    QCOMPARE(second.x, 10.0f + 90.0f * 4.0f);
    QCOMPARE(second.y, 10.0f + 10.0f * 4.0f);
    QCOMPARE(m_map->m_items.back().id, m_map->m_items.front().id);
    QVERIFY(m_map->m_selected == m_map->m_items.end());

    // Laid out once: a new extent is ignored until the owner asks for a new layout.
    m_map->SetCities(50.0f, FourCities());
    QCOMPARE(m_map->m_scaleX, 4.0f);
    // StateLayout is the request for a new layout. The next call then takes the extent of 50, and
    // the scale becomes 400 / 50 = 8.
    m_map->m_state = CStCities::StateLayout;
    m_map->SetCities(50.0f, FourCities());
    QCOMPARE(m_map->m_scaleX, 8.0f);
    // With no cities there is no first one to copy, so no closing item is added either.
    m_map->SetCities(50.0f, CitiesTable{});
    QVERIFY(m_map->m_items.empty());
}

void tst_CStCities::readBackRoundTrips() {
    CitiesTable in = FourCities();
    // These coordinates have no exact float form and pass through pixels and back, hence the
    // tolerance below instead of equality.
    in[4] = City(4, "Ee", 33.3f, 71.7f);
    m_map->SetCities(100.0f, in);
    CitiesTable out;
    // An entry that is not on the map: it must be gone afterwards, which shows that the output
    // table is replaced and not merged into.
    out[99] = City(99, "stale", 1, 1);
    QCOMPARE(m_map->ReadBackCities(out), 5);
    QCOMPARE(out.size(), size_t(5));
    for (const auto& [id, v] : in) {
        QCOMPARE(out[id].name, v.name);
        QVERIFY(std::abs(out[id].x - v.x) < 1e-4f);
        QVERIFY(std::abs(out[id].y - v.y) < 1e-4f);
        QVERIFY(!out[id].visited);
    }
}

// The item count must be one more than the number of distinct cities. Three items for three ids
// throw, five items for the four ids of the tour return 4, and an empty path throws too because 0
// is not 0 + 1.
void tst_CStCities::readBackNeedsOneClosingItem() {
    // An ant's path without its closing city holds as many items as cities.
    CAntPath open;
    for (int id : {0, 1, 2}) {
        open.Push(FourCities()[id]);
    }
    m_map->SetPath(100.0f, open);
    CitiesTable out;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, m_map->ReadBackCities(out));
    QCOMPARE(out.size(), size_t(3)); // filled before the check

    m_map->SetPath(100.0f, Tour());
    QCOMPARE(m_map->ReadBackCities(out), 4);
    m_map->SetPath(100.0f, CAntPath());
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, m_map->ReadBackCities(out));
}

// The accepted extents run from 1 to 100, both ends included.
void tst_CStCities::extentIsChecked_data() {
    QTest::addColumn<float>("extent");
    QTest::addColumn<bool>("ok");
    QTest::newRow("zero") << 0.0f << false;
    QTest::newRow("below one") << 0.5f << false;
    QTest::newRow("one") << 1.0f << true;
    QTest::newRow("hundred") << 100.0f << true;
    QTest::newRow("above") << 100.5f << false;
    // Every ordered comparison with NaN is false, so a check that only asks for "too small or too
    // large" would let it through.
    QTest::newRow("nan") << std::nanf("") << false;
}

void tst_CStCities::extentIsChecked() {
    QFETCH(float, extent);
    QFETCH(bool, ok);
    m_map->SetCities(100.0f, FourCities());
    // Without this the map would count as laid out and ignore the new extent, so the bad values
    // would not be put to the test.
    m_map->m_state = CStCities::StateLayout;
    CitiesTable one;
    one[7] = City(7, "Gg", 0.5f, 0.5f);
    if (ok) {
        m_map->SetCities(extent, one);
        QCOMPARE(m_map->m_items.size(), size_t(2));
    } else {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, m_map->SetCities(extent, one));
        // A rejected extent must leave the map as it was: the five items from the first call are
        // still there and the layout request is still pending.
        QCOMPARE(m_map->m_items.size(), size_t(5));
        QCOMPARE(m_map->m_state, int(CStCities::StateLayout));
    }
}

void tst_CStCities::setPathKeepsOrder() {
    CAntPath p;
    // Deliberately not in id order, and with city 2 at both ends: sorting by id or dropping
    // duplicates would show up in the comparison.
    for (int id : {2, 0, 3, 1, 2}) {
        p.Push(FourCities()[id]);
    }
    m_map->SetPath(100.0f, p);
    QCOMPARE(m_map->m_items.size(), size_t(5));
    QList<int> ids;
    for (const CMapItem& it : m_map->m_items) {
        ids << it.id;
    }
    QCOMPARE(ids, QList<int>({2, 0, 3, 1, 2}));
}

void tst_CStCities::hitTest_data() {
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("id");
    // City 0 sits at (50, 50), city 1 at (370, 50).
    QTest::newRow("centre") << QPointF(50, 50) << 0;
    // The hit area is a half-open square of 10 pixels around the centre: for a city at 50 it takes
    // 45 up to, but not including, 55.
    QTest::newRow("top-left corner is inside") << QPointF(45, 45) << 0;
    QTest::newRow("right edge is outside") << QPointF(55, 50) << -1;
    QTest::newRow("bottom edge is outside") << QPointF(50, 55) << -1;
    QTest::newRow("just inside") << QPointF(54.9, 54.9) << 0;
    QTest::newRow("other city") << QPointF(368, 52) << 1;
    QTest::newRow("nothing") << QPointF(200, 200) << -1;
}

void tst_CStCities::hitTest() {
    QFETCH(QPointF, point);
    QFETCH(int, id);
    m_map->SetCities(100.0f, FourCities());
    const auto hit = m_map->HitTest(point);
    // An id of -1 in the rows stands for a miss, which HitTest reports as the end iterator.
    if (id < 0) {
        QVERIFY(hit == m_map->m_items.end());
    } else {
        QVERIFY(hit != m_map->m_items.end());
        QCOMPARE(hit->id, id);
        // The first item wins over the closing copy of the same city.
        QVERIFY(hit != std::prev(m_map->m_items.end()));
    }
}

void tst_CStCities::clickSetsClickedCity() {
    m_map->SetCities(100.0f, FourCities());
    QSignalSpy clicked(m_map, &CStCities::cityClicked);
    QTest::mouseClick(m_map, Qt::LeftButton, Qt::NoModifier, QPoint(370, 50));
    QCOMPARE(m_map->m_clickedCityId, 1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 1);
    // Outside placement mode nothing is selected or dragged.
    QVERIFY(m_map->m_selected == m_map->m_items.end());
    QCOMPARE(m_map->m_state, int(CStCities::StateLaidOut));
    // A click on empty map resets the id to -1, so an earlier hit does not linger.
    QTest::mouseClick(m_map, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    QCOMPARE(m_map->m_clickedCityId, -1);
}

void tst_CStCities::dragClampsToMap() {
    m_map->SetCities(100.0f, FourCities());
    m_map->m_placementMode = 1;
    QSignalSpy status(m_map, &CStCities::statusText);
    QTest::mousePress(m_map, Qt::LeftButton, Qt::NoModifier, QPoint(52, 48));
    QCOMPARE(m_map->m_state, int(CStCities::StateDragging));
    QVERIFY(m_map->m_selected == m_map->m_items.begin());
    QVERIFY(m_map->m_selected->visited);
    // The offset is city minus cursor: (50 - 52, 50 - 48) = (-2, 2). Adding it to each later
    // cursor position keeps the city from jumping to the cursor, so a move to (152, 98) puts it at
    // (150, 100).
    QCOMPARE(m_map->m_dragOffset, QPointF(-2, 2));
    QVERIFY(m_map->hasFocus());
    QCOMPARE(status.count(), 1);

    SendMove(m_map, QPointF(152, 98), Qt::LeftButton);
    QCOMPARE(m_map->m_selected->x, 150.0f);
    QCOMPARE(m_map->m_selected->y, 100.0f);
    // Past the edges the city stops on the map rectangle, 10 pixels inside the border.
    SendMove(m_map, QPointF(-300, 900), Qt::LeftButton);
    QCOMPARE(m_map->m_selected->x, 10.0f);
    QCOMPARE(m_map->m_selected->y, 410.0f);
    SendMove(m_map, QPointF(900, -300), Qt::LeftButton);
    QCOMPARE(m_map->m_selected->x, 410.0f);
    QCOMPARE(m_map->m_selected->y, 10.0f);
    // One text for the press and one for each of the three moves, including those that were
    // clamped.
    QCOMPARE(status.count(), 4);
    QTest::mouseRelease(m_map, Qt::LeftButton, Qt::NoModifier, QPoint(400, 10));
    QCOMPARE(m_map->m_state, int(CStCities::StateDragEnded));
    // Moves after the release no longer drag.
    SendMove(m_map, QPointF(200, 200), Qt::NoButton);
    QCOMPARE(m_map->m_selected->x, 410.0f);

    // The moved city reads back at the map's corner; the closing copy is ignored.
    CitiesTable out;
    QCOMPARE(m_map->ReadBackCities(out), 4);
    // Pixel (410, 10) maps back to ((410 - 10) / 4, (10 - 10) / 4) = (100, 0).
    QCOMPARE(out[0].x, 100.0f);
    QCOMPARE(out[0].y, 0.0f);

    // Selecting another city clears the first one's flag.
    QTest::mouseClick(m_map, Qt::LeftButton, Qt::NoModifier, QPoint(370, 370));
    QCOMPARE(m_map->m_selected->id, 2);
    QVERIFY(!m_map->m_items.front().visited);
    // Clearing has two effects: the iterator goes back to the end of the list, and the city that
    // was selected loses its visited flag.
    m_map->ClearSelection();
    QVERIFY(m_map->m_selected == m_map->m_items.end());
    QVERIFY(!std::next(m_map->m_items.begin(), 2)->visited);
}

void tst_CStCities::arrowKeysNudgeAndClamp() {
    m_map->SetCities(100.0f, FourCities());
    m_map->m_placementMode = 1;
    // m_selected is the end iterator here, so the key handler must not dereference it.
    QTest::keyClick(m_map, Qt::Key_Left); // nothing selected yet
    QCOMPARE(m_map->m_items.front().x, 50.0f);
    QTest::mouseClick(m_map, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QCOMPARE(m_map->m_state, int(CStCities::StateDragEnded));
    // Created after the click, so that only the texts sent by the four key presses are counted.
    QSignalSpy status(m_map, &CStCities::statusText);

    struct Step {
        Qt::Key key;
        float x, y;
    };
    // One pixel per key by default. The four steps walk a small square and end where they began,
    // at (50, 50).
    const Step steps[] = {
        {Qt::Key_Left, 49, 50}, {Qt::Key_Up, 49, 49}, {Qt::Key_Right, 50, 49}, {Qt::Key_Down, 50, 50}};
    for (const Step& s : steps) {
        QTest::keyClick(m_map, s.key);
        QCOMPARE(m_map->m_selected->x, s.x);
        QCOMPARE(m_map->m_selected->y, s.y);
    }
    QCOMPARE(status.count(), 4);
    // With steps of 25 the city goes from 50 to 25, and the next step to 0 is clamped to 10, the
    // edge of the map rectangle. The remaining presses must leave it there.
    m_map->m_keyStep = 25.0f;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(m_map, Qt::Key_Left);
        QTest::keyClick(m_map, Qt::Key_Up);
    }
    QCOMPARE(m_map->m_selected->x, 10.0f);
    QCOMPARE(m_map->m_selected->y, 10.0f);
    // Outside placement mode the keys do nothing.
    m_map->m_placementMode = 0;
    QTest::keyClick(m_map, Qt::Key_Right);
    QCOMPARE(m_map->m_selected->x, 10.0f);
}

void tst_CStCities::statusText() {
    CitiesTable t;
    t[0] = City(0, "Lyon", 12.5f, 100.0f / 3.0f);
    t[1] = City(1, "", 1, 1);
    m_map->SetCities(100.0f, t);
    // The text shows map coordinates, not pixels, with up to six significant digits: 100 / 3
    // appears as 33.3333 and 12.5 gets no padding. The line break belongs to the text.
    QCOMPARE(m_map->StatusText(m_map->m_items.front()), QStringLiteral("Lyon: X=12.5, Y=33.3333\n"));
    // A city without a name gives an empty text, without coordinates.
    QCOMPARE(m_map->StatusText(*std::next(m_map->m_items.begin())), QString());
}

// A label goes right of and above its city by default, and each direction flips on its own when
// the widget's edge is too close.
void tst_CStCities::labelPlacement_data() {
    QTest::addColumn<QPointF>("city");
    QTest::addColumn<QString>("horizontal");
    QTest::addColumn<QString>("vertical");
    QTest::newRow("middle: right and above") << QPointF(200, 200) << "right"
                                             << "above";
    // A label on the right would start at 405 and have only 15 pixels up to the widget's edge at
    // 420.
    QTest::newRow("near right edge: left") << QPointF(400, 200) << "left"
                                           << "above";
    // A label above would have to end at y = 10, which leaves too little height for a line of
    // text.
    QTest::newRow("near top: below") << QPointF(200, 15) << "right"
                                     << "below";
    QTest::newRow("top-right corner") << QPointF(405, 12) << "left"
                                      << "below";
}

void tst_CStCities::labelPlacement() {
    QFETCH(QPointF, city);
    QFETCH(QString, horizontal);
    QFETCH(QString, vertical);
    m_map->SetCities(100.0f, FourCities());
    // This item is not in the map's list; LabelRect works from the name and position it is handed.
    CMapItem item{5, QStringLiteral("Marseille"), false, float(city.x()), float(city.y())};
    const QRectF r = m_map->LabelRect(item);
    // Guards the rows near the right edge: a label of 15 pixels or less would still fit beside the
    // city at x = 400, and the expected flip would not happen.
    QVERIFY(r.width() > 13 + 2);
    if (horizontal == QLatin1String("right")) {
        QCOMPARE(r.left(), city.x() + 5);
    } else {
        QCOMPARE(r.right(), city.x() - 5);
    }
    if (vertical == QLatin1String("above")) {
        QCOMPARE(r.bottom(), city.y() - 5);
    } else {
        QCOMPARE(r.top(), city.y() + 5);
    }
}

void tst_CStCities::labelThatCannotFitIsReported() {
    // A map too narrow for the label on either side presses it against the edge...
    m_map->setGeometry(0, 0, 120, 420);
    m_map->SetCities(100.0f, FourCities());
    CMapItem mid{5, QStringLiteral("Aa"), false, 60.0f, 200.0f};
    const QRectF r = m_map->LabelRect(mid);
    if (r.width() + 10 >= 50) {
        QCOMPARE(r.right(), 120.0);
    }
    // ...and one too narrow for the label at all refuses it.
    m_map->setGeometry(0, 0, 30, 420);
    m_map->m_state = CStCities::StateLayout;
    CitiesTable t;
    t[0] = City(0, "A very long city name", 50, 50);
    m_map->SetCities(100.0f, t);
    QSignalSpy errors(m_map, &CStCities::errorRaised);
    // The position is read from the item because this narrow map squeezes all x values into the 10
    // pixels between its margins.
    const QPointF at(m_map->m_items.front().x, m_map->m_items.front().y);
    QTest::mouseClick(m_map, Qt::RightButton, Qt::NoModifier, at.toPoint());
    QCOMPARE(errors.count(), 1);
    QVERIFY(errors.at(0).at(0).toString().contains(QStringLiteral("does not fit")));
    // The failed label must not stay behind in the table, where later painting would find it.
    QVERIFY(m_map->m_labels.empty());
}

void tst_CStCities::rightClicksToggleAndClearLabels() {
    m_map->SetCities(100.0f, FourCities());
    QTest::mouseClick(m_map, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseClick(m_map, Qt::RightButton, Qt::NoModifier, QPoint(370, 370));
    QCOMPARE(m_map->m_labels.size(), size_t(2));
    QCOMPARE(m_map->m_labels.at(0).item.name, QStringLiteral("Aa"));
    // A second right click on the same city takes its label away again. Labels are keyed by city
    // id, so the one for city 2 is untouched.
    QTest::mouseClick(m_map, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    QCOMPARE(m_map->m_labels.size(), size_t(1));
    QVERIFY(m_map->m_labels.count(2));
    // Labels survive new cities.
    m_map->SetCities(100.0f, FourCities());
    QCOMPARE(m_map->m_labels.size(), size_t(1));
    // A right double click on empty map removes all labels at once.
    QTest::mouseDClick(m_map, Qt::RightButton, Qt::NoModifier, QPoint(200, 200));
    QVERIFY(m_map->m_labels.empty());
}

void tst_CStCities::draggedCityTakesItsLabelAlong() {
    m_map->SetCities(100.0f, FourCities());
    QTest::mouseClick(m_map, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    const QRectF before = m_map->m_labels.at(0).rect;
    m_map->m_placementMode = 1;
    // Pressing exactly on the centre makes the drag offset zero, so the move to (150, 250) shifts
    // the city by (100, 200). There is room right of and above it at both places, so the label
    // keeps its side and moves by the same amount.
    QTest::mousePress(m_map, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    SendMove(m_map, QPointF(150, 250), Qt::LeftButton);
    const QRectF after = m_map->m_labels.at(0).rect;
    QCOMPARE(after.topLeft() - before.topLeft(), QPointF(100, 200));
    QCOMPARE(after.size(), before.size());
}

void tst_CStCities::paintedCitiesAndFrame() {
    m_map->SetCities(100.0f, FourCities());
    const QImage img = m_map->grab().toImage();
    // Equal sizes mean that one image pixel is one widget pixel, which the coordinates below
    // depend on.
    QCOMPARE(img.size(), QSize(420, 420));
    // The frame is black on all four sides; the face is white.
    for (QPoint p : {QPoint(0, 200), QPoint(419, 200), QPoint(200, 0), QPoint(200, 419)}) {
        QVERIFY2(Is(img.pixelColor(p), 0xFF000000, 0), qPrintable(img.pixelColor(p).name()));
    }
    QVERIFY(Is(img.pixelColor(1, 200), 0xFFFFFFFF, 0));
    // Unvisited cities: light steel blue dots with a black outline, and no arrows between them.
    QVERIFY2(Is(At(img, 50, 50), 0xFFB0C4DE), qPrintable(At(img, 50, 50).name()));
    QVERIFY2(Is(At(img, 370, 370), 0xFFB0C4DE), qPrintable(At(img, 370, 370).name()));
    // The top of the outline, 5 pixels above the centre. A brightness limit is used because a thin
    // curved line may be blended with its surroundings.
    QVERIFY(At(img, 50, 45).lightness() < 80);
    // Halfway between cities 0 and 1, (50 + 370) / 2 = 210, where an arrow would run if one were
    // drawn.
    QVERIFY(Is(At(img, 210, 50), 0xFFFFFFFF, 0));
}

void tst_CStCities::paintedTourAndStartCity() {
    m_map->SetPath(100.0f, Tour());
    QImage img = m_map->grab().toImage();
    QVERIFY2(Is(At(img, 50, 50), 0xFF7FFF00), qPrintable(At(img, 50, 50).name()));   // start: chartreuse
    QVERIFY2(Is(At(img, 370, 50), 0xFFFFB6C1), qPrintable(At(img, 370, 50).name())); // visited: light pink
    // Tour edges appear because the cities in the path are marked visited; the same spot stays
    // white for the unvisited cities of the previous test.
    QVERIFY2(Is(At(img, 210, 50), 0xFFB0C4DE), qPrintable(At(img, 210, 50).name())); // the edge between them
    // The arrow head is wider than the 6-pixel shaft just before the next city.
    QVERIFY(Is(At(img, 357, 54), 0xFFB0C4DE, 40));
    // The shaft reaches 3 pixels to either side of y = 50, so 4 pixels below the centre is white
    // here, while the arrow head near x = 357 covers that height.
    QVERIFY(Is(At(img, 200, 54), 0xFFFFFFFF, 0));

    // While placing cities the start city is drawn like the others.
    m_map->m_placementMode = 1;
    img = m_map->grab().toImage();
    QVERIFY2(Is(At(img, 50, 50), 0xFFFFB6C1), qPrintable(At(img, 50, 50).name()));

    // A lone city draws no tour at all.
    m_map->m_placementMode = 0;
    CAntPath one;
    // Map position (50, 50) falls on pixel 10 + 50 * 4 = 210, the pixel checked below. It must be
    // white, so not even the city's own dot is drawn.
    one.Push(City(0, "Aa", 50, 50, true));
    m_map->SetPath(100.0f, one);
    img = m_map->grab().toImage();
    QVERIFY(Is(At(img, 210, 210), 0xFFFFFFFF, 0));
}

void tst_CStCities::paintedPlacementMode() {
    m_map->SetCities(100.0f, FourCities());
    m_map->m_placementMode = 1;
    // The button's rectangle is empty until the first paint in placement mode fills it in, so the
    // map has to be painted before m_okRect is used.
    QCOMPARE(m_map->m_okRect, QRectF());
    const QImage img = m_map->grab().toImage();
    QCOMPARE(m_map->m_okRect, QRectF(0, 0, 60, 30));
    // The button is white at its top and red at its bottom, with a grey rim.
    QVERIFY2(Is(img.pixelColor(8, 25), 0xFFFF0000, 40), qPrintable(img.pixelColor(8, 25).name()));
    QVERIFY2(Is(img.pixelColor(8, 6), 0xFFFFFFFF, 30), qPrintable(img.pixelColor(8, 6).name()));
    // Nearly equal red and blue at a middle brightness make this a neutral grey, not the white or
    // red of the face.
    const QColor rim = img.pixelColor(30, 2);
    QVERIFY2(rim.red() > 150 && rim.red() < 240 && std::abs(rim.red() - rim.blue()) < 20, qPrintable(rim.name()));
    // "OK" in black in the middle of the button.
    int dark = 0;
    for (int x = 20; x < 40; ++x) {
        for (int y = 4; y < 26; ++y) {
            // Glyph shapes differ from font to font, so dark pixels are counted in the middle area
            // instead of comparing exact ones; each comparison adds 0 or 1.
            dark += img.pixelColor(x, y).lightness() < 60;
        }
    }
    QVERIFY(dark > 15);

    QSignalSpy dclick(m_map, &CStCities::mapDoubleClicked);
    QTest::mouseDClick(m_map, Qt::LeftButton, Qt::NoModifier, QPoint(30, 15));
    QCOMPARE(dclick.count(), 1);
    // The signal carries the position of the double click, and its receiver can compare it with
    // m_okRect to tell whether the button was meant.
    QVERIFY(m_map->m_okRect.contains(dclick.at(0).at(0).toPointF()));
}

void tst_CStCities::drawMapScaledOnAPage() {
    m_map->SetCities(100.0f, FourCities());
    // Labels set on the widget are drawn on the page as well, so this one has to exist before
    // DrawMapScaled runs.
    QTest::mouseClick(m_map, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    // A 600 dpi page drawn in 1/300 inch: scale 2 in page units is 4 device pixels per unit.
    QImage page(1300, 1300, QImage::Format_ARGB32_Premultiplied);
    // 600 dots per inch divided by 0.0254 metres per inch is about 23622 dots per metre.
    page.setDotsPerMeterX(23622);
    page.setDotsPerMeterY(23622);
    page.fill(Qt::white);
    const QRectF target(25, 25, 600, 600);
    {
        // The inner block ends g before the page's pixels are read and before another Graphics is
        // opened on the same image.
        gfx::Graphics g(&page);
        g.SetPageUnit(gfx::PageUnit::Document);
        // The tour comes from the argument: the widget itself holds only unvisited cities, yet the
        // page shows the colours of the start and visited cities.
        m_map->DrawMapScaled(g, 2.0f, 100.0f, Tour(), target);
        QCOMPARE(g.LastStatus(), gfx::Status::Ok);
    }
    const double k = 2.0; // device pixels per page unit
    const double s = 2.0;
    // The margin scales too: 10 * 2 = 20 units on each side leave 560 of the 600, or 5.6 units per
    // map unit. The start city is then at 20 + 25 + 56 = 101 units, device pixel 202, and the
    // second at x = 20 + 25 + 504 = 549, pixel 1098.
    const double sx = (600 - 20 * s) / 100.0;
    const QPointF start(10 * s + 25 + 10 * sx, 10 * s + 25 + 10 * sx);
    QVERIFY2(Is(At(page, start.x() * k, start.y() * k), 0xFF7FFF00),
             qPrintable(At(page, start.x() * k, start.y() * k).name()));
    const QPointF second(10 * s + 25 + 90 * sx, start.y());
    QVERIFY(Is(At(page, second.x() * k, second.y() * k), 0xFFFFB6C1));
    QVERIFY(At(page, 25 * k, 300 * k).lightness() < 50); // the frame
    // The label of the first city is drawn in light yellow above and right of it.
    QVERIFY(Is(At(page, (start.x() + 15) * k, (start.y() - 15) * k), 0xFFFFFFE0, 8));
    // An extent of 0 is refused here just as in SetCities. The lambda lets the Graphics and the
    // call it serves sit together in the one expression the macro takes.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, [&] {
        gfx::Graphics g(&page);
        m_map->DrawMapScaled(g, 1.0f, 0.0f, Tour(), target);
    }());
}

void tst_CStCities::resizeKeepsTheMap() {
    m_map->SetCities(100.0f, FourCities());
    // The map is now 220 - 20 = 200 pixels wide and the scale 2, so city 0 moves to 10 + 10 * 2 =
    // 30. No layout request is needed for this.
    m_map->resize(220, 220);
    QCOMPARE(m_map->m_mapRect, QRectF(10, 10, 200, 200));
    QCOMPARE(m_map->m_items.front().x, 30.0f);
    CitiesTable out;
    m_map->ReadBackCities(out);
    // Items and scale must change together on a resize: if only one did, city 2 would no longer
    // read back as 90.
    QVERIFY(std::abs(out[2].x - 90.0f) < 1e-4f);
}

// The Q_OBJECT class is declared in a .cpp file, so the generated moc code has to be included at
// the end, after the class it refers to.
QTEST_MAIN(tst_CStCities)
#include "tst_CStCities.moc"
