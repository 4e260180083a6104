// The "Pheromone Mutations" dialog.

#include "DlgTestUtil.h"
#include "TestContext.h"

#include "params/ProcessSettings.h"
#include "dialogs/CDlgMut.h"
#include "views/CStRes.h"

#include <QCheckBox>

using namespace dlgtest;
using SliderGdi::CSliderGdiCtrl;

namespace {

// The object names of the seven sliders, for tests that treat them alike. A new slider has to be
// added here to be covered by the enabling and cancel tests.
const QStringList kSliders = {QStringLiteral("MutMinPher"), QStringLiteral("MutMaxPher"), QStringLiteral("MutPeriod"),
                              QStringLiteral("MutRndTrsh"), QStringLiteral("MutRate"),    QStringLiteral("MutRstTrsh"),
                              QStringLiteral("MutStrength")};

// Reads the text the pane holds, not its pixels; resultLinePainted() looks at those. The lookup
// isn't checked, so the object name must stay as it is.
QString Line(CDlgMut& dlg) {
    return dlg.findChild<CStRes*>(QStringLiteral("resultLine"))->Text();
}

QCheckBox* Allow(CDlgMut& dlg) {
    return dlg.findChild<QCheckBox*>(QStringLiteral("MutAllowed"));
}

// Compares with == and no tolerance, since a cancelled dialog must leave the very same values. It
// covers the check box and the seven sliders; a setting left out here could change on Cancel
// without a test failing.
bool SameMutation(const ProcessSettings& a, const ProcessSettings& b) {
    return a.MutAllowed == b.MutAllowed && a.MutMinPher == b.MutMinPher && a.MutMaxPher == b.MutMaxPher &&
           a.MutPeriod == b.MutPeriod && a.MutRndTrsh == b.MutRndTrsh && a.MutRate == b.MutRate &&
           a.MutStrength == b.MutStrength && a.MutRstTrsh == b.MutRstTrsh;
}

} // namespace

// Tests write to the shared Settings() first and then show a dialog, because the controls are
// loaded at every opening and not just at construction. OK writes the controls back.
class tst_CDlgMut : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionAndCheckBox();
    void sliders_data();
    void sliders();
    void enablingRules_data();
    void enablingRules();
    void waitForResetIsClearedWithoutResets();
    void resultText_data();
    void resultText();
    void resultLineFollowsTheControls();
    void resultLinePainted();
    void pheromoneLimitsKeepOneApart();
    void okStoresEverySlider();
    void cancelStoresNothing();
    void storedValuesOutsideRangeAreRefused();
    void gallery();
};

// Settings() is shared by the whole process, so a value left by one test would become the starting
// value of the next.
void tst_CDlgMut::init() {
    ResetProcessSettings();
}

void tst_CDlgMut::cleanup() {
    ResetProcessSettings();
}

void tst_CDlgMut::captionAndCheckBox() {
    CDlgMut dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Pheromone Mutations"));
    QCOMPARE(dlg.TemplateId(), 136);
    QCOMPARE(Allow(dlg)->text(), QStringLiteral("Allow Mutationa"));
}

// Values are streamed by position, so a row must follow the column order, with the maximum before
// the minimum. The last column is the default setting as the slider shows it after opening.
void tst_CDlgMut::sliders_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ctrlId");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("precision");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("value");
    QTest::newRow("min pher") << "MutMinPher" << 1079 << "MIN MUT PHER" << 3 << 15.0 << 0.0 << 0.0;
    QTest::newRow("max pher") << "MutMaxPher" << 1080 << "MAX MUT PHER" << 3 << 15.0 << 0.0 << 15.0;
    QTest::newRow("period") << "MutPeriod" << 1036 << "MUT. PERIOD" << 0 << 1000.0 << 1.0 << 1.0;
    QTest::newRow("sel trsh") << "MutRndTrsh" << 1031 << "SEL. THRESHOLD" << 3 << 1.0 << 0.0 << 0.5;
    QTest::newRow("rate") << "MutRate" << 1033 << "MUT_RATE" << 3 << 1.0 << 0.0 << 0.3;
    QTest::newRow("wait rst") << "MutRstTrsh" << 1034 << "WAIT FOR RST" << 0 << 10.0 << 0.0 << 0.0;
    QTest::newRow("strength") << "MutStrength" << 1035 << "MUT. STRENGTH" << 3 << 1.0 << 0.0 << 0.4;
}

void tst_CDlgMut::sliders() {
    QFETCH(QString, name);
    QFETCH(int, ctrlId);
    QFETCH(QString, caption);
    QFETCH(int, precision);
    QFETCH(double, maximum);
    QFETCH(double, minimum);
    QFETCH(double, value);
    CDlgMut dlg;
    // The value is loaded on opening, so the dialog has to be shown before it is read.
    dlg.show();
    CSliderGdiCtrl* s = Slider(&dlg, name);
    QVERIFY(s != nullptr);
    QCOMPARE(s->CtrlID(), ctrlId);
    QCOMPARE(s->Caption(), caption);
    QCOMPARE(s->Precision(), precision);
    QCOMPARE(s->Minimum(), minimum);
    QCOMPARE(s->Maximum(), maximum);
    QCOMPARE(s->GetValue(), value);
}

void tst_CDlgMut::enablingRules_data() {
    QTest::addColumn<bool>("mutAllowed");
    QTest::addColumn<bool>("rstAllowed");
    QTest::newRow("neither") << false << false;
    QTest::newRow("mutations only") << true << false;
    QTest::newRow("resets only") << false << true;
    QTest::newRow("both") << true << true;
}

// Runs through the four combinations of the two settings. The check box governs six sliders alone,
// while "MutRstTrsh" also needs resets to be allowed: with mutations on and resets off it stays
// disabled and the other six are enabled.
void tst_CDlgMut::enablingRules() {
    QFETCH(bool, mutAllowed);
    QFETCH(bool, rstAllowed);
    Settings().MutAllowed = mutAllowed;
    Settings().RstAllowed = rstAllowed;
    CDlgMut dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(Allow(dlg)->isChecked(), mutAllowed);
    // Toggled twice with the mouse: the rules hold in both states.
    for (int round = 0; round < 3; ++round) {
        const bool checked = Allow(dlg)->isChecked();
        // The box itself must stay usable in both states, or mutations could never be switched
        // back on.
        QVERIFY(Allow(dlg)->isEnabled());
        for (const QString& name : kSliders) {
            const bool expected = name == QLatin1String("MutRstTrsh") ? checked && rstAllowed : checked;
            QVERIFY2(Slider(&dlg, name)->isEnabled() == expected, qPrintable(name));
        }
        // Clicks near the left edge, where the box is drawn. The middle of the widget may lie
        // beyond the text and miss the clickable part.
        QTest::mouseClick(Allow(dlg), Qt::LeftButton, {}, QPoint(8, Allow(dlg)->height() / 2));
        QCOMPARE(Allow(dlg)->isChecked(), !checked);
    }
    // Three clicks leave the box opposite to the stored setting, so a Cancel that stored anything
    // would show up in the next line.
    ClickCancel(&dlg);
    QCOMPARE(Settings().MutAllowed, mutAllowed);
}

// Opening with resets off sets the waiting count to 0 in the slider and in the settings. This is
// the one value that changes without OK, so even Cancel doesn't bring the 4 back.
void tst_CDlgMut::waitForResetIsClearedWithoutResets() {
    Settings().MutAllowed = true;
    Settings().MutRstTrsh = 4;
    CDlgMut dlg;
    dlg.show();
    CSliderGdiCtrl* wait = Slider(&dlg, QStringLiteral("MutRstTrsh"));
    QCOMPARE(wait->GetValue(), 0.0);
    QVERIFY(!wait->isEnabled());
    ClickCancel(&dlg);
    // Cleared by the opening, not by OK.
    QCOMPARE(Settings().MutRstTrsh, 0);

    // The same dialog opens again, so the slider pointer stays valid. With resets allowed the
    // stored 4 is kept, and one key step makes it 5.
    Settings().RstAllowed = true;
    Settings().MutRstTrsh = 4;
    dlg.show();
    QCOMPARE(wait->GetValue(), 4.0);
    QVERIFY(wait->isEnabled());
    Key(wait, Qt::Key_Right);
    ClickOk(&dlg);
    QCOMPARE(Settings().MutRstTrsh, 5);
}

void tst_CDlgMut::resultText_data() {
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<QString>("text");
    QTest::newRow("not allowed") << false << 0.5 << "Mutation: Not allowed\n";
    QTest::newRow("half") << true << 0.5 << "Mutation: Allowed, Threshold 0.5\n";
    QTest::newRow("one") << true << 1.0 << "Mutation: Allowed, Threshold 1\n";
    QTest::newRow("zero") << true << 0.0 << "Mutation: Allowed, Threshold 0\n";
    QTest::newRow("three decimals") << true << 0.333 << "Mutation: Allowed, Threshold 0.333\n";
    QTest::newRow("four digits") << true << 0.123456 << "Mutation: Allowed, Threshold 0.1235\n";
}

void tst_CDlgMut::resultText() {
    QFETCH(bool, allowed);
    QFETCH(double, threshold);
    QFETCH(QString, text);
    // The function is static, so the wording is tested without a dialog.
    QCOMPARE(QString::fromStdString(CDlgMut::ResultText(allowed, threshold)), text);
}

void tst_CDlgMut::resultLineFollowsTheControls() {
    CDlgMut dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(Line(dlg), QStringLiteral("Mutation: Not allowed\n"));
    QTest::keyClick(Allow(dlg), Qt::Key_Space);
    QVERIFY(Allow(dlg)->isChecked());
    QCOMPARE(Line(dlg), QStringLiteral("Mutation: Allowed, Threshold 0.5\n"));

    CSliderGdiCtrl* trsh = Slider(&dlg, QStringLiteral("MutRndTrsh"));
    // One key step is 0.001, the last of the three decimals, so two steps lead from 0.5 to 0.502.
    Key(trsh, Qt::Key_Right, 2);
    QCOMPARE(Line(dlg), QStringLiteral("Mutation: Allowed, Threshold 0.502\n"));

    // While the thumb is dragged the line waits for the button to be released.
    trsh->EnsureLayout();
    const QPointF from = trsh->ThumbRect().center();
    // A point 20 pixels beyond the track, so the value is held at the maximum of 1 whatever the
    // width of the slider.
    const QPointF to(trsh->TrackRect().right() + 20, from.y());
    SendMouse(trsh, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    SendMouse(trsh, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(trsh, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(trsh->GetValue(), 1.0);
    // The slider already holds 1 while the line still shows 0.502. The two are meant to differ
    // until the release.
    QCOMPARE(Line(dlg), QStringLiteral("Mutation: Allowed, Threshold 0.502\n"));
    SendMouse(trsh, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(Line(dlg), QStringLiteral("Mutation: Allowed, Threshold 1\n"));

    QTest::keyClick(Allow(dlg), Qt::Key_Space);
    QCOMPARE(Line(dlg), QStringLiteral("Mutation: Not allowed\n"));
    ClickCancel(&dlg);

    // The next opening writes the line from the settings again.
    Settings().MutAllowed = true;
    // Differs from the 1 the slider was left at, so a line kept from the last opening would be
    // noticed.
    Settings().MutRndTrsh = 0.25;
    dlg.show();
    QCOMPARE(Line(dlg), QStringLiteral("Mutation: Allowed, Threshold 0.25\n"));
    ClickCancel(&dlg);
}

void tst_CDlgMut::resultLinePainted() {
    CDlgMut dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* pane = dlg.findChild<CStRes*>(QStringLiteral("resultLine"));
    const QImage img = pane->grab().toImage();
    // A white face in a black frame, with dark text near the top middle.
    QCOMPARE(img.pixelColor(0, img.height() / 2), QColor(Qt::black));
    // Three pixels in from the corner, to land inside the frame and away from the text.
    QCOMPARE(img.pixelColor(img.width() - 3, img.height() - 3), QColor(Qt::white));
    int dark = 0;
    // Counts dark pixels in the middle half of the width. The two rows at the top and bottom are
    // skipped so that the black frame isn't taken for text. The limit of 20 is low enough to allow
    // for different fonts.
    for (int y = 2; y < img.height() - 2; ++y) {
        for (int x = img.width() / 4; x < img.width() * 3 / 4; ++x) {
            dark += img.pixelColor(x, y).lightness() < 128 ? 1 : 0;
        }
    }
    QVERIFY(dark > 20);
}

// The slider being moved is the one that gives way; the other keeps its value. With MIN at 5 and
// MAX at 9, both limits of the gap can be reached from inside the range 0 to 15.
void tst_CDlgMut::pheromoneLimitsKeepOneApart() {
    Settings().MutAllowed = true;
    Settings().MutMinPher = 5.0;
    Settings().MutMaxPher = 9.0;
    CDlgMut dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CSliderGdiCtrl* minSlider = Slider(&dlg, QStringLiteral("MutMinPher"));
    CSliderGdiCtrl* maxSlider = Slider(&dlg, QStringLiteral("MutMaxPher"));
    // MAX dragged below MIN + 1 is pushed back to MIN + 1.
    DragThumbTo(maxSlider, -30);
    QCOMPARE(maxSlider->GetValue(), 6.0);
    QCOMPARE(minSlider->GetValue(), 5.0);
    // MIN sent up to its end stops at MAX - 1.
    Key(minSlider, Qt::Key_End);
    // MAX is now 6, so MIN may not pass 5, where it already stands. The key therefore changes
    // nothing.
    QCOMPARE(minSlider->GetValue(), 5.0);
    Key(minSlider, Qt::Key_Right);
    QCOMPARE(minSlider->GetValue(), 5.0);
    // A step that keeps the gap is taken as it is.
    Key(minSlider, Qt::Key_Left);
    QCOMPARE(minSlider->GetValue(), 4.999);
    // MAX has to go up first. With MAX at 15, MIN can then reach 15 - 1 = 14.
    Key(maxSlider, Qt::Key_End);
    Key(minSlider, Qt::Key_End);
    QCOMPARE(minSlider->GetValue(), 14.0);
    ClickOk(&dlg);
    QCOMPARE(Settings().MutMinPher, 14.0);
    QCOMPARE(Settings().MutMaxPher, 15.0);
}

void tst_CDlgMut::okStoresEverySlider() {
    // Without resets the "MutRstTrsh" slider would be disabled and ignore its key.
    Settings().RstAllowed = true;
    CDlgMut dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The sliders are disabled until the box is checked, so this key must come before theirs.
    QTest::keyClick(Allow(dlg), Qt::Key_Space);
    Key(Slider(&dlg, QStringLiteral("MutMinPher")), Qt::Key_Right);
    // Page Up lowers the value and Page Down raises it, by ten steps: 15 becomes 14.99 here, and
    // the period goes from 1 to 11 in the next line. Left lowers the rate by three steps, from 0.3
    // to 0.297.
    Key(Slider(&dlg, QStringLiteral("MutMaxPher")), Qt::Key_PageUp);
    Key(Slider(&dlg, QStringLiteral("MutPeriod")), Qt::Key_PageDown);
    Key(Slider(&dlg, QStringLiteral("MutRndTrsh")), Qt::Key_Home);
    Key(Slider(&dlg, QStringLiteral("MutRate")), Qt::Key_Left, 3);
    Key(Slider(&dlg, QStringLiteral("MutRstTrsh")), Qt::Key_End);
    Key(Slider(&dlg, QStringLiteral("MutStrength")), Qt::Key_Right, 5);
    ClickOk(&dlg);
    const ProcessSettings& s = Settings();
    QVERIFY(s.MutAllowed);
    QCOMPARE(s.MutMinPher, 0.001);
    QCOMPARE(s.MutMaxPher, 14.99);
    QCOMPARE(s.MutPeriod, 11);
    QCOMPARE(s.MutRndTrsh, 0.0);
    QCOMPARE(s.MutRate, 0.297);
    QCOMPARE(s.MutRstTrsh, 10);
    QCOMPARE(s.MutStrength, 0.405);

    // Unchecking keeps the disabled sliders' values, and OK stores them too.
    dlg.show();
    QTest::keyClick(Allow(dlg), Qt::Key_Space);
    ClickOk(&dlg);
    QVERIFY(!Settings().MutAllowed);
    QCOMPARE(Settings().MutPeriod, 11);
    QCOMPARE(Settings().MutRstTrsh, 10);
}

void tst_CDlgMut::cancelStoresNothing() {
    Settings().RstAllowed = true;
    // A copy, not a reference, as Settings() hands out the live object.
    const ProcessSettings before = Settings();
    CDlgMut dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClick(Allow(dlg), Qt::Key_Space);
    // Page Down moves the sliders up from their defaults. MAX is already at 15 and can't rise, but
    // the others change, which gives Cancel something to throw away.
    for (const QString& name : kSliders) {
        Key(Slider(&dlg, name), Qt::Key_PageDown);
    }
    ClickCancel(&dlg);
    QVERIFY(SameMutation(Settings(), before));
    // Second round: the window's close must discard changes just as the button does.
    dlg.show();
    QTest::keyClick(Allow(dlg), Qt::Key_Space);
    dlg.close();
    QVERIFY(SameMutation(Settings(), before));
}

// A value outside the range isn't moved to the nearest end but dropped. The rate shows this best:
// 1.5 gives the default 0.3, not the maximum 1. OK then stores the replacement, so the bad value
// is gone from the settings.
void tst_CDlgMut::storedValuesOutsideRangeAreRefused() {
    Settings().MutMaxPher = 40.0;
    Settings().MutPeriod = 0;
    Settings().MutRate = 1.5;
    CDlgMut dlg;
    dlg.show();
    QCOMPARE(Slider(&dlg, QStringLiteral("MutMaxPher"))->GetValue(), 15.0);
    QCOMPARE(Slider(&dlg, QStringLiteral("MutPeriod"))->GetValue(), 1.0);
    QCOMPARE(Slider(&dlg, QStringLiteral("MutRate"))->GetValue(), 0.3);
    ClickOk(&dlg);
    QCOMPARE(Settings().MutMaxPher, 15.0);
    QCOMPARE(Settings().MutPeriod, 1);
    QCOMPARE(Settings().MutRate, 0.3);
}

void tst_CDlgMut::gallery() {
    // Mutations are switched on so that the picture shows enabled sliders.
    Settings().MutAllowed = true;
    CDlgMut dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    SaveGallery(&dlg, QStringLiteral("CDlgMut"));
    ClickCancel(&dlg);
}

// Makes a main() with a QApplication, which widgets need. The moc output is included below because
// the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(tst_CDlgMut)
#include "tst_CDlgMut.moc"
