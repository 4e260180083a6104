// Graph snapshots from the real main window: every trigger fired by a real run, the snapshot
// window's caption, the Stop box, "View Graph Snapshot" and Apply.
#include "DlgTestUtil.h"
#include "PdfPages.h"
#include "TestContext.h"

#include "app/CMyrvexDlg.h"
#include "controls/slider/CSliderGdiCtrl.h"
#include "params/ProcessSettings.h"
#include "res/MyrvexDlgRes.h"
#include "run/RunTypes.h"
#include "dialogs/CDlgEdges.h"
#include "dialogs/CDlgTrigs.h"
#include "views/CPrnReport.h"
#include "views/CStEdges.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using SliderGdi::CSliderGdiCtrl;

namespace {

// Upper limit in milliseconds for the QTRY waits. Each wait ends as soon as its condition holds,
// so the length only costs time when a test fails.
constexpr int kRunTimeout = 30000;

// Polls for about 20 s.
void When(std::function<bool()> ready, std::function<void()> act) {
    dlgtest::When(std::move(ready), std::move(act), 2000);
}

// Clicks 8 pixels in from the left edge at half height, where the indicator is drawn. The centre
// of a box stretched wider than its text can lie outside the area that reacts to a click.
void ClickBox(QAbstractButton* box) {
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

/** What to choose in the triggers dialog. */
struct Choice {
    // Object name of the radio button to click; it also ends the name of the gallery picture.
    const char* radio;
    bool continueRun = false; // click "Continue Run" back on after the choice cleared it
    // Clicks "checkRenew" once. The click toggles, so it turns renewal on only when the box starts
    // out cleared.
    bool renew = false;
    // Value for the epoch slider. Zero or less, such as the default -1, leaves the slider as the
    // dialog set it.
    int epoch = -1;
};

} // namespace

// Each test drives a fresh main window through its own buttons and menu. The usual path is
// Apply(), ChooseTrigger(), a click on Run or Step, WaitForSnapshot(), then checks on the snapshot
// window and the main window's colony. The m_ flags carry what was seen inside the modal triggers
// dialog back to the test, since that dialog is gone by the time the test can look.
class tst_CMyrvexDlgSnapshots : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stopAtSelectedEpoch();
    void bestToDateRenewed();
    void worstToDateContinues();
    void beforeReset();
    void afterMutation();
    void immediatelyDuringARun();
    void immediatelyOutsideARun();
    void immediatelyNeedsAnEpoch();
    void closeViewAgainAndApply();
    void printReportToPdf();

private:
    // Finds a descendant of the main window by object name. An unknown name ends the whole test
    // program through qFatal, so callers use the result without a null check.
    template <typename T> T* Find(const char* name) const {
        T* w = m_dlg->findChild<T*>(QString::fromLatin1(name));
        if (w == nullptr) {
            qFatal("no control %s", name);
        }
        return w;
    }
    QAction* Action(int command) const {
        return dlgtest::MenuCommand(Find<QMenu>("menuOptions"), command);
    }
    // Runs an options menu command with real clicks: one on the button that opens the menu, one on
    // the entry.
    void PickOption(int command) {
        QAction* action = Action(command);
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        auto* menu = Find<QMenu>("menuOptions");
        // Queued before the button is clicked, because an open menu can hold that click until it
        // closes. The entry is then clicked from the event loop of the menu.
        When([menu] { return menu->isVisible(); },
             [menu, action] {
                 QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                 // A menu still open after the click is closed here, so that it cannot keep the
                 // click on btnOptions waiting.
                 if (menu->isVisible()) {
                     menu->close();
                 }
             });
        QTest::mouseClick(Find<QPushButton>("btnOptions"), Qt::LeftButton);
    }
    /** Answers the next triggers dialog with the choice and OK. */
    void AnswerTriggers(const Choice& c) {
        // Cleared first, so an answer given to an earlier dialog cannot satisfy the wait in
        // ChooseTrigger().
        m_answered = false;
        // The dialog is modal and the test has no pointer to it, so it is recognised as the active
        // modal widget once it is up.
        When([] { return qobject_cast<CDlgTrigs*>(QApplication::activeModalWidget()) != nullptr; },
             [this, c] {
                 auto* dlg = qobject_cast<CDlgTrigs*>(QApplication::activeModalWidget());
                 auto* radio = dlg->findChild<QRadioButton*>(QString::fromLatin1(c.radio));
                 // Recorded before the click: clicking a disabled button does nothing and would
                 // leave no sign that the trigger was unavailable.
                 m_radioEnabled = radio->isEnabled();
                 ClickBox(radio);
                 auto* cont = dlg->findChild<QCheckBox*>(QStringLiteral("checkContinueRun"));
                 // Read between the radio click and any click on the box itself, so it shows the
                 // state in which the choice left "Continue Run".
                 m_continueClearedByChoice = !cont->isChecked();
                 // The click toggles, so it switches the box on only because the choice has just
                 // cleared it.
                 if (c.continueRun) {
                     ClickBox(cont);
                 }
                 if (c.renew) {
                     ClickBox(dlg->findChild<QCheckBox*>(QStringLiteral("checkRenew")));
                 }
                 if (c.epoch > 0) {
                     dlg->findChild<CSliderGdiCtrl*>(QStringLiteral("sliderTriggerEpoch"))->SetValue(c.epoch);
                 }
                 // The picture has to be taken before OK, which closes the dialog.
                 dlgtest::SaveGallery(dlg, QStringLiteral("main_trigs_") + QString::fromLatin1(c.radio));
                 QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
                 // Set last, when the other recorded flags are already filled in.
                 m_answered = true;
             });
    }
    // The answer is queued before the command is picked, as the modal dialog may hold the picking
    // call until it closes. The wait also covers a dialog that opens only later, as it does during
    // a run.
    void ChooseTrigger(const Choice& c) {
        AnswerTriggers(c);
        PickOption(ID_OPTIONS_SNAPSHOTSETTINGS);
        QTRY_VERIFY_WITH_TIMEOUT(m_answered, kRunTimeout);
    }
    // Sets up a problem with the given number of cities. RS_READY is compared right after the
    // click, without a wait, so applying has to finish inside the click.
    void Apply(int cities = 20) {
        Find<QComboBox>("comboCitiesGen")->setCurrentIndex(1);
        Find<CSliderGdiCtrl>("sliderCitiesNum")->SetValue(cities);
        QTest::mouseClick(Find<QPushButton>("btnApply"), Qt::LeftButton);
        QCOMPARE(m_dlg->GetRunState(), int(RS_READY));
    }
    // Looks the window up anew each time, because it does not exist before the first snapshot and
    // is destroyed by Apply. A hidden window is still found.
    CDlgEdges* Snapshot() const {
        return m_dlg->findChild<CDlgEdges*>();
    }
    // A closed snapshot window is only hidden, so finding it is not enough; it must be visible
    // too.
    void WaitForSnapshot() {
        QTRY_VERIFY_WITH_TIMEOUT(Snapshot() != nullptr && Snapshot()->isVisible(), kRunTimeout);
    }
    // Ends a stopped or stepped run, whose worker is still there, so that the window is not
    // destroyed or used further with a worker behind it. Does nothing when there is no worker.
    void CancelAndWait() {
        if (m_dlg->HasWorker()) {
            QTest::mouseClick(Find<QPushButton>("btnCancelRun"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!m_dlg->HasWorker(), kRunTimeout);
        }
    }

    std::unique_ptr<CMyrvexDlg> m_dlg;
    // Texts of the messages from the main window and the dialogs, collected instead of shown.
    QStringList m_messages;
    bool m_answered = false;
    bool m_radioEnabled = false;
    bool m_continueClearedByChoice = false;
};

void tst_CMyrvexDlgSnapshots::init() {
    ResetProcessSettings();
    m_messages.clear();
    m_dlg = std::make_unique<CMyrvexDlg>();
    // Answers Ok at once, so that no message box can block a test.
    m_dlg->SetMessageHandler([this](QMessageBox::Icon, const QString& text) {
        m_messages << text;
        return int(QMessageBox::Ok);
    });
    // This handler is not tied to the window and captures this, so cleanup() has to remove it.
    SetDlgMessageHandler([this](QWidget*, QMessageBox::Icon, const QString& text) { m_messages << text; });
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
}

// The window goes first, while the dialog message handler is still in place to catch anything said
// on closing.
void tst_CMyrvexDlgSnapshots::cleanup() {
    m_dlg.reset();
    SetDlgMessageHandler({});
    ResetProcessSettings();
}

// Follows one trigger through its whole life: the run halts at epoch 250, the Stop box offers to
// resume, and the resumed run reaches its end with the snapshot still showing epoch 250.
void tst_CMyrvexDlgSnapshots::stopAtSelectedEpoch() {
    Apply();
    QVERIFY(!Action(ID_OPTIONS_VIEWSNAPSHOT)->isEnabled());
    ChooseTrigger({"radioAtEpoch", false, false, 250});
    QVERIFY(m_continueClearedByChoice);
    QTest::mouseClick(Find<QPushButton>("btnRun"), Qt::LeftButton);
    WaitForSnapshot();
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STOPPED), kRunTimeout);
    QCOMPARE(Snapshot()->windowTitle(), QStringLiteral("Snapshot of seleced epoch"));
    // The snapshot and the live colony both stand at 250, so the run halted in the very epoch that
    // was captured and not one later.
    QCOMPARE(Snapshot()->Snapshot().Curr_Epoch, 250);
    QCOMPARE(m_dlg->Colony().Curr_Epoch, 250);
    auto* stop = Find<QPushButton>("checkStop");
    QVERIFY(stop->isChecked());
    QCOMPARE(stop->text(), QStringLiteral("Resume Run"));
    // The command stays off while the window is open. closeViewAgainAndApply() shows that closing
    // the window turns it on.
    QVERIFY(!Action(ID_OPTIONS_VIEWSNAPSHOT)->isEnabled());
    QCOMPARE(Snapshot()->findChild<QListWidget*>()->currentItem()->text(), QStringLiteral("BestForIter"));
    // Placed right of the main window's middle, on the screen.
    const QRect work = Snapshot()->screen()->availableGeometry();
    // Only the top left corner is compared, against the screen area that excludes task bars and
    // docks.
    QVERIFY(work.contains(Snapshot()->frameGeometry().topLeft()));
    dlgtest::SaveGallery(Snapshot(), QStringLiteral("main_snapshot_epoch"));
    // The trigger is spent: resuming runs to the end without another snapshot.
    Snapshot()->CloseWindow();
    // The Stop box is checked after the trigger fired; clicking it again clears it and lets the
    // worker go on.
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);
    QVERIFY(Snapshot()->isHidden());
    QCOMPARE(Snapshot()->Snapshot().Curr_Epoch, 250);
}

void tst_CMyrvexDlgSnapshots::bestToDateRenewed() {
    Apply();
    // "Continue Run" is switched back on, so the run ends in RS_READY and does not halt in
    // RS_STOPPED at an improvement.
    ChooseTrigger({"radioBestToDate", true, true});
    QTest::mouseClick(Find<QPushButton>("btnRun"), Qt::LeftButton);
    WaitForSnapshot();
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);
    QCOMPARE(Snapshot()->windowTitle(), QStringLiteral("Snapshot on change of the best to date ant"));
    // Renewed after every improvement: the last snapshot holds the run's best tour.
    const CColony& snap = Snapshot()->Snapshot();
    QCOMPARE(snap.Ants.at(Ant_BestToDate).TravelLength, m_dlg->Colony().Ants.at(Ant_BestToDate).TravelLength);
    // An epoch above 1 shows that later improvements replaced the snapshot. Without renewal, the
    // first one would have stayed.
    QVERIFY(snap.Curr_Epoch > 1);
    QVERIFY(m_messages.isEmpty());
}

void tst_CMyrvexDlgSnapshots::worstToDateContinues() {
    Apply();
    // Not renewed: the first change of the worst to date ant (epoch 1) is the snapshot.
    ChooseTrigger({"radioWorstToDate", true, false});
    QTest::mouseClick(Find<QPushButton>("btnRun"), Qt::LeftButton);
    WaitForSnapshot();
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);
    QCOMPARE(Snapshot()->windowTitle(), QStringLiteral("Snapshot of change of the worst to date ant"));
    QCOMPARE(Snapshot()->Snapshot().Curr_Epoch, 1);
    // With the settings left by init() a run takes 1000 epochs, so the snapshot at epoch 1 did not
    // cut it short.
    QCOMPARE(m_dlg->Colony().Curr_Epoch, 1000);
}

void tst_CMyrvexDlgSnapshots::beforeReset() {
    Apply();
    // Every epoch counts as converged, so the first epoch resets.
    Settings().RstAllowed = true;
    Settings().RstTrsh = 20;
    Settings().RstCntTrsh = 3;
    Settings().RstAction = RST_RESET;
    // Chosen after the settings are in place, because the trigger is expected to be selectable
    // once resets are allowed.
    ChooseTrigger({"radioBeforeReset"});
    QVERIFY(m_radioEnabled);
    QTest::mouseClick(Find<QPushButton>("btnRun"), Qt::LeftButton);
    WaitForSnapshot();
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STOPPED), kRunTimeout);
    QCOMPARE(Snapshot()->windowTitle(), QStringLiteral("Snapshot before reset"));
    // With RstCntTrsh at 3 the first reset falls in epoch 3. LastReset is already 3 and
    // NumOfResets already 1, so the snapshot is taken after these two fields are updated.
    QCOMPARE(Snapshot()->Snapshot().Curr_Epoch, 3);
    QCOMPARE(Snapshot()->Snapshot().LastReset, 3);
    QCOMPARE(Snapshot()->Snapshot().NumOfResets, 1);
    CancelAndWait();
}

void tst_CMyrvexDlgSnapshots::afterMutation() {
    Apply();
    Settings().MutAllowed = true;
    // A period of 50 puts the first mutation in epoch 50, which is the epoch the snapshot must
    // carry.
    Settings().MutPeriod = 50;
    Settings().MutRstTrsh = 0;
    ChooseTrigger({"radioAfterMutation"});
    QVERIFY(m_radioEnabled);
    QTest::mouseClick(Find<QPushButton>("btnRun"), Qt::LeftButton);
    WaitForSnapshot();
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STOPPED), kRunTimeout);
    QCOMPARE(Snapshot()->windowTitle(), QStringLiteral("Snapshot after mutation"));
    QCOMPARE(Snapshot()->Snapshot().Curr_Epoch, 50);
    CancelAndWait();
}

void tst_CMyrvexDlgSnapshots::immediatelyDuringARun() {
    // 10000 epochs with 100 cities make the run long enough to be still going when the dialog is
    // answered.
    Find<CSliderGdiCtrl>("sliderMaxTests")->SetValue(10000);
    Apply(100);
    QTest::mouseClick(Find<QPushButton>("btnRun"), Qt::LeftButton);
    // One epoch must be complete first, because "radioNow" is disabled before that, as
    // immediatelyNeedsAnEpoch() shows.
    QTRY_VERIFY_WITH_TIMEOUT(m_dlg->Colony().Curr_Epoch > 0, kRunTimeout);
    // Deferred to the next pause, then fired at the end of the next epoch.
    ChooseTrigger({"radioNow"});
    WaitForSnapshot();
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STOPPED), kRunTimeout);
    QCOMPARE(Snapshot()->windowTitle(), QStringLiteral("Snapshot of current state"));
    QCOMPARE(Snapshot()->Snapshot().Curr_Epoch, m_dlg->Colony().Curr_Epoch);
    // An epoch below the limit of 10000 proves that the trigger cut into the run and did not just
    // catch its end.
    QVERIFY(Snapshot()->Snapshot().Curr_Epoch < 10000);
    CancelAndWait();
}

// A single step gives the colony one epoch and then rests. The snapshot must then appear from the
// dialog's OK alone, with no further click on Run or Step.
void tst_CMyrvexDlgSnapshots::immediatelyOutsideARun() {
    Apply();
    QTest::mouseClick(Find<QPushButton>("btnStep"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    ChooseTrigger({"radioNow"});
    QVERIFY(m_radioEnabled);
    WaitForSnapshot();
    QCOMPARE(Snapshot()->windowTitle(), QStringLiteral("Snapshot of current state"));
    QCOMPARE(Snapshot()->Snapshot().Curr_Epoch, 1);
    auto* stop = Find<QPushButton>("checkStop");
    // The Stop box is checked here too, although the colony was resting after a step and no run
    // was in progress.
    QVERIFY(stop->isChecked());
    QCOMPARE(stop->text(), QStringLiteral("Resume Run"));
    // The graph view shows the best ant of the epoch from its start city, coloured.
    CStEdges* view = Snapshot()->GraphView();
    QCOMPARE(view->SourceId(), Snapshot()->Snapshot().Ants.at(Ant_LastIterBest).Graph.Props().StartID);
    dlgtest::SaveGallery(Snapshot(), QStringLiteral("main_snapshot_now"));
    CancelAndWait();
}

// Before the first epoch there is no state to show: the radio button is disabled, the click on it
// has no effect, and OK creates no snapshot window.
void tst_CMyrvexDlgSnapshots::immediatelyNeedsAnEpoch() {
    Apply();
    ChooseTrigger({"radioNow"});
    QVERIFY(!m_radioEnabled);
    QVERIFY(Snapshot() == nullptr);
}

void tst_CMyrvexDlgSnapshots::closeViewAgainAndApply() {
    Apply();
    QTest::mouseClick(Find<QPushButton>("btnStep"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    ChooseTrigger({"radioNow"});
    WaitForSnapshot();
    // The worker left over from the step is ended first, so the rest of the test deals with the
    // window alone.
    CancelAndWait();
    QTest::mouseClick(Snapshot()->findChild<QPushButton*>(QStringLiteral("btnCloseWindow")), Qt::LeftButton);
    QVERIFY(Snapshot()->isHidden());
    QVERIFY(Action(ID_OPTIONS_VIEWSNAPSHOT)->isEnabled());
    PickOption(ID_OPTIONS_VIEWSNAPSHOT);
    QTRY_VERIFY_WITH_TIMEOUT(Snapshot()->isVisible(), kRunTimeout);
    QVERIFY(!Action(ID_OPTIONS_VIEWSNAPSHOT)->isEnabled());
    // Still epoch 1: the command shows the kept snapshot again and does not take a new one.
    QCOMPARE(Snapshot()->Snapshot().Curr_Epoch, 1);
    // Apply ends the window.
    QTest::mouseClick(Find<QPushButton>("btnApply"), Qt::LeftButton);
    // Tested without a wait, so Apply must delete the window at once. Hiding it or deleting it
    // later would still let Snapshot() find it.
    QVERIFY(Snapshot() == nullptr);
    QVERIFY(!Action(ID_OPTIONS_VIEWSNAPSHOT)->isEnabled());
}

void tst_CMyrvexDlgSnapshots::printReportToPdf() {
    Apply();
    QTest::mouseClick(Find<QPushButton>("btnRun"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    // Takes the place of the print dialog: it directs the printer to a PDF file, and returning
    // true lets the printing go ahead.
    CPrnReport::SetPrintSetup([&](QPrinter& printer, bool& selectionOnly) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        selectionOnly = false;
        return true;
    });
    PickOption(ID_OPTIONS_PRINTREPORT);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), kRunTimeout);
    // The hook holds path by reference, so it is removed before path goes out of scope.
    CPrnReport::SetPrintSetup({});
    // The first page and one page of the 20-row tour table.
    QCOMPARE(pdftest::PageCount(path), 2);
    // The temporary directory is deleted with the report at the end of the test. A copy is kept
    // when this variable names a folder.
    const QByteArray keep = qgetenv("MYRVEX_GALLERY");
    if (!keep.isEmpty()) {
        QFile::copy(path, QString::fromLocal8Bit(keep) + QStringLiteral("/report.pdf"));
    }
}

QTEST_MAIN(tst_CMyrvexDlgSnapshots)
#include "tst_CMyrvexDlgSnapshots.moc"
