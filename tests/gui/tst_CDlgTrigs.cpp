/*
 * Drives the dialog that picks when a graph snapshot is triggered, using mouse clicks on its child
 * controls. Init() comes first in each test: its epoch, epoch limit and two permission flags
 * decide the slider range, the label texts and which choices are enabled. The tests then click and
 * read back either the state of the controls or the TriggerChoice from Result(). Most open the
 * window with show(); the cancel test uses DoModal() for its return code.
 */
#include "DlgTestUtil.h"

#include "controls/slider/CSliderGdiCtrl.h"
#include "engine/CASTravelBase.h"
#include "dialogs/CDlgTrigs.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

using SliderGdi::CSliderGdiCtrl;

class tst_CDlgTrigs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opening_data();
    void opening();
    void epochRange_data();
    void epochRange();
    void eachChoice_data();
    void eachChoice();
    void okHandsOnTheChoice();
    void cancelKeepsNothing();
    void opensWithTheInitialValuesAgain();

private:
    // Looks a control up by type and object name. A missing control, or one of another type under
    // that name, ends the whole run with the name in the message instead of a crash on a null
    // pointer later.
    template <typename T> T* Find(const char* name) const {
        T* w = m_dlg->findChild<T*>(QString::fromLatin1(name));
        if (w == nullptr) {
            qFatal("no control %s", name);
        }
        return w;
    }
    // Maps a choice number to its button. The position in the list is the number used throughout
    // the tests, 0 for no triggers up to 6 for now; the index is not checked, so it has to stay
    // within 0 to 6.
    QRadioButton* Radio(int choice) const {
        const char* names[] = {"radioNoTriggers",  "radioBestToDate",    "radioWorstToDate", "radioAtEpoch",
                               "radioBeforeReset", "radioAfterMutation", "radioNow"};
        return Find<QRadioButton>(names[choice]);
    }
    // Clicks 8 pixels from the left edge, on the round indicator, since the middle of a wide
    // button may lie beyond its text. A disabled button ignores the click, so Init() has to allow
    // the choice first.
    void Choose(int choice) {
        QTest::mouseClick(Radio(choice), Qt::LeftButton, Qt::NoModifier, QPoint(8, Radio(choice)->height() / 2));
    }

    // A new dialog for each test, so no choice carries over; init() builds it but leaves the call
    // of Init() to the test.
    std::unique_ptr<CDlgTrigs> m_dlg;
};

void tst_CDlgTrigs::init() {
    m_dlg = std::make_unique<CDlgTrigs>();
}

void tst_CDlgTrigs::cleanup() {
    m_dlg.reset();
}

// The epoch matters beyond the slider: at 0 there is nothing to view yet, so choice 6 has to be
// disabled, while 1 is already enough to enable it.
void tst_CDlgTrigs::opening_data() {
    QTest::addColumn<int>("epoch");
    QTest::addColumn<bool>("rst");
    QTest::addColumn<bool>("mut");
    QTest::addColumn<QString>("rstText");
    QTest::addColumn<QString>("mutText");
    QTest::newRow("fresh, nothing allowed")
        << 0 << false << false << QStringLiteral("Reset Not Allowed") << QStringLiteral("Mutation Not Allowed");
    QTest::newRow("resets") << 10 << true << false << QStringLiteral("Reset Allowed")
                            << QStringLiteral("Mutation Not Allowed");
    QTest::newRow("mutations") << 10 << false << true << QStringLiteral("Reset Not Allowed")
                               << QStringLiteral("Mutation Allowed");
    QTest::newRow("both") << 1 << true << true << QStringLiteral("Reset Allowed") << QStringLiteral("Mutation Allowed");
}

void tst_CDlgTrigs::opening() {
    QFETCH(int, epoch);
    QFETCH(bool, rst);
    QFETCH(bool, mut);
    QFETCH(QString, rstText);
    QFETCH(QString, mutText);
    m_dlg->Init(epoch, 1000, rst, mut);
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("Triggers For Graph Snapshots"));
    QCOMPARE(Find<QLabel>("textReset")->text(), rstText);
    QCOMPARE(Find<QLabel>("textMutation")->text(), mutText);
    QVERIFY(Radio(0)->isChecked());
    // Choices 4 and 5 follow the reset and mutation flags, in step with the two labels above.
    QCOMPARE(Radio(4)->isEnabled(), rst);
    QCOMPARE(Radio(5)->isEnabled(), mut);
    QCOMPARE(Radio(6)->isEnabled(), epoch > 0);
    QVERIFY(Find<QCheckBox>("checkContinueRun")->isChecked());
    QVERIFY(!Find<QCheckBox>("checkRenew")->isEnabled());
    auto* slider = Find<CSliderGdiCtrl>("sliderTriggerEpoch");
    QVERIFY(!slider->isEnabled());
    QCOMPARE(slider->Caption(), QStringLiteral("Trigger Epoch"));
    // The slider starts at the first epoch still to come: 11 for epoch 10.
    QCOMPARE(slider->GetValue(), double(epoch + 1));
    dlgtest::SaveGallery(m_dlg.get(), QStringLiteral("trigs_") + QString::fromLatin1(QTest::currentDataTag()));
}

// The range begins one past the current epoch. At 998 that leaves 999 to 1000. At 999 it would
// shrink to the single value 1000, and the upper end is 2000 instead.
void tst_CDlgTrigs::epochRange_data() {
    QTest::addColumn<int>("epoch");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("998 of 1000") << 998 << 999 << 1000;
    QTest::newRow("999 of 1000") << 999 << 1000 << 2000;
    QTest::newRow("fresh") << 0 << 1 << 1000;
}

void tst_CDlgTrigs::epochRange() {
    QFETCH(int, epoch);
    QFETCH(int, first);
    QFETCH(int, last);
    // The window is never shown here, so the range has to be set by Init() itself.
    m_dlg->Init(epoch, 1000, false, false);
    auto* slider = Find<CSliderGdiCtrl>("sliderTriggerEpoch");
    QCOMPARE(slider->Minimum(), double(first));
    QCOMPARE(slider->Maximum(), double(last));
}

// "slider" and "renew" say which extra control a choice enables. The epoch slider belongs to
// choice 3 alone; the renew box goes with the four event choices 1, 2, 4 and 5.
void tst_CDlgTrigs::eachChoice_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("slider");
    QTest::addColumn<bool>("renew");
    QTest::newRow("No Triggers") << 0 << false << false;
    QTest::newRow("Best To Date Change") << 1 << false << true;
    QTest::newRow("Worst To Date Change") << 2 << false << true;
    QTest::newRow("Stop At Sel. Epoch") << 3 << true << false;
    QTest::newRow("Before Next Reset") << 4 << false << true;
    QTest::newRow("After Next Mutation") << 5 << false << true;
    QTest::newRow("View Edges Immediately") << 6 << false << false;
}

void tst_CDlgTrigs::eachChoice() {
    QFETCH(int, choice);
    QFETCH(bool, slider);
    QFETCH(bool, renew);
    // An epoch above 0 and both flags set enable all seven buttons, so each row can click its own.
    m_dlg->Init(300, 1000, true, true);
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    auto* renewBox = Find<QCheckBox>("checkRenew");
    // Arm the renew box first, so every choice shows whether it keeps it.
    Choose(1);
    QTest::mouseClick(renewBox, Qt::LeftButton, Qt::NoModifier, QPoint(8, renewBox->height() / 2));
    QVERIFY(renewBox->isChecked());
    Choose(choice);
    QVERIFY(Radio(choice)->isChecked());
    // Continuing the run is ticked for "No Triggers" and unticked by any other choice.
    QCOMPARE(Find<QCheckBox>("checkContinueRun")->isChecked(), choice == 0);
    QCOMPARE(Find<CSliderGdiCtrl>("sliderTriggerEpoch")->isEnabled(), slider);
    QCOMPARE(renewBox->isEnabled(), renew);
    // One column serves both checks: a choice that disables the box also has to clear its tick,
    // and one that keeps it enabled leaves the tick alone.
    QCOMPARE(renewBox->isChecked(), renew);
    dlgtest::SaveGallery(m_dlg.get(), QStringLiteral("trigs_choice_%1").arg(choice));
}

void tst_CDlgTrigs::okHandsOnTheChoice() {
    m_dlg->Init(998, 1000, false, false);
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    // Enables the slider, which is disabled under the initial choice and would not follow the
    // drag.
    Choose(3);
    auto* slider = Find<CSliderGdiCtrl>("sliderTriggerEpoch");
    // Drops the thumb 40 pixels beyond the channel, so the value has to stop at the maximum of
    // 1000.
    dlgtest::DragThumbTo(slider, slider->ChannelRect().right() + 40);
    QCOMPARE(slider->GetValue(), 1000.0);
    auto* cont = Find<QCheckBox>("checkContinueRun");
    // Choosing an epoch has unticked this box, so one click ticks it and Result() has to report
    // ContinueRun as true.
    QTest::mouseClick(cont, Qt::LeftButton, Qt::NoModifier, QPoint(8, cont->height() / 2));
    dlgtest::ClickOk(m_dlg.get());
    QCOMPARE(m_dlg->result(), int(QDialog::Accepted));
    const TriggerChoice c = m_dlg->Result();
    QCOMPARE(c.Flag, int(TRIG_AT_EPOCH));
    QCOMPARE(c.Epoch, 1000);
    QVERIFY(c.ContinueRun);
    QVERIFY(!c.Renew);
}

void tst_CDlgTrigs::cancelKeepsNothing() {
    m_dlg->Init(10, 1000, false, false);
    // Registered before DoModal(), which blocks until the dialog closes. The choice is changed
    // first, so Cancel is tested with something to discard.
    dlgtest::WhenModal([this](QWidget*) {
        Choose(1);
        dlgtest::ClickCancel(m_dlg.get());
    });
    QCOMPARE(m_dlg->DoModal(), kDialogCancel);
}

// Uses one dialog twice. The second Init() has to undo the earlier choice 2 and move the slider to
// 21, one past the new epoch 20; Result() is read without OK, so it reflects the controls as they
// stand.
void tst_CDlgTrigs::opensWithTheInitialValuesAgain() {
    m_dlg->Init(10, 1000, false, false);
    m_dlg->show();
    Choose(2);
    m_dlg->hide();
    m_dlg->Init(20, 1000, false, false);
    QVERIFY(Radio(0)->isChecked());
    QVERIFY(Find<QCheckBox>("checkContinueRun")->isChecked());
    QCOMPARE(m_dlg->Result().Flag, int(TRIG_NONE));
    QCOMPARE(Find<CSliderGdiCtrl>("sliderTriggerEpoch")->GetValue(), 21.0);
}

QTEST_MAIN(tst_CDlgTrigs)
#include "tst_CDlgTrigs.moc"
