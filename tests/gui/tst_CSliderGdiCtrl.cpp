/*
 * Tests the slider in three areas: its number rules (rounding, accepted ranges, value text), its
 * reactions to keys and mouse, and its layout and painted pixels. MakeSlider() builds the control
 * for a number type. Tests that need focus or real input place it in the shared m_parent and wait
 * until it is exposed, and tests that read rectangles call EnsureLayout() first, because the
 * geometry comes from the last layout. Notifications are counted with a spy on sliderNotify, and
 * looks are read from grabbed images.
 */
#include "controls/slider/CSliderGdiCtrlT.h"
#include "controls/slider/CTipWnd.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace SliderGdi;

namespace {

// The caller owns the slider even when a parent is given. It is destroyed at the end of the test,
// before m_parent, and a destroyed child removes itself from its parent, so it is not deleted
// twice.
std::unique_ptr<CSliderGdiCtrl> MakeSlider(int type, QWidget* parent = nullptr) {
    switch (type) {
    case SliderTypeInt:
        return std::make_unique<CSliderGdiCtrlT<int>>(parent);
    case SliderTypeFloat:
        return std::make_unique<CSliderGdiCtrlT<float>>(parent);
    default:
        return std::make_unique<CSliderGdiCtrlT<double>>(parent);
    }
}

// Delivers a move directly and at once, without touching the real cursor. The held buttons are
// stated by the caller, so a drag can be imitated, and pos may lie outside the widget.
void SendMove(QWidget* w, QPointF pos, Qt::MouseButtons buttons) {
    QMouseEvent ev(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// Uses widget coordinates as image coordinates, which matches when the device pixel ratio is 1.
QColor Pixel(const QImage& img, QPointF p) {
    return img.pixelColor(p.toPoint());
}

} // namespace

class tst_CSliderGdiCtrl : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTo_data();
    void roundTo();
    void setRange_data();
    void setRange();
    void refusedRangeChangesNothing();
    void valueText_data();
    void valueText();
    void setValueClamps();
    void keysStepByUnits();
    void clickOnChannelSetsValue();
    void dragPastEndsStopsAtLimits();
    void hoverAndLeaveStates();
    void layoutValueBox();
    void channelTextWhenNarrow();
    void paintedThumbFollowsState();
    void paintedBodyGradient();
    void paintedDisabledLooksGreyed();
    void tipWindowLifecycle();

private:
    // Shared by the tests that need a shown window. Each of them places its slider at a different
    // height, and the slider leaves this window when its test ends.
    QWidget m_parent;
};

void tst_CSliderGdiCtrl::initTestCase() {
    m_parent.resize(400, 400);
    m_parent.show();
    m_parent.activateWindow();
    // Keyboard focus works only in an active window, and several tests check hasFocus() or send
    // keys.
    QVERIFY(QTest::qWaitForWindowActive(&m_parent));
}

void tst_CSliderGdiCtrl::roundTo_data() {
    QTest::addColumn<int>("p");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");
    // Halves round away from zero: 0.5 gives 1 and -0.5 gives -1.
    QTest::newRow("half up") << 0 << 0.5 << 1.0;
    QTest::newRow("half down negative") << 0 << -0.5 << -1.0;
    QTest::newRow("tiny is zero") << 3 << 0.000004 << 0.0;
    QTest::newRow("one decimal") << 1 << 0.25 << 0.3;
    // A negative precision counts places before the point: -2 rounds to hundreds. 1049 is 10.49
    // hundreds and becomes 1000, while 1050 is 10.5 hundreds and becomes 1100.
    QTest::newRow("hundreds below half") << -2 << 1049.0 << 1000.0;
    QTest::newRow("hundreds at half") << -2 << 1050.0 << 1100.0;
    // Just above the half on purpose: 1.005 itself is stored as a double slightly below 1.005 and
    // would lie under the half.
    QTest::newRow("two decimals") << 2 << 1.005000001 << 1.01;
    QTest::newRow("negative rounds to plain zero") << 2 << -0.004 << 0.0;
    QTest::newRow("decimal steps stay exact") << 1 << 0.30000000000000004 << 0.3;
}

void tst_CSliderGdiCtrl::roundTo() {
    QFETCH(int, p);
    QFETCH(double, x);
    QFETCH(double, expected);
    const double r = CSliderGdiCtrl::RoundTo(p, x);
    QCOMPARE(r, expected);
    // Rejects a negative zero, which QCOMPARE treats as equal to 0.0. For example -0.004 at two
    // decimals must give plain 0.0, or the sign could show up in a text.
    QVERIFY(!std::signbit(r) || r != 0.0);
}

void tst_CSliderGdiCtrl::setRange_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("p");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("ok");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("double p3 0.2..5") << SliderTypeDouble << 3 << 0.2 << 5.0 << 1.0 << true;
    QTest::newRow("empty range") << SliderTypeDouble << 3 << 1.0 << 1.0 << 1.0 << false;
    QTest::newRow("value outside") << SliderTypeDouble << 1 << 0.0 << 1.0 << 2.0 << false;
    // The value is rounded before it is compared with the limits: 10.4 becomes 10 and fits, while
    // 10.6 in the next row becomes 11 and is refused.
    QTest::newRow("value rounds into range") << SliderTypeInt << 0 << 0.0 << 10.0 << 10.4 << true;
    QTest::newRow("value rounds out of range") << SliderTypeInt << 0 << 0.0 << 10.0 << 10.6 << false;
    // An int slider has no decimals, so its precision must be zero or negative.
    QTest::newRow("int positive precision") << SliderTypeInt << 1 << 0.0 << 10.0 << 5.0 << false;
    QTest::newRow("int p0") << SliderTypeInt << 0 << 0.0 << 10.0 << 5.0 << true;
    QTest::newRow("int hundreds") << SliderTypeInt << -2 << 1000.0 << 10000.0 << 1000.0 << true;
    // 3.0e9 is above 2147483647, the largest 32-bit int.
    QTest::newRow("int beyond int32") << SliderTypeInt << 0 << 0.0 << 3.0e9 << 0.0 << false;
    QTest::newRow("infinite range") << SliderTypeDouble << 1 << 0.0 << inf << 0.0 << false;
    QTest::newRow("nan limit") << SliderTypeDouble << 1 << nan << 1.0 << 0.0 << false;
    QTest::newRow("nan value") << SliderTypeDouble << 1 << 0.0 << 1.0 << nan << false;
    // Precision is bounded by the digits a float can hold. Limits below 10 allow 5 decimals but
    // not 6, and limits below 1 allow 7 but not 8.
    QTest::newRow("float p5 below 10") << SliderTypeFloat << 5 << 0.0 << 5.0 << 1.0 << true;
    QTest::newRow("float p6 below 10") << SliderTypeFloat << 6 << 0.0 << 5.0 << 1.0 << false;
    QTest::newRow("float p7 below 1") << SliderTypeFloat << 7 << 0.0 << 0.5 << 0.1 << true;
    QTest::newRow("float p8 below 1") << SliderTypeFloat << 8 << 0.0 << 0.5 << 0.1 << false;
    // A double gets 15 digits in all: one before the point and 14 after it here, or three before
    // and 12 after for limits up to 500. One more decimal is refused in both cases.
    QTest::newRow("double p14 below 10") << SliderTypeDouble << 14 << 0.0 << 5.0 << 1.0 << true;
    QTest::newRow("double p15 below 10") << SliderTypeDouble << 15 << 0.0 << 5.0 << 1.0 << false;
    QTest::newRow("double p12 up to 500") << SliderTypeDouble << 12 << 0.0 << 500.0 << 1.0 << true;
    QTest::newRow("double p13 up to 500") << SliderTypeDouble << 13 << 0.0 << 500.0 << 1.0 << false;
    // At precision 0 both 0.2 and 0.4 round to 0, which leaves an empty range. The next row keeps
    // exactly one step, from 0.2 to 0.3, and is accepted.
    QTest::newRow("range below one step") << SliderTypeDouble << 0 << 0.2 << 0.4 << 0.3 << false;
    QTest::newRow("range of exactly one step") << SliderTypeDouble << 1 << 0.2 << 0.3 << 0.3 << true;
    // 1.0e39 is above the largest float, about 3.4e38.
    QTest::newRow("float beyond float") << SliderTypeFloat << -30 << 0.0 << 1.0e39 << 0.0 << false;
    // One step would be 10 to the power 400, beyond what a double can represent.
    QTest::newRow("huge negative precision") << SliderTypeDouble << -400 << 0.0 << 1.0e10 << 0.0 << false;
}

void tst_CSliderGdiCtrl::setRange() {
    QFETCH(int, type);
    QFETCH(int, p);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(double, value);
    QFETCH(bool, ok);
    auto s = MakeSlider(type);
    QCOMPARE(s->SetRange(p, lo, hi, value), ok);
    // The limits are stored rounded to the precision just as the value is, so each is compared
    // with its RoundTo() result. What a refused call leaves behind is checked in
    // refusedRangeChangesNothing().
    if (ok) {
        QCOMPARE(s->Precision(), p);
        QCOMPARE(s->Minimum(), CSliderGdiCtrl::RoundTo(p, lo));
        QCOMPARE(s->Maximum(), CSliderGdiCtrl::RoundTo(p, hi));
        QCOMPARE(s->GetValue(), CSliderGdiCtrl::RoundTo(p, value));
        QCOMPARE(s->ValueText(), s->ValueTextFor(s->GetValue()));
    }
}

void tst_CSliderGdiCtrl::refusedRangeChangesNothing() {
    auto s = MakeSlider(SliderTypeDouble);
    QVERIFY(s->SetRange(2, -1.0, 1.0, 0.25));
    s->resize(300, 30);
    // Takes the slider out of StateLayout into StateNormal. Only then can the last check notice a
    // refused call that wrongly asks for a new layout.
    s->EnsureLayout();
    QCOMPARE(s->GetState(), int(CSliderGdiCtrl::StateNormal));
    QVERIFY(!s->SetRange(2, 5.0, 1.0, 2.0));
    QCOMPARE(s->Precision(), 2);
    QCOMPARE(s->Minimum(), -1.0);
    QCOMPARE(s->Maximum(), 1.0);
    QCOMPARE(s->GetValue(), 0.25);
    QCOMPARE(s->ValueText(), QStringLiteral("0.25"));
    QCOMPARE(s->GetState(), int(CSliderGdiCtrl::StateNormal)); // no new layout was asked for
}

void tst_CSliderGdiCtrl::valueText_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("p");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    // The first two rows use the precision a new slider already has, so valueText() formats them
    // without calling SetRange().
    QTest::newRow("double default") << SliderTypeDouble << 1 << 0.0 << QStringLiteral("0.0");
    QTest::newRow("int default") << SliderTypeInt << 0 << 0.0 << QStringLiteral("0");
    QTest::newRow("fixed decimals") << SliderTypeDouble << 3 << 1.5 << QStringLiteral("1.500");
    QTest::newRow("hundreds fixed") << SliderTypeDouble << -2 << 12300.0 << QStringLiteral("12300");
    // The shorter notation wins: "0.0001" takes 6 characters and "1e-04" takes 5. The decimals of
    // the mantissa are the exponent plus the precision, here -4 + 4 = 0.
    QTest::newRow("small is scientific") << SliderTypeDouble << 4 << 0.0001 << QStringLiteral("1e-04");
    QTest::newRow("smaller is scientific") << SliderTypeFloat << 11 << 2.5e-10 << QStringLiteral("2.5e-10");
    // The mantissa keeps 9 - 5 = 4 decimals, so "1.0000e+09" is exactly as long as "1000000000",
    // and a tie goes to the fixed form.
    QTest::newRow("tie stays fixed") << SliderTypeDouble << -5 << 1.0e9 << QStringLiteral("1000000000");
    // Here 12 - 8 = 4 decimals give 10 characters against 13 in the fixed form.
    QTest::newRow("large coarse is scientific") << SliderTypeDouble << -8 << 1.0e12 << QStringLiteral("1.0000e+12");
    QTest::newRow("int never scientific") << SliderTypeInt << -2 << 1.0e9 << QStringLiteral("1000000000");
    QTest::newRow("negative") << SliderTypeFloat << 2 << -0.5 << QStringLiteral("-0.50");
}

void tst_CSliderGdiCtrl::valueText() {
    QFETCH(int, type);
    QFETCH(int, p);
    QFETCH(double, x);
    QFETCH(QString, text);
    auto s = MakeSlider(type);
    // The guard also avoids the range 0 to 0 that x = 0 would give, which SetRange() refuses.
    if (p != s->Precision()) {
        // The range only has to be valid for the precision; x need not lie in it. For -0.5 it runs
        // from 0 to 0.75, so ValueTextFor() must format a number without clamping it.
        QVERIFY(s->SetRange(p, 0.0, std::abs(x) * 1.5, 0.0));
    }
    QCOMPARE(s->ValueTextFor(x), text);
}

// SetValue() returns true when the rounded number fits the range and false when it had to be
// clamped or could not be used.
void tst_CSliderGdiCtrl::setValueClamps() {
    auto s = MakeSlider(SliderTypeFloat);
    QVERIFY(s->SetRange(1, 0.0, 1.0, 0.5));
    QVERIFY(s->SetValue(0.74));
    // The slider holds a float, but the value read back is the double 0.7 and not the widened
    // float 0.699999988, because GetValue() yields a number rounded to the precision.
    QCOMPARE(s->GetValue(), 0.7);
    QCOMPARE(s->ValueText(), QStringLiteral("0.7"));
    QVERIFY(!s->SetValue(3.0));
    QCOMPARE(s->GetValue(), 1.0);
    QVERIFY(!s->SetValue(-0.2));
    QCOMPARE(s->GetValue(), 0.0);
    QVERIFY(s->SetValue(1.04)); // rounds to the maximum itself
    QCOMPARE(s->GetValue(), 1.0);
    // NaN cannot be clamped to either limit, so it is refused and the previous value of 1.0 stays.
    QVERIFY(!s->SetValue(std::numeric_limits<double>::quiet_NaN()));
    QCOMPARE(s->GetValue(), 1.0);
}

void tst_CSliderGdiCtrl::keysStepByUnits() {
    auto s = MakeSlider(SliderTypeInt, &m_parent);
    // Precision -2 makes one arrow step 100, and the page keys move by 1000.
    QVERIFY(s->SetRange(-2, 1000.0, 10000.0, 1000.0));
    s->setGeometry(10, 10, 300, 30);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    s->setFocus();
    QSignalSpy spy(s.get(), &CSliderGdiCtrl::sliderNotify);

    struct Step {
        Qt::Key key;
        double expected;
    };
    // The steps build on each other from 1000 on. PageDown goes up and PageUp goes down. The
    // second Left and the second Right press against a limit, so the value must stay there.
    const Step steps[] = {{Qt::Key_Right, 1100.0},    {Qt::Key_Left, 1000.0}, {Qt::Key_Left, 1000.0},
                          {Qt::Key_PageDown, 2000.0}, {Qt::Key_End, 10000.0}, {Qt::Key_Right, 10000.0},
                          {Qt::Key_PageUp, 9000.0},   {Qt::Key_Home, 1000.0}};
    for (const Step& st : steps) {
        spy.clear();
        QTest::keyPress(s.get(), st.key);
        QCOMPARE(s->GetState(), int(CSliderGdiCtrl::StateActive));
        QTest::keyRelease(s.get(), st.key);
        QCOMPARE(s->GetValue(), st.expected);
        // The stored value, before rounding for display, must also stay on whole hundreds, so that
        // repeated steps do not drift.
        QCOMPARE(std::fmod(s->StoredValue(), 100.0), 0.0);
        // One notice on press and one on release, even when the slider is already at a limit and
        // the value does not change.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).value<CSliderGdiCtrl*>(), s.get());
        QCOMPARE(spy.at(0).at(1).toInt(), SLN_CHANGING);
        QCOMPARE(spy.at(1).at(1).toInt(), SLN_CHANGED);
        QCOMPARE(s->GetState(), int(CSliderGdiCtrl::StateHot));
    }
    // While a stepping key is held the mouse is ignored (moving the cursor to the thumb must not drag).
    QTest::keyPress(s.get(), Qt::Key_Right);
    QCOMPARE(s->GetValue(), 1100.0);
    // x = 290 lies near the right end, so a drag or click that was let through would raise the
    // value almost to the maximum instead of leaving it at 1100.
    SendMove(s.get(), QPointF(290, 15), Qt::LeftButton);
    QTest::mousePress(s.get(), Qt::LeftButton, Qt::NoModifier, QPoint(290, 15));
    QCOMPARE(s->GetValue(), 1100.0);
    QTest::keyRelease(s.get(), Qt::Key_Right);
    // Brings 1100 back to 1000, the value expected after the foreign key below.
    QTest::keyClick(s.get(), Qt::Key_Left);
    // Other keys are not the slider's.
    spy.clear();
    QTest::keyClick(s.get(), Qt::Key_A);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(s->GetValue(), 1000.0);
}

void tst_CSliderGdiCtrl::clickOnChannelSetsValue() {
    auto s = MakeSlider(SliderTypeDouble, &m_parent);
    QVERIFY(s->SetRange(1, 0.0, 100.0, 0.0));
    s->setGeometry(10, 50, 300, 30);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    s->EnsureLayout();
    QSignalSpy spy(s.get(), &CSliderGdiCtrl::sliderNotify);

    const QRectF track = s->TrackRect();
    // The point is cut to whole pixels first, and the expected value is worked out from this same
    // point, so the comparison has no rounding gap.
    const QPoint at(int(track.left() + track.width() * 0.5), int(track.center().y()));
    SendMove(s.get(), at, Qt::NoButton);
    QCOMPARE(s->GetState(), int(CSliderGdiCtrl::StateHot));
    // Drops the notice caused by the hover, so that only the click is counted.
    spy.clear();
    QTest::mousePress(s.get(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(s->GetState(), int(CSliderGdiCtrl::StateActive));
    // Pixels from the start of the track divided by pixels per unit. The minimum is 0, so nothing
    // has to be added.
    const double expected = (at.x() - track.left()) / s->Scale();
    // The stored value keeps the exact position under the mouse; only GetValue() rounds it to one
    // decimal.
    QCOMPARE(s->StoredValue(), expected);
    QCOMPARE(s->GetValue(), CSliderGdiCtrl::RoundTo(1, expected));
    QVERIFY(s->hasFocus());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toInt(), SLN_CHANGING);
    QTest::mouseRelease(s.get(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(1).toInt(), SLN_CHANGED);
    QCOMPARE(s->GetState(), int(CSliderGdiCtrl::StateHot));
}

void tst_CSliderGdiCtrl::dragPastEndsStopsAtLimits() {
    auto s = MakeSlider(SliderTypeFloat, &m_parent);
    QVERIFY(s->SetRange(2, -5.0, 5.0, 0.0));
    s->setGeometry(10, 90, 300, 30);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    s->EnsureLayout();
    QSignalSpy spy(s.get(), &CSliderGdiCtrl::sliderNotify);
    const QPointF thumb = s->ThumbRect().center();
    SendMove(s.get(), thumb, Qt::NoButton);
    QTest::mousePress(s.get(), Qt::LeftButton, Qt::NoModifier, thumb.toPoint());
    QCOMPARE(s->GetValue(), 0.0); // grabbing the thumb does not move it
    spy.clear();
    // The position is far outside the widget. The drag goes on, and the value stops at the limit.
    SendMove(s.get(), QPointF(-200, thumb.y()), Qt::LeftButton);
    QCOMPARE(s->GetValue(), -5.0);
    // Moving 40 pixels below the thumb as well does not interrupt the drag.
    SendMove(s.get(), QPointF(1000, thumb.y() + 40), Qt::LeftButton);
    QCOMPARE(s->GetValue(), 5.0);
    // At the maximum the thumb ends exactly at the right edge of the channel.
    QCOMPARE(s->ThumbRect().right(), s->ChannelRect().right());
    QCOMPARE(spy.count(), 2);
    QTest::mouseRelease(s.get(), Qt::LeftButton, Qt::NoModifier, QPoint(1000, int(thumb.y())));
    QCOMPARE(spy.last().at(1).toInt(), SLN_CHANGED);
    // The button is released outside the slider, so the state becomes StateNormal; a release over
    // the slider leaves StateHot.
    QCOMPARE(s->GetState(), int(CSliderGdiCtrl::StateNormal));
    QCOMPARE(s->GetValue(), 5.0);
}

void tst_CSliderGdiCtrl::hoverAndLeaveStates() {
    auto s = MakeSlider(SliderTypeDouble, &m_parent);
    s->setGeometry(10, 130, 300, 30);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    QSignalSpy spy(s.get(), &CSliderGdiCtrl::sliderNotify);
    SendMove(s.get(), QPointF(50, 15), Qt::NoButton);
    QCOMPARE(s->GetState(), int(CSliderGdiCtrl::StateHot));
    SendMove(s.get(), QPointF(60, 15), Qt::NoButton); // still hot: nothing happens
    // Only the change from normal to hot is reported; the second move inside the slider adds no
    // notice.
    QCOMPARE(spy.count(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(s.get(), &leave);
    QCOMPARE(s->GetState(), int(CSliderGdiCtrl::StateNormal));
}

void tst_CSliderGdiCtrl::layoutValueBox() {
    auto s = MakeSlider(SliderTypeDouble);
    QVERIFY(s->SetRange(1, 0.0, 10.0, 3.0));
    s->resize(300, 30);
    s->EnsureLayout();
    QVERIFY(s->HasValueBox());
    // Wide and low: the box is 1.5 × the height wide, at the right end of the inner rectangle.
    QCOMPARE(s->ValueBoxRect().width(), 45.0);
    QCOMPARE(s->ValueBoxRect().right(), s->InnerRect().right());
    QCOMPARE(s->InnerRect(), QRectF(2, 3, 296, 24));
    // The channel starts at x = 4 and is 296 - 45 - 4 = 247 wide, which leaves room for the value
    // box.
    QCOMPARE(s->ChannelRect(), QRectF(4, 6, 296 - 45 - 4, 18));
    // The thumb is as wide as the channel is high, but at most a fifth of the channel's width: the
    // smaller of 18 and 49.4 is 18.
    const double g = std::min(18.0, 0.2 * s->ChannelRect().width());
    QCOMPARE(s->ThumbRect().width(), g);
    // The track is the way the thumb's left edge can travel, 247 - 18 = 229 pixels. Over 10 units
    // this gives a scale of 22.9, so the value 3 puts the thumb 68.7 pixels from the channel's
    // left edge.
    QCOMPARE(s->TrackRect().width(), s->ChannelRect().width() - g);
    QCOMPARE(s->Scale(), s->TrackRect().width() / 10.0);
    QCOMPARE(s->ThumbRect().left(), s->ChannelRect().left() + 3.0 * s->Scale());
    QCOMPARE(s->ChannelText(), QString());
    s->SetCaption(QStringLiteral("Alpha"));
    // A new caption only marks the layout as outdated; the channel text is worked out in
    // EnsureLayout().
    QCOMPARE(s->GetState(), int(CSliderGdiCtrl::StateLayout));
    s->EnsureLayout();
    QCOMPARE(s->ChannelText(), QStringLiteral("Alpha"));
    // Font size follows the height within 8 and 18 points.
    QCOMPARE(s->FontPixelSize(), (30 * 1.5 - 6) * 0.3);
}

// At 150 pixels wide there is no value box, so the channel text has to carry the value. Caption
// and value are joined when both fit, a caption that is too long stands alone, and an empty
// caption leaves just the value.
void tst_CSliderGdiCtrl::channelTextWhenNarrow() {
    auto s = MakeSlider(SliderTypeDouble);
    QVERIFY(s->SetRange(3, 0.0, 1000.0, 12.5));
    s->SetCaption(QStringLiteral("Q"));
    s->resize(150, 30);
    s->EnsureLayout();
    QVERIFY(!s->HasValueBox());
    QCOMPARE(s->ChannelText(), QStringLiteral("Q, Val = 12.500"));
    s->SetCaption(QStringLiteral("A caption far too long for this channel"));
    s->EnsureLayout();
    QCOMPARE(s->ChannelText(), QStringLiteral("A caption far too long for this channel"));
    s->SetCaption(QString());
    s->EnsureLayout();
    QCOMPARE(s->ChannelText(), QStringLiteral("Val = 12.500"));
}

// Takes the thumb through its states in order and tells them apart by hue: light grey when normal,
// green when hot, red when pressed, and without a strong hue when disabled. The margins are wide,
// so small changes of shade do not matter.
void tst_CSliderGdiCtrl::paintedThumbFollowsState() {
    auto s = MakeSlider(SliderTypeDouble, &m_parent);
    QVERIFY(s->SetRange(1, 0.0, 10.0, 5.0));
    s->setGeometry(10, 170, 300, 30);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    s->EnsureLayout();
    const QPointF c = s->ThumbRect().center();

    QImage normal = s->grab().toImage();
    const QColor n = Pixel(normal, c);
    QVERIFY2(n.red() > 200 && n.green() > 200 && n.blue() > 200, qPrintable(n.name()));

    SendMove(s.get(), c, Qt::NoButton);
    QImage hot = s->grab().toImage();
    const QColor h = Pixel(hot, c);
    QVERIFY2(h.green() > h.red() + 60 && h.green() > h.blue() + 60, qPrintable(h.name()));

    QTest::mousePress(s.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
    QImage active = s->grab().toImage();
    const QColor a = Pixel(active, c);
    QVERIFY2(a.red() > a.green() + 60 && a.red() > a.blue() + 60, qPrintable(a.name()));
    QTest::mouseRelease(s.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());

    s->setEnabled(false);
    QImage disabled = s->grab().toImage();
    const QColor d = Pixel(disabled, c);
    QVERIFY2(std::abs(d.red() - d.green()) < 40, qPrintable(d.name()));
    // The thumb's outline is black.
    const QRectF t = s->ThumbRect();
    const QColor edge = Pixel(disabled, QPointF(t.center().x(), t.top()));
    QVERIFY2(edge.lightness() < 90, qPrintable(edge.name()));
}

void tst_CSliderGdiCtrl::paintedBodyGradient() {
    auto s = MakeSlider(SliderTypeDouble);
    s->resize(300, 60);
    const QImage img = s->grab().toImage();
    // Between the outline and the channel: the control colour at the top edge, white at 35%.
    const QColor top = img.pixelColor(150, 4);
    QVERIFY2(std::abs(top.red() - 0x5B) < 40 && std::abs(top.blue() - 0xCA) < 40, qPrintable(top.name()));
    // The body is 60 - 6 = 54 pixels high and starts at y = 3, so 35% down is 3 + 18 = 21. The
    // column x = 3 runs left of the channel and shows the bare gradient.
    const QColor left35 = img.pixelColor(3, 3 + int(0.35 * 54));
    QVERIFY2(left35.red() > 235 && left35.green() > 235, qPrintable(left35.name()));
    // The outline of the body is black.
    const QColor outline = img.pixelColor(150, 3);
    QVERIFY2(outline.lightness() < 60, qPrintable(outline.name()));
}

// Scans the whole image instead of single pixels, so a coloured spot left anywhere in the disabled
// control is found.
void tst_CSliderGdiCtrl::paintedDisabledLooksGreyed() {
    auto s = MakeSlider(SliderTypeDouble, &m_parent);
    QVERIFY(s->SetRange(1, 0.0, 10.0, 2.0));
    s->SetCaption(QStringLiteral("ALPHA"));
    s->setGeometry(10, 220, 300, 30);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    s->EnsureLayout();
    QVERIFY(s->HasValueBox());
    struct Look {
        int saturation = 0; // the most colourful pixel of the control
        int text = 255;     // the darkest pixel of the caption and the value, outlines left out
    };
    auto look = [&] {
        const QImage img = s->grab().toImage();
        Look l;
        // Grown by a pixel on each side, so that the smoothed edge of the dark thumb outline is
        // not taken for text.
        const QRectF thumb = s->ThumbRect().adjusted(-1, -1, 1, 1);
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Partly transparent pixels, such as those at rounded corners, do not show a
                // reliable colour.
                if (c.alpha() == 255) {
                    l.saturation = std::max(l.saturation, c.hsvSaturation());
                }
                const QPointF p(x, y);
                // Four pixels are cut off on each side, so the black outlines of channel and value
                // box do not count as writing.
                const bool inText = (s->ChannelRect().adjusted(4, 4, -4, -4).contains(p) && !thumb.contains(p)) ||
                                    s->ValueBoxRect().adjusted(4, 4, -4, -4).contains(p);
                if (inText) {
                    l.text = std::min(l.text, c.lightness());
                }
            }
        }
        return l;
    };
    const Look enabled = look();
    // The enabled look must first prove colourful with dark text; otherwise the disabled checks
    // below would mean nothing.
    QVERIFY2(enabled.saturation > 100, qPrintable(QString::number(enabled.saturation)));
    QVERIFY2(enabled.text < 60, qPrintable(QString::number(enabled.text)));
    // Disabled: no colour anywhere, and grey writing.
    s->setEnabled(false);
    const Look disabled = look();
    QVERIFY2(disabled.saturation < 25, qPrintable(QString::number(disabled.saturation)));
    QVERIFY2(disabled.text > 100, qPrintable(QString::number(disabled.text)));
    // And enabled again, the colours are back.
    s->setEnabled(true);
    QCOMPARE(look().saturation, enabled.saturation);
}

void tst_CSliderGdiCtrl::tipWindowLifecycle() {
    auto s = MakeSlider(SliderTypeDouble, &m_parent);
    QVERIFY(s->SetRange(1, 0.0, 10.0, 2.0));
    s->SetCaption(QStringLiteral("Beta"));
    m_parent.resize(400, 400);
    s->setGeometry(10, 300, 300, 30);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    s->EnsureLayout();
    // A right click opens the tip window and also gives the slider the focus.
    QTest::mouseClick(s.get(), Qt::RightButton, Qt::NoModifier, QPoint(100, 15));
    CTipWnd* tip = s->TipWindow();
    QVERIFY(tip);
    QVERIFY(tip->isVisible());
    QVERIFY(s->hasFocus());
    QCOMPARE(tip->Caption(), QStringLiteral("Beta"));
    QCOMPARE(tip->ValueLine(), QStringLiteral("Val = 2.0"));
    // The tip is compared in screen coordinates, so the thumb rectangle is converted to them.
    const QRect thumb(s->mapToGlobal(s->ThumbRect().topLeft().toPoint()), s->ThumbRect().size().toSize());
    QVERIFY(tip->IsAbove());
    QCOMPARE(tip->geometry().left(), thumb.left());
    // The window reaches down to the middle of the thumb, while the box with the text ends at
    // least 4 pixels above it.
    QVERIFY(tip->geometry().bottom() >= thumb.center().y() - 1);
    QVERIFY(tip->geometry().top() + tip->BoxRect().bottom() <= thumb.top() - 4);

    // It follows the thumb.
    const int before = tip->geometry().left();
    // Setting the value from code must move the tip and refresh its text at once, without any
    // mouse event.
    QVERIFY(s->SetValue(8.0));
    QVERIFY(tip->geometry().left() > before);
    QCOMPARE(tip->ValueLine(), QStringLiteral("Val = 8.0"));

    // A second right click closes the tip. It is then opened again to show that the mouse leaving
    // the slider closes it too.
    QTest::mouseClick(s.get(), Qt::RightButton, Qt::NoModifier, QPoint(100, 15));
    QVERIFY(!s->TipWindow());
    QTest::mouseClick(s.get(), Qt::RightButton, Qt::NoModifier, QPoint(100, 15));
    QVERIFY(s->TipWindow());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(s.get(), &leave);
    QVERIFY(!s->TipWindow());
}

QTEST_MAIN(tst_CSliderGdiCtrl)
#include "tst_CSliderGdiCtrl.moc"
