// Repeating a run seen in the window, and taking its numbers out: fixed seeds against myrvex-cli,
// the copied command line, the charts' CSV export, the map image, the keys and the tooltips.
#include "DlgTestUtil.h"
#include "TestContext.h"

#include "ChartTextRecorder.h"

#include "CliRun.h"
#include "TestFiles.h"
#include "app/CExportCommands.h"
#include "app/CMyrvexDlg.h"
#include "commands/CTsplibCommands.h"
#include "app/CRunSeed.h"
#include "controls/chart/ChartCommands.h"
#include "app/CommandLine.h"
#include "cli/CliRunner.h"
#include "controls/chart/CChartContainer.h"
#include "controls/slider/CSliderGdiCtrl.h"
#include "dialogs/CDlgMut.h"
#include "dialogs/CDlgParamBase.h"
#include "dialogs/CDlgRst.h"
#include "dialogs/CDlgSeed.h"
#include "dialogs/EditParamsHook.h"
#include "params/ProcessSettings.h"
#include "engine/AlgorithmTable.h"
#include "params/ParamTables.h"
#include "res/MyrvexDlgRes.h"
#include "run/RunTypes.h"
#include "stats/CTStatBase.h"
#include "views/CCitiesChart.h"
#include "views/CStCities.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using SliderGdi::CSliderGdiCtrl;
using testsupport::RunCli;
using testsupport::Slurp;
using testsupport::TempDir;

namespace {

// The longest wait for the window's run, in milliseconds. The waits end as soon as the state is
// reached, so a larger value costs time only when a test fails.
constexpr int kRunTimeout = 20000;
constexpr uint32_t kSeed = 20260;
/** Best and worst statistics: the per-epoch best and worst lengths, to date too. */
constexpr int32_t kMask = 0x01 | 0x02;

/** Splits a POSIX shell command of plain words and single-quoted ones ('\'' for a quote). */
std::vector<std::string> ShellWords(const std::string& command) {
    // inWord is kept apart from the text so that an empty quoted word, '', still counts as a word.
    // Pieces without a space between them join: 'Iteration'\''s' is read as Iteration, then the
    // quote, then s, and gives Iteration's.
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == ' ') {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
        } else if (c == '\'') {
            inWord = true;
            const size_t end = command.find('\'', i + 1);
            word += command.substr(i + 1, end - i - 1);
            // Goes on from the closing quote, which the loop then steps over. Within the quotes
            // spaces and backslashes are plain text, as in a POSIX shell.
            i = end;
        } else if (c == '\\' && i + 1 < command.size()) {
            inWord = true;
            // Outside quotes a backslash makes the next character plain text, also when it is a
            // quote or a space.
            word += command[++i];
        } else {
            inWord = true;
            word += c;
        }
    }
    // The last word has no space after it to end it.
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

/** Closes every modal window that opens until the guard dies (a save dialog the test does not answer). */
class ModalCloser {
public:
    ModalCloser() {
        // A modal dialog runs its own event loop inside the call that opened it, so the test is
        // stuck there. The timer still fires in that loop, closes the window and lets the call
        // return. The timer is a member, so the connection ends with the object the lambda points
        // to.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ++closed;
                w->close();
            }
        });
        m_timer.start(20);
    }
    int closed = 0;

private:
    QTimer m_timer;
};

} // namespace

// Each test gets its own window and temporary folder from init(). Most tests follow one path:
// choose an algorithm and a seed, run through ApplyAndRun, then compare what WindowCsv exports
// with another run, often the one CliCsv makes with myrvex-cli.
class tst_Repro : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fixedSeedRunIsTheCliRun_data();
    void fixedSeedRunIsTheCliRun();
    void twoApplyRunsWithOneSeedAreOneRun();
    void copiedCommandLineRepeatsTheRun_data();
    void copiedCommandLineRepeatsTheRun();
    void copiedCommandLineIsAcknowledged();
    void commandLineNamesChangedSettingsQuoted();
    void limitedRunSpeedGivesTheSameNumbers();
    void startCitiesCsvIsWhatTheChartShows();
    void axisValuesOnTheCharts();
    void seedDialog();
    void seedInTheStatusBar();
    void saveMapAsImage();
    void keys();
    void tooltipsSayWhatTheyChange();

private:
    // Never returns null: a missing widget ends the whole program with its name in the message.
    // That is why the callers use the result without a check.
    template <typename T> T* Find(const char* name) const {
        T* w = m_dlg->findChild<T*>(QString::fromLatin1(name));
        if (w == nullptr) {
            qFatal("no widget %s", name);
        }
        return w;
    }
    QPushButton* Button(const char* name) const {
        return Find<QPushButton>(name);
    }
    void SelectAlg(const char* name) {
        auto* combo = Find<QComboBox>("comboAlg");
        // An unknown name gives index -1, which leaves the list without a selection, and the
        // comparison below then fails.
        combo->setCurrentIndex(combo->findText(QString::fromUtf8(name)));
        QCOMPARE(combo->currentText(), QString::fromUtf8(name));
    }
    // Clicks Apply and Run and waits for the end of the run. gen is an index in the list of
    // placements; 1 is random placement. The seed and the settings have to be set before the call.
    void ApplyAndRun(int gen = 1) {
        Find<QComboBox>("comboCitiesGen")->setCurrentIndex(gen);
        QTest::mouseClick(Button("btnApply"), Qt::LeftButton);
        QCOMPARE(m_dlg->GetRunState(), int(RS_READY));
        QTest::mouseClick(Button("btnRun"), Qt::LeftButton);
        // The state is RS_READY before the run as well as after it, so the check that no worker is
        // left confirms that the run is really over.
        QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);
        QVERIFY(!m_dlg->HasWorker());
    }
    /** The window's charts as the chart container exports them, every chart shown. */
    std::string WindowCsv(const std::string& name) {
        CChartContainerData& data = Find<CChartContainer>("chartContainer")->Data();
        // All charts are switched on first, so that the columns don't depend on which ones are
        // shown by default.
        for (const auto& [index, chart] : data.GetCharts()) {
            data.ShowChart(index, true, false);
        }
        const std::string path = (m_dir / name).string();
        const QString error = Find<CChartContainer>("chartContainer")->ExportCsvTo(QString::fromStdString(path));
        if (!error.isEmpty()) {
            qWarning() << error;
            // A failed export gives an empty text, as a failed run does in CliCsv. Two failures
            // would therefore compare equal, so the tests check one side for content, by itself or
            // through its header.
            return {};
        }
        return Slurp(path);
    }
    /** myrvex-cli with --stats-csv: the statistics CSV it writes. */
    std::string CliCsv(std::vector<std::string> args, const std::string& name) {
        // args is a copy, so the options added here don't reach the caller's list.
        const std::string path = (m_dir / name).string();
        args.push_back("--stats-csv");
        args.push_back(path);
        const testsupport::CliResult r = RunCli(args);
        if (r.code != 0) {
            qWarning() << QString::fromStdString(r.err);
            return {};
        }
        return Slurp(path);
    }

    // The folder exists as long as this object does; m_dir is just its path. cleanup() destroys
    // the window before the folder, so no open window is left with files in a folder that is gone.
    std::unique_ptr<TempDir> m_tmp;
    std::filesystem::path m_dir;
    std::unique_ptr<CMyrvexDlg> m_dlg;
    // The texts of the messages the window wanted to show, collected by the handler set in init().
    // A test that expects none checks that the list is empty.
    QStringList m_messages;
};

void tst_Repro::init() {
    // Comes before the window is made, so that it starts from the default settings and not from
    // those of an earlier test.
    ResetProcessSettings();
    m_tmp = std::make_unique<TempDir>();
    m_dir = m_tmp->Path();
    m_messages.clear();
    m_dlg = std::make_unique<CMyrvexDlg>();
    // Answers each message with Ok at once. A real message box would wait for a click and hold up
    // the test.
    m_dlg->SetMessageHandler([this](QMessageBox::Icon, const QString& text) {
        m_messages << text;
        return int(QMessageBox::Ok);
    });
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    // Chooses the statistics before any test presses Apply. With this mask the exported columns
    // are Best, BestToDate, Worst and WorstToDate after the epoch.
    Settings().StatMask = kMask;
}

void tst_Repro::cleanup() {
    // The window goes first, while the folder and the settings it works with are still there; the
    // settings are reset last for the next test.
    m_dlg.reset();
    m_tmp.reset();
    ResetProcessSettings();
}

// QtTest runs the test of the same name once per row, so an algorithm added to the table is
// compared with myrvex-cli without a change here.
void tst_Repro::fixedSeedRunIsTheCliRun_data() {
    QTest::addColumn<QString>("alg");
    for (const AlgorithmDef& alg : Params::Algorithms()) {
        QTest::newRow(alg.Name) << QString::fromUtf8(alg.Name);
    }
}

void tst_Repro::fixedSeedRunIsTheCliRun() {
    QFETCH(QString, alg);
    SelectAlg(alg.toUtf8().constData());
    // Set before Apply, as the cities and the colony are made from the seed and not just the run.
    m_dlg->Seed().SetFixedSeed(kSeed);
    ApplyAndRun();
    const std::string window = WindowCsv("window.csv");
    const std::string cli =
        CliCsv({"run", "--alg", alg.toStdString(), "--seed", std::to_string(kSeed), "--set", "StatMask=3"}, "cli.csv");
    QVERIFY(!window.empty());
    QCOMPARE(QString::fromStdString(window.substr(0, window.find('\n'))),
             QStringLiteral("epoch,Best,BestToDate,Worst,WorstToDate"));
    // One header line and 1000 epochs, each line ending in a newline.
    QCOMPARE(std::count(window.begin(), window.end(), '\n'), 1001);
    QCOMPARE(QString::fromStdString(window), QString::fromStdString(cli));
}

void tst_Repro::twoApplyRunsWithOneSeedAreOneRun() {
    SelectAlg("Min-Max Ant System");
    // The seed is set once for both runs: the second Apply has to start again from 7 and not go on
    // from where the first run left the generators.
    m_dlg->Seed().SetFixedSeed(7);
    ApplyAndRun();
    const std::string first = WindowCsv("first.csv");
    ApplyAndRun();
    const std::string second = WindowCsv("second.csv");
    QVERIFY(!first.empty());
    QCOMPARE(QString::fromStdString(second), QString::fromStdString(first));
    // Without a fixed seed the next Apply goes on drawing: another run.
    m_dlg->Seed().SetFixedSeed(std::nullopt);
    ApplyAndRun();
    // Two runs that draw different numbers give different lengths, which shows that the equality
    // above comes from the seed.
    QVERIFY(WindowCsv("third.csv") != first);
}

// The numbers are indexes in the list of placements, except -1, which marks the row that imports a
// file instead of using the list.
void tst_Repro::copiedCommandLineRepeatsTheRun_data() {
    QTest::addColumn<int>("gen");
    QTest::newRow("random placement") << 1;
    QTest::newRow("automatic placement") << 0;
    QTest::newRow("existing map, through its cities file") << 6;
    QTest::newRow("imported TSPLIB instance, through its file") << -1;
}

void tst_Repro::copiedCommandLineRepeatsTheRun() {
    QFETCH(int, gen);
    SelectAlg("Ranked Ant System");
    // Values other than the defaults, so that the copied command has to name them: two settings
    // that go through --set and two main sliders with options of their own.
    Settings().RasNmb = 4;
    Settings().MutAllowed = true;
    Find<CSliderGdiCtrl>("sliderAlpha")->SetValue(1.25);
    Find<CSliderGdiCtrl>("sliderCitiesNum")->SetValue(23);
    m_dlg->Seed().SetFixedSeed(99);
    const std::string instanceFile = std::string(MYRVEX_TEST_DATA) + "/tsplib/eil51.tsp";
    // Using the existing map needs a map, so a run with random placement makes one first.
    if (gen == 6) {
        ApplyAndRun(1);
    }
    if (gen == -1) {
        // The import applies as Apply does; the run follows.
        QVERIFY(m_dlg->TsplibCommands().ImportFile(QString::fromStdString(instanceFile)));
        QTest::mouseClick(Button("btnRun"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);
    } else {
        ApplyAndRun(gen);
    }
    // Exported before the command is copied, so it holds the numbers of the run the command has to
    // repeat.
    const std::string window = WindowCsv("window.csv");

    const std::string citiesFile = (m_dir / "cities.xml").string();
    int asked = 0;
    // Stands in for the save dialog and counts how often it is asked. A seed can't describe an
    // existing map, so just that row may ask for a file; the others must be described by the
    // command alone.
    m_dlg->Exports().SetAskSaveFile([&](const QString&, const QStringList&, const QString&) {
        ++asked;
        return QString::fromStdString(citiesFile);
    });
    // Emptied so that a command left by an earlier row can't pass for the new one.
    QApplication::clipboard()->clear();
    Find<QMenu>("menuOptions")->findChild<QAction*>(QStringLiteral("action%1").arg(ID_OPTIONS_COPYCMDLINE))->trigger();
    const QString command = QApplication::clipboard()->text();
    QVERIFY2(command.startsWith(QStringLiteral("myrvex-cli run --alg 'Ranked Ant System' --set RasNmb=4 "
                                               "--set MutAllowed=true")),
             qPrintable(command));
    QVERIFY2(command.contains(QStringLiteral(" --alpha 1.25 ")), qPrintable(command));
    QVERIFY2(command.endsWith(QStringLiteral(" --epochs 1000 --seed 99")), qPrintable(command));
    QCOMPARE(asked, gen == 6 ? 1 : 0);
    QCOMPARE(command.contains(QStringLiteral("--cities-file")), gen == 6);
    QCOMPARE(command.contains(QStringLiteral(" --tsp ") + QString::fromStdString(instanceFile) + QStringLiteral(" ")),
             gen == -1);
    // The space after the option keeps --cities-file from matching. An imported instance brings
    // its own cities, so their number is not named for it.
    QCOMPARE(command.contains(QStringLiteral(" --cities ")), gen != -1);
    QVERIFY(m_messages.isEmpty());

    // The text is split as a shell would do it and then really run, so quoting mistakes show up as
    // well as missing options. The program name is taken off because RunCli starts with the
    // subcommand.
    std::vector<std::string> args = ShellWords(command.toStdString());
    QCOMPARE(QString::fromStdString(args.at(0)), QStringLiteral("myrvex-cli"));
    args.erase(args.begin());
    // Makes myrvex-cli write the same four columns as the window.
    args.push_back("--set");
    args.push_back("StatMask=3");
    QCOMPARE(QString::fromStdString(CliCsv(args, "cli.csv")), QString::fromStdString(window));
}

void tst_Repro::copiedCommandLineIsAcknowledged() {
    m_dlg->Seed().SetFixedSeed(3);
    ApplyAndRun(1);
    // Run twice on purpose: the first run places the cities and the second takes them as they are,
    // which is the case where copying asks for a file and can be cancelled.
    ApplyAndRun(6); // the existing map: the command asks for a cities file first
    // Captured by reference below. Empty, it stands for a cancelled dialog; giving it a path later
    // makes the same handler answer.
    QString answer;
    m_dlg->Exports().SetAskSaveFile([&](const QString&, const QStringList&, const QString&) { return answer; });
    QAction* copy =
        Find<QMenu>("menuOptions")->findChild<QAction*>(QStringLiteral("action%1").arg(ID_OPTIONS_COPYCMDLINE));
    auto* bar = Find<QStatusBar>("statusBar");
    // Looked up anew at each use, because the label need not exist before the first copied
    // command. That is also why null is accepted after the cancelled one.
    auto notice = [bar] { return bar->findChild<QLabel*>(QStringLiteral("statusNotice")); };
    // The texts before copying, to compare with those after the notice has appeared.
    const QStringList parts = {Find<QLabel>("status0")->text(), Find<QLabel>("status1")->text(),
                               Find<QLabel>("status2")->text()};
    // Cancelled: nothing was copied, so nothing says so.
    copy->trigger();
    QVERIFY(notice() == nullptr || notice()->isHidden());

    answer = QString::fromStdString((m_dir / "cities.xml").string());
    copy->trigger();
    QVERIFY(!QApplication::clipboard()->text().isEmpty());
    QVERIFY(notice() != nullptr);
    QVERIFY(notice()->isVisible());
    QCOMPARE(notice()->text(), QString::fromLatin1(CExportCommands::MsgCopied));
    // Written where it can be read, beside the status parts, which keep their texts.
    QApplication::processEvents();
    const QImage img = bar->grab().toImage();
    const QRect at = notice()->geometry();
    // Counts the dark pixels within the label, lightness below 100 out of 255. Text that is set
    // but covered or cut off would leave too few, although isVisible() is true.
    int dark = 0;
    for (int y = at.top(); y <= at.bottom(); ++y) {
        for (int x = at.left(); x <= at.right(); ++x) {
            dark += img.pixelColor(x, y).lightness() < 100 ? 1 : 0;
        }
    }
    QVERIFY2(dark > 30, qPrintable(QString::number(dark)));
    QCOMPARE(QStringList(
                 {Find<QLabel>("status0")->text(), Find<QLabel>("status1")->text(), Find<QLabel>("status2")->text()}),
             parts);
    for (const char* part : {"status0", "status1", "status2", "status3"}) {
        QVERIFY(Find<QLabel>(part)->isVisible());
    }
}

void tst_Repro::commandLineNamesChangedSettingsQuoted() {
    // Builds the command without a window. The fields left alone keep their defaults, which is why
    // the expected text still names options such as --alpha 1 and --cities 20.
    CommandLineInput in;
    in.AlgName = "Min-Max Ant System";
    in.Settings.MmasUpdateMode = MMAS_ITER_OR_BEST_TO_DATE;
    in.Settings.BranchTrsh = 0.25;
    in.Apply.GenType = GEN_AUTOMATIC;
    in.Apply.Symmetric = true;
    in.Seed = 5;
    QCOMPARE(QString::fromStdString(CommandLine::Build(in)),
             QStringLiteral("myrvex-cli run --alg 'Min-Max Ant System' --set 'MmasUpdateMode=Best Iteration'\\''s Ant "
                            "or Best To Date' --set BranchTrsh=0.25 --placement automatic --alpha 1 --beta 1 --evap "
                            "0.1 --extent 1 --cities 20 --symmetric --epochs 1000 --seed 5"));
    // What the command says, the runner takes.
    std::vector<std::string> args = ShellWords(CommandLine::Build(in));
    // Drops "myrvex-cli" and "run", as ParseRun expects the options that follow them.
    args.erase(args.begin(), args.begin() + 2);
    const CliRunOptions o = CliRunner::ParseRun(args);
    // The name comes back with a plain apostrophe, so the quoting is undone completely on the way.
    QCOMPARE(QString::fromStdString(o.Sets.at(0).second), QStringLiteral("Best Iteration's Ant or Best To Date"));
    QVERIFY(o.Automatic && o.Symmetric);
    QCOMPARE(*o.Seed, 5u);
}

void tst_Repro::limitedRunSpeedGivesTheSameNumbers() {
    SelectAlg("Ant Colony System");
    m_dlg->Seed().SetFixedSeed(3);
    ApplyAndRun();
    const std::string full = WindowCsv("full.csv");
    // A few thousand epochs per second: slowed, and still over in a moment.
    m_dlg->SetEpochsPerSecond(4000);
    ApplyAndRun();
    QCOMPARE(QString::fromStdString(WindowCsv("limited.csv")), QString::fromStdString(full));
    // Stop and Step keep working at a limited speed.
    m_dlg->SetEpochsPerSecond(50);
    Find<QComboBox>("comboCitiesGen")->setCurrentIndex(1);
    QTest::mouseClick(Button("btnApply"), Qt::LeftButton);
    QTest::mouseClick(Button("btnRun"), Qt::LeftButton);
    QTest::mouseClick(Button("checkStop"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STOPPED), kRunTimeout);
    QVERIFY(m_dlg->ColonyEpoch() < 1000);
    // A stopped run keeps its worker. It is cancelled and waited for here, so that cleanup()
    // doesn't destroy the window while it still has one.
    QTest::mouseClick(Button("btnCancelRun"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_dlg->HasWorker(), kRunTimeout);
}

void tst_Repro::startCitiesCsvIsWhatTheChartShows() {
    Settings().StatMask = kMask | 0x20;
    m_dlg->Seed().SetFixedSeed(kSeed);
    ApplyAndRun();
    const std::string path = (m_dir / "starts.csv").string();
    // An empty text means that the export worked; otherwise it would hold the error.
    QCOMPARE(Find<CChartContainer>("chartContainer")->ExportStartCitiesCsvTo(QString::fromStdString(path)), QString());
    // One row per city with the count its bar shows: the chart's last hand-over, 100 epochs of ten ants.
    std::istringstream rows(Slurp(path));
    std::string line;
    std::getline(rows, line);
    QCOMPARE(QString::fromStdString(line), QStringLiteral("city,starts"));
    int64_t total = 0;
    int city = 0;
    const auto& bars = Find<CCitiesChart>("citiesChart")->GetBars();
    // Rows come in the order of the cities, counted from 0: for the row "0,53" the comma splits
    // city 0 from 53 starts, which must be the height of the first bar.
    while (std::getline(rows, line)) {
        const auto comma = line.find(',');
        QCOMPARE(std::stoi(line.substr(0, comma)), city);
        const int64_t starts = std::stoll(line.substr(comma + 1));
        QCOMPARE(static_cast<double>(starts), bars.at(static_cast<size_t>(city)).second);
        total += starts;
        ++city;
    }
    // The default number of cities. Together with the total this shows that no row is missing even
    // if the rows present agree with their bars.
    QCOMPARE(city, 20);
    QCOMPARE(total, int64_t{1000});
}

void tst_Repro::axisValuesOnTheCharts() {
    ApplyAndRun();
    auto* charts = Find<CChartContainer>("chartContainer");
    // The menu is made without a parent, so the test owns it and has to delete it.
    std::unique_ptr<QMenu> menu(charts->CreateContextMenu(nullptr));
    const QAction* item = menu->findChild<QAction*>(QStringLiteral("chartCmd%1").arg(ChartCmd::AxisValues));
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), QStringLiteral("Show Axis Values"));
    QVERIFY(item->isCheckable() && !item->isChecked());
    // Kept for two comparisons: the corner must differ while the values are shown, and the whole
    // image must be the same again once they are switched off.
    const QImage without = charts->RenderImage();
    charts->OnCommand(ChartCmd::AxisValues);
    QVERIFY(charts->AreAxisValuesShown());
    // The image export draws them too: the lower left corner, where the first values stand, changes.
    const QImage with = charts->RenderImage();
    const QRect corner(4, with.height() - 24, 60, 20);
    QVERIFY(with.copy(corner) != without.copy(corner));

    // Read off the figures, the last BestToDate is the length it has.
    charttext::TextRecorder recorder(charts->size());
    CChartTransform t;
    {
        // The inner block ends the painter before the recorded texts are read.
        QPainter painter(&recorder);
        t = charts->Render(painter, QRectF(charts->rect()), 1.0, false);
    }
    const charttext::ReadValues read = charttext::ReadAxisValues(recorder.Texts(), t);
    // No recorded text may be left over that could not be assigned to an axis.
    QVERIFY2(read.stray.isEmpty(), qPrintable(read.stray.join(QLatin1Char(' '))));
    QVERIFY(read.y.size() >= 5);
    const CChartContainerData& data = charts->Data();
    const CChartPoint last = data.FindChart(data.GetChartIdx("BestToDate"))->GetPoints().back();
    // Works like a reader of the chart: takes the height at which the last point is drawn and
    // estimates its value from the figures around it.
    const std::optional<double> y = charttext::ReadBetween(read.y, t.ToDeviceY(last.y));
    QVERIFY(y.has_value());
    // A tenth of the drawing area's height, in chart units. With an area 400 high and a scale of 2
    // per unit it is 400 / 10 / 2 = 20, and the value read may then be off by at most 1.
    const double step = t.GetArea().height / 10.0 / t.ScaleY();
    QVERIFY2(std::abs(*y - last.y) <= 0.05 * step, qPrintable(QStringLiteral("%1 read as %2").arg(last.y).arg(*y)));
    // The lowest figure is the axis, 0, not the -0.1 the range starts at.
    QCOMPARE(read.y.back().value, 0.0);

    charts->OnCommand(ChartCmd::AxisValues);
    QCOMPARE(charts->RenderImage(), without);
}

void tst_Repro::seedDialog() {
    CDlgSeed dlg;
    // No fixed seed is chosen, so the field for it starts disabled until the radio button is
    // clicked.
    dlg.SetChoice(std::nullopt, 123);
    dlg.show();
    auto* fixed = dlg.findChild<QRadioButton*>(QStringLiteral("radioFixed"));
    auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("editSeed"));
    QVERIFY(!edit->isEnabled());
    // Clicked near the left edge, where the button's circle is. The middle of a wide radio button
    // can lie beyond its text, and a click there doesn't count.
    QTest::mouseClick(fixed, Qt::LeftButton, Qt::NoModifier, QPoint(6, fixed->height() / 2));
    QVERIFY(edit->isEnabled());
    edit->selectAll();
    // This is 2^32, one more than a uint32_t can hold; 4294967295, tried next, is the largest
    // value allowed.
    QTest::keyClicks(edit, QStringLiteral("4294967296"));
    dlg.accept(); // beyond uint32: stays open
    QVERIFY(dlg.isVisible());
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("4294967295"));
    dlg.accept();
    QVERIFY(!dlg.isVisible());
    QCOMPARE(*dlg.Choice(), 4294967295u);
}

void tst_Repro::seedInTheStatusBar() {
    auto* status = Find<QLabel>("statusSeed");
    QVERIFY(status->text().endsWith(QStringLiteral(" (clock)")));
    const auto apply = [this] {
        Find<QComboBox>("comboCitiesGen")->setCurrentIndex(1);
        QTest::mouseClick(Button("btnApply"), Qt::LeftButton);
        QCOMPARE(m_dlg->GetRunState(), int(RS_READY));
    };
    // Options > "Random Seed...": the clock, or a fixed seed.
    const auto choose = [this](std::optional<uint32_t> seed) {
        bool answered = false;
        dlgtest::When([] { return qobject_cast<CDlgSeed*>(QApplication::activeModalWidget()) != nullptr; },
                      [&answered, seed] {
                          auto* dlg = qobject_cast<CDlgSeed*>(QApplication::activeModalWidget());
                          auto* radio = dlg->findChild<QRadioButton*>(seed ? QStringLiteral("radioFixed")
                                                                           : QStringLiteral("radioClock"));
                          QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(6, radio->height() / 2));
                          if (seed) {
                              auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("editSeed"));
                              // Selects the number already in the field, so that the typed one
                              // replaces it instead of being added to it.
                              edit->selectAll();
                              QTest::keyClicks(edit, QString::number(*seed));
                          }
                          QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
                          answered = true;
                      },
                      1000);
        dlgtest::MenuCommand(Find<QMenu>("menuOptions"), ID_OPTIONS_RANDOMSEED)->trigger();
        // Shows that the dialog really opened and was answered. Without this check a menu command
        // that does nothing would go unnoticed here.
        QVERIFY(answered);
    };
    choose(31);
    apply();
    QCOMPARE(status->text(), QStringLiteral("Seed 31"));
    QVERIFY(status->isVisible());

    // Back to the clock: the engines leave the fixed seed's numbers at once, and Apply does not
    // seed them again; the colony made right after the seeding repeats from it.
    choose(std::nullopt);
    QVERIFY2(status->text().endsWith(QStringLiteral(" (clock)")), qPrintable(status->text()));
    const QString clock = status->text();
    apply();
    QCOMPARE(status->text(), clock);
    QVERIFY(m_dlg->Seed().ColonyRepeatsFromSeed());
    apply();
    QCOMPARE(status->text(), clock);

    // A run keeps the numbers it draws from: the clock seeds the next Apply after it.
    choose(31);
    apply();
    // A single step leaves the run paused with its worker still there, which is the state in which
    // a new choice of seed must not take effect yet.
    QTest::mouseClick(Button("btnStep"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    choose(std::nullopt);
    QCOMPARE(status->text(), QStringLiteral("Seed 31"));
    // The run has to be over before Apply can start a new one with the chosen clock seed.
    QTest::mouseClick(Button("btnCancelRun"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_dlg->HasWorker(), kRunTimeout);
    apply();
    QVERIFY2(status->text().endsWith(QStringLiteral(" (clock)")), qPrintable(status->text()));
}

void tst_Repro::saveMapAsImage() {
    Find<QComboBox>("comboCitiesGen")->setCurrentIndex(1);
    QTest::mouseClick(Button("btnApply"), Qt::LeftButton);
    // One epoch is enough to have a tour on the map besides the cities.
    QTest::mouseClick(Button("btnStep"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    const std::string path = (m_dir / "map.png").string();
    m_dlg->Exports().SetAskSaveFile([&](const QString&, const QStringList& filters, const QString&) {
        // Gives the path only if the dialog offers PNG files. Otherwise the empty answer cancels
        // the command, no file is written and the image below is null.
        return filters.join(QLatin1Char(' ')).contains(QStringLiteral("*.png")) ? QString::fromStdString(path)
                                                                                : QString();
    });
    Find<QMenu>("menuOptions")->findChild<QAction*>(QStringLiteral("action%1").arg(ID_OPTIONS_SAVEMAPIMAGE))->trigger();
    QImage image(QString::fromStdString(path));
    auto* map = Find<CStCities>("stCities");
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), map->grab().size());
    // The map as drawn: background, cities and the tour, not an empty picture.
    std::set<QRgb> colours;
    // Every second pixel of every second row is enough for this. A picture with nothing but
    // background would have a single colour.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            colours.insert(image.pixel(x, y));
        }
    }
    QVERIFY2(colours.size() > 3, qPrintable(QString::number(colours.size())));
    // The format follows the file name's ending. One that no image format has must give an error
    // text, and it is returned to the caller here rather than shown in a message.
    QCOMPARE(CExportCommands::SaveMapImageTo(map, QString::fromStdString((m_dir / "map.nothing").string())),
             QStringLiteral("Save Image Failed:\nInvalid Image Format"));
}

void tst_Repro::keys() {
    Find<QComboBox>("comboCitiesGen")->setCurrentIndex(1);
    QTest::mouseClick(Button("btnApply"), Qt::LeftButton);
    QTest::keyClick(m_dlg.get(), Qt::Key_F10);
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    QCOMPARE(m_dlg->ColonyEpoch(), 1);
    QTest::keyClick(m_dlg.get(), Qt::Key_F10);
    // The epoch is awaited first. The state is still RS_STEP_DONE from the first step, so waiting
    // for the state alone could succeed before the second step has begun.
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->ColonyEpoch(), 2, kRunTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    // F5 resumes the paused run; F6 stops it, F5 goes on to the end.
    QTest::keyClick(m_dlg.get(), Qt::Key_F5);
    QTest::keyClick(m_dlg.get(), Qt::Key_F6);
    // The run may be over before F6 takes effect, so both results are accepted and F5 is pressed
    // again only if the run was stopped.
    QTRY_VERIFY_WITH_TIMEOUT(m_dlg->GetRunState() == RS_STOPPED || m_dlg->GetRunState() == RS_READY, kRunTimeout);
    if (m_dlg->GetRunState() == RS_STOPPED) {
        QTest::keyClick(m_dlg.get(), Qt::Key_F5);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);
    // The two single steps count towards the 1000 epochs; resuming doesn't start a new count.
    QCOMPARE(m_dlg->ColonyEpoch(), 1000);
    // F5 with nothing paused runs again.
    QTest::keyClick(m_dlg.get(), Qt::Key_F5);
    // Running again without Apply goes on with the same colony, so its count rises from 1000 to
    // 2000. The epoch is awaited first because the state is RS_READY already.
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->ColonyEpoch(), 2000, kRunTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);

    // Ctrl+S is Save Graph, shown in the menu.
    QAction* save =
        Find<QMenu>("menuOptions")->findChild<QAction*>(QStringLiteral("action%1").arg(ID_OPTIONS_SAVEGRAPH));
    QCOMPARE(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(save->text(), QStringLiteral("Save Graph"));
    int saves = 0;
    // Counts how often the command is triggered, whatever becomes of the save dialog it opens.
    connect(save, &QAction::triggered, this, [&saves] { ++saves; });
    {
        ModalCloser closer; // the save dialog of the command
        // The key press doesn't return while the save dialog is open, so the closer has to exist
        // before it. The block ends it right after, so it can't close windows of later checks.
        QTest::keyClick(m_dlg.get(), Qt::Key_S, Qt::ControlModifier);
    }
    QCOMPARE(saves, 1);
    // Keys of disabled commands do nothing.
    save->setEnabled(false);
    QTest::keyClick(m_dlg.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saves, 1);
    QVERIFY(Button("btnRun")->toolTip().contains(QStringLiteral("F5")));
    QVERIFY(Button("btnStep")->toolTip().contains(QStringLiteral("F10")));
    QVERIFY(Button("checkStop")->toolTip().contains(QStringLiteral("F6")));
}

void tst_Repro::tooltipsSayWhatTheyChange() {
    QCOMPARE(Find<CSliderGdiCtrl>("sliderAlpha")->toolTip(),
             QStringLiteral("The weight of the pheromone in the choice rule"));
    QCOMPARE(Find<CSliderGdiCtrl>("sliderBeta")->toolTip(),
             QStringLiteral("The weight of the distance heuristic in the choice rule"));
    QCOMPARE(Find<CSliderGdiCtrl>("sliderEvap")->toolTip(), QStringLiteral("The share of pheromone lost per epoch"));
    // Checks the controls a user can operate. A failure leaves the lambda only, so the windows
    // after it are still checked.
    auto everyControlHasATip = [](QWidget* w) {
        for (QWidget* c : w->findChildren<QWidget*>()) {
            // findChildren also returns the widgets of dialogs that have w as their parent. Those
            // report their own dialog as window() and are left out here.
            if (c->window() != w) {
                continue; // another window's, checked with it
            }
            if (qobject_cast<CSliderGdiCtrl*>(c) || qobject_cast<QPushButton*>(c) || qobject_cast<QComboBox*>(c) ||
                qobject_cast<QAbstractButton*>(c)) {
                QVERIFY2(!c->toolTip().isEmpty(), qPrintable(c->objectName()));
            }
        }
    };
    everyControlHasATip(m_dlg.get());
    for (const AlgorithmDef& alg : Params::Algorithms()) {
        std::unique_ptr<CDlgParamBase> dlg(CreateParamsDialog(alg.Kind, nullptr));
        // Algorithms without parameters have no dialog, so null is skipped and not a failure.
        if (dlg) {
            everyControlHasATip(dlg.get());
            for (const ParamDef* p : alg.Params()) {
                // The tooltip is the help text of the parameter table, found through the object
                // name, which is the key. A text changed in the dialog alone fails here.
                QCOMPARE(dlg->findChild<QWidget*>(QString::fromUtf8(p->Key))->toolTip(), QString::fromUtf8(p->Help));
            }
        }
    }
    CDlgMut mut;
    everyControlHasATip(&mut);
    CDlgRst rst;
    everyControlHasATip(&rst);
}

// The class above is declared in this source file, so its moc code is included after it; without
// that the slots and signals would not link.
QTEST_MAIN(tst_Repro)
#include "tst_Repro.moc"
