// The "Restart Pheromones" dialog and the reset question of Apply.

#include "DlgTestUtil.h"
#include "TestContext.h"

#include "params/ProcessSettings.h"
#include "dialogs/CDlgRst.h"
#include "dialogs/ResetQuestion.h"
#include "views/CStRes.h"

#include <QCheckBox>
#include <QComboBox>

using namespace dlgtest;
using SliderGdi::CSliderGdiCtrl;

namespace {

// Reads the text the dialog currently displays. The lookup goes by object name and the result is
// used at once, so the name here and in the dialog must stay the same.
QString Line(CDlgRst& dlg) {
    return dlg.findChild<CStRes*>(QStringLiteral("resultLine"))->Text();
}

// Takes a QWidget and not a CDlgRst, because resetQuestion() passes in the modal window it is
// handed.
QCheckBox* Allow(QWidget& dlg) {
    return dlg.findChild<QCheckBox*>(QStringLiteral("RstAllowed"));
}

QComboBox* Action(CDlgRst& dlg) {
    return dlg.findChild<QComboBox*>(QStringLiteral("RstAction"));
}

} // namespace

// The dialogs here need no main dialog as owner; most are built with a null parent. The callable
// passed as second argument supplies the number of cities, which becomes the upper end of the
// selection threshold.
class tst_CDlgRst : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls();
    void thresholdFollowsTheCities_data();
    void thresholdFollowsTheCities();
    void enablingRules();
    void resultText_data();
    void resultText();
    void resultLineFollowsTheControls();
    void okStores();
    void cancelStoresNothing();
    void resetQuestion_data();
    void resetQuestion();
    void gallery();
};

void tst_CDlgRst::init() {
    // The dialog loads from and stores to the shared settings, so each test starts from the
    // defaults and leaves them behind.
    ResetProcessSettings();
}

void tst_CDlgRst::cleanup() {
    ResetProcessSettings();
}

void tst_CDlgRst::controls() {
    CDlgRst dlg(nullptr, [] { return 20; });
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Restart Pheromones"));
    QCOMPARE(dlg.TemplateId(), 137);
    dlg.show();
    QCOMPARE(Allow(dlg)->text(), QStringLiteral("Allow Reset"));
    QVERIFY(!Allow(dlg)->isChecked());

    CSliderGdiCtrl* sel = Slider(&dlg, QStringLiteral("RstTrsh"));
    QCOMPARE(sel->CtrlID(), 1034);
    QCOMPARE(sel->Caption(), QStringLiteral("SEL. THRESHOLD"));
    QCOMPARE(sel->ValueType(), SliderGdi::SliderTypeInt);
    QCOMPARE(sel->Minimum(), 0.0);
    // The upper end is the 20 returned by the callable above, not a fixed limit.
    QCOMPARE(sel->Maximum(), 20.0);
    QCOMPARE(sel->GetValue(), 1.0);

    CSliderGdiCtrl* rep = Slider(&dlg, QStringLiteral("RstCntTrsh"));
    QCOMPARE(rep->CtrlID(), 1036);
    QCOMPARE(rep->Caption(), QStringLiteral("REP. THRESHOLD"));
    QCOMPARE(rep->ValueType(), SliderGdi::SliderTypeInt);
    QCOMPARE(rep->Minimum(), 1.0);
    QCOMPARE(rep->Maximum(), 10.0);
    QCOMPARE(rep->GetValue(), 2.0);

    QComboBox* action = Action(dlg);
    QCOMPARE(action->count(), 3);
    QCOMPARE(action->itemText(0), QStringLiteral("Action: No Pher. Reset"));
    QCOMPARE(action->itemText(1), QStringLiteral("Action: Reset"));
    QCOMPARE(action->itemText(2), QStringLiteral("Action: End Run"));
    // The entry order matters: the index picked here is what okStores() finds again as the stored
    // action, with 1 as the default.
    QCOMPARE(action->currentIndex(), 1);
    ClickCancel(&dlg);
}

// "stored" is put into the settings before the dialog opens, "shown" is what the slider makes of
// it, and "stores" is what OK writes back. A stored 50 with 20 cities is cut to 20, and OK saves
// that 20; zero is a valid threshold and stays.
void tst_CDlgRst::thresholdFollowsTheCities_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("cities");
    QTest::addColumn<double>("shown");
    QTest::addColumn<int>("stores");
    QTest::newRow("inside") << 7 << 30 << 7.0 << 7;
    QTest::newRow("above the cities") << 50 << 20 << 20.0 << 20;
    QTest::newRow("zero") << 0 << 10 << 0.0 << 0;
    // Negative only from a broken file: refused, the previous value stays.
    QTest::newRow("negative") << -5 << 10 << 1.0 << 1;
}

void tst_CDlgRst::thresholdFollowsTheCities() {
    QFETCH(int, stored);
    QFETCH(int, cities);
    QFETCH(double, shown);
    QFETCH(int, stores);
    int n = 100;
    // Captures n by reference, so the assignment further down changes what this same dialog is
    // told at its next opening.
    CDlgRst dlg(nullptr, [&n] { return n; });
    dlg.show();
    // The first opening, with 100 cities, loads the default threshold of 1. It proves that the
    // second opening asks for the city count again, and it leaves the 1 that the "negative" row
    // falls back to.
    ClickCancel(&dlg);
    n = cities;
    Settings().RstTrsh = stored;
    dlg.show();
    CSliderGdiCtrl* sel = Slider(&dlg, QStringLiteral("RstTrsh"));
    QCOMPARE(sel->Maximum(), double(cities));
    QCOMPARE(sel->GetValue(), shown);
    ClickOk(&dlg);
    QCOMPARE(Settings().RstTrsh, stores);
}

void tst_CDlgRst::enablingRules() {
    CDlgRst dlg(nullptr, [] { return 10; });
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The box starts unchecked, so the three rounds see the controls disabled, enabled and
    // disabled again; each round compares first and toggles afterwards.
    for (int round = 0; round < 3; ++round) {
        const bool checked = Allow(dlg)->isChecked();
        QCOMPARE(Slider(&dlg, QStringLiteral("RstTrsh"))->isEnabled(), checked);
        QCOMPARE(Slider(&dlg, QStringLiteral("RstCntTrsh"))->isEnabled(), checked);
        QCOMPARE(Action(dlg)->isEnabled(), checked);
        // The click goes 8 pixels in from the left edge, onto the box itself. The centre of the
        // widget may lie beyond the text, where a click does not toggle it.
        QTest::mouseClick(Allow(dlg), Qt::LeftButton, {}, QPoint(8, Allow(dlg)->height() / 2));
        QCOMPARE(Allow(dlg)->isChecked(), !checked);
    }
    ClickCancel(&dlg);
    // The last round left the box checked, but Cancel dropped that. The controls enabled at the
    // next opening therefore have to come from the setting, without any click.
    Settings().RstAllowed = true;
    dlg.show();
    QVERIFY(Slider(&dlg, QStringLiteral("RstTrsh"))->isEnabled());
    QVERIFY(Action(dlg)->isEnabled());
    ClickCancel(&dlg);
}

// The texts are compared in full, including the closing newline and the space before it in the
// "not allowed" text. Zero and one both take the singular "edge"; the plural starts at two.
void tst_CDlgRst::resultText_data() {
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QString>("text");
    QTest::newRow("not allowed") << false << 3 << "Reset: Not allowed \n";
    QTest::newRow("zero") << true << 0 << "Reset: Allowed, Threshold: 0 edge\n";
    QTest::newRow("one") << true << 1 << "Reset: Allowed, Threshold: 1 edge\n";
    QTest::newRow("two") << true << 2 << "Reset: Allowed, Threshold: 2 edges\n";
    QTest::newRow("three") << true << 3 << "Reset: Allowed, Threshold: 3 edges\n";
}

void tst_CDlgRst::resultText() {
    QFETCH(bool, allowed);
    QFETCH(int, threshold);
    QFETCH(QString, text);
    // ResultText() is called on the class with plain values, so its wording is tested without a
    // dialog.
    QCOMPARE(QString::fromStdString(CDlgRst::ResultText(allowed, threshold)), text);
}

void tst_CDlgRst::resultLineFollowsTheControls() {
    CDlgRst dlg(nullptr, [] { return 10; });
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(Line(dlg), QStringLiteral("Reset: Not allowed \n"));
    QTest::keyClick(Allow(dlg), Qt::Key_Space);
    QCOMPARE(Line(dlg), QStringLiteral("Reset: Allowed, Threshold: 1 edge\n"));
    CSliderGdiCtrl* sel = Slider(&dlg, QStringLiteral("RstTrsh"));
    // Two steps from the default of 1 give 3, which also switches the line to the plural.
    Key(sel, Qt::Key_Right, 2);
    QCOMPARE(Line(dlg), QStringLiteral("Reset: Allowed, Threshold: 3 edges\n"));
    // A point left of the channel stops at the minimum, so the threshold becomes 0 and the
    // singular returns.
    DragThumbTo(sel, -10);
    QCOMPARE(Line(dlg), QStringLiteral("Reset: Allowed, Threshold: 0 edge\n"));
    // The repeat threshold does not touch the line.
    Key(Slider(&dlg, QStringLiteral("RstCntTrsh")), Qt::Key_End);
    QCOMPARE(Line(dlg), QStringLiteral("Reset: Allowed, Threshold: 0 edge\n"));
    // Unchecking hides the threshold from the line at once, whatever the slider holds.
    QTest::keyClick(Allow(dlg), Qt::Key_Space);
    QCOMPARE(Line(dlg), QStringLiteral("Reset: Not allowed \n"));
    ClickCancel(&dlg);
}

void tst_CDlgRst::okStores() {
    CDlgRst dlg(nullptr, [] { return 12; });
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Has to come first: while resets are not allowed, the sliders and the action box are disabled
    // and would ignore the keys that follow.
    QTest::keyClick(Allow(dlg), Qt::Key_Space);
    // End goes to the maximum, which is the 12 cities from the callable.
    Key(Slider(&dlg, QStringLiteral("RstTrsh")), Qt::Key_End);
    // Three steps up from the default of 2 give 5.
    Key(Slider(&dlg, QStringLiteral("RstCntTrsh")), Qt::Key_Right, 3);
    // End selects the last entry, index 2, "Action: End Run".
    QTest::keyClick(Action(dlg), Qt::Key_End);
    ClickOk(&dlg);
    QVERIFY(Settings().RstAllowed);
    QCOMPARE(Settings().RstTrsh, 12);
    QCOMPARE(Settings().RstCntTrsh, 5);
    QCOMPARE(Settings().RstAction, int32_t(RST_END_RUN));

    // Reopening shows that the stored action finds its way back to the matching entry; Home then
    // selects index 0, so both ends of the list are stored once.
    dlg.show();
    QCOMPARE(Action(dlg)->currentIndex(), 2);
    QTest::keyClick(Action(dlg), Qt::Key_Home);
    ClickOk(&dlg);
    QCOMPARE(Settings().RstAction, int32_t(RST_NO_PHER_RST));
}

// Moves all four controls away from their defaults before Cancel, so that a single setting written
// too early would differ from a fresh ProcessSettings.
void tst_CDlgRst::cancelStoresNothing() {
    CDlgRst dlg(nullptr, [] { return 12; });
    dlg.show();
    QTest::keyClick(Allow(dlg), Qt::Key_Space);
    Key(Slider(&dlg, QStringLiteral("RstTrsh")), Qt::Key_End);
    Key(Slider(&dlg, QStringLiteral("RstCntTrsh")), Qt::Key_End);
    QTest::keyClick(Action(dlg), Qt::Key_End);
    ClickCancel(&dlg);
    const ProcessSettings defaults;
    QCOMPARE(Settings().RstAllowed, defaults.RstAllowed);
    QCOMPARE(Settings().RstTrsh, defaults.RstTrsh);
    QCOMPARE(Settings().RstCntTrsh, defaults.RstCntTrsh);
    QCOMPARE(Settings().RstAction, defaults.RstAction);
}

// Bit 0x40 is the resets statistic, and the question arises only when it is set while resets are
// not allowed. Mask 0x05 lacks the bit and 0x41 comes with resets allowed, so neither row opens
// the dialog. When the user declines, a second message follows and the bit is cleared: 0x43
// becomes 0x03.
void tst_CDlgRst::resetQuestion_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("rstAllowed");
    QTest::addColumn<bool>("allowInDialog");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("maskAfter");
    // The value AskForReset() returns: true when the resets statistic is still in the mask
    // afterwards.
    QTest::addColumn<bool>("kept");
    const QString ask = QStringLiteral("Reset is not enabled.\nPlease Enable the reset");
    const QString refuse = QStringLiteral("You choose not to use Reset mode");
    QTest::newRow("no resets statistic") << 0x05 << false << false << false << QStringList() << 0x05 << false;
    QTest::newRow("resets allowed") << 0x41 << true << false << false << QStringList() << 0x41 << true;
    QTest::newRow("user allows") << 0x43 << false << true << true << QStringList{ask} << 0x43 << true;
    QTest::newRow("user declines") << 0x43 << false << false << true << QStringList{ask, refuse} << 0x03 << false;
}

void tst_CDlgRst::resetQuestion() {
    QFETCH(int, mask);
    QFETCH(bool, rstAllowed);
    QFETCH(bool, allowInDialog);
    QFETCH(bool, opened);
    QFETCH(QStringList, messages);
    QFETCH(int, maskAfter);
    QFETCH(bool, kept);
    Settings().StatMask = mask;
    Settings().RstAllowed = rstAllowed;
    QWidget owner;
    // Allocated with new because the owner, a local declared before it, deletes it as its child at
    // the end of the test.
    auto* dlg = new CDlgRst(&owner, [] { return 10; });
    MessageRecorder recorder;
    bool seen = false;
    // The same dialog object as the menu's, opened modally.
    if (opened) {
        // Has to be set up before AskForReset(), which does not return until the modal dialog is
        // closed; without the handler the call would wait forever.
        WhenModal([&](QWidget* modal) {
            // Compares addresses, so a second dialog of the same class would not pass. The flag
            // stays false if no dialog opens, which is what the first two rows expect.
            seen = modal == dlg;
            if (allowInDialog) {
                QTest::keyClick(Allow(*modal), Qt::Key_Space);
                ClickOk(modal);
            } else {
                ClickCancel(modal);
            }
        });
    }
    QCOMPARE(AskForReset(&owner, *dlg), kept);
    QCOMPARE(seen, opened);
    QCOMPARE(recorder.texts, messages);
    QCOMPARE(Settings().StatMask, maskAfter);
    // Allowing resets in the dialog has to reach the settings, because OK stores them; Cancel
    // leaves the setting false.
    QCOMPARE(Settings().RstAllowed, rstAllowed || allowInDialog);
}

// Shows the enabled state with a threshold of 3 and saves its picture; nothing is compared.
void tst_CDlgRst::gallery() {
    Settings().RstAllowed = true;
    Settings().RstTrsh = 3;
    CDlgRst dlg(nullptr, [] { return 20; });
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    SaveGallery(&dlg, QStringLiteral("CDlgRst"));
    ClickCancel(&dlg);
}

// The moc include below has to stay after the class, since the Q_OBJECT class is defined in this
// .cpp file.
QTEST_MAIN(tst_CDlgRst)
#include "tst_CDlgRst.moc"
