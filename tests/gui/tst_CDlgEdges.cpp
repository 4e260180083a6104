/*
 * Drives the snapshot dialog as a user would and checks its list, its texts, its graph view and
 * its file output. Before a test, init() runs a small colony and hands it to a shown dialog;
 * m_colony then serves as the reference, because list row i matches m_colony.Ants.at(i) up to row
 * 14. Tests pick a row through Select(), which clicks the real list, and then read labels and view
 * state back through Find(). Saving goes through a replaceable file chooser, and messages land in
 * m_messages, so no modal box stops the run.
 */
#include "DlgTestUtil.h"
#include "SnapshotFixture.h"
#include "TestContext.h"

#include "engine/MutationReset.h"
#include "dialogs/CDlgEdges.h"
#include "views/CStEdges.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class tst_CDlgEdges : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listAfterASnapshot();
    void textsOfTheSelectedAnt();
    void updatedColony();
    void selectingAnAnt();
    void clickInTheViewRenewsTheText();
    void snapshotIsACopy();
    void save_data();
    void save();
    void saveFailure();
    void closeHidesAndKeeps();
    void antGraphsFolder_data();
    void antGraphsFolder();

private:
    // A missing control ends the whole run through qFatal, so callers use the result without a
    // null check. The name is the Qt object name of the control, which therefore must not change
    // without changing it here.
    template <typename T> T* Find(const char* name) const {
        T* w = m_dlg->findChild<T*>(QString::fromLatin1(name));
        if (w == nullptr) {
            qFatal("no control %s", name);
        }
        return w;
    }
    QListWidget* List() const {
        return Find<QListWidget>("listSnapshot");
    }
    QString Text(const char* name) const {
        return Find<QLabel>(name)->text();
    }
    // Picks the entry by a mouse click instead of setting the row, so the dialog's own selection
    // handling runs. A failed check in here leaves this helper, not the calling test.
    void Select(const QString& entry) {
        const QList<QListWidgetItem*> items = List()->findItems(entry, Qt::MatchExactly);
        QVERIFY(items.size() == 1);
        const QRect r = List()->visualItemRect(items.front());
        List()->scrollToItem(items.front());
        // The click position is measured after the scroll, since scrolling moves the item inside
        // the viewport.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          List()->visualItemRect(items.front()).center());
        Q_UNUSED(r);
        QCOMPARE(List()->currentItem()->text(), entry);
    }

    // The colony the snapshot is taken from. Tests may change it freely, as init() assigns a new
    // one before the next test.
    CColony m_colony = TestColony();
    std::unique_ptr<CDlgEdges> m_dlg;
    std::unique_ptr<dlgtest::MessageRecorder> m_messages;
};

// The dialog must be shown before the mouse tests, since clicks need a laid-out window.
// RunColony(12, 5) gives the 12 cities and the epoch 5 that later checks rely on.
void tst_CDlgEdges::init() {
    ResetProcessSettings();
    m_colony = snaptest::RunColony(12, 5);
    m_messages = std::make_unique<dlgtest::MessageRecorder>();
    m_dlg = std::make_unique<CDlgEdges>(nullptr);
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    m_dlg->TakeSnapshot(m_colony);
}

// The dialog goes first, so the recorder is still there for a message sent while the dialog is
// torn down.
void tst_CDlgEdges::cleanup() {
    m_dlg.reset();
    m_messages.reset();
    ResetProcessSettings();
}

void tst_CDlgEdges::listAfterASnapshot() {
    QStringList entries;
    for (int i = 0; i < List()->count(); ++i) {
        entries << List()->item(i)->text();
        // The item data repeats the row number, which ties a list entry to its index in the
        // colony's ants.
        QCOMPARE(List()->item(i)->data(Qt::UserRole).toInt(), i);
    }
    QStringList expected;
    // Ten plain ants fill rows 0 to 9, the five special ants rows 10 to 14, and the colony itself
    // is row 15. The fixed indexes 10, 14 and 15 in the other tests come from this order.
    for (const char* e : {"Ant 0", "Ant 1", "Ant 2", "Ant 3", "Ant 4", "Ant 5", "Ant 6", "Ant 7", "Ant 8", "Ant 9",
                          "BestForIter", "BestToDate", "Best (Rst)", "WorstForIter", "WorstToDate", "Updated Colony"}) {
        expected << QString::fromLatin1(e);
    }
    QCOMPARE(entries, expected);
    QCOMPARE(List()->currentItem()->text(), QStringLiteral("BestForIter"));
    QCOMPARE(m_dlg->SelectedItem(), 10);
    QVERIFY(Find<QPushButton>("btnViewAntGraph")->isEnabled());
}

void tst_CDlgEdges::textsOfTheSelectedAnt() {
    // Row 10 is "BestForIter", the entry that is selected right after a snapshot, so no Select()
    // is needed here.
    const CAnt& ant = m_colony.Ants.at(10);
    const QString info = Text("textInfo");
    QVERIFY2(info.startsWith(QStringLiteral(" Epoch %1:\n Source ").arg(ant.Curr_Epoch)), qPrintable(info));
    QVERIFY(info.contains(QStringLiteral("   Min Trans. Prob. ")));
    const QString antText = Text("textAnt");
    QVERIFY2(antText.startsWith(QStringLiteral(" Ant BestForIter:\n  Ant ID %1\n  Epoch ").arg(ant.AntID)),
             qPrintable(antText));
    QVERIFY(antText.contains(QStringLiteral("\n  Start City City_%1\n").arg(ant.Graph.Props().StartID)));
    QVERIFY(Text("textAlgorithm").startsWith(QStringLiteral(" Ant System:\n   Alpha         1\n   Beta          1\n")));
    // The view shows the ant's graph from its start city.
    QCOMPARE(m_dlg->GraphView()->SourceId(), ant.Graph.Props().StartID);
    QCOMPARE(m_dlg->GraphView()->StartCity(), ant.Graph.Props().StartID);
    dlgtest::SaveGallery(m_dlg.get(), QStringLiteral("snapshot_ant"));
}

void tst_CDlgEdges::updatedColony() {
    Select(QStringLiteral("Updated Colony"));
    QCOMPARE(m_dlg->SelectedItem(), 15);
    QVERIFY(!Find<QPushButton>("btnViewAntGraph")->isEnabled());
    QCOMPARE(Text("textAnt"), QString());
    const QString info = Text("textInfo");
    QVERIFY2(info.startsWith(QStringLiteral(" Epoch 5 (After Pher Update), :\n Source City_0: ")), qPrintable(info));
    // The colony has no start city, which the view reports as -1, while the source falls back to
    // city 0 so that the text still has edges to describe.
    QCOMPARE(m_dlg->GraphView()->StartCity(), -1);
    QCOMPARE(m_dlg->GraphView()->SourceId(), 0);
    dlgtest::SaveGallery(m_dlg.get(), QStringLiteral("snapshot_colony"));
    // Back on an ant, the button comes back.
    Select(QStringLiteral("Ant 3"));
    QVERIFY(Find<QPushButton>("btnViewAntGraph")->isEnabled());
}

void tst_CDlgEdges::selectingAnAnt() {
    Select(QStringLiteral("WorstToDate"));
    // "WorstToDate" is the last special ant: ten plain ants plus four before it gives index 14.
    const CAnt& ant = m_colony.Ants.at(14);
    QVERIFY(Text("textInfo").startsWith(QStringLiteral(" Epoch %1, :\n Source ").arg(ant.Curr_Epoch)));
    QVERIFY(Text("textAnt").startsWith(QStringLiteral(" Ant WorstToDate:\n")));
    QCOMPARE(m_dlg->GraphView()->SourceId(), ant.Graph.Props().StartID);
}

void tst_CDlgEdges::clickInTheViewRenewsTheText() {
    CStEdges* view = m_dlg->GraphView();
    // The remainder keeps the neighbour within the 12 cities: source 11 leads to city 0. It always
    // differs from the source, so the click must change something.
    const int32_t other = (view->SourceId() + 1) % 12;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->CityPos(other).toPoint());
    QCOMPARE(view->SourceId(), other);
    QVERIFY(Text("textInfo").contains(QStringLiteral(":\n Source City_%1: ").arg(other)));
    QVERIFY(Text("textInfo").startsWith(QStringLiteral(" Epoch %1, ").arg(m_colony.Ants.at(10).Curr_Epoch)));
    // A Ctrl+click on another city adds the target.
    const int32_t target = (other + 1) % 12;
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, view->CityPos(target).toPoint());
    QVERIFY(Text("textInfo").contains(QStringLiteral(" Target City_%1: ").arg(target)));
    // Right clicks put labels on cities. Two different cities are clicked, hence two labels.
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, view->CityPos(target).toPoint());
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, view->CityPos(other).toPoint());
    QCOMPARE(int(view->Labels().size()), 2);
    dlgtest::SaveGallery(m_dlg.get(), QStringLiteral("snapshot_target"));
    Select(QStringLiteral("Updated Colony"));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->CityPos(2).toPoint());
    // After a click the heading has a space before the comma, while the text written by selecting
    // the entry has none. Both forms are compared exactly, here and in updatedColony().
    QVERIFY2(Text("textInfo").startsWith(QStringLiteral(" Epoch 5 (After Pher Update) , :\n Source City_2")),
             qPrintable(Text("textInfo")));
}

// Changes the source colony after the snapshot. Were the graph shared with the dialog, the first
// comparison would see pher + 1.
void tst_CDlgEdges::snapshotIsACopy() {
    const double pher = m_colony.Graph.Pher(0);
    m_colony.Graph.SetPher(0, pher + 1.0);
    m_colony.Curr_Epoch = 77;
    QCOMPARE(m_dlg->Snapshot().Graph.Pher(0), pher);
    QCOMPARE(m_dlg->Snapshot().Curr_Epoch, 5);
}

// Just the lower-case ending ".xml" leads to a file. The other names are turned down without a
// message, which save() checks too.
void tst_CDlgEdges::save_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");
    QTest::newRow("xml") << QStringLiteral("ant.xml") << true;
    QTest::newRow("XML") << QStringLiteral("ant.XML") << false;
    QTest::newRow("txt") << QStringLiteral("ant.txt") << false;
    QTest::newRow("none") << QStringLiteral("ant") << false;
}

void tst_CDlgEdges::save() {
    QFETCH(QString, name);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QString title;
    m_dlg->SetSaveFileChooser([&](QWidget*, const QString& t, const QString&, const QString& filter) {
        title = t;
        // QCOMPARE returns without a value on failure, which a lambda returning a QString can't
        // do. The inner void lambda gives it a place to return from.
        [&] { QCOMPARE(filter, QStringLiteral("Xml Files (*.xml)")); }();
        return path;
    });
    Select(QStringLiteral("Ant 3"));
    // Settings changed after the snapshot are the ones written.
    Settings().MutAllowed = true;
    m_dlg->Save();
    QCOMPARE(title, QStringLiteral("Save Graph As ..."));
    QCOMPARE(QFile::exists(path), written);
    QVERIFY(m_messages->texts.isEmpty());
    if (written) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // The space of the list entry "Ant 3" becomes an underscore in the file.
        QVERIFY(text.contains("AntName=\"Ant_3\""));
        QVERIFY(text.contains("<Mutations xmlns=\"\" MutAllowed=\"true\""));
        // One vertex for each of the 12 cities.
        QCOMPARE(int(text.count("<Vertex ")), 12);
    }
}

void tst_CDlgEdges::saveFailure() {
    QTemporaryDir dir;
    // The folder "missing" is never created, so the file can't be opened for writing even though
    // its ending is accepted.
    const QString path = dir.filePath(QStringLiteral("missing/ant.xml"));
    m_dlg->SetSaveFileChooser([&](QWidget*, const QString&, const QString&, const QString&) { return path; });
    m_dlg->Save();
    QVERIFY(!QFile::exists(path));
    QVERIFY(!m_messages->texts.isEmpty());
    QCOMPARE(m_messages->texts.last(), QStringLiteral("Operation 'Save Ant Graph' Failed"));
    QCOMPARE(m_messages->icons.last(), QMessageBox::Critical);
    // Cancel in the file dialog writes nothing and says nothing.
    m_messages->texts.clear();
    m_dlg->SetSaveFileChooser([](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
    m_dlg->Save();
    QVERIFY(m_messages->texts.isEmpty());
}

void tst_CDlgEdges::closeHidesAndKeeps() {
    QSignalSpy closed(m_dlg.get(), &CDlgEdges::windowClosed);
    CStEdges* view = m_dlg->GraphView();
    // Gives the view a label, so that the check after closing shows that it was cleared and not
    // merely absent.
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, view->CityPos(1).toPoint());
    QCOMPARE(int(view->Labels().size()), 1);
    QTest::mouseClick(Find<QPushButton>("btnCloseWindow"), Qt::LeftButton);
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(closed.count(), 1);
    QVERIFY(view->Labels().empty());
    // Closing drops the labels but keeps the snapshot, so ShowAgain() needs no new one.
    QCOMPARE(m_dlg->Snapshot().Curr_Epoch, 5);
    m_dlg->ShowAgain();
    QVERIFY(m_dlg->isVisible());
    // The close box hides it too.
    m_dlg->close();
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(closed.count(), 2);
}

// The path is cut after the component that contains the program's name, and "AntGraphs" is
// appended: "build/bin" is dropped in the first row. A longer component such as the one in the
// second row counts as well. Letter case matters, and without a match the result is empty.
void tst_CDlgEdges::antGraphsFolder_data() {
    QTest::addColumn<QString>("exeDir");
    QTest::addColumn<QString>("folder");
    QTest::newRow("build below") << QStringLiteral("/home/a/Myrvex/build/bin")
                                 << QStringLiteral("/home/a/Myrvex/AntGraphs");
    QTest::newRow("name in the middle") << QStringLiteral("/opt/MyrvexApp/bin")
                                        << QStringLiteral("/opt/MyrvexApp/AntGraphs");
    QTest::newRow("last component") << QStringLiteral("/opt/Myrvex") << QStringLiteral("/opt/Myrvex/AntGraphs");
    QTest::newRow("letter case") << QStringLiteral("/opt/myrvex/bin") << QString();
    QTest::newRow("absent") << QStringLiteral("/usr/bin") << QString();
}

void tst_CDlgEdges::antGraphsFolder() {
    QFETCH(QString, exeDir);
    QFETCH(QString, folder);
    QCOMPARE(CDlgEdges::AntGraphsFolder(exeDir), folder);
}

QTEST_MAIN(tst_CDlgEdges)
#include "tst_CDlgEdges.moc"
