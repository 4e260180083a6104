// The "Statistics and Charts" dialog.

#include "DlgTestUtil.h"
#include "TestContext.h"

#include "dialogs/CDlgRes.h"
#include "params/ProcessSettings.h"
#include "stats/StatisticTable.h"

#include <QGroupBox>

#include <iterator>
#include <stdexcept>

using namespace dlgtest;
using SliderGdi::CSliderGdiCtrl;

namespace {

// Stands in for the program's main dialog, which is the only owner the dialog accepts.
class CMyrvexDlg : public QDialog {
    Q_OBJECT
};

// Counts pixels whose green exceeds both red and blue by more than 60. White, grey and black have
// equal channels and score 0, so the text and frame of a button add nothing as long as they are
// drawn in greys. A pixel of (0, 160, 0) counts; (200, 220, 200) does not.
int Greenish(const QImage& img) {
    int count = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            count += c.green() > c.red() + 60 && c.green() > c.blue() + 60 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

// Each test builds its own dialog on the stack, with m_owner as parent. The dialog is therefore
// destroyed when the test returns, before cleanup() deletes the owner, and the owner never tries
// to delete a stack object as its child.
class tst_CDlgRes : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ownerMustBeTheMainDialog();
    void defaults();
    void buttonsShowTheMask();
    void bestCannotBeUnchecked();
    void okRebuildsTheMask_data();
    void okRebuildsTheMask();
    void cancelChangesNothing();
    void thresholdOutsideRangeIsRefused();
    void picturesFollowTheCheck();
    void gallery();

private:
    // Created in init() and deleted in cleanup(), so it is valid only while a test runs.
    CMyrvexDlg* m_owner = nullptr;
};

void tst_CDlgRes::init() {
    // The settings are shared by all tests in the process, so they are reset before and after each
    // one; a mask left by one test would otherwise change what the next dialog shows.
    ResetProcessSettings();
    m_owner = new CMyrvexDlg;
    m_owner->resize(900, 600);
}

void tst_CDlgRes::cleanup() {
    delete m_owner;
    m_owner = nullptr;
    ResetProcessSettings();
}

void tst_CDlgRes::ownerMustBeTheMainDialog() {
    QWidget other;
    // The check sits in the constructor: a plain QWidget and a null owner both have to throw
    // std::invalid_argument, so no half-built dialog is left to clean up.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CDlgRes dlg(&other));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CDlgRes dlg(nullptr));
    CDlgRes dlg(m_owner);
    QCOMPARE(dlg.parentWidget(), m_owner);
}

void tst_CDlgRes::defaults() {
    CDlgRes dlg(m_owner);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Statistics and Charts"));
    QCOMPARE(dlg.TemplateId(), 139);
    dlg.show();
    QStringList groups;
    for (const QGroupBox* box : dlg.findChildren<QGroupBox*>()) {
        groups << box->title();
    }
    // The comparison covers the order of the groups as well as their titles.
    QCOMPARE(groups, (QStringList{QStringLiteral("Select Statistics"), QStringLiteral("Branch Factor Threshold")}));

    // One button per statistic; the first seven are these, a statistic added later brings its own.
    const QStringList texts = {QStringLiteral("Best && BestToDate"),
                               QStringLiteral("Worst && WorstToDate"),
                               QStringLiteral("Travel Length"),
                               QStringLiteral("Distance"),
                               QStringLiteral("Branch Factor"),
                               QStringLiteral("Start Cities"),
                               QStringLiteral("Resets")};
    // Listed in button order, which is not numeric order: index 1 is 1075 while index 2 is 1049.
    const int ctrlIds[] = {1054, 1075, 1049, 1051, 1050, 1052, 1056};
    QCOMPARE(dlg.ButtonCount(), Stats::Statistics().size());
    QVERIFY(dlg.ButtonCount() >= size_t(texts.size()));
    // The first seven buttons are held to the literals above, later ones to the statistics table.
    // A statistic appended to the table passes without an edit here, while one inserted among the
    // first seven shifts the indexes and fails.
    for (size_t i = 0; i < dlg.ButtonCount(); ++i) {
        const StatisticDef& stat = Stats::Statistics()[i];
        const bool known = i < size_t(texts.size());
        QCOMPARE(dlg.Button(i)->text(), known ? texts[int(i)] : QString::fromUtf8(stat.Caption));
        QCOMPARE(dlg.Button(i)->property("ctrlId").toInt(), known ? ctrlIds[i] : stat.ButtonId);
        // The default mask is 0x01, so just button 0 starts checked.
        QCOMPARE(dlg.Button(i)->isChecked(), i == 0);
        QVERIFY(dlg.Button(i)->isCheckable());
        QVERIFY(dlg.Button(i)->parentWidget()->inherits("QGroupBox"));
    }
    CSliderGdiCtrl* trsh = Slider(&dlg, QStringLiteral("BranchTrsh"));
    QCOMPARE(trsh->CtrlID(), 1053);
    QCOMPARE(trsh->Caption(), QStringLiteral("BRANCH TRSH"));
    QCOMPARE(trsh->Precision(), 3);
    QCOMPARE(trsh->Minimum(), 0.0);
    QCOMPARE(trsh->Maximum(), 1.0);
    // A default of 0.3 shown with precision 3 gives "0.300".
    QCOMPARE(trsh->ValueText(), QStringLiteral("0.300"));
    ClickCancel(&dlg);
}

// Button i stands for bit 1 << i. The first mask is 0x52, bits 1, 4 and 6, so those buttons are
// on, and button 0 joins them although its bit is missing.
void tst_CDlgRes::buttonsShowTheMask() {
    // Bit 0x01 is shown on even when a mask (from a file) lacks it.
    Settings().StatMask = 0x02 | 0x10 | 0x40;
    CDlgRes dlg(m_owner);
    dlg.show();
    const bool expected[] = {true, true, false, false, true, false, true};
    for (size_t i = 0; i < dlg.ButtonCount(); ++i) {
        // The size test comes first so that a button beyond the seven listed is expected to be off
        // instead of reading past the array.
        QCOMPARE(dlg.Button(i)->isChecked(), i < std::size(expected) && expected[i]);
    }
    ClickCancel(&dlg);
    // Every opening reads the mask again.
    Settings().StatMask = 0x01 | 0x20;
    // The same dialog object is shown again. With 0x21, button 1 has to go off and button 5 on,
    // which fails if the mask is read only in the constructor.
    dlg.show();
    QVERIFY(!dlg.Button(1)->isChecked());
    QVERIFY(dlg.Button(5)->isChecked());
    ClickCancel(&dlg);
}

void tst_CDlgRes::bestCannotBeUnchecked() {
    CDlgRes dlg(m_owner);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    MessageRecorder messages;
    // Starts as true so that the later check also fails if the handler never runs.
    bool checkedDuringMessage = true;
    messages.onMessage = [&](const QString&) { checkedDuringMessage = dlg.Button(0)->isChecked(); };
    QTest::mouseClick(dlg.Button(0), Qt::LeftButton);
    QCOMPARE(messages.texts, QStringList{QStringLiteral("This button should be ON all times")});
    QCOMPARE(messages.icons.value(0), QMessageBox::Information);
    // The message comes first, then the button is checked again.
    QVERIFY(!checkedDuringMessage);
    QVERIFY(dlg.Button(0)->isChecked());
    // The keyboard has to take the same path as the mouse: a second message, and the button ends
    // up checked again.
    QTest::keyClick(dlg.Button(0), Qt::Key_Space);
    QCOMPARE(messages.texts.size(), qsizetype(2));
    QVERIFY(dlg.Button(0)->isChecked());
    ClickOk(&dlg);
    QCOMPARE(Settings().StatMask, 0x01);
}

// Every row expects bit 0 in the result. In "stray bits", 0x108 keeps 0x08, loses 0x100 and gains
// 0x01, giving 0x09; that row holds only while 0x100 belongs to no statistic.
void tst_CDlgRes::okRebuildsTheMask_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("after");
    // Buttons 2 and 6 add 0x04 and 0x40 to 0x01, which makes 0x45.
    QTest::newRow("length and resets") << 0x01 << QList<int>{2, 6} << 0x45;
    QList<int> everyOther;
    // Starts at 1 because a click on button 0 brings up the message instead of switching it off.
    for (size_t i = 1; i < Stats::Statistics().size(); ++i) {
        everyOther << int(i);
    }
    QTest::newRow("all") << 0x01 << everyOther << Stats::FullMask();
    QTest::newRow("uncheck worst") << 0x03 << QList<int>{1} << 0x01;
    QTest::newRow("toggled twice") << 0x01 << QList<int>{3, 3} << 0x01;
    // Bits no button stands for are dropped.
    QTest::newRow("stray bits") << (0x100 | 0x08) << QList<int>{} << 0x09;
}

void tst_CDlgRes::okRebuildsTheMask() {
    QFETCH(int, before);
    QFETCH(QList<int>, clicks);
    QFETCH(int, after);
    Settings().StatMask = before;
    CDlgRes dlg(m_owner);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    for (int i : clicks) {
        QTest::mouseClick(dlg.Button(size_t(i)), Qt::LeftButton);
    }
    // Two steps of 0.001 take the threshold from 0.300 to 0.302.
    Key(Slider(&dlg, QStringLiteral("BranchTrsh")), Qt::Key_Right, 2);
    // Clicks change the buttons alone; the stored mask must stay as it was until OK.
    QCOMPARE(Settings().StatMask, before);
    ClickOk(&dlg);
    QCOMPARE(Settings().StatMask, after);
    QCOMPARE(Settings().BranchTrsh, 0.302);
}

void tst_CDlgRes::cancelChangesNothing() {
    CDlgRes dlg(m_owner);
    dlg.show();
    QTest::mouseClick(dlg.Button(1), Qt::LeftButton);
    // End moves the slider to its maximum of 1.0, far from the stored 0.3, so a leaked value would
    // show.
    Key(Slider(&dlg, QStringLiteral("BranchTrsh")), Qt::Key_End);
    ClickCancel(&dlg);
    QCOMPARE(Settings().StatMask, 0x01);
    QCOMPARE(Settings().BranchTrsh, 0.3);
    dlg.show();
    QTest::mouseClick(dlg.Button(1), Qt::LeftButton);
    // Closing the window has to discard the click just as Cancel does.
    dlg.close();
    QCOMPARE(Settings().StatMask, 0x01);
}

// The slider accepts 0.0 to 1.0. A stored 3.0 is not clamped to 1.0: the slider shows 0.3, and OK
// then writes that over the bad value.
void tst_CDlgRes::thresholdOutsideRangeIsRefused() {
    Settings().BranchTrsh = 3.0;
    CDlgRes dlg(m_owner);
    dlg.show();
    QCOMPARE(Slider(&dlg, QStringLiteral("BranchTrsh"))->GetValue(), 0.3);
    ClickOk(&dlg);
    QCOMPARE(Settings().BranchTrsh, 0.3);
}

void tst_CDlgRes::picturesFollowTheCheck() {
    CDlgRes dlg(m_owner);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QPushButton* worst = dlg.Button(1);
    // Has to be grabbed before the click, since it is the unchecked picture that the second one is
    // compared with.
    const QImage off = worst->grab().toImage();
    QTest::mouseClick(worst, Qt::LeftButton);
    const QImage on = worst->grab().toImage();
    // The checked picture is a green box with a tick; the unchecked one has no green at all.
    QCOMPARE(Greenish(off), 0);
    // The limit of 50 pixels is a loose lower bound, so the test does not depend on the exact
    // drawing of the box.
    QVERIFY(Greenish(on) > 50);
    QVERIFY(Greenish(dlg.Button(0)->grab().toImage()) > 50);
    ClickCancel(&dlg);
}

// Saves a picture with buttons 0, 2 and 6 on (mask 0x45). It compares nothing; the window has to
// be exposed first so that there is something painted to save.
void tst_CDlgRes::gallery() {
    Settings().StatMask = 0x01 | 0x04 | 0x40;
    CDlgRes dlg(m_owner);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    SaveGallery(&dlg, QStringLiteral("CDlgRes"));
    ClickCancel(&dlg);
}

// The Q_OBJECT classes are defined in a .cpp file, so the generated moc code has to be included
// below, after their definitions.
QTEST_MAIN(tst_CDlgRes)
#include "tst_CDlgRes.moc"
