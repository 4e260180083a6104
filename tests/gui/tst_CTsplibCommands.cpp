/*
 * Drives the main dialog through its menu, buttons and sliders to check that TSPLIB instances are
 * imported, run, saved and left again, and that tours are exported. Hooks stand in for the file
 * dialogs: they answer with m_answer and log each request in m_asked, while a message handler
 * collects the message texts in m_messages. A test sets the answer, picks a command and then
 * compares the colony, the widgets and the logs. Each test gets a new dialog and cleared settings,
 * but the temporary folders are shared by all of them.
 */
#include "DlgTestUtil.h"
#include "app/CMyrvexDlg.h"
#include "commands/CFileCommand.h"
#include "commands/CTsplibCommands.h"
#include "controls/slider/CSliderGdiCtrl.h"
#include "engine/ColonyApply.h"
#include "params/ProcessSettings.h"
#include "files/CTsplibFile.h"
#include "res/MyrvexDlgRes.h"
#include "run/RunTypes.h"
#include "views/CStCities.h"
#include "TestContext.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>

using SliderGdi::CSliderGdiCtrl;

namespace {

// Milliseconds, and only an upper limit: the QTRY macros go on as soon as their condition holds.
constexpr int kRunTimeout = 20000;

struct Message {
    QMessageBox::Icon icon;
    QString text;
};

QString Fixture(const char* name) {
    return QStringLiteral(MYRVEX_TEST_DATA "/tsplib/") + QString::fromLatin1(name);
}

/** An instance of n cities on a 3:1 grid. */
void WriteGrid(const QString& path, int n) {
    std::ofstream out(path.toStdString());
    out << "NAME : grid" << n << "\nTYPE : TSP\nDIMENSION : " << n << "\nEDGE_WEIGHT_TYPE : EUC_2D\n"
        << "NODE_COORD_SECTION\n";
    // Node numbers start at 1. A row holds 30 cities, 30 apart in x and 10 apart in y, so i = 149
    // gives node 150 at (870, 40) and no two cities share a point.
    for (int i = 0; i < n; ++i) {
        out << i + 1 << " " << (i % 30) * 30 << " " << (i / 30) * 10 << "\n";
    }
    out << "EOF\n";
}

} // namespace

class tst_CTsplibCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void importSetsTheColonyUpAsApplyWould();
    void aLargerInstanceWidensTheCitiesSlider();
    void runShowsTheExcessAndExportWritesTheBestTour();
    void badFilesAndCancelChangeNothing();
    void anotherGenerationTypeLeavesTheInstance();
    void savedGraphLoadsBackAsTheInstance();
    void dialogsStartInTheFolderOfTheInstances();
    void aBrokenOptimalTourIsNamed();

private:
    // Looks a child up by type and object name. A missing one ends the whole test program through
    // qFatal, so callers use the result without a null check.
    template <typename T> T* Find(const char* name) const {
        T* w = m_dlg->findChild<T*>(QString::fromLatin1(name));
        if (w == nullptr) {
            qFatal("no child %s", name);
        }
        return w;
    }
    QAction* Action(int command) const {
        return dlgtest::MenuCommand(Find<QMenu>("menuOptions"), command);
    }
    /** Picks a menu command; the file dialog hook answers with m_answer. */
    void Pick(int command) {
        QAction* action = Action(command);
        // A failed check returns from Pick() alone; the calling test goes on with its next line.
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        action->trigger();
    }
    /** The file dialogs answer with m_answer. */
    void AnswerDialogs() {
        // The lambda reads m_answer when a dialog is asked for, not when the hook is set, so a
        // test can change the answer between two commands.
        CTsplibCommands::SetDialogHook([this](const CTsplibCommands::DialogRequest& r) {
            m_asked.append(r);
            return m_answer;
        });
    }
    // Needs the hook of AnswerDialogs() in place, because m_asked is filled only there and back()
    // must not be called on an empty list.
    void Import(const QString& path) {
        m_answer = path;
        Pick(ID_OPTIONS_IMPORTTSPLIB);
        QCOMPARE(m_asked.back().Title, QStringLiteral("Import TSPLIB Instance"));
        QVERIFY(!m_asked.back().Save);
    }
    QImage MapImage() const {
        return Find<CStCities>("stCities")->grab().toImage();
    }

    std::unique_ptr<CMyrvexDlg> m_dlg;
    QList<Message> m_messages;
    QList<CTsplibCommands::DialogRequest> m_asked;
    // The path the next file dialog returns; an empty string stands for Cancel.
    QString m_answer;
    // Lives as long as the test object, so files of earlier tests remain. Several tests write
    // grid150.tsp, each time over the old one.
    QTemporaryDir m_dir;
    QTemporaryDir m_settingsDir;
};

void tst_CTsplibCommands::initTestCase() {
    // The folders used last are kept in the program's settings: here, in a folder of the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
}

void tst_CTsplibCommands::init() {
    // Forgets the folders remembered by the test before; dialogsStartInTheFolderOfTheInstances()
    // relies on starting without any.
    QSettings(QStringLiteral("Myrvex"), QStringLiteral("Myrvex")).clear();
    ResetProcessSettings();
    m_messages.clear();
    m_asked.clear();
    AnswerDialogs();
    m_dlg = std::make_unique<CMyrvexDlg>();
    // Records the message and answers Ok at once, so no message box waits for a user.
    m_dlg->SetMessageHandler([this](QMessageBox::Icon icon, const QString& text) {
        m_messages.append({icon, text});
        return int(QMessageBox::Ok);
    });
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
}

void tst_CTsplibCommands::cleanup() {
    m_dlg.reset();
    // The hooks are static and outlive the dialog. The one set in
    // savedGraphLoadsBackAsTheInstance() refers to a local string that is gone when the test
    // returns, so it must not stay for the next test.
    CTsplibCommands::SetDialogHook({});
    CFileCommand::SetDialogHook({});
    ResetProcessSettings();
}

void tst_CTsplibCommands::importSetsTheColonyUpAsApplyWould() {
    QVERIFY(!Action(ID_OPTIONS_EXPORTTOUR)->isEnabled());
    const QImage before = MapImage();
    Import(Fixture("kroA100.tsp"));
    // The condition keeps front() from being called on an empty list, should the message argument
    // be evaluated even when the check passes.
    QVERIFY2(m_messages.isEmpty(), m_messages.isEmpty() ? "" : qPrintable(m_messages.front().text));
    QCOMPARE(m_dlg->GetRunState(), int(RS_READY));
    const CColony& colony = m_dlg->Colony();
    QCOMPARE(colony.Graph.VertexCount(), 100);
    QVERIFY(colony.Graph.Instance() != nullptr);
    QCOMPARE(QString::fromStdString(colony.Graph.Instance()->Name), QStringLiteral("kroA100"));
    QCOMPARE(*colony.Graph.Instance()->Optimum, 21282.0);
    // The edge 1-2 of kroA100: nint(sqrt(1468^2 + 843^2)) = 1693.
    QCOMPARE(colony.Graph.Dist(colony.Graph.FindEdge(0, 1)), 1693.0);
    // An import selects the existing map as the generation type. The number of cities and the
    // extent now belong to the instance, hence the two disabled sliders.
    QCOMPARE(Find<QComboBox>("comboCitiesGen")->currentIndex(), int(GEN_EXISTING));
    auto* cities = Find<CSliderGdiCtrl>("sliderCitiesNum");
    QCOMPARE(cities->GetValue(), 100.0);
    QVERIFY(!cities->isEnabled());
    QVERIFY(!Find<CSliderGdiCtrl>("sliderExtent")->isEnabled());
    QVERIFY(Find<QPushButton>("btnRun")->isEnabled());
    QVERIFY(Action(ID_OPTIONS_EXPORTTOUR)->isEnabled());
    // The map draws the instance's cities.
    QVERIFY(MapImage() != before);

    // Apply again (other parameters) keeps the instance.
    Find<CSliderGdiCtrl>("sliderBeta")->SetValue(3.0);
    QTest::mouseClick(Find<QPushButton>("btnApply"), Qt::LeftButton);
    QCOMPARE(m_dlg->Colony().Graph.VertexCount(), 100);
    QCOMPARE(m_dlg->Colony().Graph.Props().Beta, 3.0);
    QVERIFY(m_dlg->Colony().Graph.Instance() != nullptr);
    QVERIFY(!cities->isEnabled());
}

void tst_CTsplibCommands::aLargerInstanceWidensTheCitiesSlider() {
    // 150 lies above the slider's usual maximum of 100, so the value can be shown only if the
    // import raises that maximum.
    const QString path = m_dir.filePath(QStringLiteral("grid150.tsp"));
    WriteGrid(path, 150);
    Import(path);
    QVERIFY(m_messages.isEmpty());
    auto* cities = Find<CSliderGdiCtrl>("sliderCitiesNum");
    QCOMPARE(cities->GetValue(), 150.0);
    QVERIFY(cities->ValueText().contains(QStringLiteral("150")));
    QCOMPARE(m_dlg->Colony().Graph.VertexCount(), 150);
    // No optimum is known for it: the status bar shows no excess after a step.
    QTest::mouseClick(Find<QPushButton>("btnStep"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    QVERIFY(m_dlg->TsplibCommands().ExcessText().isEmpty());
    QVERIFY(!Find<QLabel>("lblExcess")->isVisible());
    // The run states enable the settings; the instance's sliders stay disabled.
    QVERIFY(!cities->isEnabled());
}

void tst_CTsplibCommands::runShowsTheExcessAndExportWritesTheBestTour() {
    Import(Fixture("kroA100.tsp"));
    QTest::mouseClick(Find<QPushButton>("btnRun"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_READY), kRunTimeout);
    // RS_READY is also the state before the run, so it is the epoch count that shows the run went
    // through to its end.
    QCOMPARE(m_dlg->Colony().Curr_Epoch, 1000);
    const double best = m_dlg->Colony().AntAt(Ant_BestToDate).TravelLength;
    auto* excess = Find<QLabel>("lblExcess");
    QTRY_VERIFY(excess->isVisible());
    // The length is printed with up to 17 digits and the excess with two decimals. A best tour of
    // 21500 would give 218 / 21282 * 100, shown as "Best 21500: 1.02% over the optimum 21282".
    QTRY_COMPARE(excess->text(), QStringLiteral("Best %1: %2% over the optimum 21282")
                                     .arg(best, 0, 'g', 17)
                                     .arg(QString::number((best - 21282) / 21282 * 100, 'f', 2)));

    const QString tourPath = m_dir.filePath(QStringLiteral("best.tour"));
    m_answer = tourPath;
    Pick(ID_OPTIONS_EXPORTTOUR);
    QVERIFY(m_messages.isEmpty());
    QVERIFY(m_asked.back().Save);
    QCOMPARE(m_asked.back().DefaultSuffix, QStringLiteral("tour"));
    // Tours are written where the instance came from.
    QCOMPARE(QDir(m_asked.back().Folder).canonicalPath(), QFileInfo(Fixture("kroA100.tsp")).canonicalPath());
    TsplibTour tour;
    QVERIFY(CTsplibFile::ReadTourFile(tourPath.toStdString(), tour, 100).Ok());
    TsplibInstance instance;
    QVERIFY(CTsplibFile::ReadInstanceFile(Fixture("kroA100.tsp").toStdString(), instance).Ok());
    // Measures the exported tour afresh from the instance file. The distances are whole numbers,
    // so their sum is exact in any order and can be compared without a tolerance.
    QCOMPARE(CTsplibFile::TourLength(instance, tour.Nodes), best);
    QCOMPARE(QString::fromStdString(tour.Comments.at(0)), QStringLiteral("Length = %1").arg(best, 0, 'g', 17));
}

// The instance is imported and runs; the broken tour beside it is named, not passed over in silence.
void tst_CTsplibCommands::aBrokenOptimalTourIsNamed() {
    // The tour belongs to the instance by name: grid12.opt.tour lies beside grid12.tsp.
    const QString grid = m_dir.filePath(QStringLiteral("grid12.tsp"));
    WriteGrid(grid, 12);
    {
        // The block closes the stream, which writes the file out before the import reads it. The
        // tour is broken because node 2 appears twice and only three of the 12 entries are there.
        std::ofstream tour(m_dir.filePath(QStringLiteral("grid12.opt.tour")).toStdString());
        tour << "NAME : grid12.opt.tour\nTYPE : TOUR\nDIMENSION : 12\nTOUR_SECTION\n1\n2\n2\n-1\nEOF\n";
    }
    Import(grid);
    QCOMPARE(m_dlg->Colony().Graph.VertexCount(), 12);
    // The tour gives no optimum, yet the import itself goes through, so the message is a warning
    // and not the critical one of a refused file.
    QVERIFY(!m_dlg->Colony().Graph.Instance()->Optimum);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.front().icon, QMessageBox::Warning);
    QVERIFY2(m_messages.front().text.contains(QStringLiteral("grid12.opt.tour")), qPrintable(m_messages.front().text));
}

void tst_CTsplibCommands::badFilesAndCancelChangeNothing() {
    // Builds a colony from the settings first, so that there is something the failed imports could
    // damage.
    QTest::mouseClick(Find<QPushButton>("btnApply"), Qt::LeftButton);
    const int32_t n = m_dlg->Colony().Graph.VertexCount();
    // The number of cities alone would not reveal a colony generated anew at the same size; a
    // distance does.
    const double firstDist = m_dlg->Colony().Graph.Dist(0);

    m_answer.clear(); // Cancel
    Pick(ID_OPTIONS_IMPORTTSPLIB);
    QVERIFY(m_messages.isEmpty());

    const QString bad = m_dir.filePath(QStringLiteral("bad.tsp"));
    {
        std::ofstream out(bad.toStdString());
        out << "NAME : bad\nTYPE : CVRP\n";
    }
    Import(bad);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.front().icon, QMessageBox::Critical);
    QCOMPARE(m_messages.front().text,
             QStringLiteral("bad.tsp: line 2: TYPE 'CVRP' is not a TSP (expected TSP or ATSP)"));

    const QString small = m_dir.filePath(QStringLiteral("small.tsp"));
    WriteGrid(small, 5);
    // This file is well-formed and is refused for its size, so the message names the number of
    // cities and no line. The instance of 12 cities in aBrokenOptimalTourIsNamed() is large
    // enough.
    Import(small);
    QCOMPARE(m_messages.size(), 2);
    QVERIFY(m_messages.back().text.startsWith(QStringLiteral("small.tsp: The instance has 5 cities")));

    QCOMPARE(m_dlg->Colony().Graph.VertexCount(), n);
    QCOMPARE(m_dlg->Colony().Graph.Dist(0), firstDist);
    QVERIFY(m_dlg->Colony().Graph.Instance() == nullptr);
    QVERIFY(Find<CSliderGdiCtrl>("sliderCitiesNum")->isEnabled());
}

void tst_CTsplibCommands::anotherGenerationTypeLeavesTheInstance() {
    const QString path = m_dir.filePath(QStringLiteral("grid150.tsp"));
    WriteGrid(path, 150);
    Import(path);
    auto* cities = Find<CSliderGdiCtrl>("sliderCitiesNum");
    // Choosing the type is enough to free the slider, without Apply: its maximum falls from 150
    // back to 100 and takes the value down with it. The colony is checked only after Apply.
    Find<QComboBox>("comboCitiesGen")->setCurrentIndex(GEN_RANDOM);
    QVERIFY(cities->isEnabled());
    QCOMPARE(cities->Maximum(), 100.0);
    QCOMPARE(cities->GetValue(), 100.0);
    cities->SetValue(30);
    QTest::mouseClick(Find<QPushButton>("btnApply"), Qt::LeftButton);
    QCOMPARE(m_dlg->Colony().Graph.VertexCount(), 30);
    QVERIFY(m_dlg->Colony().Graph.Instance() == nullptr);
    QVERIFY(!Find<QLabel>("lblExcess")->isVisible());
}

void tst_CTsplibCommands::savedGraphLoadsBackAsTheInstance() {
    const QString path = m_dir.filePath(QStringLiteral("grid150.tsp"));
    WriteGrid(path, 150);
    Import(path);
    QTest::mouseClick(Find<QPushButton>("btnStep"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->GetRunState(), int(RS_STEP_DONE), kRunTimeout);
    // A copy, because the dialog's colony is replaced further down; "after" below refers to the
    // live one.
    const CColonyGraph before = m_dlg->Colony().Graph;
    const QString graph = m_dir.filePath(QStringLiteral("grid.xml"));
    // The same answer serves the save here and the load further down. The string is captured by
    // reference and must live until the last file dialog of this test.
    CFileCommand::SetDialogHook([&graph](const FileDialogRequest&) { return graph; });
    Pick(ID_OPTIONS_SAVEGRAPH);
    QVERIFY2(m_messages.isEmpty(), m_messages.isEmpty() ? "" : qPrintable(m_messages.front().text));
    QTest::mouseClick(Find<QPushButton>("btnCancelRun"), Qt::LeftButton);
    // Cancelling takes effect only when the worker is gone. Its message has to be cleared after
    // that, or the check for an empty list after loading would fail.
    QTRY_VERIFY_WITH_TIMEOUT(!m_dlg->HasWorker(), kRunTimeout);
    m_messages.clear(); // "Run is canceled by user"

    // Another colony first, then the file: the instance comes back with its distances and Q.
    Find<QComboBox>("comboCitiesGen")->setCurrentIndex(GEN_RANDOM);
    QTest::mouseClick(Find<QPushButton>("btnApply"), Qt::LeftButton);
    QVERIFY(m_dlg->Colony().Graph.Instance() == nullptr);
    // Choosing this type loads the file at once through the hook; no Apply is needed before the
    // checks.
    Find<QComboBox>("comboCitiesGen")->setCurrentIndex(GEN_LOAD_GRAPH);
    QVERIFY2(m_messages.isEmpty(), m_messages.isEmpty() ? "" : qPrintable(m_messages.front().text));
    const CColonyGraph& after = m_dlg->Colony().Graph;
    QCOMPARE(after.VertexCount(), 150);
    QVERIFY(after.Instance() != nullptr);
    QCOMPARE(after.Props().CitiesExtent, before.Props().CitiesExtent);
    // Compares a sample of the edges: 0, 97, 194 and so on.
    for (int32_t e = 0; e < before.EdgeCount(); e += 97) {
        QCOMPARE(after.Dist(e), before.Dist(e));
    }
    auto* cities = Find<CSliderGdiCtrl>("sliderCitiesNum");
    QCOMPARE(cities->GetValue(), 150.0);
    QVERIFY(!cities->isEnabled());
    // Use existing map goes on from the instance's distances, not from the map's points.
    QTest::mouseClick(Find<QPushButton>("btnApply"), Qt::LeftButton);
    QCOMPARE(m_dlg->Colony().Graph.Dist(1), before.Dist(1));
    QVERIFY(m_dlg->Colony().Graph.Instance() != nullptr);
}

void tst_CTsplibCommands::dialogsStartInTheFolderOfTheInstances() {
    // The charts' own dialogs were the last to be open, in the charts' folder.
    QTemporaryDir charts;
    { QFileDialog other(m_dlg.get(), QStringLiteral("Save Charts"), charts.path()); }
    // Returns the folder in which the real import dialog opens. The hook is removed for that, and
    // WhenModal() must be set up before Pick(), which does not return until the modal dialog is
    // closed. Rejecting the dialog ends it as a cancel, so nothing is imported.
    auto importStartsIn = [this] {
        CTsplibCommands::SetDialogHook({});
        QString folder;
        dlgtest::WhenModal([&folder](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            folder = dialog->directory().canonicalPath();
            dialog->reject();
        });
        Pick(ID_OPTIONS_IMPORTTSPLIB);
        return folder;
    };
    // init() cleared the settings, so no folder is remembered and the home folder is expected, not
    // the one of the charts.
    QCOMPARE(importStartsIn(), QDir::home().canonicalPath());
    QCOMPARE(m_dlg->GetRunState(), int(RS_CONFIG));
    // Once an instance was imported, the next import starts in its folder.
    AnswerDialogs();
    // Works only with the hook set again in the line before, since importStartsIn() took it away.
    Import(Fixture("kroA100.tsp"));
    QCOMPARE(m_dlg->GetRunState(), int(RS_READY));
    QCOMPARE(importStartsIn(), QFileInfo(Fixture("kroA100.tsp")).canonicalPath());
}

QTEST_MAIN(tst_CTsplibCommands)
#include "tst_CTsplibCommands.moc"
