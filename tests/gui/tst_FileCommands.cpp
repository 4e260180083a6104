// The save and load commands from the real main window, their file dialogs answered by the hook.

#include "../core/files/GraphSignature.h"
#include "TestContext.h"

#include "DlgTestUtil.h"
#include "TestFiles.h"
#include "app/CMyrvexDlg.h"
#include "cli/CliRunner.h"
#include "commands/CFileCommand.h"
#include "commands/FileCommandTable.h"
#include "controls/chart/CChartContainer.h"
#include "controls/slider/CSliderGdiCtrl.h"
#include "engine/CAlgRegistry.h"
#include "engine/CityPlacement.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "files/CCitiesFile.h"
#include "files/CChartsFile.h"
#include "files/CColonyGraphFile.h"
#include "files/CConfigGraphFile.h"
#include "files/CGraphCompanions.h"
#include "run/RunTypes.h"
#include "stats/CStatistics.h"
#include "views/CCitiesChart.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <filesystem>
#include <memory>
#include <sstream>

using testsupport::Slurp;
using testsupport::Spit;

namespace {

// Drives the save and load commands of the main window as a user would, then checks the files
// written, the boxes shown, the folders proposed and what became of the colony. Before each test
// init() opens a fresh window and installs a dialog hook that notes the request and returns the
// next queued path, or an empty string, meaning cancelled, when none is queued. A test therefore
// queues a path, triggers the command, and then looks at the noted requests, the collected boxes,
// the disk and the window. Hook, executable path and settings are shared by the whole process, so
// init() and cleanup() set them back around each test.
constexpr int kRunTimeout = 30000;

// The order carries meaning: Trigger() indexes its command table with the saves, 0 to 4, and turns
// the loads, 5 to 7, into combo box entries. Tests also tell a load from a save by comparing with
// LoadCities.
enum Command { SaveCities, SaveGraph, SaveConfig, SaveAnts, SaveCharts, LoadCities, LoadConfig, LoadGraph };
// commandOutcomes_data() counts from Cancelled to Succeeds and uses the value as an index into its
// outcome names, so both lists need the same order.
enum Outcome { Cancelled, WrongExtension, Fails, Succeeds };

// One box the window wanted to show. The defaulted comparison lets a whole list of boxes be
// matched at once, icon, text and order together.
struct Message {
    QMessageBox::Icon icon;
    QString text;
    bool operator==(const Message&) const = default;
};

// Gives the icon a word for failure texts. Critical and NoIcon are the two icons the expected
// boxes are built from; any other one reads "other".
const char* IconName(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Critical:
        return "error";
    case QMessageBox::NoIcon:
        return "plain";
    default:
        return "other";
    }
}

// Puts one box on a line, so that a failed comparison can print the shown and the expected list
// below each other.
QString Describe(const QList<Message>& messages) {
    QString s;
    for (const Message& m : messages) {
        s += QStringLiteral("[%1] %2\n").arg(QString::fromLatin1(IconName(m.icon)), m.text);
    }
    return s;
}

std::filesystem::path P(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

/** The colony as numbers, bit for bit: counters, every ant's tour and length, the graph. */
std::string ColonySignature(const CColony& c) {
    // Two colonies count as equal when these texts are equal. Init_Epoch is part of the first
    // line, so colonies that differ just in where their chart data begin do not match unless the
    // caller evens that out first.
    std::ostringstream s;
    s << c.Curr_Epoch << ' ' << c.Init_Epoch << ' ' << c.LastReset << ' ' << c.NumOfResets << ' ' << c.MaxRun << '\n';
    // The lengths go in as raw bits because a stream prints six digits by default: two lengths
    // that differ in the tenth digit would look the same, while their bit patterns do not.
    for (const auto& [key, ant] : c.Ants) {
        s << key << ' ' << ant.AntID << ' ' << ant.Curr_Epoch << ' ' << std::bit_cast<uint64_t>(ant.TravelLength)
          << ':';
        for (size_t i = 0; i < ant.Travel_Path.size(); ++i) {
            s << ' ' << ant.Travel_Path.Id(i);
        }
        s << '\n';
    }
    // The graph comes last, in the form the file tests use too, so window and file results are
    // measured alike.
    return s.str() + filetest::GraphSignature(c.Graph);
}

/** Every chart's name and points. */
std::string ChartsSignature(const CChartContainerData& charts) {
    std::ostringstream s;
    // Charts follow in the order of their index and points in the order they were added, so a
    // reordered chart counts as a difference, as does a change in the last bit of a coordinate.
    for (const auto& [index, chart] : charts.GetCharts()) {
        s << chart.GetName() << ':';
        for (const CChartPoint& p : chart.GetPoints()) {
            s << ' ' << std::bit_cast<uint64_t>(p.x) << '/' << std::bit_cast<uint64_t>(p.y);
        }
        s << '\n';
    }
    return s.str();
}

} // namespace

class tst_FileCommands : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init() opens and clears the settings; redirected any later, that
    // clearing would be aimed at the user's own store.
    void initTestCase();
    // Gives each test the same start: no kept folders, default process settings, empty lists, an
    // empty work folder and a new window. The window comes last, when path and hook are already
    // set.
    void init();
    // The window goes first, while the hook and the lists its message handler writes to still
    // exist. Then the process-wide state is put back, including a hook that a test replaced with
    // one holding references to its own local variables.
    void cleanup();

    void commandOutcomes_data();
    // Runs eight commands through four outcomes each, 32 rows. All rows share the checks on the
    // dialog and the boxes; after that saves, successful loads and failed or cancelled loads part
    // ways.
    void commandOutcomes();
    // While the worker runs, Save Graph waits for a pause and Save Cities acts at once. The run
    // has to go on after a failed save as well as after a good one.
    void saveGraphDuringARun();
    void companionsFollowTheChartData_data();
    // Saves the same graph name twice, first with chart data and then without, and expects the
    // companion files beside it to appear and to vanish accordingly.
    void companionsFollowTheChartData();
    // With a chart selected, both Save Charts and the graph's charts companion hold that chart
    // alone; without a selection they hold all of them, which is checked on Save Charts.
    void theSelectedChartAlone();
    void loadGraphCompanions_data();
    // Loads a saved graph whose charts companion is missing, unreadable, from a longer run or
    // intact. The colony loads in all four cases; only the intact companion brings its points
    // along.
    void loadGraphCompanions();
    // Compares one run of 1000 epochs with the same run stopped at 300, saved, loaded in a new
    // window and finished. Colony, charts and start-city bars must come out bit for bit the same.
    void savedAtEpoch300ContinuesAsTheUninterruptedRun();
    // Passes one graph file between the command line runner and the window in both directions, and
    // lets both continue it from equal seeds, which must end in files with identical bytes.
    void windowAndRunnerShareTheFiles();
    // Follows the order in which a start folder is chosen: a folder found from the program's path,
    // then the one used last, then home.
    void startFolders();
    // Walks the command table itself, so a new entry is covered without touching this test,
    // provided it can be reached from the menu or the combo box.
    void everyCommandOfTheTableIsOfferedWithItsDialog();
    void aKindsSaveAndLoadShareAFolder_data();
    // The folder is kept per kind of file, not per command: one used for a save is proposed for
    // the matching load and the other way round, while ants keep a separate one.
    void aKindsSaveAndLoadShareAFolder();
    void foldersKeptPerCommandStillCount_data();
    // Settings may still hold a folder under a command's own key. It counts, also for the opposite
    // command of the same kind, until the kind has a folder of its own.
    void foldersKeptPerCommandStillCount();
    void aLoadThatCannotBeAppliedChangesNothing_data();
    // The file is written by the program's own writer, yet no colony can be built from it. Cities,
    // colony and generator entry must stay as they were, and Apply must still work afterwards.
    void aLoadThatCannotBeAppliedChangesNothing();

private:
    // Stops the whole test program when the control is missing, so callers can use the result
    // without checking it. Asking with the wrong type ends the same way, because the search
    // matches type and name together.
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
    // Checks the button first, since a click on a disabled button does nothing and the test would
    // fail later at a place that says little about the cause.
    void Click(const char* button) {
        QPushButton* b = Find<QPushButton>(button);
        QVERIFY2(b->isEnabled(), button);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Entry 1 makes random cities, 3 to 5 load a file, and 6 is what the window shows after a load
    // that worked. Choosing the entry already shown is no change and signals nothing, so a load
    // can be repeated only because a failed or cancelled one puts the earlier entry back.
    void SelectGen(int item) {
        Find<QComboBox>("comboCitiesGen")->setCurrentIndex(item);
    }
    int GenItem() const {
        return Find<QComboBox>("comboCitiesGen")->currentIndex();
    }
    void SetSlider(const char* name, double value) {
        Find<SliderGdi::CSliderGdiCtrl>(name)->SetValue(value);
    }
    // Looked up afresh at each call because NewWindow() replaces the window; a reference kept
    // across that call would point into the old one.
    const CChartContainerData& MainCharts() const {
        return Find<CChartContainer>("chartContainer")->Data();
    }
    CChartContainerData& MainCharts() {
        return Find<CChartContainer>("chartContainer")->Data();
    }
    const CCitiesChart& CitiesChart() const {
        return *Find<CCitiesChart>("citiesChart");
    }
    // The new window is built before the old one is destroyed, so for a moment both exist. A test
    // that needs the old one gone first resets m_dlg itself, as startFolders() does.
    void NewWindow() {
        m_dlg = std::make_unique<CMyrvexDlg>();
        // Set before the window is shown, so no real box can open and wait for a click that never
        // comes. Each box is answered with Ok.
        m_dlg->SetMessageHandler([this](QMessageBox::Icon icon, const QString& text) {
            m_messages.append({icon, text});
            return int(QMessageBox::Ok);
        });
        m_dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    }
    /** Apply with random cities, then one whole run: the colony has epochs and charts. */
    void RunColony(int32_t statMask = 0x01) {
        // The mask is set before Apply so that the new colony and its charts are made with it.
        Settings().StatMask = statMask;
        SelectGen(1);
        Click("btnApply");
        QCOMPARE(m_dlg->GetRunState(), int(RS_READY));
        Click("btnRun");
        // A finished run returns to the state it started from, so the state alone does not show
        // that anything ran. The epoch check on the next line does: 1000 is the run length with
        // default settings.
        QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);
        QCOMPARE(m_dlg->Colony().Curr_Epoch, 1000);
        // Drops what Apply and the run may have shown, so that a test afterwards finds just the
        // boxes of its own command.
        m_messages.clear();
    }
    /** Steps until the colony has the epoch, each step waited for. */
    void StepTo(int32_t epoch) {
        // Does nothing when the colony is already at the epoch or past it. From 1000, StepTo(1001)
        // clicks once.
        while (m_dlg->Colony().Curr_Epoch < epoch) {
            const int32_t before = m_dlg->Colony().Curr_Epoch;
            Find<QPushButton>("btnStep")->click();
            QElapsedTimer t;
            t.start();
            // Both conditions are needed: the state may still be RS_STEP_DONE from the step
            // before, and the epoch tells that this click has been carried out. The time limit is
            // per step, and qWait() keeps the event loop turning so that the window can take the
            // worker's results.
            while (!(m_dlg->GetRunState() == RS_STEP_DONE && m_dlg->Colony().Curr_Epoch == before + 1)) {
                QVERIFY(t.elapsed() < kRunTimeout);
                QTest::qWait(1);
            }
        }
    }
    void Trigger(Command c) {
        // Menu commands in the order of the enum, SaveCities to SaveCharts. Loads have no entry
        // here; they are started from the combo box, LoadGraph for example as 3 + (7 - 5) = 5.
        static const int commands[] = {32806, 32830, 32843, 32832, 32833};
        if (c <= SaveCharts) {
            QAction* a = Action(commands[c]);
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
            a->trigger();
        } else {
            SelectGen(3 + (c - LoadCities));
        }
    }
    // Has to be called before the command is triggered, because the hook takes the answer while
    // the command runs. An empty path is an answer too and cancels the dialog.
    void Answer(const QString& path) {
        m_answers.append(path);
    }
    QString Path(const char* name) const {
        return m_dir.filePath(QString::fromLatin1(name));
    }

    // Kept apart from m_dir, which init() deletes and makes again for each test; the settings
    // folder stays in place for the whole program.
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_dir;
    // Holds the window under test. Its message handler writes to m_messages, which is why
    // cleanup() destroys the window instead of leaving that to the end of the program.
    std::unique_ptr<CMyrvexDlg> m_dlg;
    QList<Message> m_messages;
    QStringList m_answers;
    QList<FileDialogRequest> m_requests;
};

void tst_FileCommands::initTestCase() {
    // The last folders are kept in the program's settings: here, in a folder of the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
}

void tst_FileCommands::init() {
    // Folders kept by an earlier test would otherwise be proposed in this one and upset the checks
    // that expect the home folder.
    QSettings(QStringLiteral("Myrvex"), QStringLiteral("Myrvex")).clear();
    ResetProcessSettings();
    m_messages.clear();
    m_answers.clear();
    m_requests.clear();
    // Removing the tree takes the folder itself along, so it is made again under the same path.
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
    // No "Myrvex" on the way to the program: the rule proposes nothing unless a test says so.
    CFileCommand::SetExecutablePath(QStringLiteral("/opt/tools/bin/myrvex"));
    CFileCommand::SetDialogHook([this](const FileDialogRequest& r) {
        m_requests.append(r);
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    });
    NewWindow();
}

void tst_FileCommands::cleanup() {
    m_dlg.reset();
    CFileCommand::SetDialogHook({});
    CFileCommand::SetExecutablePath(QString());
    ResetProcessSettings();
}

// ---------------------------------------------------------------------------------------------

void tst_FileCommands::commandOutcomes_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    // The boxes, "kind|text" each; {path} stands for the chosen path.
    QTest::addColumn<QStringList>("boxes");

    // One command with its dialog and the boxes for two of the outcomes. Cancelled and successful
    // commands show none, so they need no column.
    struct Row {
        Command command;
        const char* title;
        const char* filter;
        const char* wrongExtension; // boxes for a name ending in .XML
        const char* fails;          // boxes when the writer or reader fails
    };
    // Texts are compared character by character, a closing space included. An empty entry means
    // that no box may appear: a configuration saved under a wrong extension is refused silently,
    // though the old file must still be kept.
    const Row rows[] = {
        {SaveCities, "Save Cities As...", "Xml Files (*.xml)", "error|Operation 'Save Cities' Failed",
         "error|Operation 'Save Cities' Failed"},
        {SaveGraph, "Save Graph As ...", "Xml Files (*.xml)", "error|Operation 'Save Graph' Failed",
         "error|Operation 'Save Graph' Failed"},
        {SaveConfig, "Save Congiguration Graph As ...", "Xml Files (*.xml)", "",
         "error|Operation 'Save Configuration' Failed"},
        {SaveAnts, "Save Colony Ants As...", "Xml Files (*.xml)", "error|Operation 'Save Colony Ants' Failed",
         "error|Operation 'Save Colony Ants' Failed"},
        {SaveCharts, "Save Charts As ...", "XML Files (*.xml)", "error|Operation 'Save Charts' Failed",
         "error|Operation 'Save Charts' Failed"},
        {LoadCities, "Load Cities from File", "Xml Files (*.xml)", "error|Failure to load the file ",
         "error|It is not a Ant_Cities file"},
        {LoadConfig, "Load Configuration from File", "Xml Files (*.xml)",
         "error|Failed to load the file {path}\nIt might be broken or is of wrong type",
         "plain|It is not a Config_Graph file;error|Failed to load the file {path}\nIt might be broken or is of wrong "
         "type"},
        {LoadGraph, "Load Graph", "Xml Files (*.xml)", "error|Failed to load file {path}",
         "plain|It is not a City_Graph file;error|Failed to load file {path}"},
    };
    const char* outcomes[] = {"cancelled", "wrong extension", "fails", "succeeds"};
    for (const Row& r : rows) {
        for (int o = Cancelled; o <= Succeeds; ++o) {
            const char* boxes = o == WrongExtension ? r.wrongExtension : o == Fails ? r.fails : "";
            // A semicolon parts the boxes and a bar parts kind from text, so neither may occur in
            // a message. "plain|A;error|B" gives two boxes in that order, and skipping empty parts
            // turns "" into none.
            const QStringList list = QString::fromUtf8(boxes).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            QTest::addRow("%s, %s", r.title, outcomes[o])
                << int(r.command) << o << QString::fromUtf8(r.title) << QString::fromUtf8(r.filter) << list;
        }
    }
}

void tst_FileCommands::commandOutcomes() {
    QFETCH(int, command);
    QFETCH(int, outcome);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QStringList, boxes);
    const auto c = static_cast<Command>(command);
    const bool load = c >= LoadCities;
    RunColony();

    // What each command is given to read when it succeeds: files of another colony.
    CitiesTable otherCities;
    // The numbers differ from those of the window's colony, which has 20 cities and 1000 epochs:
    // 15 cities and 2000 epochs afterwards can only have come from the file.
    AutomaticPlacement(otherCities, 15, 3.0f);
    CityGraphSettings gs;
    gs.Extent = 3.0f;
    gs.Symmetric = true;
    gs.AlgName = "Min-Max Ant System";
    const CColonyGraph otherGraph = BuildCityGraph(otherCities, gs);
    CColony otherColony = TestColony();
    otherColony.InitRun(2000, otherGraph);
    std::unique_ptr<CASTravelBase> otherAlg = CAlgRegistry::Instance().Create("Min-Max Ant System");
    QString path;
    switch (outcome) {
    case WrongExtension:
        path = Path("chosen.XML");
        if (load) {
            // The file does exist, so a load is not turned away merely because nothing is there.
            QFile::copy(QStringLiteral(MYRVEX_TEST_DATA "/cities/ten.xml"), path);
        }
        break;
    case Fails:
        if (load) {
            path = Path("broken.xml");
            // Well-formed XML with a foreign root element: the file can be parsed, and it is its
            // content that the reader has to refuse.
            Spit(P(path), "<?xml version=\"1.0\"?>\n<Other/>\n");
        } else {
            // The folder is never made, so the writer cannot create its file there.
            path = Path("no/such/folder/chosen.xml");
        }
        break;
    case Succeeds:
        path = Path("chosen.xml");
        if (c == LoadCities) {
            QVERIFY(CCitiesFile::WriteFile(P(path), otherCities, 3.0f).Ok());
        } else if (c == LoadConfig) {
            QVERIFY(CConfigGraphFile::WriteFile(P(path), otherGraph).Ok());
        } else if (c == LoadGraph) {
            QVERIFY(CColonyGraphFile::WriteFile(P(path), otherColony, otherAlg.get()).Ok());
        }
        break;
    default:
        break;
    }
    // For Cancelled the path is still empty here, which the command sees as a closed dialog.
    Answer(path);

    const std::string colonyBefore = ColonySignature(m_dlg->Colony());
    const CitiesTable citiesBefore = m_dlg->Cities();
    const int genBefore = GenItem();
    const ProcessSettings settingsBefore = Settings();
    const QByteArray oldFile = QByteArrayLiteral("<old/>");
    // Applies to saves with a wrong extension and to those that succeed: the first must leave
    // these bytes alone, the second must replace them. The file object closes at the end of the
    // block, before the command runs.
    if (!load && outcome != Fails && outcome != Cancelled) {
        // A file already there: it survives every outcome but success.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(oldFile);
    }

    Trigger(c);

    // Exactly one dialog, also when it was cancelled: a command must not ask again after a
    // failure.
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests[0].Title, title);
    QCOMPARE(m_requests[0].Filter, filter);
    QCOMPARE(m_requests[0].Save, !load);
    QCOMPARE(m_requests[0].DefaultSuffix, QStringLiteral("xml"));
    QList<Message> expected;
    for (const QString& box : boxes) {
        const QStringList parts = box.split(QLatin1Char('|'));
        QString text = parts[1];
        text.replace(QStringLiteral("{path}"), path);
        expected.append({parts[0] == QStringLiteral("error") ? QMessageBox::Critical : QMessageBox::NoIcon, text});
    }
    QVERIFY2(m_messages == expected, qPrintable(QStringLiteral("shown:\n") + Describe(m_messages) +
                                                QStringLiteral("expected:\n") + Describe(expected)));

    if (!load) {
        QCOMPARE(ColonySignature(m_dlg->Colony()), colonyBefore);
        QCOMPARE(m_dlg->GetRunState(), int(RS_READY));
        if (outcome == Succeeds) {
            // The old content begins with "<old/>", so an XML declaration at the start shows that
            // the file was really replaced.
            QVERIFY(Slurp(P(path)).starts_with("<?xml"));
        } else if (outcome == WrongExtension) {
            QCOMPARE(QString::fromStdString(Slurp(P(path))), QString::fromLatin1(oldFile));
        }
        // No temporary file is left behind.
        const QStringList known{QStringLiteral("chosen.xml"), QStringLiteral("chosen.XML"),
                                QStringLiteral("chosen_Charts.xml")};
        // Hidden files are listed too, since a temporary file may be one. The charts companion is
        // allowed because Save Graph writes it beside the graph.
        for (const QString& file : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            QVERIFY2(known.contains(file), qPrintable(file));
        }
        return;
    }
    if (outcome == Succeeds) {
        // Kept and applied at once: "Use existing map" is shown, the colony is ready.
        QCOMPARE(GenItem(), 6);
        QCOMPARE(m_dlg->GetRunState(), int(RS_READY));
        QCOMPARE(m_dlg->Colony().Graph.VertexCount(), 15);
        QCOMPARE(m_dlg->Colony().Curr_Epoch, 0);
        QCOMPARE(m_dlg->Cities().size(), size_t(15));
        // A graph file brings the run with it: algorithm, run length and slider all change from
        // the window's values to those of the other colony.
        if (c == LoadGraph) {
            QCOMPARE(Find<QComboBox>("comboAlg")->currentText(), QStringLiteral("Min-Max Ant System"));
            QCOMPARE(m_dlg->Colony().MaxRun, 2000);
            QCOMPARE(Find<SliderGdi::CSliderGdiCtrl>("sliderMaxTests")->GetValue(), 2000.0);
            QVERIFY(Action(32836)->isChecked());
        }
        // A configuration brings the map but not the run. Although the graph was built under the
        // name "Min-Max Ant System", the window's "Ant System" and its run length of 1000 are
        // expected to stay.
        if (c == LoadConfig) {
            QCOMPARE(m_dlg->Colony().Graph.Props().Alpha, 1.0);
            QCOMPARE(m_dlg->Colony().Graph.Props().GraphName, std::string("Ant System"));
            QCOMPARE(m_dlg->Colony().MaxRun, 1000);
            QVERIFY(Action(32836)->isChecked());
        }
        return;
    }
    // A failed load: the previous entry again, RS_CONFIG, and nothing else changed.
    QCOMPARE(GenItem(), genBefore);
    QCOMPARE(m_dlg->GetRunState(), int(RS_CONFIG));
    QCOMPARE(ColonySignature(m_dlg->Colony()), colonyBefore);
    QVERIFY(m_dlg->Cities() == citiesBefore);
    QCOMPARE(Settings().StatMask, settingsBefore.StatMask);
    QCOMPARE(Settings().MutAllowed, settingsBefore.MutAllowed);
}

// ---------------------------------------------------------------------------------------------

void tst_FileCommands::saveGraphDuringARun() {
    // Long enough that the run is still going after two saves and the two waits of 100 epochs.
    SetSlider("sliderMaxTests", 10000);
    SelectGen(1);
    Click("btnApply");
    Click("btnRun");
    // First a save that fails: its box at the pause, and the run goes on.
    Answer(Path("colony.XML"));
    int32_t savedAt = -1;
    int stateAtDialog = -1;
    // Notes epoch and state at the moment the dialog opens, which cannot be read later because the
    // run moves on. It refers to local variables and serves until cleanup() removes it.
    CFileCommand::SetDialogHook([&](const FileDialogRequest& r) {
        m_requests.append(r);
        savedAt = m_dlg->Colony().Curr_Epoch;
        stateAtDialog = m_dlg->GetRunState();
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    });
    Action(32830)->trigger();
    QVERIFY(m_requests.isEmpty()); // nothing at once
    QTRY_COMPARE_WITH_TIMEOUT(m_requests.size(), 1, kRunTimeout);
    QCOMPARE(stateAtDialog, int(RS_RUNNING));
    // Not waited for: the box has to come in the same go as the dialog. The count stays at 1 after
    // the second save, which therefore showed nothing.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].text, QStringLiteral("Operation 'Save Graph' Failed"));
    int32_t at = m_dlg->Colony().Curr_Epoch;
    // A hundred further epochs show that the worker was released after the failed save; the state
    // alone would also read RS_RUNNING if it were stuck.
    QTRY_VERIFY_WITH_TIMEOUT(m_dlg->Colony().Curr_Epoch > at + 100, kRunTimeout);
    QCOMPARE(m_dlg->GetRunState(), int(RS_RUNNING));

    // Then one that is written at the pause, the worker waiting meanwhile.
    Answer(Path("colony.xml"));
    Action(32830)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_requests.size(), 2, kRunTimeout);
    QCOMPARE(m_messages.size(), 1);
    ColonyGraphData saved;
    QVERIFY(CColonyGraphFile::ReadFile(P(Path("colony.xml")), saved).Ok());
    // The file holds the very epoch seen when the dialog opened, so the colony stood still between
    // the question and the writing.
    QCOMPARE(saved.Colony.Curr_Epoch, savedAt);
    QVERIFY(QFile::exists(Path("colony_Charts.xml")));
    at = m_dlg->Colony().Curr_Epoch;
    QTRY_VERIFY_WITH_TIMEOUT(m_dlg->Colony().Curr_Epoch > at + 100, kRunTimeout);
    QCOMPARE(m_dlg->GetRunState(), int(RS_RUNNING));

    // Save Cities is never deferred.
    Answer(Path("cities.xml"));
    Action(32806)->trigger();
    // Checked without a wait, in contrast to Save Graph above, where the list was still empty at
    // this point.
    QCOMPARE(m_requests.size(), 3);
    QVERIFY(QFile::exists(Path("cities.xml")));
    // Ends the long run before cleanup() destroys the window.
    Click("btnCancelRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
}

// ---------------------------------------------------------------------------------------------

void tst_FileCommands::companionsFollowTheChartData_data() {
    QTest::addColumn<int>("statMask");
    QTest::addColumn<bool>("citiesChart");
    // The masks differ in the bit 0x20, and with it comes the second companion, g_CitiesChart.xml.
    QTest::newRow("best and worst") << 0x01 << false;
    QTest::newRow("with start cities") << 0x21 << true;
}

void tst_FileCommands::companionsFollowTheChartData() {
    QFETCH(int, statMask);
    QFETCH(bool, citiesChart);
    RunColony(statMask);
    const QString graph = Path("g.xml");
    Answer(graph);
    Trigger(SaveGraph);
    QVERIFY(m_messages.isEmpty());
    QVERIFY(QFile::exists(Path("g_Charts.xml")));
    QCOMPARE(QFile::exists(Path("g_CitiesChart.xml")), citiesChart);
    if (!citiesChart) {
        // An old start-cities companion does not survive the next save either.
        Spit(P(Path("g_CitiesChart.xml")), "<StartCitiesData/>");
    }

    // A new colony without chart data, saved over the old file: its companions are gone.
    Click("btnApply");
    QCOMPARE(m_dlg->Colony().Curr_Epoch, 0);
    Answer(graph);
    // The graph itself is written again, now at epoch 0. Companions left over from epoch 1000
    // would be taken for its own at the next load.
    Trigger(SaveGraph);
    QVERIFY2(m_messages.isEmpty(), qPrintable(Describe(m_messages)));
    ColonyGraphData saved;
    QVERIFY(CColonyGraphFile::ReadFile(P(graph), saved).Ok());
    QCOMPARE(saved.Colony.Curr_Epoch, 0);
    QVERIFY(!QFile::exists(Path("g_Charts.xml")));
    QVERIFY(!QFile::exists(Path("g_CitiesChart.xml")));
}

void tst_FileCommands::theSelectedChartAlone() {
    RunColony();
    QVERIFY(MainCharts().GetChartCount() >= 2);
    // The last chart, not the first, and there are at least two: a writer that simply took the
    // first one would be caught by the name.
    const int32_t selected = MainCharts().GetCharts().rbegin()->first;
    QVERIFY(MainCharts().SelectChart(selected));
    const std::string name = MainCharts().GetChartName(selected);

    Answer(Path("charts.xml"));
    Trigger(SaveCharts);
    Answer(Path("g.xml"));
    Trigger(SaveGraph);
    QVERIFY2(m_messages.isEmpty(), qPrintable(Describe(m_messages)));
    for (const char* file : {"charts.xml", "g_Charts.xml"}) {
        CChartContainerData read;
        QVERIFY2(CChartsFile::ReadFile(P(Path(file)), read).Ok(), file);
        QCOMPARE(read.GetChartCount(), 1);
        QCOMPARE(read.GetCharts().begin()->second.GetName(), name);
    }
    // Without a selection every chart goes.
    MainCharts().SelectChart(-1);
    Answer(Path("charts.xml"));
    Trigger(SaveCharts);
    CChartContainerData all;
    QVERIFY(CChartsFile::ReadFile(P(Path("charts.xml")), all).Ok());
    QCOMPARE(all.GetChartCount(), MainCharts().GetChartCount());
}

// ---------------------------------------------------------------------------------------------

void tst_FileCommands::loadGraphCompanions_data() {
    QTest::addColumn<QString>("charts"); // "missing", "broken", "another run" or "present"
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("broken") << QStringLiteral("broken");
    QTest::newRow("another run") << QStringLiteral("another run");
    QTest::newRow("present") << QStringLiteral("present");
}

void tst_FileCommands::loadGraphCompanions() {
    QFETCH(QString, charts);
    RunColony(0x21);
    const QString graph = Path("g.xml");
    Answer(graph);
    Trigger(SaveGraph);
    QVERIFY(QFile::exists(Path("g_CitiesChart.xml")));
    const size_t points = MainCharts().GetCharts().begin()->second.GetPointCount();
    // One point per epoch, and below it one bar per city: these are the amounts that have to come
    // back after loading.
    QCOMPARE(points, size_t(1000));
    const auto bars = CitiesChart().GetBars();
    QCOMPARE(bars.size(), size_t(20));
    if (charts == QStringLiteral("missing")) {
        QFile::remove(Path("g_Charts.xml"));
    } else if (charts == QStringLiteral("broken")) {
        // Breaks off in the middle of a tag, so the charts reader fails while the graph file
        // beside it is intact.
        Spit(P(Path("g_Charts.xml")), "<Charts><Container");
    } else if (charts == QStringLiteral("another run")) {
        // The charts of a run three epochs longer.
        CChartContainerData longer;
        std::vector<CChartPoint> p;
        // The last point lies at epoch 1003 while the colony was saved at 1000, and that
        // difference is what the expected message names.
        for (int i = 1; i <= 1003; ++i) {
            p.push_back({double(i), 1.0});
        }
        longer.AddChart(true, true, "Best", "", 3, 0, 3, 0, 0xFF006400u, p, false);
        QVERIFY(CChartsFile::WriteFile(P(Path("g_Charts.xml")), longer, "", true).Ok());
    }

    // Another colony meanwhile, so that what is shown afterwards comes from the files.
    SetSlider("sliderCitiesNum", 30);
    Click("btnApply");
    // Set back so that the 0x21 expected in the "present" case must come from the loaded files and
    // not from the run before.
    Settings().StatMask = 0x01;
    Answer(graph);
    Trigger(LoadGraph);

    const CColony& colony = m_dlg->Colony();
    QCOMPARE(m_dlg->GetRunState(), int(RS_READY));
    QCOMPARE(colony.Curr_Epoch, 1000);
    QCOMPARE(colony.Graph.VertexCount(), 20);
    QCOMPARE(Find<SliderGdi::CSliderGdiCtrl>("sliderCitiesNum")->GetValue(), 20.0);
    QVERIFY(Find<QComboBox>("comboRecord")->isEnabled());
    QVERIFY(!Action(32836)->isChecked());
    const size_t shown = MainCharts().GetCharts().begin()->second.GetPointCount();
    if (charts == QStringLiteral("missing")) {
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(colony.Init_Epoch, 1000); // the chart data begin now
        QCOMPARE(shown, size_t(0));
        QVERIFY(!Action(32828)->isEnabled());
    } else if (charts == QStringLiteral("broken")) {
        QCOMPARE(m_messages.size(), 1); // the charts reader's own box, with the file it could not read
        QCOMPARE(m_messages[0].icon, QMessageBox::Critical);
        // Beginning and end are checked separately because the part between them is the reader's
        // own description of the error.
        QVERIFY2(m_messages[0].text.startsWith(QStringLiteral("Can't load chart file \n")),
                 qPrintable(m_messages[0].text));
        QVERIFY2(m_messages[0].text.endsWith(QStringLiteral("\n") + Path("g_Charts.xml")),
                 qPrintable(m_messages[0].text));
        QCOMPARE(colony.Init_Epoch, 1000); // the chart data begin now, and carry their epochs
        QCOMPARE(shown, size_t(0));
        QVERIFY(!Action(32828)->isEnabled());
    } else if (charts == QStringLiteral("another run")) {
        // Taken over, its points would carry the epochs 1004... while the run numbers them 1001...
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].icon, QMessageBox::Critical);
        QCOMPARE(m_messages[0].text, QStringLiteral("The charts file is not this colony's: its chart 'Best' ends at "
                                                    "epoch 1003, the colony at epoch 1000\n") +
                                         Path("g_Charts.xml"));
        QCOMPARE(colony.Init_Epoch, 1000);
        QCOMPARE(shown, size_t(0));
        QVERIFY(!Action(32828)->isEnabled());
    } else {
        QVERIFY2(m_messages.isEmpty(), qPrintable(Describe(m_messages)));
        QCOMPARE(colony.Init_Epoch, 1000);
        QCOMPARE(shown, points); // taken over: Apply made no new charts
        QVERIFY(Action(32828)->isEnabled());
        QCOMPARE(Settings().StatMask, 0x21);
        QVERIFY(CitiesChart().GetBars() == bars);
        // The run appends to the loaded charts.
        StepTo(1001);
        QCOMPARE(MainCharts().GetCharts().begin()->second.GetPointCount(), points + 1);
        Click("btnCancelRun");
        QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
        // The next Apply of the user's own makes new charts again.
        SelectGen(1);
        // The charts are spared just for the Apply that belongs to the load; this one empties them
        // again.
        Click("btnApply");
        QCOMPARE(MainCharts().GetCharts().begin()->second.GetPointCount(), size_t(0));
        QVERIFY(!Action(32828)->isEnabled());
    }
}

void tst_FileCommands::savedAtEpoch300ContinuesAsTheUninterruptedRun() {
    // The uninterrupted run.
    SeedEngines(7);
    RunColony(0x21);
    const std::string colonyAt1000 = ColonySignature(m_dlg->Colony());
    const std::string chartsAt1000 = ChartsSignature(MainCharts());
    const auto barsAt1000 = CitiesChart().GetBars();

    // The same run, saved at epoch 300: the engines' state is what a continued run needs too.
    SeedEngines(7);
    // The generator entry is still 1 from RunColony(), so the same seed gives the same cities and
    // the run repeats exactly up to epoch 300.
    Click("btnApply");
    StepTo(300);
    // A copy, taken before the save. The test hands the engines' state over itself and does not
    // expect it from the graph file.
    const RandomEngines enginesAt300 = Engines();
    Answer(Path("colony300.xml"));
    Trigger(SaveGraph);
    QVERIFY2(m_messages.isEmpty(), qPrintable(Describe(m_messages)));
    Click("btnCancelRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_IDLE), kRunTimeout);
    m_messages.clear();

    // A new program loads it and runs on.
    NewWindow();
    // The settings belong to the process and outlive the window, so they are reset to act like a
    // new program; the mask 0x21 has to come back with the loaded files.
    ResetProcessSettings();
    Answer(Path("colony300.xml"));
    Trigger(LoadGraph);
    QVERIFY2(m_messages.isEmpty(), qPrintable(Describe(m_messages)));
    QCOMPARE(m_dlg->Colony().Curr_Epoch, 300);
    QCOMPARE(m_dlg->GetRunState(), int(RS_READY));
    // Put in place after the load and directly before the run, so that numbers drawn in between do
    // not shift the sequence.
    Engines() = enginesAt300;
    Click("btnRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);

    QCOMPARE(m_dlg->Colony().Curr_Epoch, 1000);
    // Only where the chart data begin differs: the loaded colony's charts start at its epoch.
    CColony continued = m_dlg->Colony();
    QCOMPARE(continued.Init_Epoch, 300);
    continued.Init_Epoch = 0;
    QCOMPARE(ColonySignature(continued), colonyAt1000);
    QCOMPARE(ChartsSignature(MainCharts()), chartsAt1000);
    QVERIFY(CitiesChart().GetBars() == barsAt1000);
}

void tst_FileCommands::windowAndRunnerShareTheFiles() {
    // The runner's colony in the window.
    const std::string cliGraph = P(Path("cli.xml")).string();
    {
        std::ostringstream out, err;
        CliRunner runner(out, err);
        QCOMPARE(runner.Main({"run", "--cities", "12", "--epochs", "200", "--seed", "3", "--save-graph", cliGraph}), 0);
    }
    // The runner worked in this same process and may have changed the shared settings, which the
    // load should not profit from.
    ResetProcessSettings();
    Answer(Path("cli.xml"));
    Trigger(LoadGraph);
    QVERIFY2(m_messages.isEmpty(), qPrintable(Describe(m_messages)));
    QCOMPARE(m_dlg->Colony().Curr_Epoch, 200);
    QCOMPARE(m_dlg->Cities().size(), size_t(12));
    QVERIFY(Action(32828)->isEnabled()); // its charts came along
    QCOMPARE(MainCharts().GetCharts().begin()->second.GetPointCount(), size_t(200));

    // Both go on from the same file with the same engines: the same colony.
    SeedEngines(9);
    Click("btnRun");
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);
    QCOMPARE(m_dlg->Colony().Curr_Epoch, 400);
    Answer(Path("window.xml"));
    Trigger(SaveGraph);
    const std::string cliOn = P(Path("cli_on.xml")).string();
    {
        std::ostringstream out, err;
        CliRunner runner(out, err);
        QCOMPARE(runner.Main({"run", "--load-graph", cliGraph, "--seed", "9", "--save-graph", cliOn}), 0);
        // The line break in front ties the number to the start of a line: the runner goes on at
        // epoch 201 and does not begin again at 1.
        QVERIFY(out.str().find("\n201,") != std::string::npos);
    }
    ColonyGraphData byWindow, byRunner;
    QVERIFY(CColonyGraphFile::ReadFile(P(Path("window.xml")), byWindow).Ok());
    QVERIFY(CColonyGraphFile::ReadFile(cliOn, byRunner).Ok());
    QCOMPARE(byWindow.Colony.Curr_Epoch, 400);
    QCOMPARE(byRunner.Colony.Curr_Epoch, 400);
    // Compared before the whole files, so that a difference in the graph is reported as such and
    // not just as unequal bytes.
    QCOMPARE(filetest::GraphSignature(byWindow.Graph), filetest::GraphSignature(byRunner.Graph));
    QCOMPARE(Slurp(P(Path("window.xml"))), Slurp(cliOn));

    // And the window's file in the runner.
    std::ostringstream out, err;
    CliRunner runner(out, err);
    QCOMPARE(runner.Main({"run", "--load-graph", P(Path("window.xml")).string(), "--seed", "1"}), 0);
    QVERIFY(out.str().find("\n401,") != std::string::npos);
}

void tst_FileCommands::startFolders() {
    RunColony();
    // The rule: the folder named after the program nearest to the root, when it exists.
    const QString lab = Path("Tools/MyrvexLab");
    QVERIFY(QDir().mkpath(lab + QStringLiteral("/bin")));
    QVERIFY(QDir().mkpath(lab + QStringLiteral("/Graphs")));
    CFileCommand::SetExecutablePath(lab + QStringLiteral("/bin/myrvex"));
    // No answer is queued, so the dialog counts as cancelled; the folder it would have opened in
    // is noted all the same.
    Trigger(SaveGraph);
    QCOMPARE(m_requests.last().Folder, lab + QStringLiteral("/Graphs"));
    // "Cities" does not exist there and is not made: the platform's own choice, home at first.
    Trigger(SaveCities);
    QCOMPARE(m_requests.last().Folder, QDir::homePath());
    QVERIFY(!QFileInfo::exists(lab + QStringLiteral("/Cities")));

    // No rule: the folder the command used last, across program runs.
    CFileCommand::SetExecutablePath(QStringLiteral("/opt/tools/bin/myrvex"));
    QVERIFY(QDir().mkpath(Path("mine")));
    // Answers the first of the two saves below. The second is cancelled and serves to show which
    // folder is proposed now.
    Answer(Path("mine/cities.xml"));
    Trigger(SaveCities);
    Trigger(SaveCities);
    QCOMPARE(m_requests.last().Folder, Path("mine"));
    Trigger(SaveAnts); // another command keeps its own
    QCOMPARE(m_requests.last().Folder, QDir::homePath());
    // The old window is gone before the next one is built, as between two program runs, so the
    // folder has to come from the stored settings.
    m_dlg.reset();
    NewWindow();
    RunColony();
    Trigger(SaveCities);
    QCOMPARE(m_requests.last().Folder, Path("mine"));
}

void tst_FileCommands::everyCommandOfTheTableIsOfferedWithItsDialog() {
    RunColony();
    const QString lab = Path("Tools/MyrvexLab");
    CFileCommand::SetExecutablePath(lab + QStringLiteral("/bin/myrvex"));
    // Collects the deferral numbers seen so far. Zero may repeat, while any other number must
    // belong to one command alone.
    QSet<int> deferred;
    for (const FileCommandDef& c : FileCommandTable::All()) {
        const QString name = QString::fromUtf8(c.Text != nullptr ? c.Text : c.Title);
        if (c.Command != 0) {
            QAction* a = Action(c.Command);
            QVERIFY2(a != nullptr, qPrintable(name));
            QCOMPARE(a->text(), QString::fromUtf8(c.Text));
        } else {
            // A command without a menu number is reached through the combo box, which must be long
            // enough to have its entry.
            QVERIFY2(Find<QComboBox>("comboCitiesGen")->count() > c.GenType, qPrintable(name));
        }
        QVERIFY2(c.Deferred == 0 || !deferred.contains(c.Deferred), qPrintable(name));
        deferred.insert(c.Deferred);
        if (c.Title == nullptr) {
            continue; // a dialog of its own
        }
        // Its dialog, in the folder of its kind; cancelled.
        QVERIFY(QDir().mkpath(lab + QStringLiteral("/") + QString::fromUtf8(c.Kind.Folder)));
        const qsizetype asked = m_requests.size();
        if (c.Command != 0) {
            Action(c.Command)->trigger();
        } else {
            // Works for one load after another because each cancelled dialog puts the earlier
            // entry back, so the next choice is a change again.
            SelectGen(c.GenType);
        }
        QCOMPARE(m_requests.size(), asked + 1);
        const FileDialogRequest& r = m_requests.last();
        QCOMPARE(r.Title, QString::fromUtf8(c.Title));
        QCOMPARE(r.Filter, QString::fromUtf8(c.Filter));
        QCOMPARE(r.Save, c.Save);
        QCOMPARE(r.Folder, lab + QStringLiteral("/") + QString::fromUtf8(c.Kind.Folder));
    }
    QVERIFY(m_messages.isEmpty());
}

void tst_FileCommands::aKindsSaveAndLoadShareAFolder_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("then");
    QTest::newRow("cities, saved then loaded") << int(SaveCities) << int(LoadCities);
    QTest::newRow("cities, loaded then saved") << int(LoadCities) << int(SaveCities);
    QTest::newRow("graph, saved then loaded") << int(SaveGraph) << int(LoadGraph);
    QTest::newRow("graph, loaded then saved") << int(LoadGraph) << int(SaveGraph);
    QTest::newRow("configuration, saved then loaded") << int(SaveConfig) << int(LoadConfig);
    QTest::newRow("configuration, loaded then saved") << int(LoadConfig) << int(SaveConfig);
}

void tst_FileCommands::aKindsSaveAndLoadShareAFolder() {
    QFETCH(int, first);
    QFETCH(int, then);
    RunColony();
    QVERIFY(QDir().mkpath(Path("mine")));
    // The first command is cancelled after its folder was chosen: an unknown file loads nothing.
    Answer(Path("mine/none.xml"));
    Trigger(static_cast<Command>(first));
    m_messages.clear();
    Trigger(static_cast<Command>(then));
    QCOMPARE(m_requests.last().Folder, Path("mine"));
    // Other kinds keep their own.
    Trigger(SaveAnts);
    QCOMPARE(m_requests.last().Folder, QDir::homePath());
}

void tst_FileCommands::foldersKeptPerCommandStillCount_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("command");
    QTest::newRow("Save Cities for Load Cities") << QStringLiteral("SaveCities") << int(LoadCities);
    QTest::newRow("Load Cities for Save Cities") << QStringLiteral("LoadCities") << int(SaveCities);
    QTest::newRow("Save Graph for Load Graph") << QStringLiteral("SaveGraph") << int(LoadGraph);
    QTest::newRow("Load Graph for Save Graph") << QStringLiteral("LoadGraph") << int(SaveGraph);
    QTest::newRow("Save Configuration for Load") << QStringLiteral("SaveConfiguration") << int(LoadConfig);
    QTest::newRow("Load Configuration for Save") << QStringLiteral("LoadConfiguration") << int(SaveConfig);
    QTest::newRow("Save Col. Ants") << QStringLiteral("SaveColonyAnts") << int(SaveAnts);
    QTest::newRow("Save Charts") << QStringLiteral("SaveCharts") << int(SaveCharts);
}

void tst_FileCommands::foldersKeptPerCommandStillCount() {
    QFETCH(QString, key);
    QFETCH(int, command);
    // A configuration written when each command kept its own folder.
    QVERIFY(QDir().mkpath(Path("old")));
    // The window from init() is already open at this point, so the key has to be looked up when
    // the command runs and not when the window is made.
    QSettings(QStringLiteral("Myrvex"), QStringLiteral("Myrvex"))
        .setValue(QStringLiteral("Folders/") + key, Path("old"));
    RunColony();
    // Cancelled, so the old folder is proposed without a new one being kept for the kind.
    Trigger(static_cast<Command>(command));
    QCOMPARE(m_requests.last().Folder, Path("old"));
    // Once the kind has a folder of its own, that one counts.
    QVERIFY(QDir().mkpath(Path("new")));
    Answer(Path("new/none.xml"));
    Trigger(static_cast<Command>(command));
    m_messages.clear();
    Trigger(static_cast<Command>(command));
    QCOMPARE(m_requests.last().Folder, Path("new"));
}

void tst_FileCommands::aLoadThatCannotBeAppliedChangesNothing_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("five cities") << int(LoadCities);
    QTest::newRow("a configuration beyond the map") << int(LoadConfig);
}

void tst_FileCommands::aLoadThatCannotBeAppliedChangesNothing() {
    QFETCH(int, command);
    RunColony();
    // Files that read well (or are refused by their reader) but make no colony.
    if (command == LoadCities) {
        CitiesTable five;
        // Few enough that no colony is made from them, although the file is complete and its
        // writer reports success.
        AutomaticPlacement(five, 5, 1.0f);
        QVERIFY(CCitiesFile::WriteFile(P(Path("bad.xml")), five, 1.0f).Ok());
    } else {
        CitiesTable far;
        // The cities are spread over an extent of 300 while the graph is told 100, so the file
        // describes places outside its own map.
        AutomaticPlacement(far, 12, 300.0f);
        CityGraphSettings gs;
        gs.Extent = 100.0f;
        QVERIFY(CConfigGraphFile::WriteFile(P(Path("bad.xml")), BuildCityGraph(far, gs)).Ok());
    }
    const std::string before = ColonySignature(m_dlg->Colony());
    const CitiesTable cities = m_dlg->Cities();
    Answer(Path("bad.xml"));
    Trigger(static_cast<Command>(command));
    QVERIFY(!m_messages.isEmpty());
    // More than one box may appear, the reader's and then the command's, so just the last one has
    // to be an error.
    QCOMPARE(m_messages.last().icon, QMessageBox::Critical);
    QCOMPARE(GenItem(), 1);
    QCOMPARE(m_dlg->GetRunState(), int(RS_CONFIG));
    QVERIFY(m_dlg->Cities() == cities);
    QCOMPARE(ColonySignature(m_dlg->Colony()), before);
    // And the colony still runs.
    Click("btnApply");
    // Being ready again after a plain Apply shows that the refused file left nothing behind that
    // stands in the way of a new colony.
    QCOMPARE(m_dlg->GetRunState(), int(RS_READY));
}

QTEST_MAIN(tst_FileCommands)
#include "tst_FileCommands.moc"
