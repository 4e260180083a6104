/*
 * Drives the program's main window through its own controls with simulated mouse and keyboard
 * input, then checks run state, status texts, colony data, charts and painted pixels. init()
 * builds a fresh window for each test row over reset process settings and routes message boxes
 * into m_messages, so none of them blocks. A modal dialog or menu can hold the caller in its own
 * event loop, so its answer has to be queued before the click that opens it. Runs happen in a
 * worker, and tests wait for its notices by polling the run state. cleanup() destroys the window
 * before it takes the hooks off.
 */
#include "DlgTestUtil.h"
#include "TestContext.h"

#include "MyrvexVersion.h"
#include "dialogs/CDlgPlacement.h"
#include "controls/label/CElidedLabel.h"
#include "app/CMyrvexDlg.h"
#include "app/CRunViewAdapter.h"
#include "app/MainLayout.h"
#include "commands/CFileCommand.h"
#include "dialogs/CDlgCharts.h"
#include "dialogs/CDlgRes.h"
#include "dialogs/CDlgResearch.h"
#include "controls/chart/CChartContainer.h"
#include "controls/chart/ChartCommands.h"
#include "controls/slider/CSliderGdiCtrl.h"
#include "engine/CAlgRegistry.h"
#include "engine/CMMASTravel.h"
#include "engine/LocalSearch.h"
#include "params/ProcessSettings.h"
#include "dialogs/CDlgMut.h"
#include "dialogs/CDlgParamBase.h"
#include "dialogs/CDlgRst.h"
#include "res/MyrvexDlgRes.h"
#include "run/RunTypes.h"
#include "stats/CStatistics.h"
#include "stats/StatRegistry.h"
#include "stats/StatisticTable.h"
#include "views/CCitiesChart.h"
#include "dialogs/CDlgTrigs.h"
#include "views/CPrnReport.h"
#include "views/CStCities.h"
#include "views/CStRes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iterator>
#include <memory>
#include <set>

using SliderGdi::CSliderGdiCtrl;

namespace {

// One message that the window or an option dialog wanted to show. Questions are recorded here as
// well, so a test that requires an empty list also proves that nothing was asked.
struct Message {
    QMessageBox::Icon icon;
    QString text;
};

// Upper limit in milliseconds for waiting on the worker. The QTRY macros return as soon as their
// condition holds, so the large value costs time only in a failing test.
constexpr int kRunTimeout = 20000;

/** Answers the next modal placement dialog with a choice (or Cancel when choice < 0). */
void AnswerPlacement(int choice) {
    // Must be called before the selection that opens the dialog, because that selection does not
    // return until the dialog is closed. The function object holds a pointer to itself so that it
    // can queue itself again. It has no limit on attempts, so a dialog has to follow.
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [choice, attempt] {
        // The cast gives null both when no modal widget is open and when a different dialog is in
        // front; either way the next look is 10 ms later.
        auto* dlg = qobject_cast<CDlgPlacement*>(QApplication::activeModalWidget());
        if (dlg == nullptr) {
            QTimer::singleShot(10, *attempt);
            return;
        }
        if (choice < 0) {
            dlg->reject();
            return;
        }
        // Indexed by the choice, so the order must follow the values of CDlgPlacement's choices,
        // and 2 is the highest value allowed.
        const char* names[3] = {"radioAutomatic", "radioRandom", "radioUseExisting"};
        auto* radio = dlg->findChild<QRadioButton*>(QString::fromLatin1(names[choice]));
        // A disabled radio button is left alone, and accept() then confirms whatever the dialog
        // has selected.
        if (radio->isEnabled()) {
            QTest::mouseClick(radio, Qt::LeftButton);
        }
        dlg->accept();
    };
    // With a delay of 0 the first attempt runs when an event loop next turns, at the earliest
    // inside the dialog's own exec().
    QTimer::singleShot(0, *attempt);
}

// Polls for about 10 s.
void When(std::function<bool()> ready, std::function<void()> act) {
    dlgtest::When(std::move(ready), std::move(act), 1000);
}

/** Acts on the next modal dialog of type Dlg once its exec() runs; act must close it. */
template <typename Dlg> void OnModal(std::function<void(Dlg*)> act) {
    // The widget is looked up again when act runs instead of being kept from the test before it.
    // qobject_cast also accepts derived classes, so OnModal<CDlgParamBase> catches whichever
    // parameter dialog opens.
    When([] { return qobject_cast<Dlg*>(QApplication::activeModalWidget()) != nullptr; },
         [act] { act(qobject_cast<Dlg*>(QApplication::activeModalWidget())); });
}

/** Clicks a check box or radio button on its box, where a click toggles it. */
void ClickCheckBox(QAbstractButton* box) {
    // Without a point QTest clicks the centre of the widget, which in a box stretched wider than
    // its text lies outside the part that toggles. Eight pixels from the left edge at half height
    // falls on the indicator.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

/** Names of the charts a container holds, sorted. */
QStringList ChartNames(const CChartContainerData& charts) {
    QStringList names;
    for (const auto& [index, chart] : charts.GetCharts()) {
        names << QString::fromStdString(chart.GetName());
    }
    // The container is ordered by chart index and ChartNamesOfMask by statistic; both sort, so
    // that their lists can be compared directly.
    names.sort();
    return names;
}

/** The charts the statistics of a mask draw, sorted (the start cities draw none). */
QStringList ChartNamesOfMask(int32_t mask) {
    QStringList names;
    for (const StatisticDef& def : Stats::Statistics()) {
        // A statistic counts when its bit is in the mask and it draws charts, and it may name
        // several. Mask 0x17 has four bits set and gives the ten charts (2 + 2 + 3 + 3) that
        // statisticsDialogDrivesApply counts.
        if ((mask & def.Bit()) != 0 && def.Charted) {
            // A statistic is created just to be asked for its chart names and is deleted at the
            // end of this pass; the expected names therefore follow the registry and need no list
            // here.
            const std::unique_ptr<CTStatBase> stat = StatRegistry::Instance().Create(def.Id);
            for (const std::string& name : stat->GetNames()) {
                names << QString::fromStdString(name);
            }
        }
    }
    names.sort();
    return names;
}

/** How many distinct pheromone levels the edges no working ant traveled in the last epoch carry. */
size_t UntraveledPherLevels(const CColony& colony) {
    // Works in two passes: first the edges in the ants' paths are collected, then the pheromone
    // values of the remaining edges go into a set. Call it while the worker is waiting or gone, as
    // its callers do, since it reads the colony directly.
    const CColonyGraph& g = colony.Graph;
    std::set<int32_t> traveled;
    for (int32_t k = 0; k < kAntsNumber; ++k) {
        const CAntPath& path = colony.Ants.at(k).Travel_Path;
        // Starts at 1 because a step joins entries i - 1 and i. A closed path of 21 entries gives
        // 20 edges, and an empty or single-entry path gives none.
        for (size_t i = 1; i < path.size(); ++i) {
            traveled.insert(g.FindEdge(path.Id(i - 1), path.Id(i)));
        }
    }
    // The set compares doubles exactly. That works because edges that started equal and went
    // through the same evaporation hold identical values; any other treatment of one edge adds a
    // level.
    std::set<double> levels;
    for (int32_t e = 0; e < g.EdgeCount(); ++e) {
        if (traveled.count(e) == 0) {
            levels.insert(g.Pher(e));
        }
    }
    return levels.size();
}

/** Calls beforeNotice before the window handles each run notice: the worker has posted it and
 *  waits in its pause. */
class NoticeWatcher : public QObject {
public:
    // May be empty, and then the filter does nothing. Whatever it captures must outlive the time
    // the filter is installed.
    std::function<void()> beforeNotice;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A queued slot call arrives as a MetaCall event. The filter sits on the application and
        // sees events for many objects, so the cheap tests come first and the cast last.
        if (event->type() == QEvent::MetaCall && beforeNotice && dynamic_cast<CRunViewAdapter*>(watched) != nullptr) {
            beforeNotice();
        }
        // Returning false lets the event go on to its receiver, so the window still handles the
        // notice, right after the hook.
        return false;
    }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, and init() and cleanup() run around each row of it. One
// object serves the whole program, so members keep their values from test to test unless init()
// resets them.
class tst_CMyrvexDlg : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpState();
    void enablingTables_data();
    void enablingTables();
    void applyEachGenerationType_data();
    void applyEachGenerationType();
    void placementDialogOffersTheExistingMap();
    void manualPlacementByDrag();
    void runToTheEnd();
    void stepStopResumeCancel();
    void stopHoldsAtEveryKindOfPause();
    void deferredCommandDuringRun();
    void commandsThatNeedData();
    void recordText();
    void recordDisplayShowsTheAnt();
    void slideShowOrder();
    void errorsAreShownNotThrown();
    void closingDuringARun();
    void algorithmChoiceNeedsApply();
    void mutationsFromTheMenu();
    void researchOptionsFromTheMenu();
    void resetFromTheMenu();
    void resetQuestionOnApply_data();
    void resetQuestionOnApply();
    void statisticsDialogDrivesApply();
    void viewChartsShowsACopy();
    void hiddenChartsLeaveTheValueRange();
    void viewChartsDeferredDuringRun();
    void editAntOptions_data();
    void editAntOptions();
    void aboutBoxShowsTheVersionAndTheIcon();
    void algorithmChangeRefusedWhileARunExists();
    void commandsReadTheEpochUnderTheLock();
    void rightClicksOpenNoMenu();
    void aboutFromTheMenuAndF1();
    void escapeDoesNothing();
    void closingAsksFirst_data();
    void closingAsksFirst();
    void firstStepDrawsItsPoint();
    void fitsA1280By720Screen();
    void statusPartsStayPut();
    void placementTitleFits();

private:
    // A missing name ends the whole program, since the callers use the result at once without a
    // null check. QVERIFY can't be used here: it returns without a value, and this function has to
    // return a pointer.
    template <typename T> T* Find(const char* name) const {
        T* w = m_dlg->findChild<T*>(QString::fromLatin1(name));
        if (w == nullptr) {
            qFatal("no control %s", name);
        }
        return w;
    }
    QPushButton* Button(const char* name) const {
        return Find<QPushButton>(name);
    }
    // The status bar has parts 0 to 3: the main message, mutations, reset and the clock.
    QString Status(int part) const {
        return Find<QLabel>(qPrintable(QStringLiteral("status%1").arg(part)))->text();
    }
    // Looks the command up without opening the menu. trigger() on the result calls the command
    // directly, which the tests use during a run; PickOption goes through the visible menu.
    QAction* Action(int command) const {
        return dlgtest::MenuCommand(Find<QMenu>("menuOptions"), command);
    }
    void Click(const char* button) {
        QPushButton* b = Button(button);
        // A click on a disabled button would be ignored without a sign, so this is checked first.
        // A failure leaves just this helper: the test is marked as failed, and its following lines
        // still run.
        QVERIFY2(b->isEnabled(), button);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Items used here are 0 automatic, 1 random, 2 manual and 6 the existing map; item 6 exists
    // only after an Apply. Choosing 2 opens the modal placement dialog, so its answer must be
    // queued first. Choosing the current item again signals no change.
    void SelectGen(int item) {
        Find<QComboBox>("comboCitiesGen")->setCurrentIndex(item);
    }
    void SetSlider(const char* name, double value) {
        Find<CSliderGdiCtrl>(name)->SetValue(value);
    }
    // Looks for the exact text anywhere in the list, for tests where other messages may have come
    // as well.
    bool HasMessage(const QString& text) const {
        for (const Message& m : m_messages) {
            if (m.text == text) {
                return true;
            }
        }
        return false;
    }
    /** Picks a command from the "Options..." button's menu with the mouse, as a person does. */
    void PickOption(int command) {
        QAction* action = Action(command);
        // A disabled item would not react to the click, so the command's state is checked before
        // the menu is opened.
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        auto* menu = Find<QMenu>("menuOptions");
        // Queued before the button is clicked, because the press can stay in the menu's event loop
        // until the menu closes. The item's rectangle is also asked for only once the menu is
        // visible and laid out.
        When([menu] { return menu->isVisible(); },
             [menu, action] {
                 QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                 if (menu->isVisible()) {
                     menu->close(); // never leave the test stuck in the menu's loop
                 }
             });
        QTest::mouseClick(Button("btnOptions"), Qt::LeftButton);
    }
    // Runs one epoch and waits until the worker pauses after it. The click changes the state to
    // RS_STEPPING at once, so the wait cannot be satisfied by an RS_STEP_DONE left from the step
    // before. The worker stays alive afterwards; a test that needs it gone must cancel the run.
    void Step() {
        Click("btnStep");
        QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    }
    /** "Stop At Sel. Epoch" through the triggers dialog, while no worker runs an epoch. */
    void ChooseEpochTrigger(int32_t epoch, bool continueRun) {
        bool answered = false;
        OnModal<CDlgTrigs>([&answered, epoch, continueRun](CDlgTrigs* dlg) {
            ClickCheckBox(dlg->findChild<QRadioButton*>(QStringLiteral("radioAtEpoch")));
            auto* cont = dlg->findChild<QCheckBox*>(QStringLiteral("checkContinueRun"));
            // A click toggles the box, so it is made only when the box doesn't show the wanted
            // value yet.
            if (cont->isChecked() != continueRun) {
                ClickCheckBox(cont);
            }
            dlg->findChild<CSliderGdiCtrl*>(QStringLiteral("sliderTriggerEpoch"))->SetValue(epoch);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
            answered = true;
        });
        PickOption(ID_OPTIONS_SNAPSHOTSETTINGS);
        // The queued answer writes to a local variable of this function, so the function waits
        // here for the answer instead of returning right after the menu click.
        QTRY_VERIFY_WITH_TIMEOUT(answered, kRunTimeout);
    }
    // A reference to the live data: counts read through it later include the points of later
    // epochs.
    const CChartContainerData& MainCharts() const {
        return Find<CChartContainer>("chartContainer")->Data();
    }
    // Leaves the window in RS_READY with a new colony and no worker. It can't be used while a run
    // exists, because Apply is disabled then. If the reset statistic is selected while resets are
    // off, Apply opens a modal dialog, and its answer has to be queued first.
    void ApplyRandom() {
        SelectGen(1);
        Click("btnApply");
        QCOMPARE(m_dlg->GetRunState(), int(RS_READY));
    }

    /** Clicks on the window as the platform delivers it, so context menus follow as they would. */
    void WindowClick(QWidget* w, Qt::MouseButton button, QPoint at, bool twice = false) {
        // The click is sent to the window, not to the widget, so Qt itself finds the child under
        // the point and adds the context menu event a right click brings. A click sent straight to
        // the widget would leave that event out and prove nothing about menus.
        const QPoint inWindow = w->mapTo(m_dlg.get(), at);
        if (twice) {
            QTest::mouseDClick(m_dlg->windowHandle(), button, Qt::NoModifier, inWindow);
        } else {
            QTest::mouseClick(m_dlg->windowHandle(), button, Qt::NoModifier, inWindow);
        }
    }

    // Created by init(). A test may destroy it early, as closingDuringARun does; the reset in
    // cleanup() then has nothing left to do.
    std::unique_ptr<CMyrvexDlg> m_dlg;
    // In order of arrival. Tests clear it before the part whose messages they count.
    QList<Message> m_messages;
    int m_answer = QMessageBox::Ok; // to the question before closing
};

void tst_CMyrvexDlg::init() {
    // The file commands keep their last folders in the program's settings: not the user's here.
    static QTemporaryDir settings;
    // Affects only QSettings objects created later, so it comes before the window is built. The
    // directory is static: it serves the tests together and is removed when the program ends.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    // These settings belong to the process and outlive a window. They are put back before the
    // window is built, so that a mask or option set by one test doesn't reach the next.
    ResetProcessSettings();
    m_messages.clear();
    m_dlg = std::make_unique<CMyrvexDlg>();
    m_dlg->SetMessageHandler([this](QMessageBox::Icon icon, const QString& text) {
        m_messages.append({icon, text});
        // A question gets the answer the test has chosen in m_answer; any other message is taken
        // as confirmed.
        return icon == QMessageBox::Question ? m_answer : int(QMessageBox::Ok);
    });
    // The option dialogs' own boxes land in the same list.
    SetDlgMessageHandler([this](QWidget*, QMessageBox::Icon icon, const QString& text) {
        m_messages.append({icon, text});
    });
    m_dlg->show();
    // The tests use pixel positions, repaints and grabbed images, so they start only when the
    // window is really on the screen with its layout done.
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
}

// Runs after a failed test too. The window goes first, while the handlers are still in place, so a
// message raised during its destruction would not open a real box. File dialog hooks capture local
// variables of the test that set them, so they are taken off here even when that test ended early.
void tst_CMyrvexDlg::cleanup() {
    m_dlg.reset();
    CFileCommand::SetDialogHook({});
    SetDlgMessageHandler({});
    ResetProcessSettings();
}

// Pins the defaults on which other tests build without setting them: random generation, 20 cities,
// 1000 epochs and BestForIter as the record shown.
void tst_CMyrvexDlg::startUpState() {
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("Ant Colony Algorithm"));
    QCOMPARE(m_dlg->GetRunState(), int(RS_CONFIG));
    QVERIFY(Button("btnApply")->isEnabled());
    QVERIFY(Button("btnEditOptions")->isEnabled());
    for (const char* b : {"btnRun", "btnStep", "checkStop", "btnCancelRun"}) {
        QVERIFY2(!Button(b)->isEnabled(), b);
    }
    QVERIFY(Button("checkStop")->isCheckable());
    QVERIFY(!Button("checkStop")->isChecked());
    QCOMPARE(Button("checkStop")->text(), QStringLiteral("Stop"));

    const QStringList status{QStringLiteral("To begin select settings and click 'Apply'"),
                             QStringLiteral("Mutations not enabled"), QStringLiteral("Reset not enabled"),
                             QStringLiteral("00:00")};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(Status(i), status[i]);
    }

    // The six sliders: caption, precision, range and default.
    struct SliderCase {
        const char* name;
        const char* caption;
        int precision;
        double lo, hi, value;
    };
    const SliderCase sliders[] = {
        {"sliderAlpha", "ALPHA", 3, 0.2, 5.0, 1.0},
        {"sliderBeta", "BETA", 3, 0.2, 5.0, 1.0},
        {"sliderEvap", "EVAPORATION", 3, 0.0, 0.8, 0.1},
        {"sliderExtent", "CITIES EXTENT", 1, 1.0, 100.0, 1.0},
        {"sliderCitiesNum", "NUMBER OF CITIES", 0, 10, 100, 20},
        {"sliderMaxTests", "MAX TESTS", -2, 1000, 10000, 1000},
    };
    for (const SliderCase& c : sliders) {
        auto* s = Find<CSliderGdiCtrl>(c.name);
        QCOMPARE(s->Caption(), QString::fromLatin1(c.caption));
        QCOMPARE(s->Precision(), c.precision);
        QCOMPARE(s->Minimum(), c.lo);
        QCOMPARE(s->Maximum(), c.hi);
        QCOMPARE(s->GetValue(), c.value);
        QVERIFY(s->isEnabled());
    }

    // The registry's names from the last registered to the first: the six in this order, with any
    // algorithm added since among them.
    auto* alg = Find<QComboBox>("comboAlg");
    const QStringList algs{QStringLiteral("Ant System"),         QStringLiteral("Elitist Ant System"),
                           QStringLiteral("Ranked Ant System"),  QStringLiteral("Best-Worst Ant System"),
                           QStringLiteral("Min-Max Ant System"), QStringLiteral("Ant Colony System")};
    const std::vector<std::string>& names = CAlgRegistry::Instance().Names();
    QCOMPARE(size_t(alg->count()), names.size());
    QStringList known;
    for (int i = 0; i < alg->count(); ++i) {
        // The box lists the registry backwards: with six names, item 0 is names[5] and item 5 is
        // names[0].
        QCOMPARE(alg->itemText(i), QString::fromStdString(names[names.size() - 1 - size_t(i)]));
        if (algs.contains(alg->itemText(i))) {
            known << alg->itemText(i);
        }
    }
    // Other tests choose algorithms by a fixed index, such as 5 for Ant Colony System. An
    // algorithm added among the six would pass this check but shift those indexes.
    QCOMPARE(known, algs);
    QCOMPARE(alg->itemText(0), algs[0]);
    QCOMPARE(alg->currentIndex(), 0);

    auto* gen = Find<QComboBox>("comboCitiesGen");
    // Six items at the start; the seventh, "Use existing map", appears with the first Apply.
    QCOMPARE(gen->count(), 6);
    QCOMPARE(gen->currentIndex(), 1);
    QCOMPARE(gen->itemText(5), QStringLiteral("Load Graph From File"));

    auto* record = Find<QComboBox>("comboRecord");
    // Items 0 to 14 each show one ant's record, and item 15 starts the slide show over them.
    QCOMPARE(record->count(), 16);
    QCOMPARE(record->currentIndex(), 10);
    QCOMPARE(record->itemText(10), QStringLiteral("BestForIter"));
    QCOMPARE(record->itemText(15), QStringLiteral("Slide Show"));
    QVERIFY(!record->isEnabled());

    // The options menu and its start-up states.
    struct MenuCase {
        int command;
        const char* text;
        bool enabled;
    };
    // The numbers are the command ids, which other tests use as well. The doubled ampersand is how
    // Qt writes a literal one in a menu text. "Print Report" is enabled although there is no data
    // yet: the command itself answers with a message, as commandsThatNeedData checks.
    const MenuCase menu[] = {
        {32836, "Symmetrical Paths", true},
        {32806, "Save Cities", false},
        {32830, "Save Graph", false},
        {32843, "Save Configuration", false},
        {32832, "Save Col. Ants", false},
        {32833, "Save Charts", false},
        {32845, "Print Report", true},
        {32808, "Reset", true},
        {32807, "Mutations", true},
        {32809, "Set Statistics && Charts", true},
        {32828, "View Charts", false},
        {32841, "Graph Snapshot Settings", false},
        {32842, "View Graph Snapshot", false},
    };
    for (const MenuCase& m : menu) {
        QAction* a = Action(m.command);
        QCOMPARE(a->text(), QString::fromLatin1(m.text));
        QCOMPARE(a->isEnabled(), m.enabled);
    }
    QVERIFY(Action(32836)->isCheckable());
    QVERIFY(!Action(32836)->isChecked());
    QCOMPARE(Button("btnOptions")->text(), QStringLiteral("Options..."));
    QCOMPARE(Button("btnOptions")->menu(), Find<QMenu>("menuOptions"));

    auto* charts = Find<CChartContainer>("chartContainer");
    QCOMPARE(charts->Data().GetNameX(), std::string("Epoch"));
    QCOMPARE(charts->Data().GetPrecisionX(), 5);
    auto* cities = Find<CCitiesChart>("citiesChart");
    QCOMPARE(cities->geometry(), charts->geometry());
    QCOMPARE(cities->parentWidget(), charts->parentWidget());
    // The cities chart lies exactly over the chart container, so without this attribute it would
    // take the mouse events meant for the container below.
    QVERIFY(cities->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The map stays square.
    auto* map = Find<CStCities>("stCities");
    QCOMPARE(map->width(), map->height());
    // The new size is not square, so an equal width and height afterwards must come from the
    // layout. The wait lets the resize events through before the geometry is read.
    m_dlg->resize(1100, 700);
    QTest::qWait(50);
    QCOMPARE(map->width(), map->height());
    QCOMPARE(cities->geometry(), charts->geometry());
}

// How each state is reached through the controls, and what it enables.
enum class Reach { Config, Ready, Placing, Running, Stepping, StepDone, Stopped, Idle };
// Lets the enum be stored in a QVariant, which the data columns and QFETCH need. It has to stand
// outside any function and before the first use.
Q_DECLARE_METATYPE(Reach)

void tst_CMyrvexDlg::enablingTables_data() {
    QTest::addColumn<Reach>("reach");
    QTest::addColumn<int>("state");
    // Apply, Edit Ant Options, Run, Cancel Run, Step, Stop
    QTest::addColumn<QList<bool>>("buttons");
    // algorithm list, generation list, ALPHA, BETA, EVAPORATION, MAX TESTS; CITIES EXTENT, NUMBER OF CITIES
    QTest::addColumn<QList<bool>>("settings");
    const QList<bool> all(8, true);
    const QList<bool> none(8, false);
    // The lists follow the order given above their columns, and enablingTables() reads them by
    // position against its own arrays; a control added to one must be added at the same place in
    // the other.
    QTest::newRow("RS_CONFIG") << Reach::Config << int(RS_CONFIG) << QList<bool>{1, 1, 0, 0, 0, 0} << all;
    QTest::newRow("RS_READY") << Reach::Ready << int(RS_READY) << QList<bool>{1, 1, 1, 0, 1, 0} << all;
    // While cities are being placed, the two sliders that describe the map under the mouse are
    // locked, and the other settings stay free. Run and Step are off because no colony has been
    // applied yet.
    QTest::newRow("RS_PLACING") << Reach::Placing << int(RS_PLACING) << QList<bool>{1, 1, 0, 0, 0, 0}
                                << QList<bool>{1, 1, 1, 1, 1, 1, 0, 0};
    QTest::newRow("RS_RUNNING") << Reach::Running << int(RS_RUNNING) << QList<bool>{0, 0, 0, 1, 0, 1} << none;
    // During a single step nothing can be clicked, not even Cancel Run; a continuous run leaves
    // Cancel Run and Stop enabled.
    QTest::newRow("RS_STEPPING") << Reach::Stepping << int(RS_STEPPING) << QList<bool>{0, 0, 0, 0, 0, 0} << none;
    // A finished step and a stopped run leave the same controls on: in both, a worker is waiting
    // and can be stepped, resumed or cancelled.
    QTest::newRow("RS_STEP_DONE") << Reach::StepDone << int(RS_STEP_DONE) << QList<bool>{0, 0, 0, 1, 1, 1} << none;
    QTest::newRow("RS_STOPPED") << Reach::Stopped << int(RS_STOPPED) << QList<bool>{0, 0, 0, 1, 1, 1} << none;
    QTest::newRow("RS_IDLE") << Reach::Idle << int(RS_IDLE) << QList<bool>{1, 1, 1, 0, 1, 0} << all;
}

void tst_CMyrvexDlg::enablingTables() {
    QFETCH(Reach, reach);
    QFETCH(int, state);
    QFETCH(QList<bool>, buttons);
    QFETCH(QList<bool>, settings);

    // Long enough that the run can't reach its last epoch before the state is checked.
    SetSlider("sliderMaxTests", 10000);
    // Slow enough epochs that Stop lands long before the first display refresh.
    SetSlider("sliderCitiesNum", 100);
    switch (reach) {
    case Reach::Config:
        break;
    case Reach::Placing:
        // Queued before the selection, since SelectGen(2) returns only after the placement dialog
        // is closed.
        AnswerPlacement(CDlgPlacement::Random);
        SelectGen(2);
        break;
    default:
        // The remaining states all begin from an applied random map; for Ready this is already the
        // goal.
        ApplyRandom();
        break;
    }
    switch (reach) {
    case Reach::Running:
        Click("btnRun"); // checked before any notification is handled
        break;
    case Reach::Stepping:
        // RS_STEPPING lasts until the worker's notice is handled. That needs an event loop, and
        // none turns between this click and the comparison below.
        Click("btnStep");
        break;
    case Reach::StepDone:
        Click("btnStep");
        QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
        break;
    case Reach::Stopped:
        Click("btnRun");
        // Clicked at once after Run. The worker takes note of it at the end of an epoch, so the
        // stopped state has to be waited for.
        Click("checkStop");
        QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STOPPED), kRunTimeout);
        break;
    case Reach::Idle:
        Click("btnRun");
        Click("btnCancelRun");
        QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
        break;
    default:
        break;
    }
    QCOMPARE(m_dlg->GetRunState(), state);
    const char* buttonNames[6] = {"btnApply", "btnEditOptions", "btnRun", "btnCancelRun", "btnStep", "checkStop"};
    for (int i = 0; i < 6; ++i) {
        QVERIFY2(Button(buttonNames[i])->isEnabled() == buttons[i], buttonNames[i]);
    }
    QWidget* settingWidgets[8] = {Find<QComboBox>("comboAlg"),          Find<QComboBox>("comboCitiesGen"),
                                  Find<CSliderGdiCtrl>("sliderAlpha"),  Find<CSliderGdiCtrl>("sliderBeta"),
                                  Find<CSliderGdiCtrl>("sliderEvap"),   Find<CSliderGdiCtrl>("sliderMaxTests"),
                                  Find<CSliderGdiCtrl>("sliderExtent"), Find<CSliderGdiCtrl>("sliderCitiesNum")};
    for (int i = 0; i < 8; ++i) {
        QVERIFY2(settingWidgets[i]->isEnabled() == settings[i], qPrintable(settingWidgets[i]->objectName()));
    }
}

void tst_CMyrvexDlg::applyEachGenerationType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("automatic") << 0 << 0;
    QTest::newRow("random") << 1 << 1;
    // Once applied, a map placed by hand is the existing map, so the selection moves from 2 to 6
    // and another Apply would keep the cities.
    QTest::newRow("manual") << 2 << 6;
    QTest::newRow("existing map") << 6 << 6;
}

void tst_CMyrvexDlg::applyEachGenerationType() {
    QFETCH(int, type);
    QFETCH(int, selectedAfter);
    SetSlider("sliderExtent", 10.0);
    SetSlider("sliderCitiesNum", 24);
    CitiesTable before;
    if (type == 6) {
        ApplyRandom();
        // Taken by value, so that it still holds the old cities when the second Apply has run.
        before = m_dlg->Cities();
        SetSlider("sliderAlpha", 2.5);
        SetSlider("sliderCitiesNum", 50); // the existing map keeps its 24 cities
        SelectGen(6);
        // A changed selection takes the window back from RS_READY to RS_CONFIG, so Run stays off
        // until the next Apply.
        QCOMPARE(m_dlg->GetRunState(), int(RS_CONFIG));
    } else if (type == 2) {
        AnswerPlacement(CDlgPlacement::Automatic);
        SelectGen(2);
        QCOMPARE(m_dlg->GetRunState(), int(RS_PLACING));
        QVERIFY(HasMessage(QString::fromUtf8(CMyrvexDlg::MsgPlacement)));
    } else {
        SelectGen(type);
    }
    Click("btnApply");

    auto* gen = Find<QComboBox>("comboCitiesGen");
    QCOMPARE(gen->count(), 7);
    QCOMPARE(gen->itemText(6), QStringLiteral("Use existing map"));
    QCOMPARE(gen->currentIndex(), selectedAfter);
    QCOMPARE(m_dlg->GetRunState(), int(RS_READY));
    QCOMPARE(Status(0), QStringLiteral("Change selection or run/step"));
    QCOMPARE(Status(1), QStringLiteral("Mutation not enabled"));
    QVERIFY(Button("btnRun")->isEnabled());
    QVERIFY(!Find<QComboBox>("comboRecord")->isEnabled());
    QVERIFY(Action(32806)->isEnabled());
    QVERIFY(Action(32841)->isEnabled());
    QVERIFY(!Action(32842)->isEnabled());
    QVERIFY(!Action(32828)->isEnabled());

    const CColony& colony = m_dlg->Colony();
    QCOMPARE(colony.Graph.VertexCount(), 24);
    QCOMPARE(colony.Curr_Epoch, 0);
    QCOMPARE(colony.MaxRun, 1000);
    QCOMPARE(colony.Graph.Props().CitiesExtent, 10.0f);
    // The quotient is formed in float and then widened, giving about 0.416667. Divided in double
    // it would differ by more than QCOMPARE's tolerance for doubles.
    QCOMPARE(colony.Graph.Props().StartPher, double(10.0f / 24.0f));
    QCOMPARE(Find<CSliderGdiCtrl>("sliderCitiesNum")->GetValue(), 24.0);
    // One more than the 24 cities, just as a closed tour over 20 cities has 21 entries in
    // recordDisplayShowsTheAnt.
    QCOMPARE(Find<CStCities>("stCities")->m_items.size(), size_t(25));
    if (type == 0 || type == 2) {
        // Automatic placement puts the cities on a circle that fits the extent. With extent 10 the
        // centre is (5, 5) and the radius 5, so city 0 lies at (10, 5). A manual placement
        // accepted without a drag gives the same point.
        QVERIFY(qAbs(m_dlg->Cities().at(0).x - 10.0f) < 1e-4);
        QVERIFY(qAbs(m_dlg->Cities().at(0).y - 5.0f) < 1e-4);
    }
    if (type == 1) {
        for (const auto& [key, city] : m_dlg->Cities()) {
            QVERIFY(city.x >= 0 && city.x < 10 && city.y >= 0 && city.y < 10);
        }
    }
    if (type == 6) {
        QCOMPARE(m_dlg->Cities(), before);
        QCOMPARE(colony.Graph.Props().Alpha, 2.5);
    }
}

void tst_CMyrvexDlg::placementDialogOffersTheExistingMap() {
    // Starts as true because the first check expects false: were the probe never to run, that
    // check would fail. The second check then expects true after the first has left false.
    bool existingEnabled = true;
    // Queues itself like AnswerPlacement, but reads whether the radio button is enabled and then
    // rejects the dialog.
    auto probe = [&existingEnabled] {
        auto attempt = std::make_shared<std::function<void()>>();
        *attempt = [&existingEnabled, attempt] {
            auto* dlg = qobject_cast<CDlgPlacement*>(QApplication::activeModalWidget());
            if (dlg == nullptr) {
                QTimer::singleShot(10, *attempt);
                return;
            }
            existingEnabled = dlg->findChild<QRadioButton*>(QStringLiteral("radioUseExisting"))->isEnabled();
            dlg->reject();
        };
        QTimer::singleShot(0, *attempt);
    };
    probe();
    SelectGen(2);
    QVERIFY(!existingEnabled);
    // Cancel puts the previous choice back.
    QCOMPARE(Find<QComboBox>("comboCitiesGen")->currentIndex(), 1);
    // Cancelling leaves the state alone as well: the window is still in RS_CONFIG and not in
    // placement.
    QCOMPARE(m_dlg->GetRunState(), int(RS_CONFIG));

    ApplyRandom();
    probe();
    SelectGen(2);
    QVERIFY(existingEnabled);

    // "Use Existing Map" with a smaller extent keeps the current one.
    SetSlider("sliderExtent", 8.0);
    ApplyRandom();
    SetSlider("sliderExtent", 3.0);
    const CitiesTable before = m_dlg->Cities();
    AnswerPlacement(CDlgPlacement::UseExisting);
    SelectGen(2);
    QCOMPARE(m_dlg->GetRunState(), int(RS_PLACING));
    // The slider stood at 3 when the map with extent 8 was chosen, and it goes back to 8 so that
    // it agrees with the cities kept.
    QCOMPARE(Find<CSliderGdiCtrl>("sliderExtent")->GetValue(), 8.0);
    QCOMPARE(m_dlg->Cities(), before);
}

void tst_CMyrvexDlg::manualPlacementByDrag() {
    SetSlider("sliderExtent", 10.0);
    AnswerPlacement(CDlgPlacement::Automatic);
    SelectGen(2);
    QCOMPARE(m_dlg->GetRunState(), int(RS_PLACING));
    auto* map = Find<CStCities>("stCities");
    QCOMPARE(map->m_placementMode, 1);
    map->repaint(); // places the OK button
    QVERIFY(map->m_okRect.width() > 0);

    // Drag city 0 from (10, 5) to the middle of the map.
    const CMapItem first = map->m_items.front();
    // The map's items hold positions in pixels of the widget, so the rounded values can be used as
    // mouse positions without conversion.
    const QPoint from(qRound(first.x), qRound(first.y));
    const QPoint to(map->width() / 2, map->height() / 2);
    QTest::mousePress(map, Qt::LeftButton, Qt::NoModifier, from);
    // Moves in fifths of the way, like a real drag. With k = 5 the point is exactly the target, so
    // the city ends where the button is released.
    for (int k = 1; k <= 5; ++k) {
        QTest::mouseMove(map, from + (to - from) * k / 5);
    }
    QTest::mouseRelease(map, Qt::LeftButton, Qt::NoModifier, to);
    QVERIFY2(Status(0).startsWith(QStringLiteral("City_0: X=")), qPrintable(Status(0)));
    // One arrow step to the right.
    QTest::keyClick(map, Qt::Key_Right);
    // Kept now, because the double click below applies the map and Apply writes its own text into
    // this part.
    const QString status = Status(0);

    // A double click on the map's OK button ends placement and applies.
    QTest::mouseDClick(map, Qt::LeftButton, Qt::NoModifier, map->m_okRect.center().toPoint());
    QCOMPARE(m_dlg->GetRunState(), int(RS_READY));
    QCOMPARE(map->m_placementMode, 0);
    QCOMPARE(Find<QComboBox>("comboCitiesGen")->currentIndex(), 6);
    const CVertex city0 = m_dlg->Cities().at(0);
    // Turns the final pixel back into map units: take off the 10 pixel offset and divide by pixels
    // per unit. The added 1 is the arrow key's step. With a target at pixel 210 and a scale of 40,
    // the result is 201 / 40 = 5.025.
    const double ex = (to.x() + 1 - 10) / double(map->m_scaleX);
    const double ey = (to.y() - 10) / double(map->m_scaleY);
    // Mouse positions are whole pixels, so the city can miss the computed point slightly; 0.05
    // units leaves room for that.
    QVERIFY2(qAbs(city0.x - ex) < 0.05 && qAbs(city0.y - ey) < 0.05,
             qPrintable(QStringLiteral("%1,%2 vs %3,%4").arg(city0.x).arg(city0.y).arg(ex).arg(ey)));
    // The status showed the position with six significant digits, so the stored value is formatted
    // in the same way before it is searched for.
    QVERIFY(status.contains(QStringLiteral("X=%1").arg(city0.x, 0, 'g', 6)));
    QCOMPARE(m_dlg->Colony().Graph.Vertex(0).x, city0.x);
    // The other cities stayed on the circle.
    QVERIFY(qAbs(m_dlg->Cities().at(5).x - m_dlg->Colony().Graph.Vertex(5).x) < 1e-6);
}

void tst_CMyrvexDlg::runToTheEnd() {
    ApplyRandom();
    Click("btnRun");
    QCOMPARE(Status(0), QStringLiteral("Running..."));
    QCOMPARE(Status(3), QStringLiteral("00:00"));
    QVERIFY(Find<QComboBox>("comboRecord")->isEnabled());
    QVERIFY(!Action(32836)->isEnabled());
    QVERIFY(!Action(32807)->isEnabled());
    QVERIFY(Action(32828)->isEnabled());
    // A run that reaches its last epoch ends in RS_READY, a cancelled one in RS_IDLE. The state
    // was RS_READY before Run too, but the click has already changed it, so the wait isn't
    // satisfied too early.
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);
    QVERIFY(!m_dlg->HasWorker());
    QCOMPARE(Status(0), QStringLiteral("Change selections and/or repeat 'Run'/'Step'"));
    QCOMPARE(Find<QProgressBar>("progress")->value(), 1000);
    const CColony& colony = m_dlg->Colony();
    QCOMPARE(colony.Curr_Epoch, 1000);
    QVERIFY(Find<CStRes>("stRecord")->Text().startsWith(QStringLiteral("Epoch 1000, Ant ")));
    QCOMPARE(Find<QComboBox>("comboRecord")->currentIndex(), 10);
    QVERIFY(Action(32807)->isEnabled());
    QVERIFY(Action(32836)->isEnabled());

    // The charts got one point per epoch, the start-cities chart one bar per city.
    const CChartContainerData& charts = Find<CChartContainer>("chartContainer")->Data();
    const CChart* best = charts.FindChart(charts.GetChartIdx("Best"));
    QVERIFY(best != nullptr);
    QCOMPARE(best->GetPointCount(), size_t(1000));
    QVERIFY(m_messages.isEmpty());

    // A second run continues at epoch 1001.
    Click("btnRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);
    // colony and best were taken before this run. Without an Apply in between, a run goes on with
    // the same colony and the same charts, so both now show 2000.
    QCOMPARE(colony.Curr_Epoch, 2000);
    QCOMPARE(best->GetPointCount(), size_t(2000));
}

void tst_CMyrvexDlg::stepStopResumeCancel() {
    // Set before Apply, which builds the statistics from the mask; this one fills the bars of the
    // cities chart.
    Settings().StatMask |= StatBit(STAT_CITIES);
    SetSlider("sliderCitiesNum", 100);
    ApplyRandom();
    Click("btnStep");
    QCOMPARE(Status(0), QStringLiteral("Applying one step"));
    // The button is a toggle that is down while the run is held: down it reads "Resume Run", up it
    // reads "Stop". A step holds it down from the start.
    QVERIFY(Button("checkStop")->isChecked());
    QCOMPARE(Button("checkStop")->text(), QStringLiteral("Resume Run"));
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    QCOMPARE(Status(0), QStringLiteral("Resume Run/Make Step or Cancel Run"));
    QCOMPARE(m_dlg->Colony().Curr_Epoch, 1);
    QVERIFY(m_dlg->HasWorker());

    Click("btnStep");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    QCOMPARE(m_dlg->Colony().Curr_Epoch, 2);
    // The start-city histogram of that one epoch: ten starts on ten cities.
    const CCitiesChart::Bars& bars = Find<CCitiesChart>("citiesChart")->GetBars();
    // There is one bar per city, including cities where no ant started. The heights add up to 10
    // and not 20 after two epochs, so the bars belong to the last epoch alone.
    QCOMPARE(bars.size(), size_t(100));
    float starts = 0;
    for (const auto& bar : bars) {
        starts += bar.second;
    }
    QCOMPARE(starts, 10.0f);

    // Unchecking "Resume Run" runs on continuously; checking "Stop" pauses.
    Click("checkStop");
    QCOMPARE(Button("checkStop")->text(), QStringLiteral("Stop"));
    QCOMPARE(Status(0), QStringLiteral("Running..."));
    QCOMPARE(m_dlg->GetRunState(), int(RS_RUNNING));
    QTest::qWait(5); // a person's second click comes later than the worker wakes
    Click("checkStop");
    QCOMPARE(Button("checkStop")->text(), QStringLiteral("Resume Run"));
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STOPPED), kRunTimeout);
    QCOMPARE(Status(0), QStringLiteral("Stopped by user"));
    const int32_t stoppedAt = m_dlg->Colony().Curr_Epoch;
    // The stop may land before another epoch is finished, so staying at 2 is a valid result.
    QVERIFY(stoppedAt >= 2);

    // The clock stands still while stopped.
    const QString clock = Status(3);
    // Longer than one second, so a clock that still ran would have moved on by at least one.
    QTest::qWait(1200);
    QCOMPARE(Status(3), clock);

    Click("btnCancelRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
    QVERIFY(!m_dlg->HasWorker());
    QVERIFY(HasMessage(QStringLiteral("Run is canceled by user")));
    QCOMPARE(Status(0), QStringLiteral("Change selections and/or repeat 'Run'/'Step'"));
    QVERIFY(!Button("checkStop")->isChecked());
    QCOMPARE(Button("checkStop")->text(), QStringLiteral("Stop"));
    // Cancelling ends the worker but takes back none of the epochs already computed.
    QCOMPARE(m_dlg->Colony().Curr_Epoch, stoppedAt);

    // A later run continues from there to the end of the run.
    Click("btnRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);
    // The run cancelled halfway fills up to the 1000 epochs it was meant to have. A run started
    // after a complete one adds another 1000, as runToTheEnd shows.
    QCOMPARE(m_dlg->Colony().Curr_Epoch, 1000);
}

void tst_CMyrvexDlg::stopHoldsAtEveryKindOfPause() {
    // Stop clicked while the worker waits in a pause, whatever asked for the pause, stops it at
    // the next epoch boundary and keeps it there: a Step then runs exactly one epoch.
    enum class Pause { Refresh, ContinuingTrigger, TriggerAfterRefresh, StoppingTrigger, DeferredSave };
    struct Case {
        const char* name;
        Pause pause;
    };
    const Case cases[] = {
        {"refresh", Pause::Refresh},
        {"continuing trigger", Pause::ContinuingTrigger},
        {"continuing trigger in the epoch after the Stop", Pause::TriggerAfterRefresh},
        {"stopping trigger", Pause::StoppingTrigger},
        {"deferred save", Pause::DeferredSave},
    };
    QPushButton* stop = Button("checkStop");
    int32_t stopAtEpoch = -1; // Stop is clicked before the notice of the pause after this epoch
    NoticeWatcher watcher;
    // -1 means that no click is due. The value is cleared before the click, so one setting gives
    // exactly one click. The click comes before the window has handled the notice, while the
    // worker is still waiting in that pause.
    watcher.beforeNotice = [&] {
        if (stopAtEpoch >= 0 && m_dlg->ColonyEpoch() == stopAtEpoch) {
            stopAtEpoch = -1;
            QTest::mouseClick(stop, Qt::LeftButton);
        }
    };
    // Installed on the application, so the filter sees the adapter's events although the test has
    // no access to the adapter itself.
    qApp->installEventFilter(&watcher);
    bool stopInSave = false; // Stop is clicked while the deferred save asks for its file
    // The empty result is the answer of a person who cancels the file dialog. When a Stop is due
    // it is clicked from inside the save command, which runs during the worker's pause.
    CFileCommand::SetDialogHook([&](const FileDialogRequest&) {
        if (stopInSave) {
            stopInSave = false;
            QTest::mouseClick(stop, Qt::LeftButton);
        }
        return QString();
    });

    SetSlider("sliderMaxTests", 10000);
    ApplyRandom();
    // The loop below expects a worker waiting after a step, because its first click on the Stop
    // button means "resume".
    Step();
    // The second round starts each kind of pause with whatever the first one left behind, so a
    // stop request or trigger that was not cleared shows up here.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            const QByteArray where = QByteArray(c.name) + ", round " + QByteArray::number(round);
            const int32_t from = m_dlg->ColonyEpoch();
            // The next multiple of 100 strictly above the current epoch: 1 gives 100, and both 100
            // and 102 give 200.
            const int32_t nextRefresh = (from / 100 + 1) * 100;
            int32_t stopsAt = -1;
            switch (c.pause) {
            case Pause::Refresh:
                stopAtEpoch = nextRefresh;
                // The Stop arrives in the pause after the refresh epoch, and the worker meets it
                // at the following boundary. From epoch 1 the refresh is at 100 and the stop at
                // 101; the step at the end of the case then leaves 102.
                stopsAt = nextRefresh + 1;
                break;
            case Pause::ContinuingTrigger:
                // From 102 the trigger fires at 109 and would let the run go on. The Stop clicked
                // in that pause holds it at 110, and the step leaves 111.
                ChooseEpochTrigger(from + 7, true);
                stopAtEpoch = from + 7;
                stopsAt = from + 8;
                break;
            case Pause::TriggerAfterRefresh:
                // The Stop meets the trigger's pause: the stop wins, the snapshot is still taken.
                ChooseEpochTrigger(nextRefresh + 1, true);
                // From 111 the refresh comes at 200 and the trigger at 201. The Stop clicked at
                // 200 falls due in the same epoch as the trigger, 201, and the step leaves 202.
                stopAtEpoch = nextRefresh;
                stopsAt = nextRefresh + 1;
                break;
            case Pause::StoppingTrigger:
                ChooseEpochTrigger(from + 7, false);
                stopAtEpoch = from + 7;
                // This trigger holds the run by itself, so the Stop adds no further epoch: from
                // 202 the run stops at 209.
                stopsAt = from + 7;
                break;
            case Pause::DeferredSave:
                // The save runs at whichever pause comes next, so no exact epoch is expected and
                // stopsAt keeps its -1.
                stopInSave = true;
                break;
            }
            // The button is down after a step, so this click releases it and the run goes on.
            Click("checkStop"); // resume after the last step
            QCOMPARE(m_dlg->GetRunState(), int(RS_RUNNING));
            if (c.pause == Pause::DeferredSave) {
                // Triggered directly while the worker runs, so the command is put off to a pause,
                // where the dialog hook clicks Stop.
                Action(ID_OPTIONS_SAVEGRAPH)->trigger();
            }
            QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STOPPED), kRunTimeout);
            // Both requests must be used up; otherwise the run stopped for another reason and the
            // Stop under test was never clicked.
            QVERIFY2(stopAtEpoch < 0 && !stopInSave, where.constData());
            const int32_t stoppedAt = m_dlg->ColonyEpoch();
            if (stopsAt >= 0) {
                QCOMPARE(stoppedAt, stopsAt);
            }
            QCOMPARE(Status(0), QStringLiteral("Stopped by user"));
            QVERIFY2(stop->isChecked(), where.constData());
            QCOMPARE(stop->text(), QStringLiteral("Resume Run"));

            Click("btnStep");
            QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
            // Exactly one epoch more: a stop request left over would hold the step early, and a
            // lost one would let it run on.
            QCOMPARE(m_dlg->ColonyEpoch(), stoppedAt + 1);
        }
    }
    // The watcher's function refers to local variables of this test, so it is taken off before the
    // window is used further.
    qApp->removeEventFilter(&watcher);
    Click("btnCancelRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
}

void tst_CMyrvexDlg::deferredCommandDuringRun() {
    // A long run, so that the deferred command and the 100 epochs after it fit in before the end.
    SetSlider("sliderMaxTests", 10000);
    ApplyRandom();
    Click("btnRun");
    // Save Graph's file dialog, cancelled: counted, never shown.
    int dialogs = 0;
    CFileCommand::SetDialogHook([&dialogs](const FileDialogRequest&) {
        ++dialogs;
        return QString();
    });
    Action(32830)->trigger();
    // Deferred: nothing is shown until the worker's next pause.
    QCOMPARE(dialogs, 0);
    // The wait turns the event loop, in which the worker's notice arrives and the deferred command
    // runs.
    QTRY_COMPARE_WITH_TIMEOUT(dialogs, 1, kRunTimeout);
    // After the pause the run goes on by itself.
    const int32_t at = m_dlg->ColonyEpoch();
    // More than 100 epochs on, the run has passed another display refresh, so it didn't merely
    // finish the epoch it was in.
    QTRY_VERIFY_WITH_TIMEOUT(m_dlg->ColonyEpoch() > at + 100, kRunTimeout);
    QCOMPARE(m_dlg->GetRunState(), int(RS_RUNNING));
    Click("btnCancelRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);

    // Not running: at once.
    Action(32830)->trigger();
    // Checked without turning the event loop: with no worker the command opens its dialog within
    // trigger() itself.
    QCOMPARE(dialogs, 2);
    CFileCommand::SetDialogHook({});
}

void tst_CMyrvexDlg::commandsThatNeedData() {
    Action(32845)->trigger();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].text, QStringLiteral("Has no data: Run algorithm first"));
    QCOMPARE(m_messages[0].icon, QMessageBox::Critical);

    ApplyRandom();
    // Two steps give two points per chart, one fewer than saving charts needs.
    Click("btnStep");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    Click("btnStep");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    m_messages.clear();
    Action(32833)->trigger();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].text, QStringLiteral("Not enough data to save charts.\nNeed at least 3 data points"));

    // The settings dialogs never open while a run exists: the worker reads those settings.
    for (int command : {32808, 32807, 32809}) {
        QVERIFY(!Action(command)->isEnabled());
        // trigger() does nothing on a disabled action. Enabling it by hand gets past the menu, so
        // that the command's own refusal is tested.
        Action(command)->setEnabled(true);
        bool opened = false;
        // Queued first, so that a dialog opened against expectation is noted and closed instead of
        // blocking the test.
        QTimer::singleShot(0, [&opened] {
            if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                dlg->reject();
            }
        });
        Action(command)->trigger();
        // Lets the queued check run while the variable it writes to still exists.
        QTest::qWait(1);
        QVERIFY(!opened);
        Action(command)->setEnabled(false);
    }
    // The commands did not even create a parameter dialog, hidden or not.
    QVERIFY(m_dlg->findChild<CDlgParamBase*>() == nullptr);
}

void tst_CMyrvexDlg::recordText() {
    // The epoch is padded on the left to five places. The length is shortened from 12.3456 to
    // 12.35, and a whole number such as 1.0 is shown without decimals.
    QCOMPARE(CMyrvexDlg::RecordText(7, 3, 12.3456), QStringLiteral("Epoch    7, Ant 3, Travel  12.35\n"));
    QCOMPARE(CMyrvexDlg::RecordText(12345, 0, 1.0), QStringLiteral("Epoch 12345, Ant 0, Travel  1\n"));
    // An ant without a tour has the special length kNoTourLength, which is shown as 0 and not as
    // the stored value.
    QCOMPARE(CMyrvexDlg::RecordText(0, -1, kNoTourLength), QStringLiteral("Epoch    0, Ant -1, Travel  0\n"));
}

void tst_CMyrvexDlg::recordDisplayShowsTheAnt() {
    ApplyRandom();
    Click("btnStep");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    auto* record = Find<QComboBox>("comboRecord");
    QVERIFY(record->isEnabled());
    // Item 10 is selected from the start and choosing it again would signal no change, so three
    // other items are used. The worker waits after the step, so the ants don't change between the
    // display and the comparison.
    for (int k : {11, 3, 14}) {
        record->setCurrentIndex(k);
        const CAnt& ant = m_dlg->Colony().AntAt(k);
        QCOMPARE(Find<CStRes>("stRecord")->Text(), CMyrvexDlg::RecordText(ant.Curr_Epoch, ant.AntID, ant.TravelLength));
        // The map shows the ant's closed tour.
        QCOMPARE(Find<CStCities>("stCities")->m_items.size(), ant.Travel_Path.size());
        // The default 20 cities plus the return to the first one.
        QCOMPARE(int(ant.Travel_Path.size()), 21);
    }
}

void tst_CMyrvexDlg::slideShowOrder() {
    ApplyRandom();
    Click("btnStep");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    // Shorter slides for a quick test, still several times the 5 ms of the sampler, so that no
    // slide is missed between two samples.
    m_dlg->SetSlideShowInterval(60);
    auto* record = Find<QComboBox>("comboRecord");
    QList<int> shown;
    auto* text = Find<CStRes>("stRecord");
    QTimer sampler;
    QString lastText;
    connect(&sampler, &QTimer::timeout, this, [&] {
        // Only a change is recorded, so the many samples of one slide count once.
        if (shown.isEmpty() || shown.back() != record->currentIndex()) {
            shown.append(record->currentIndex());
        }
        lastText = text->Text();
    });
    // Its first sample needs the event loop. By then choosing item 15 has already moved the list
    // to 0, so 15 itself never gets into the record.
    sampler.start(5);
    record->setCurrentIndex(15);
    QCOMPARE(Status(0), QStringLiteral("Slide Show"));
    QCOMPARE(record->currentIndex(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(Status(0), QStringLiteral("Change selections and/or repeat 'Run'/'Step'"), 10000);
    // Gives the sampler time to see the list return to item 10 after the status text has changed.
    QTest::qWait(20);
    QList<int> expected;
    for (int k = 0; k < 15; ++k) {
        expected.append(k);
    }
    expected.append(10);
    QCOMPARE(shown, expected);
    const CAnt& best = m_dlg->Colony().AntAt(10);
    QCOMPARE(lastText, CMyrvexDlg::RecordText(best.Curr_Epoch, best.AntID, best.TravelLength));
}

void tst_CMyrvexDlg::errorsAreShownNotThrown() {
    // Without statistic factories Apply fails; the window says why and goes on.
    const StatRegistry none;
    m_dlg->Statistics().UseRegistry(none);
    Click("btnApply");
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].icon, QMessageBox::Critical);
    QCOMPARE(m_messages[0].text, QStringLiteral("Unknown res statisticsID"));
    // A failed Apply leaves nothing to run.
    QVERIFY(!Button("btnRun")->isEnabled());
    // With the real registry back, the same window has to apply normally: the failure must leave
    // nothing behind that spoils the next attempt.
    m_dlg->Statistics().UseRegistry(StatRegistry::Instance());
    m_messages.clear();
    ApplyRandom();
    QVERIFY(m_messages.isEmpty());
}

void tst_CMyrvexDlg::closingDuringARun() {
    // A long run over many cities, so that the worker is surely busy when the window is closed.
    SetSlider("sliderMaxTests", 10000);
    SetSlider("sliderCitiesNum", 100);
    ApplyRandom();
    Click("btnRun");
    QTest::qWait(50);
    QVERIFY(m_dlg->HasWorker());
    // The question about the running colony gets m_answer's initial Ok. That is neither Cancel nor
    // Save, so the window closes.
    m_dlg->close();
    // Checked directly after close(), without an event loop in between: the worker must have ended
    // before close() returns.
    QVERIFY(!m_dlg->HasWorker());
    QVERIFY(!m_dlg->isVisible());
    m_dlg.reset(); // nothing queued may reach the destroyed window
    QTest::qWait(50);
}

void tst_CMyrvexDlg::algorithmChoiceNeedsApply() {
    ApplyRandom();
    Find<QComboBox>("comboAlg")->setCurrentIndex(5);
    // The colony still belongs to the old algorithm, so the window goes back to RS_CONFIG and Run
    // and Step are locked until the next Apply.
    QCOMPARE(m_dlg->GetRunState(), int(RS_CONFIG));
    QVERIFY(!Button("btnRun")->isEnabled());
    QVERIFY(!Button("btnStep")->isEnabled());
    Click("btnApply");
    // Apply names the graph after the chosen algorithm, which shows that the new colony was built
    // for it.
    QCOMPARE(m_dlg->Colony().Graph.Props().GraphName, std::string("Ant Colony System"));
    Click("btnStep");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    QCOMPARE(m_dlg->Colony().Curr_Epoch, 1);
}

void tst_CMyrvexDlg::researchOptionsFromTheMenu() {
    auto* mark = Find<QLabel>("statusResearch");
    QVERIFY(!mark->isVisible());
    // Measured before the mark appears, as the base for the width check below.
    const int narrowest = m_dlg->minimumSizeHint().width();
    CDlgResearch* first = nullptr;
    QString caption;
    OnModal<CDlgResearch>([&](CDlgResearch* dlg) {
        first = dlg;
        caption = dlg->windowTitle();
        auto* candidates = dlg->findChild<QSpinBox*>(QStringLiteral("spnCandidates"));
        candidates->setFocus();
        // The old number is selected first, so the typed digits replace it instead of being added
        // to it.
        candidates->selectAll();
        QTest::keyClicks(candidates, QStringLiteral("12"));
        auto* ls = dlg->findChild<QComboBox*>(QStringLiteral("cmbLocalSearch"));
        ls->setFocus();
        // Three steps down from the first entry reach 3-opt.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(ls, Qt::Key_Down);
        }
        dlgtest::SaveGallery(dlg, QStringLiteral("research_options"));
        dlgtest::ClickOk(dlg);
    });
    PickOption(ID_OPTIONS_RESEARCH);
    QVERIFY(first != nullptr);
    QCOMPARE(caption, QStringLiteral("Research options"));
    QCOMPARE(Settings().Candidates, 12);
    QCOMPARE(Settings().LocalSearch, int32_t(LS_3OPT));
    // The neighbour count was not touched in the dialog, so the mark shows its default of 20.
    QCOMPARE(Settings().LsNeighbours, 20);
    QVERIFY(mark->isVisible());
    QCOMPARE(Settings().MmasTrails, int32_t(MMAS_TRAILS_AUTO));
    QCOMPARE(mark->text(), QStringLiteral("Research: candidates 12, 3-opt (20 neighbours), Min-Max trails adaptive"));
    // The long mark gives way in a narrow window instead of widening it: cut short, whole in its tip.
    QCOMPARE(mark->toolTip(), mark->text());
    // The mark may widen the window's minimum by at most 150 pixels, less than its long text would
    // need.
    QVERIFY2(m_dlg->minimumSizeHint().width() <= narrowest + 150,
             qPrintable(QStringLiteral("%1 against %2").arg(m_dlg->minimumSizeHint().width()).arg(narrowest)));
    auto* elided = qobject_cast<CElidedLabel*>(mark);
    QVERIFY(elided != nullptr);
    // Made narrow by hand, so that the text must be cut. The character 0x2026 checked next is the
    // ellipsis at its end.
    mark->resize(120, mark->height());
    QVERIFY2(elided->Shown().endsWith(QChar(0x2026)), qPrintable(elided->Shown()));
    QVERIFY(elided->Shown().startsWith(QStringLiteral("Research")));
    dlgtest::SaveGallery(m_dlg.get(), QStringLiteral("research_mark"));

    // Cancel stores nothing; the dialog is kept.
    CDlgResearch* second = nullptr;
    OnModal<CDlgResearch>([&](CDlgResearch* dlg) {
        second = dlg;
        dlg->findChild<QSpinBox*>(QStringLiteral("spnCandidates"))->setValue(0);
        dlgtest::ClickCancel(dlg);
    });
    PickOption(ID_OPTIONS_RESEARCH);
    // The same pointer shows that the dialog is created once and then used again, so it must load
    // the stored settings each time it opens.
    QCOMPARE(second, first);
    QCOMPARE(Settings().Candidates, 12);

    // A colony runs with them; the item is refused while the worker exists.
    ApplyRandom();
    Step();
    QVERIFY(!Action(ID_OPTIONS_RESEARCH)->isEnabled());
    Click("btnCancelRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
    QVERIFY(Action(ID_OPTIONS_RESEARCH)->isEnabled());
    m_messages.clear(); // "Run is canceled by user"

    // Switched off again: the mark goes.
    OnModal<CDlgResearch>([&](CDlgResearch* dlg) {
        // The value 0 and the first list entry switch these two options off. The trails are moved
        // one entry away from adaptive in the same dialog, so that they alone keep the mark
        // visible.
        dlg->findChild<QSpinBox*>(QStringLiteral("spnCandidates"))->setValue(0);
        dlg->findChild<QComboBox*>(QStringLiteral("cmbLocalSearch"))->setCurrentIndex(0);
        auto* trails = dlg->findChild<QComboBox*>(QStringLiteral("cmbMmasTrails"));
        trails->setFocus();
        QTest::keyClick(trails, Qt::Key_Down);
        dlgtest::ClickOk(dlg);
    });
    PickOption(ID_OPTIONS_RESEARCH);
    QCOMPARE(Settings().MmasTrails, int32_t(MMAS_TRAILS_FIXED));
    QVERIFY(mark->isVisible());
    QCOMPARE(mark->text(), QStringLiteral("Research: Min-Max trails fixed"));
    OnModal<CDlgResearch>([&](CDlgResearch* dlg) {
        // The list index and the setting's value are the same number here, so the constant can
        // serve as the index.
        dlg->findChild<QComboBox*>(QStringLiteral("cmbMmasTrails"))->setCurrentIndex(MMAS_TRAILS_AUTO);
        dlgtest::ClickOk(dlg);
    });
    PickOption(ID_OPTIONS_RESEARCH);
    QVERIFY(!mark->isVisible());
    // The text argument may be evaluated even when the check passes, and front() needs a list that
    // isn't empty.
    QVERIFY2(m_messages.isEmpty(), m_messages.isEmpty() ? "" : qPrintable(m_messages.front().text));
}

void tst_CMyrvexDlg::mutationsFromTheMenu() {
    // Without mutations every edge no ant traveled only evaporates: one level for all of them.
    ApplyRandom();
    Step();
    QCOMPARE(UntraveledPherLevels(m_dlg->Colony()), size_t(1));
    Click("btnCancelRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
    m_messages.clear();

    CDlgMut* first = nullptr;
    QString caption;
    OnModal<CDlgMut>([&](CDlgMut* dlg) {
        first = dlg;
        caption = dlg->windowTitle();
        ClickCheckBox(dlg->findChild<QCheckBox*>(QStringLiteral("MutAllowed")));
        // A high rate, so that a single epoch is enough to show the effect on the pheromone.
        dlg->findChild<CSliderGdiCtrl*>(QStringLiteral("MutRate"))->SetValue(0.8);
        dlgtest::ClickOk(dlg);
    });
    PickOption(32807);
    QVERIFY(first != nullptr);
    QCOMPARE(caption, QStringLiteral("Pheromone Mutations"));
    QVERIFY(Settings().MutAllowed);
    QCOMPARE(Settings().MutRate, 0.8);
    QCOMPARE(Status(1), QStringLiteral("Mutation enabled"));
    QCOMPARE(Status(2), QStringLiteral("Reset not enabled"));
    QVERIFY(m_messages.isEmpty());

    // The dialog is kept; Cancel stores nothing and leaves the status as it was.
    CDlgMut* second = nullptr;
    OnModal<CDlgMut>([&](CDlgMut* dlg) {
        second = dlg;
        // The box is unticked and the dialog cancelled, so a dialog that stored its values at once
        // would be caught.
        ClickCheckBox(dlg->findChild<QCheckBox*>(QStringLiteral("MutAllowed")));
        dlgtest::ClickCancel(dlg);
    });
    PickOption(32807);
    QCOMPARE(second, first);
    QVERIFY(Settings().MutAllowed);
    QCOMPARE(Status(1), QStringLiteral("Mutation enabled"));

    // The next colony mutates: the untraveled edges now lie on several levels.
    ApplyRandom();
    QCOMPARE(Status(1), QStringLiteral("Mutation enabled"));
    Step();
    // How many levels there are is left open; one untraveled edge with a different value is
    // enough.
    QVERIFY(UntraveledPherLevels(m_dlg->Colony()) > 1);
}

void tst_CMyrvexDlg::resetFromTheMenu() {
    // Not applied, so the dialog has to take its limit from the slider and not from a colony.
    SetSlider("sliderCitiesNum", 30);
    double maximum = 0;
    OnModal<CDlgRst>([&](CDlgRst* dlg) {
        maximum = dlg->findChild<CSliderGdiCtrl*>(QStringLiteral("RstTrsh"))->Maximum();
        ClickCheckBox(dlg->findChild<QCheckBox*>(QStringLiteral("RstAllowed")));
        dlg->findChild<CSliderGdiCtrl*>(QStringLiteral("RstTrsh"))->SetValue(3);
        dlgtest::ClickOk(dlg);
    });
    PickOption(32808);
    // The threshold reaches up to the cities the slider asks for.
    QCOMPARE(maximum, 30.0);
    QVERIFY(Settings().RstAllowed);
    QCOMPARE(Settings().RstTrsh, 3);
    QVERIFY(Status(2).startsWith(QStringLiteral("Restart enabled")));
    // The start-up text was "Mutations not enabled"; accepting the reset dialog rewrites this part
    // too, in the wording used after an Apply.
    QCOMPARE(Status(1), QStringLiteral("Mutation not enabled"));
    ApplyRandom();
    QVERIFY(Status(2).startsWith(QStringLiteral("Restart enabled")));
}

void tst_CMyrvexDlg::resetQuestionOnApply_data() {
    QTest::addColumn<bool>("allow");
    QTest::newRow("resets stay off") << false;
    QTest::newRow("resets allowed") << true;
}

void tst_CMyrvexDlg::resetQuestionOnApply() {
    QFETCH(bool, allow);
    // The reset statistic is wanted while resets are off. That contradiction is what makes Apply
    // ask.
    Settings().StatMask |= StatBit(STAT_RST);
    CDlgRst* asked = nullptr;
    QStringList messagesBefore;
    OnModal<CDlgRst>([&](CDlgRst* dlg) {
        asked = dlg;
        // Copies the messages while the dialog is open, which fixes the order: what is in this
        // list came before the dialog.
        for (const Message& m : m_messages) {
            messagesBefore << m.text;
        }
        if (allow) {
            ClickCheckBox(dlg->findChild<QCheckBox*>(QStringLiteral("RstAllowed")));
            dlgtest::ClickOk(dlg);
        } else {
            dlgtest::ClickCancel(dlg);
        }
    });
    ApplyRandom();
    QVERIFY(asked != nullptr);
    // The question comes before the dialog; the answer to a refusal after it.
    QCOMPARE(messagesBefore, QStringList{QStringLiteral("Reset is not enabled.\nPlease Enable the reset")});
    QStringList texts;
    for (const Message& m : m_messages) {
        texts << m.text;
    }
    if (allow) {
        QCOMPARE(texts, messagesBefore);
        QVERIFY(Settings().RstAllowed);
        // The default mask 0x01 plus the reset bit 0x40. When the person refuses, that bit is
        // taken out and 0x01 remains.
        QCOMPARE(Settings().StatMask, 0x41);
        QCOMPARE(ChartNames(MainCharts()), ChartNamesOfMask(0x41));
        QVERIFY(ChartNames(MainCharts()).contains(QStringLiteral("BestAfterReset")));
        QVERIFY(Status(2).startsWith(QStringLiteral("Restart enabled")));
        // With resets allowed a further Apply asks nothing.
        m_messages.clear();
        ApplyRandom();
        QVERIFY(m_messages.isEmpty());
    } else {
        QCOMPARE(texts, messagesBefore + QStringList{QStringLiteral("You choose not to use Reset mode")});
        QVERIFY(!Settings().RstAllowed);
        QCOMPARE(Settings().StatMask, 0x01);
        QVERIFY(!ChartNames(MainCharts()).contains(QStringLiteral("BestAfterReset")));
        QCOMPARE(Status(2), QStringLiteral("Reset not enabled"));
    }

    // The question used the dialog of the "Reset" command.
    CDlgRst* fromMenu = nullptr;
    OnModal<CDlgRst>([&](CDlgRst* dlg) {
        fromMenu = dlg;
        dlgtest::ClickCancel(dlg);
    });
    PickOption(32808);
    // Both ways use the same dialog object, so there is one place where reset options are edited.
    QCOMPARE(fromMenu, asked);

    // A run with the answer goes through.
    Step();
    QCOMPARE(m_dlg->Colony().Curr_Epoch, 1);
}

void tst_CMyrvexDlg::statisticsDialogDrivesApply() {
    ApplyRandom();
    QCOMPARE(ChartNames(MainCharts()), ChartNamesOfMask(0x01));

    const char* const picked[] = {"StatWorst", "StatLength", "StatBranch", "StatRst"};
    OnModal<CDlgRes>([&](CDlgRes* dlg) {
        for (const char* name : picked) {
            // Each click adds a bit to the default 0x01. The four picks give 0x02 + 0x04 + 0x10 +
            // 0x40, so the mask becomes 0x57.
            QTest::mouseClick(dlgtest::Button(dlg, name), Qt::LeftButton);
        }
        dlg->findChild<CSliderGdiCtrl*>(QStringLiteral("BranchTrsh"))->SetValue(0.6);
        dlgtest::ClickOk(dlg);
    });
    PickOption(32809);
    QCOMPARE(Settings().StatMask, 0x57);
    QCOMPARE(Settings().BranchTrsh, 0.6);
    // Nothing changes before the next Apply.
    QCOMPARE(ChartNames(MainCharts()), ChartNamesOfMask(0x01));

    // "Resets" was accepted there; Apply asks, and the refusal takes it out again.
    OnModal<CDlgRst>([](CDlgRst* dlg) { dlgtest::ClickCancel(dlg); });
    ApplyRandom();
    // 0x57 without the reset bit 0x40. The other picks survive the refusal.
    QCOMPARE(Settings().StatMask, 0x17);
    QCOMPARE(ChartNames(MainCharts()), ChartNamesOfMask(0x17));
    // The chart counts of the four statistics left in 0x17.
    QCOMPARE(MainCharts().GetChartCount(), size_t(2 + 2 + 3 + 3));
    Step();
    for (const auto& [index, chart] : MainCharts().GetCharts()) {
        // Each chart gets one point per epoch, including the charts added by this Apply.
        QVERIFY2(chart.GetPointCount() == 1, chart.GetName().c_str());
    }
    Click("btnCancelRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);

    // Reopened, the dialog shows the mask as Apply left it.
    QList<bool> checked;
    OnModal<CDlgRes>([&](CDlgRes* dlg) {
        for (size_t i = 0; i < dlg->ButtonCount(); ++i) {
            checked << dlg->Button(i)->isChecked();
        }
        dlgtest::ClickCancel(dlg);
    });
    PickOption(32809);
    // The buttons follow the bits of the mask: 0x17 has bits 0, 1, 2 and 4 set.
    QList<bool> expected{true, true, true, false, true, false, false};
    // A statistic added later brings another button, which is expected to be off.
    while (expected.size() < checked.size()) {
        expected << false;
    }
    QCOMPARE(checked, expected);
}

void tst_CMyrvexDlg::viewChartsShowsACopy() {
    Settings().StatMask |= StatBit(STAT_LENGTH);
    ApplyRandom();
    QVERIFY(!Action(32828)->isEnabled());
    Step();
    Step();
    QVERIFY(Action(32828)->isEnabled());
    PickOption(32828);
    // The charts window is a child of the main window, so it can be found here and goes when the
    // main window is destroyed.
    auto* window = m_dlg->findChild<CDlgCharts*>();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    // It must not block the main window, where the run is controlled while the charts are open.
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("Charts"));
    // Right of the main window, yet on the screen.
    const QRect work = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    QVERIFY(frame.left() >= work.left() && frame.top() >= work.top());
    // A window wider than the work area starts at its left edge and may then run over the right
    // one.
    QVERIFY(frame.right() <= work.right() || frame.left() == work.left());
    // A reference to the charts window's own data. It is read again after each refresh below, so
    // its contents change with "View Charts" and not with the epochs.
    const CChartContainerData& copy = window->Container()->Data();
    QCOMPARE(ChartNames(copy), ChartNames(MainCharts()));
    QCOMPARE(copy.GetPrecisionX(), 5);
    for (const auto& [index, chart] : copy.GetCharts()) {
        QVERIFY(chart.IsVisible());
        QCOMPARE(chart.GetPointCount(), size_t(2));
    }
    // The window's curves are painted.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QImage picture = window->Container()->grab().toImage();
    // The pixel near the corner stands for the background. Every second pixel in both directions
    // is compared with it, and more than 100 different ones mean that something was painted.
    const QRgb corner = picture.pixel(1, 1);
    int differing = 0;
    for (int y = 0; y < picture.height(); y += 2) {
        for (int x = 0; x < picture.width(); x += 2) {
            differing += picture.pixel(x, y) != corner ? 1 : 0;
        }
    }
    QVERIFY(differing > 100);

    // A copy: the next epoch reaches the main charts only, until "View Charts" again.
    Step();
    const CChart* best = MainCharts().FindChart(MainCharts().GetChartIdx("Best"));
    QCOMPARE(best->GetPointCount(), size_t(3));
    QCOMPARE(copy.FindChart(copy.GetChartIdx("Best"))->GetPointCount(), size_t(2));
    PickOption(32828);
    // The second "View Charts" refills the window already there, so the reference taken above
    // still points at its data.
    QCOMPARE(m_dlg->findChildren<CDlgCharts*>().size(), 1);
    QCOMPARE(copy.FindChart(copy.GetChartIdx("Best"))->GetPointCount(), size_t(3));

    // Apply empties the window and hides it.
    Click("btnCancelRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
    ApplyRandom();
    QVERIFY(!window->isVisible());
    QVERIFY(copy.IsEmpty());
}

void tst_CMyrvexDlg::hiddenChartsLeaveTheValueRange() {
    // The whole mask except the reset statistic, which would make Apply ask its question.
    Settings().StatMask = CStatistics::kFullMask & ~StatBit(STAT_RST);
    ApplyRandom();
    for (int i = 0; i < 4; ++i) {
        Step();
    }
    auto* charts = Find<CChartContainer>("chartContainer");
    const CChartContainerData& data = charts->Data();
    // Gives -1 when no chart fits. GetMaxY() is asked only of charts with points.
    auto highest = [&data](bool bShown) {
        double hi = -1.0;
        for (const auto& [index, chart] : data.GetCharts()) {
            if (chart.HasPoints() && chart.IsVisible() == bShown) {
                hi = std::max(hi, chart.GetMaxY());
            }
        }
        return hi;
    };
    const double shown = highest(true);
    // A condition for the test itself: the hidden charts must reach well above the shown ones, or
    // counting them by mistake would not change the range.
    QVERIFY(highest(false) > 1.5 * shown);
    QCOMPARE(data.GetRangeY(), (CChartRange{-0.1, shown}));
    // Painted: the Best curves (coloured, unlike the grid and the axes) rise into the upper third,
    // not only the bottom sixth.
    const QImage image = charts->grab().toImage();
    // The image height stands for "nothing found yet". The outer loop ends with the first row that
    // has a coloured pixel.
    int top = image.height();
    for (int y = 0; y < image.height() && top == image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Grey and black have nearly equal channels, so their spread is close to 0, while pure
            // red gives 255. The limit of 50 separates the curves from the grid and the axes.
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 50) {
                top = y;
                break;
            }
        }
    }
    QVERIFY2(top < image.height() / 3, qPrintable(QString::number(top)));

    // Shown from the menu, "Worst" counts; hidden again, it no longer does.
    const int32_t worst = data.GetChartIdx("Worst");
    // Chart commands are numbered from FirstChart by chart index. The same command shows a hidden
    // chart and hides a shown one.
    charts->OnCommand(ChartCmd::FirstChart + worst);
    // highest(true) is worked out anew and now includes "Worst", unlike the value kept in shown.
    QCOMPARE(data.GetRangeY(), (CChartRange{-0.1, highest(true)}));
    QVERIFY(data.GetRangeY().max > shown);
    charts->OnCommand(ChartCmd::FirstChart + worst);
    QCOMPARE(data.GetRangeY(), (CChartRange{-0.1, shown}));
}

void tst_CMyrvexDlg::viewChartsDeferredDuringRun() {
    SetSlider("sliderMaxTests", 10000);
    SetSlider("sliderCitiesNum", 60);
    ApplyRandom();
    Click("btnRun");
    // Triggered directly, without opening the menu, so that no event is handled before the next
    // check.
    Action(32828)->trigger();
    // Deferred: the window comes with the worker's next pause.
    QVERIFY(m_dlg->findChild<CDlgCharts*>() == nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(m_dlg->findChild<CDlgCharts*>() != nullptr, kRunTimeout);
    auto* window = m_dlg->findChild<CDlgCharts*>();
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), kRunTimeout);
    const CChartContainerData& copy = window->Container()->Data();
    QCOMPARE(ChartNames(copy), ChartNames(MainCharts()));
    const CChart* best = copy.FindChart(copy.GetChartIdx("Best"));
    // The worker may go on adding points to the main charts, but this copy stays as it was taken
    // at the pause.
    QVERIFY(best->GetPointCount() > 0);
    // The run goes on after the pause.
    const int32_t at = m_dlg->ColonyEpoch();
    QTRY_VERIFY_WITH_TIMEOUT(m_dlg->ColonyEpoch() > at + 100, kRunTimeout);
    QCOMPARE(m_dlg->GetRunState(), int(RS_RUNNING));
    Click("btnCancelRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
    QVERIFY(m_messages.size() == 1); // "Run is canceled by user"
}

void tst_CMyrvexDlg::editAntOptions_data() {
    // The columns hold the index in the algorithm list, the dialog's expected title, the object
    // name of the slider to move, its new value and the status line after OK. One slider is moved
    // per row, so a second number in a line, such as rasFactor 1, is that parameter's default.
    QTest::addColumn<int>("alg");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("line");
    QTest::newRow("Elitist") << 1 << QStringLiteral("Elitist Ant System Parameterr") << QStringLiteral("EasFactor")
                             << 2.5 << QStringLiteral("Elitist factor e = 2.5\n");
    QTest::newRow("Ranked") << 2 << QStringLiteral("Number of Ranked Ants") << QStringLiteral("RasNmb") << 4.0
                            << QStringLiteral("Ranked Ants 4, rasFactor 1\n");
    QTest::newRow("Best-Worst") << 3 << QStringLiteral("Worst Ant Evaporation Factor")
                                << QStringLiteral("BwasEvapFactor") << 1.25 << QStringLiteral("Worst Ant Evap. 1.25\n");
    QTest::newRow("Min-Max") << 4 << QStringLiteral("Min-Max Pheromone Levels") << QStringLiteral("MmasMinPher") << 1.5
                             << QStringLiteral("Pheromone min 1.5, max 5\n");
    QTest::newRow("Ant Colony") << 5 << QStringLiteral("Ant Colony Local Evaporation and q")
                                << QStringLiteral("AcsLocEvapFactor") << 0.25
                                << QStringLiteral("Local Evap. 0.25, q0 = 0.5\n");
}

void tst_CMyrvexDlg::editAntOptions() {
    QFETCH(int, alg);
    QFETCH(QString, caption);
    QFETCH(QString, slider);
    QFETCH(double, value);
    QFETCH(QString, line);
    auto* text = Find<CStRes>("stAlgStatus");

    // The Ant System has nothing to edit.
    const QString antSystem = text->Text();
    // No dialog answer is queued: for this algorithm the button brings only a message.
    Click("btnEditOptions");
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].text, QStringLiteral("There are no additional alg params"));
    QCOMPARE(text->Text(), antSystem);
    m_messages.clear();

    Find<QComboBox>("comboAlg")->setCurrentIndex(alg);
    const QString before = text->Text();
    // The expected line must not be there beforehand, or the check after OK would pass without any
    // change.
    QVERIFY(before != line);

    // Cancel after a change: the line and the setting stay.
    OnModal<CDlgParamBase>([&](CDlgParamBase* dlg) {
        dlg->findChild<CSliderGdiCtrl*>(slider)->SetValue(value);
        dlgtest::ClickCancel(dlg);
    });
    Click("btnEditOptions");
    QCOMPARE(text->Text(), before);

    QString shownCaption;
    OnModal<CDlgParamBase>([&](CDlgParamBase* dlg) {
        shownCaption = dlg->windowTitle();
        dlg->findChild<CSliderGdiCtrl*>(slider)->SetValue(value);
        dlgtest::ClickOk(dlg);
    });
    Click("btnEditOptions");
    QCOMPARE(shownCaption, caption);
    QCOMPARE(text->Text(), line);
    QVERIFY(m_messages.isEmpty());
    // The parameter dialogs belong to the window.
    QCOMPARE(m_dlg->findChildren<CDlgParamBase*>().size(), 1);
}

void tst_CMyrvexDlg::aboutBoxShowsTheVersionAndTheIcon() {
    // The window carries the program's own icon at the theme's sizes, up to 256 pixels.
    QVERIFY(m_dlg->windowIcon().availableSizes().contains(QSize(256, 256)));
    // Key shortcuts work only in the active window, so the test waits for it before it sends F1.
    QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
    QString title, text;
    bool iconShown = false;
    OnModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        // The box's contents are read before accept(), while the box surely still exists.
        iconShown = !box->iconPixmap().isNull();
        box->accept();
    });
    QTest::keyClick(m_dlg.get(), Qt::Key_F1);
    QTRY_COMPARE(title, QStringLiteral("About Myrvex"));
    // The version is the project's, as myrvex-cli --version and the package give it.
    QCOMPARE(text, QStringLiteral("Myrvex, Version ") + QString::fromLatin1(MyrvexVersion));
    QVERIFY(iconShown);
}

void tst_CMyrvexDlg::algorithmChangeRefusedWhileARunExists() {
    ApplyRandom();
    Step();
    const QString status = Find<CStRes>("stAlgStatus")->Text();
    // The list is disabled during a run; a change that comes anyway is refused by the run engine.
    auto* alg = Find<QComboBox>("comboAlg");
    QVERIFY(!alg->isEnabled());
    // Enabled by hand to get past the lock, so that the refusal further down is tested as well.
    alg->setEnabled(true);
    alg->setCurrentIndex(5);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].icon, QMessageBox::Critical);
    QVERIFY(m_messages[0].text.startsWith(QStringLiteral("The algorithm can't change while a run exists")));
    // The list jumps back to the algorithm of the run. The single message above shows that going
    // back is not itself reported as another refused change.
    QCOMPARE(alg->currentIndex(), 0);
    QCOMPARE(Find<CStRes>("stAlgStatus")->Text(), status);
    QCOMPARE(m_dlg->GetRunState(), int(RS_STEP_DONE));
    // The run goes on with its algorithm.
    Step();
    QCOMPARE(m_dlg->Colony().Curr_Epoch, 2);
    Click("btnCancelRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
    // Without a worker the choice is free again.
    m_messages.clear();
    alg->setCurrentIndex(5);
    QVERIFY(m_messages.isEmpty());
    // With the worker gone the same choice is accepted and, like any changed setting, waits for an
    // Apply.
    QCOMPARE(m_dlg->GetRunState(), int(RS_CONFIG));
    QVERIFY(Find<CStRes>("stAlgStatus")->Text() != status);
}

void tst_CMyrvexDlg::commandsReadTheEpochUnderTheLock() {
    // Under ThreadSanitizer: the commands that need data look at the epoch while the worker runs.
    SetSlider("sliderMaxTests", 10000);
    ApplyRandom();
    Click("btnRun");
    // The report's print dialog is answered with Cancel: the deferred command ran at a pause.
    int reports = 0;
    // The hook stands in for the print dialog, and false means that it was cancelled.
    CPrnReport::SetPrintSetup([&reports](QPrinter&, bool&) {
        ++reports;
        return false;
    });
    // The first attempts may come before the first epoch is done, when there is nothing to report
    // yet. The loop ends with the first report, after 20 attempts or when the run is no longer
    // going on.
    for (int k = 0; k < 20 && reports == 0 && m_dlg->GetRunState() == RS_RUNNING; ++k) {
        Action(32845)->trigger(); // Print Report
        QTest::qWait(1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(reports > 0, kRunTimeout);
    Click("btnCancelRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
    // A report deferred after the first one ran comes at a later pause: the hook stays until the end,
    // or that one would open the real print dialog and wait for a person.
    CPrnReport::SetPrintSetup({});
}

void tst_CMyrvexDlg::rightClicksOpenNoMenu() {
    SetSlider("sliderCitiesNum", 10);
    ApplyRandom();
    auto* map = Find<CStCities>("stCities");
    map->repaint();
    // A popup would take the clicks that follow: note any and close it.
    int popups = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&popups] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ++popups;
            popup->close();
        }
    });
    // Every 20 ms, so the waits of 60 ms after the clicks leave it about three chances to notice a
    // popup.
    watch.start(20);
    const CMapItem a = map->m_items.front();
    const CMapItem b = *std::next(map->m_items.begin());
    WindowClick(map, Qt::RightButton, QPoint(qRound(a.x), qRound(a.y)));
    QTest::qWait(60);
    WindowClick(map, Qt::RightButton, QPoint(qRound(b.x), qRound(b.y)));
    QTest::qWait(60);
    QCOMPARE(popups, 0);
    // A right click on a city shows its label, and the second click keeps the first label.
    QCOMPARE(map->m_labels.size(), size_t(2));
    // A right double click off the cities clears every label.
    QPoint empty(2, 2);
    // Two pixels from the map's corner, in the margin where no city is drawn.
    WindowClick(map, Qt::RightButton, empty, true);
    QTest::qWait(60);
    QCOMPARE(popups, 0);
    QVERIFY(map->m_labels.empty());
    // A right click on a slider shows its tip, not a menu.
    auto* slider = Find<CSliderGdiCtrl>("sliderAlpha");
    WindowClick(slider, Qt::RightButton, QPoint(slider->width() / 2, slider->height() / 2));
    QTest::qWait(60);
    QCOMPARE(popups, 0);
}

void tst_CMyrvexDlg::aboutFromTheMenuAndF1() {
    QAction* about = Action(16);
    QVERIFY(about->isEnabled());
    QVERIFY(about->text().startsWith(QStringLiteral("&About Myrvex...")));
    QStringList titles;
    auto answer = [&titles](QMessageBox* box) {
        titles << box->windowTitle();
        box->accept();
    };
    OnModal<QMessageBox>(answer);
    PickOption(16);
    // Brings the main window back to the front after the menu and the box, because F1 is sent to
    // it next.
    m_dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
    OnModal<QMessageBox>(answer);
    QTest::keyClick(m_dlg.get(), Qt::Key_F1);
    QCOMPARE(titles, (QStringList{QStringLiteral("About Myrvex"), QStringLiteral("About Myrvex")}));
}

void tst_CMyrvexDlg::escapeDoesNothing() {
    SetSlider("sliderMaxTests", 10000);
    ApplyRandom();
    // Qt's dialogs close on Escape by default. This window must stay open, both at rest and during
    // a run.
    QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
    QVERIFY(m_dlg->isVisible());
    Click("btnRun");
    // With the focus on a button the key goes to that button first, which is a second way for
    // Escape to reach the window.
    Button("btnCancelRun")->setFocus();
    QTest::keyClick(Button("btnCancelRun"), Qt::Key_Escape);
    QVERIFY(m_dlg->isVisible());
    QVERIFY(m_dlg->HasWorker());
    QCOMPARE(m_dlg->GetRunState(), int(RS_RUNNING));
    QVERIFY(m_messages.isEmpty());
    Click("btnCancelRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
}

// How far the colony is when the window is closed: applied without epochs, with epochs and no
// worker, with a worker running, or with a worker waiting after a step.
enum class Before { Applied, EpochsRun, Running, Stopped };
Q_DECLARE_METATYPE(Before)

void tst_CMyrvexDlg::closingAsksFirst_data() {
    QTest::addColumn<Before>("before");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("written"); // Save Graph's file dialog is answered with a file
    QTest::addColumn<bool>("closes");
    const QString unsaved = QString::fromUtf8(CMyrvexDlg::MsgCloseUnsaved);
    const QString running = QString::fromUtf8(CMyrvexDlg::MsgCloseRunning);
    const int save = QMessageBox::Save;
    const int quit = QMessageBox::Discard;
    const int cancel = QMessageBox::Cancel;
    // An empty question means that none is expected. The answer is Cancel on purpose: if the
    // window did ask, it would stay open and the row would fail.
    QTest::newRow("nothing to lose") << Before::Applied << cancel << QString() << false << true;
    QTest::newRow("unsaved, Cancel") << Before::EpochsRun << cancel << unsaved << false << false;
    QTest::newRow("unsaved, Quit") << Before::EpochsRun << quit << unsaved << false << true;
    // Choosing to save is not enough: if the file dialog is cancelled nothing was written, so the
    // window must stay. The next row differs only in that a file is written.
    QTest::newRow("unsaved, Save Graph cancelled") << Before::EpochsRun << save << unsaved << false << false;
    QTest::newRow("unsaved, Save Graph written") << Before::EpochsRun << save << unsaved << true << true;
    QTest::newRow("running, Cancel") << Before::Running << cancel << running << false << false;
    QTest::newRow("running, Quit") << Before::Running << quit << running << false << true;
    QTest::newRow("running, Save Graph cancelled") << Before::Running << save << running << false << false;
    QTest::newRow("running, Save Graph written") << Before::Running << save << running << true << true;
    // A waiting worker counts as a run, so the question is the one for a running colony.
    QTest::newRow("stopped, Cancel") << Before::Stopped << cancel << running << false << false;
}

void tst_CMyrvexDlg::closingAsksFirst() {
    QFETCH(Before, before);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, written);
    QFETCH(bool, closes);
    QTemporaryDir dir;
    int dialogs = 0;
    CFileCommand::SetDialogHook([&](const FileDialogRequest&) {
        ++dialogs;
        // An empty path is the answer of a person who cancels the file dialog.
        return written ? dir.filePath(QStringLiteral("colony.xml")) : QString();
    });
    SetSlider("sliderMaxTests", 10000);
    ApplyRandom();
    switch (before) {
    case Before::Applied:
        break;
    case Before::EpochsRun:
        Step();
        // Ends the worker but keeps the epoch already computed, which leaves results that are not
        // saved.
        Click("btnCancelRun");
        QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
        break;
    case Before::Running:
        Click("btnRun");
        break;
    case Before::Stopped:
        Step();
        break;
    }
    // Removes the message about the cancelled run, so that only what close() brings is compared.
    m_messages.clear();
    // Set before close(), because the handler reads it at the moment of the question.
    m_answer = answer;
    QCOMPARE(m_dlg->close(), closes);
    QStringList texts;
    for (const Message& m : m_messages) {
        texts << m.text;
    }
    QStringList expected;
    if (!question.isEmpty()) {
        expected << question;
        QCOMPARE(m_messages[0].icon, QMessageBox::Question);
    }
    // Save Graph was asked with its dialog; the window stays unless the graph was written.
    QCOMPARE(dialogs, answer == QMessageBox::Save && !question.isEmpty() ? 1 : 0);
    // The file exists exactly when the dialog named one, so a cancelled save must not leave one
    // behind.
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("colony.xml"))), written);
    QCOMPARE(texts, expected);
    QCOMPARE(m_dlg->isVisible(), !closes);
    if (closes) {
        QVERIFY(!m_dlg->HasWorker());
        return;
    }
    if (before == Before::Running) {
        // The run goes on.
        const int32_t at = m_dlg->ColonyEpoch();
        QTRY_VERIFY_WITH_TIMEOUT(m_dlg->ColonyEpoch() > at + 100, kRunTimeout);
        QCOMPARE(m_dlg->GetRunState(), int(RS_RUNNING));
    }
    // A window that stayed open may still have a worker; it is ended here, and cleanup() then
    // destroys a window at rest.
    if (m_dlg->HasWorker()) {
        Click("btnCancelRun");
        QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
    }
}

void tst_CMyrvexDlg::firstStepDrawsItsPoint() {
    ApplyRandom();
    Step();
    // One point per chart, each drawn as a dot in its chart's colour; the frame, the axes and the
    // grid are black and grey.
    QCOMPARE(MainCharts().FindChart(MainCharts().GetChartIdx("Best"))->GetPointCount(), size_t(1));
    const QImage picture = Find<CChartContainer>("chartContainer")->grab().toImage();
    int coloured = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            // Greys have a spread near 0 between their strongest and weakest channel, so only
            // pixels of a chart's colour are counted.
            coloured += spread > 40 ? 1 : 0;
        }
    }
    // One point makes no line, so these pixels can come only from the dots. Eight is a low bar
    // that a few small dots reach.
    QVERIFY2(coloured >= 8, qPrintable(QString::number(coloured)));
}

void tst_CMyrvexDlg::fitsA1280By720Screen() {
    // The first size follows the screen's work area, leaving room for the frame and the title bar.
    QCOMPARE(MainLayout::StartSize(QRect(0, 0, 1920, 1080)), QSize(1400, 820));
    // The work area less 16 in width and 40 in height: 1280 - 16 = 1264 and 720 - 40 = 680. On the
    // larger screen above, the size stops at 1400 by 820.
    QCOMPARE(MainLayout::StartSize(QRect(0, 0, 1280, 720)), QSize(1264, 680));
    QCOMPARE(MainLayout::StartSize(QRect(0, 0, 1366, 768)), QSize(1350, 728));
    const QSize small(1264, 680);
    // If the controls needed more than this, the window could not shrink to the small screen at
    // all.
    QVERIFY2(m_dlg->minimumSizeHint().width() <= small.width(),
             qPrintable(QString::number(m_dlg->minimumSizeHint().width())));
    QVERIFY(m_dlg->minimumSizeHint().height() <= small.height());
    // From a wide window down to the small one: the map gets smaller, stays square, and every
    // control stays inside the window.
    m_dlg->resize(1400, 820);
    QTest::qWait(20);
    auto* map = Find<CStCities>("stCities");
    const int wide = map->width();
    m_dlg->resize(small);
    QTRY_COMPARE(m_dlg->size(), small);
    QTest::qWait(20);
    QCOMPARE(map->width(), map->height());
    QVERIFY(map->width() < wide);
    QVERIFY(map->width() >= 300);
    for (QWidget* w : m_dlg->findChildren<QWidget*>()) {
        // Dialogs and other windows that are children of this one have their own frame and may lie
        // outside, so they are left out.
        if (w->isVisible() && w->window() == m_dlg.get()) {
            const QRect r(w->mapTo(m_dlg.get(), QPoint(0, 0)), w->size());
            QVERIFY2(m_dlg->rect().contains(r), qPrintable(w->objectName()));
        }
    }
    QVERIFY(Find<QWidget>("chartArea")->width() >= 360);
    QCOMPARE(Find<CCitiesChart>("citiesChart")->geometry(), Find<CChartContainer>("chartContainer")->geometry());
}

void tst_CMyrvexDlg::statusPartsStayPut() {
    QList<QRect> before;
    for (int i = 1; i < 4; ++i) {
        // Parts 1 to 3 are stored at positions 0 to 2, hence the i - 1 in the comparison below.
        before << Find<QLabel>(qPrintable(QStringLiteral("status%1").arg(i)))->geometry();
    }
    const QString text = QStringLiteral("A text of part 0 far longer than part 0 is wide, ").repeated(4);
    // Emits the map's own signal, the way texts reach part 0 during placement, so no city has to
    // be moved.
    emit Find<CStCities>("stCities")->statusText(text);
    QTest::qWait(20);
    for (int i = 1; i < 4; ++i) {
        QCOMPARE(Find<QLabel>(qPrintable(QStringLiteral("status%1").arg(i)))->geometry(), before[i - 1]);
    }
    // The part shows what fits; all of it on hovering.
    auto* part0 = Find<QLabel>("status0");
    // The label keeps the whole text although it can show only a piece of it.
    QCOMPARE(part0->text(), text);
    QCOMPARE(part0->toolTip(), text);
    // The window's own texts fit their parts.
    for (const char* own : {CMyrvexDlg::MsgBegin, CMyrvexDlg::MsgRunEndedOnReset, CMyrvexDlg::MsgRepeat}) {
        emit Find<CStCities>("stCities")->statusText(QString::fromUtf8(own));
        // The tip is set only when a text had to be cut, so an empty tip means that the text fits.
        QVERIFY2(part0->toolTip().isEmpty(), own);
    }
}

void tst_CMyrvexDlg::placementTitleFits() {
    CDlgPlacement dlg(m_dlg.get());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The title is measured in bold, which is usually wider, because the window system may draw it
    // so.
    QFont bold = dlg.font();
    bold.setBold(true);
    // The title and at least the room of three title-bar buttons.
    QVERIFY(dlg.width() >= QFontMetrics(bold).horizontalAdvance(dlg.windowTitle()) + 96);
    dlg.reject();
}

// Supplies main() with a QApplication, which widgets need, and runs the tests. The include after
// it brings in the code moc generates for the test class, needed because that class is defined in
// a source file and not in a header.
QTEST_MAIN(tst_CMyrvexDlg)
#include "tst_CMyrvexDlg.moc"
