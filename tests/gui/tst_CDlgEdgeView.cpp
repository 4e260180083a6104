/*
 * Drives the edge view of one ant through mouse clicks, keys and a replaced print setup, and
 * checks pages, buttons, table rows, painted pixels and printed output. Before each test a colony
 * of 20 cities is run, a snapshot of it is taken in a CDlgEdges, and the view is opened from there
 * for "Ant 3". The view starts on the path page, numbered -1, and the city pages 0 to 19 follow.
 * Tests change the page through the view or the snapshot dialog and read the result back from the
 * view's table, which holds the current page, the rows and the layout.
 */
#include "DlgTestUtil.h"
#include "PdfPages.h"
#include "SnapshotFixture.h"
#include "TestContext.h"

#include "dialogs/CDlgEdgeView.h"
#include "dialogs/CDlgEdges.h"
#include "views/CStCities.h"
#include "views/CStEdgeView.h"
#include "views/CStEdges.h"

#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>

class tst_CDlgEdgeView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOnThePathPage();
    void buttonsAndFlags();
    void toolbarStaysInPlace();
    void viewAsTable();
    void mapClickGoesToTheCity();
    void diagramClickGoesToTheNextCity();
    void edgeTableRows();
    void scrollHintAndKeys();
    void followsTheSnapshotSource();
    void saveButtonSavesTheSnapshot();
    void printToPdf_data();
    void printToPdf();
    void cancelledPrintPrintsNothing();
    void printDialogOffersTheScreenPages();
    void updatedColonyAndCloseEndTheView();

private:
    // Looks through all levels of children by object name. A missing control ends the whole test
    // program through qFatal(), so callers use the result without a null check.
    template <typename T> T* Find(QWidget* in, const char* name) const {
        T* w = in->findChild<T*>(QString::fromLatin1(name));
        if (w == nullptr) {
            qFatal("no control %s", name);
        }
        return w;
    }
    // Works only while m_view points to an open view. A test that lets the view close has to
    // search from m_dlg->EdgeView() instead.
    QPushButton* Button(const char* name) const {
        return Find<QPushButton>(m_view, name);
    }
    // The entry must exist, since front() is called on the search result unchecked. The exact
    // match keeps "Ant 1" from also finding "Ant 10". Changing the current item is what makes the
    // dialog switch its snapshot.
    void Select(const QString& entry) {
        auto* list = Find<QListWidget>(m_dlg.get(), "listSnapshot");
        list->setCurrentItem(list->findItems(entry, Qt::MatchExactly).front());
    }
    CStEdgeView* Table() const {
        return m_view->Table();
    }

    CColony m_colony = TestColony();
    std::unique_ptr<CDlgEdges> m_dlg;
    // Borrowed from m_dlg, which opens and ends the view. It is fetched once in init() and not
    // updated when the dialog closes the view or makes another.
    CDlgEdgeView* m_view = nullptr;
};

// The steps build on each other: the snapshot is taken before an ant is selected, and the button
// then opens the view for the selected ant. A failed check here makes Qt Test skip the test
// function, so the tests can use m_view without checking it.
void tst_CDlgEdgeView::init() {
    ResetProcessSettings();
    m_colony = snaptest::RunColony(20, 5);
    m_dlg = std::make_unique<CDlgEdges>(nullptr);
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    m_dlg->TakeSnapshot(m_colony);
    Select(QStringLiteral("Ant 3"));
    QTest::mouseClick(Find<QPushButton>(m_dlg.get(), "btnViewAntGraph"), Qt::LeftButton);
    m_view = m_dlg->EdgeView();
    QVERIFY(m_view != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void tst_CDlgEdgeView::cleanup() {
    // Destroying the dialog ends the view with it, so m_view is stale from here until it is
    // cleared on the next line.
    m_dlg.reset();
    m_view = nullptr;
    ResetProcessSettings();
}

void tst_CDlgEdgeView::opensOnThePathPage() {
    QVERIFY(m_dlg->EdgeViewOpened());
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Edge View"));
    QCOMPARE(m_view->AntIndex(), 3);
    QCOMPARE(Table()->CurrentPage(), -1);
    QVERIFY(Table()->isHidden());
    QVERIFY(m_view->Map()->isVisible());
    const QString text = Find<QLabel>(m_view, "textAnt")->text();
    QVERIFY2(text.startsWith(QStringLiteral("Ant data: Name = Ant 3")), qPrintable(text));
    // The map holds one item for each entry of the ant's travel path.
    QCOMPARE(m_view->Map()->m_items.size(), m_colony.Ants.at(3).Travel_Path.size());
    // Placed at the work area's right, 50 pixels in and down.
    const QRect work = m_view->screen()->availableGeometry();
    QCOMPARE(m_view->y(), work.top() + 50);
    dlgtest::SaveGallery(m_view, QStringLiteral("edgeview_path"));
}

void tst_CDlgEdgeView::buttonsAndFlags() {
    // One click, with the page and the flags that must hold right after it.
    struct Step {
        const char* button;
        int page;
        int flags;
    };
    // Path page: 12; inner pages: 15; the last page: 3.
    QCOMPARE(m_view->Flags(), 12);
    // The flags are bits: 1 for first, 2 for previous, 4 for next and 8 for last. The path page
    // has 12 = 4 + 8, so only the two forward buttons are enabled.
    QVERIFY(!Button("btnFirst")->isEnabled());
    QVERIFY(!Button("btnPrev")->isEnabled());
    QVERIFY(Button("btnNext")->isEnabled());
    QVERIFY(Button("btnViewAsTable")->isVisible());
    // Each step starts from the page the step before it left, so the order cannot be changed
    // freely. From -1, next leads to 0 and then 1, previous back to 0, last to 19, and so on. Both
    // ends are reached by a single step as well as by a jump.
    const Step steps[] = {{"btnNext", 0, 15},  {"btnNext", 1, 15}, {"btnPrev", 0, 15},   {"btnLast", 19, 3},
                          {"btnPrev", 18, 15}, {"btnNext", 19, 3}, {"btnFirst", -1, 12}, {"btnLast", 19, 3}};
    for (const Step& s : steps) {
        QTest::mouseClick(Button(s.button), Qt::LeftButton);
        QCOMPARE(Table()->CurrentPage(), s.page);
        QCOMPARE(m_view->Flags(), s.flags);
        QCOMPARE(Button("btnFirst")->isEnabled(), (s.flags & 1) != 0);
        QCOMPARE(Button("btnPrev")->isEnabled(), (s.flags & 2) != 0);
        QCOMPARE(Button("btnNext")->isEnabled(), (s.flags & 4) != 0);
        QCOMPARE(Button("btnLast")->isEnabled(), (s.flags & 8) != 0);
        // Bit 1 is clear only on the path page, the one page that can be shown either as a map or
        // as a table.
        QCOMPARE(Button("btnViewAsTable")->isVisible(), (s.flags & 1) == 0);
        QCOMPARE(Find<QLabel>(m_view, "labelViewAsTable")->isVisible(), (s.flags & 1) == 0);
        // Holds because the path page is never switched to its table in this test. In that mode
        // the table would be visible on page -1 too.
        QCOMPARE(Table()->isVisible(), s.page >= 0);
    }
}

void tst_CDlgEdgeView::toolbarStaysInPlace() {
    // The buttons keep their places on the screen from page to page, so the next click hits.
    const char* const names[] = {"btnFirst", "btnPrev", "btnNext", "btnLast", "btnPrint", "btnSave"};
    // Screen coordinates are used because they also reveal a move of the window itself, which
    // positions inside the parent would hide.
    auto places = [&] {
        QList<QPoint> at;
        for (const char* name : names) {
            at << Button(name)->mapToGlobal(QPoint(0, 0));
        }
        return at;
    };
    const QList<QPoint> onPath = places();
    // Covers the changes that swap map and table: to a city page, to the last page, back to the
    // path, to the path as a table, and then away and back in that mode.
    const char* const clicks[] = {"btnNext", "btnLast", "btnFirst", "btnViewAsTable", "btnNext", "btnFirst"};
    for (const char* click : clicks) {
        QTest::mouseClick(Button(click), Qt::LeftButton);
        // Layout changes may still be queued after the click; they have to be carried out before
        // the positions are read.
        QCoreApplication::processEvents();
        QCOMPARE(places(), onPath);
    }
}

void tst_CDlgEdgeView::viewAsTable() {
    QTest::mouseClick(Button("btnViewAsTable"), Qt::LeftButton);
    QVERIFY(Button("btnViewAsTable")->isChecked());
    QVERIFY(Table()->isVisible());
    QVERIFY(m_view->Map()->isHidden());
    QVERIFY(Table()->PathTableMode());
    // The path table has a row for each of the 20 cities and all are travelled, whereas a city
    // page has 19 rows with a single travelled one.
    QCOMPARE(int(Table()->Rows().size()), 20);
    for (const EdgeTableRow& r : Table()->Rows()) {
        QVERIFY(r.Traveled);
    }
    dlgtest::SaveGallery(m_view, QStringLiteral("edgeview_pathtable"));
    // Through a city page and back, the path page keeps showing the table.
    QTest::mouseClick(Button("btnNext"), Qt::LeftButton);
    QTest::mouseClick(Button("btnFirst"), Qt::LeftButton);
    QVERIFY(Button("btnViewAsTable")->isChecked());
    QVERIFY(Table()->isVisible());
    QTest::mouseClick(Button("btnViewAsTable"), Qt::LeftButton);
    QVERIFY(Table()->isHidden());
    QVERIFY(m_view->Map()->isVisible());
}

void tst_CDlgEdgeView::mapClickGoesToTheCity() {
    CStCities* map = m_view->Map();
    // The fifth item of the path, copied so that its position and id stay usable whatever the
    // click does to the map.
    const CMapItem item = *std::next(map->m_items.begin(), 4);
    QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(item.x), qRound(item.y)));
    QCOMPARE(Table()->CurrentPage(), item.id);
    QVERIFY(Table()->isVisible());
    QVERIFY(map->isHidden());
    // Which city comes fifth depends on the run, so the flags are computed: 15 for cities 0 to 18,
    // and 3 if it happens to be city 19.
    QCOMPARE(m_view->Flags(), CEdgeTable::PageFlags(item.id, 20));
}

void tst_CDlgEdgeView::diagramClickGoesToTheNextCity() {
    QTest::mouseClick(Button("btnNext"), Qt::LeftButton);
    for (int k = 0; k < 3; ++k) {
        // Read before the click, because the click changes the page and with it the next city.
        const int32_t next = Table()->NextCity();
        QVERIFY(next >= 0);
        QTest::mouseClick(Table(), Qt::LeftButton, Qt::NoModifier, Table()->TargetCircle().center().toPoint());
        QCOMPARE(Table()->CurrentPage(), next);
    }
    // A click beside the circle changes nothing.
    const int32_t page = Table()->CurrentPage();
    QTest::mouseClick(Table(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(Table()->CurrentPage(), page);
}

void tst_CDlgEdgeView::edgeTableRows() {
    QTest::mouseClick(Button("btnNext"), Qt::LeftButton);
    const std::vector<EdgeTableRow>& rows = Table()->Rows();
    // Every city but the source itself: 20 - 1.
    QCOMPARE(int(rows.size()), 19);
    double sum = 0.0;
    int traveled = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The fifth cell of the rows has to add up to 1. The values are read back from their
        // printed text, so the sum is allowed a small rounding error.
        sum += std::atof(rows[i].Cells[4].c_str());
        if (rows[i].Traveled) {
            // Fails on a second travelled row, since -1 means that none was found so far.
            QCOMPARE(traveled, -1);
            traveled = int(i);
        }
    }
    QVERIFY(std::abs(sum - 1.0) < 1e-3);
    QVERIFY(traveled >= 0);
    QCOMPARE(rows[size_t(traveled)].Target, Table()->NextCity());
    // The walked row is written in brown; make it visible first.
    while (traveled >= Table()->FirstRow() + Table()->ScreenLayout().visible) {
        // Scrolls one row at a time until the travelled row is inside the visible part. The layout
        // and the row's place on the screen are taken only after this.
        Table()->MoveRows(TableKey::Down);
    }
    const CStEdgeView::Layout& l = Table()->ScreenLayout();
    const int shown = traveled - Table()->FirstRow();
    // The rows begin 1.5 row heights below the table's top. A row shown third, with shown = 2,
    // therefore starts 3.5 row heights down.
    const QRect row =
        QRectF(l.table.x(), l.table.y() + 1.5 * l.rowH + shown * l.rowH, l.table.width(), l.rowH).toAlignedRect();
    const QImage img = Table()->grab().toImage();
    int brown = 0;
    // Stays a few pixels inside the row so that its border and the neighbouring rows are not
    // counted.
    for (int y = row.top() + 2; y < row.bottom() - 1; ++y) {
        for (int x = row.left() + 2; x < row.right() - 1; ++x) {
            brown += snaptest::Is(img.pixelColor(x, y), 0xFFA52A2A, 40) ? 1 : 0;
        }
    }
    QVERIFY(brown > 10);
}

void tst_CDlgEdgeView::scrollHintAndKeys() {
    QTest::mouseClick(Button("btnNext"), Qt::LeftButton);
    const int visible = Table()->ScreenLayout().visible;
    QVERIFY2(visible < 19, "the table must scroll for this test");
    QCOMPARE(m_view->focusWidget(), static_cast<QWidget*>(Table()));
    // The hint in dark red, with the focus rectangle.
    const QImage img = Table()->grab().toImage();
    const QRect hint = Table()->ScreenLayout().hint.toAlignedRect();
    int red = 0;
    // QRect's bottom() and right() name the last pixel inside the rectangle, so the loops include
    // them.
    for (int y = hint.top(); y <= hint.bottom(); ++y) {
        for (int x = hint.left(); x <= hint.right(); ++x) {
            red += snaptest::Is(img.pixelColor(x, y), 0xFF8B0000, 40) ? 1 : 0;
        }
    }
    QVERIFY(red > 20);
    dlgtest::SaveGallery(m_view, QStringLiteral("edgeview_citypage"));
    // Down by one row until the last row is at the bottom.
    for (int k = 0; k < 30; ++k) {
        // 30 presses are more than the table has rows, so the scrolling must have stopped at the
        // end by itself.
        QTest::keyClick(Table(), Qt::Key_Down);
    }
    // The last row then sits at the bottom. With 8 visible rows the first one is 19 - 8 = 11, page
    // up leads to 3 and one more key up to 2. If 12 rows were visible, page up would stop at 0.
    QCOMPARE(Table()->FirstRow(), 19 - visible);
    QTest::keyClick(Table(), Qt::Key_Home);
    QCOMPARE(Table()->FirstRow(), 0);
    QTest::keyClick(Table(), Qt::Key_End);
    QCOMPARE(Table()->FirstRow(), 19 - visible);
    QTest::keyClick(Table(), Qt::Key_PageUp);
    QCOMPARE(Table()->FirstRow(), std::max(0, 19 - 2 * visible));
    QTest::keyClick(Table(), Qt::Key_Up);
    QCOMPARE(Table()->FirstRow(), std::max(0, 19 - 2 * visible - 1));
}

void tst_CDlgEdgeView::followsTheSnapshotSource() {
    QTest::mouseClick(Button("btnNext"), Qt::LeftButton);
    CStEdges* graph = m_dlg->GraphView();
    // Adding 5 modulo 20 always gives another valid city: source 17 leads to 2.
    const int32_t other = (graph->SourceId() + 5) % 20;
    QTest::mouseClick(graph, Qt::LeftButton, Qt::NoModifier, graph->CityPos(other).toPoint());
    QCOMPARE(Table()->CurrentPage(), other);
}

void tst_CDlgEdgeView::saveButtonSavesTheSnapshot() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ant3.xml"));
    // Takes the place of the file dialog, which would otherwise wait for a user.
    m_dlg->SetSaveFileChooser([&](QWidget*, const QString&, const QString&, const QString&) { return path; });
    QTest::mouseClick(Button("btnSave"), Qt::LeftButton);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The ant's name is written with an underscore in place of the space.
    QVERIFY(f.readAll().contains("AntName=\"Ant_3\""));
}

void tst_CDlgEdgeView::printToPdf_data() {
    // The range travels as an int and is cast back to the enum in the test. A screenPage of -1
    // leaves the view on its path page.
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("screenPage");
    QTest::newRow("current city page") << int(CDlgEdgeView::PrintChoice::Current) << 0 << 0 << 4;
    QTest::newRow("current path page") << int(CDlgEdgeView::PrintChoice::Current) << 0 << 0 << -1;
    QTest::newRow("screen pages 2 to 4") << int(CDlgEdgeView::PrintChoice::Pages) << 2 << 4 << -1;
    QTest::newRow("all") << int(CDlgEdgeView::PrintChoice::All) << 0 << 0 << -1;
}

void tst_CDlgEdgeView::printToPdf() {
    QFETCH(int, range);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, screenPage);
    if (screenPage >= 0) {
        m_view->GoToCity(screenPage);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("edges.pdf"));
    QString warning;
    int32_t perPaper = 0;
    // Runs in place of the print dialog while the print button is handled, and fills the captured
    // locals that are checked after the click. Returning true lets the printing go on.
    m_view->SetPrintSetup([&](QPrinter& printer, CDlgEdgeView::PrintChoice& choice, const QString& w) {
        warning = w;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // Asked only after the output format is set, because the number of rows on a sheet depends
        // on the printer it is computed for.
        perPaper = Table()->RowsPerPaperPage(printer);
        choice.range = CDlgEdgeView::PrintChoice::Range(range);
        choice.from = from;
        choice.to = to;
        return true;
    });
    QTest::mouseClick(Button("btnPrint"), Qt::LeftButton);
    // Shows that the setup was called at all and protects the division below from a zero.
    QVERIFY(perPaper > 0);
    // Divides rounding up, since a partly filled sheet is still a sheet: at 10 rows a sheet, 19
    // rows give 28 / 10 = 2.
    auto pages = [perPaper](int rows) { return (rows + perPaper - 1) / perPaper; };
    int expected = 0;
    if (range == int(CDlgEdgeView::PrintChoice::Current)) {
        expected = pages(screenPage < 0 ? 20 : 19);
    } else if (range == int(CDlgEdgeView::PrintChoice::Pages)) {
        expected = pages(20) + (to - from) * pages(19); // page 2 is the path page
    } else {
        // Each of the 20 city pages starts on a new sheet, and the path page is added. At 10 rows
        // a sheet that is 20 * 2 + 2 = 42.
        expected = 20 * pages(19) + pages(20);
    }
    QCOMPARE(pdftest::PageCount(path), expected);
    // The temporary folder is deleted at the end of the test, so the PDF is copied out when a
    // gallery folder is named. The row's name goes into the file name with underscores for spaces.
    const QByteArray keep = qgetenv("MYRVEX_GALLERY");
    if (!keep.isEmpty()) {
        QFile::copy(path, QString::fromLocal8Bit(keep) + QStringLiteral("/edges_") +
                              QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')) +
                              QStringLiteral(".pdf"));
    }
    QVERIFY(warning.startsWith(QStringLiteral("Selected screen page takes ")));
    QVERIFY(warning.contains(
        QStringLiteral("Screen page #1 shows ant's path,\nfor other pages source vertex's ID = page nmb -2")));
}

void tst_CDlgEdgeView::cancelledPrintPrintsNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.pdf"));
    m_view->SetPrintSetup([&](QPrinter& printer, CDlgEdgeView::PrintChoice&, const QString&) {
        // The file name is set even though the setup is cancelled, so that printing anyway would
        // leave a file to be found.
        printer.setOutputFileName(path);
        return false;
    });
    QTest::mouseClick(Button("btnPrint"), Qt::LeftButton);
    QVERIFY(!QFile::exists(path));
}

void tst_CDlgEdgeView::printDialogOffersTheScreenPages() {
    m_view->GoToCity(4);
    const QString warning = QString::fromStdString(CEdgeTable::WarningText(Table()->Estimate()));
    QString title;
    QString text;
    int from = 0;
    int minPage = 0;
    int maxPage = 0;
    // Has to be arranged before the click, which does not return while the modal dialog is open.
    // The values are copied out for checking later, and reject() ends the dialog so that the test
    // can go on.
    dlgtest::WhenModal([&](QWidget* modal) {
        auto* dlg = qobject_cast<CDlgEdgePrint*>(modal);
        QVERIFY(dlg != nullptr);
        title = dlg->windowTitle();
        from = dlg->fromPage();
        minPage = dlg->minPage();
        maxPage = dlg->maxPage();
        if (auto* label = dlg->findChild<QLabel*>(QStringLiteral("textWarning"))) {
            text = label->text();
        }
        dlgtest::SaveGallery(dlg, QStringLiteral("print_edges_dialog"));
        dlg->reject();
    });
    QTest::mouseClick(Button("btnPrint"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Print Edges"));
    // City 4 is offered as screen page 6, because pages count from 1 here and the path page comes
    // first: city 0 is page 2. The 20 cities and the path make 21 pages.
    QCOMPARE(from, 6);
    QCOMPARE(minPage, 1);
    QCOMPARE(maxPage, 21);
    QCOMPARE(text, warning);
    QVERIFY(warning.startsWith(QStringLiteral("Selected screen page takes %1 paper pages,\nAll pages need %2")
                                   .arg(Table()->Estimate().Selected)
                                   .arg(Table()->Estimate().All)));
}

void tst_CDlgEdgeView::updatedColonyAndCloseEndTheView() {
    Select(QStringLiteral("Updated Colony"));
    // From here on m_view no longer points to a live view, so the rest of the test asks the dialog
    // for the current one each time.
    QVERIFY(m_dlg->EdgeView() == nullptr);
    Select(QStringLiteral("Ant 5"));
    QTest::mouseClick(Find<QPushButton>(m_dlg.get(), "btnViewAntGraph"), Qt::LeftButton);
    QVERIFY(m_dlg->EdgeView() != nullptr);
    QCOMPARE(m_dlg->EdgeView()->AntIndex(), 5);
    // Another ant refreshes it on its path page.
    m_dlg->EdgeView()->GoToCity(3);
    // The view was moved to city 3 first, so the check for page -1 below shows a real return to
    // the path page.
    Select(QStringLiteral("Ant 6"));
    QCOMPARE(m_dlg->EdgeView()->AntIndex(), 6);
    QCOMPARE(m_dlg->EdgeView()->Table()->CurrentPage(), -1);
    // Closing the snapshot ends the edge view; showing it again brings the view back.
    m_dlg->CloseWindow();
    QVERIFY(m_dlg->EdgeView() == nullptr);
    m_dlg->ShowAgain();
    // The dialog remembers across its own closing that the view was open. The view's OK button,
    // used below, is what clears that memory.
    QVERIFY(m_dlg->EdgeView() != nullptr);
    QVERIFY(m_dlg->EdgeView()->isVisible());
    // OK closes it and forgets it was opened.
    QTest::mouseClick(Find<QPushButton>(m_dlg->EdgeView(), "ok"), Qt::LeftButton);
    QVERIFY(!m_dlg->EdgeViewOpened());
}

QTEST_MAIN(tst_CDlgEdgeView)
#include "tst_CDlgEdgeView.moc"
