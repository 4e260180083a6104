/*
 * Opens the chart data window over generated charts and checks what it shows, prints and paints.
 * Each test gets a window of its own, and the number of points picks the case: 5 points fit one
 * page, 2000 need several. The paging tests then set a page or click a button and read the state
 * back through the window's getters, the footer text and the buttons' enabled flags. The print
 * test swaps the print setup for a callback, so its output lands in a temporary PDF.
 */
#include "controls/chart/CChartDataView.h"
#include "controls/chart/CPageCtrl.h"
#include "controls/chart/ChartCommands.h"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Gives point i the values i + 1 and 100 + i / 2, so three points are (1, 100), (2, 100.5) and (3,
// 101). Zero points give a chart with an empty list.
CChart MakeChart(int points) {
    CChart chart;
    chart.SetName("Best");
    chart.SetPrecisionY(2);
    std::vector<CChartPoint> list;
    for (int i = 0; i < points; ++i) {
        list.push_back({static_cast<double>(i + 1), 100.0 + i * 0.5});
    }
    chart.SetPoints(std::move(list));
    return chart;
}

QString Footer(const CChartDataView& view) {
    return view.findChild<QLabel*>(QStringLiteral("dataViewFooter"))->text();
}

} // namespace

class tst_ChartDataView : public QObject {
    Q_OBJECT

private slots:
    void captionNamesTheChartAndTheTime();
    void onePageDisablesEveryPageButton();
    // QTest runs the private slots as test cases, but a slot ending in _data only supplies the
    // rows for the slot of the same name.
    void pageButtonsMoveThroughThePages_data();
    void pageButtonsMoveThroughThePages();
    void resizeKeepsTheFirstPointInView();
    void closeButtonClosesTheWindow();
    void printsEveryPage();
    void paintsTheTableOrTheLayoutNotice();

private:
    // Returns null when the window does not get exposed in time, so callers check the pointer
    // first. QVERIFY cannot do that here, because on failure it returns without a value.
    std::unique_ptr<CChartDataView> Open(int points) {
        auto view = std::make_unique<CChartDataView>(nullptr, MakeChart(points), "Epoch", CChart::ValueFormatter(), 0);
        view->resize(460, 400);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get())) {
            return nullptr;
        }
        return view;
    }
};

void tst_ChartDataView::captionNamesTheChartAndTheTime() {
    auto view = Open(3);
    QVERIFY(view);
    QCOMPARE(view->windowTitle(), QStringLiteral("Chart Data View"));
    const QString caption = view->Caption();
    // The time of opening is not known in advance, so a pattern checks only its form. The first
    // line must end in six spaces before the line break.
    QVERIFY2(
        QRegularExpression(
            QStringLiteral("^Best \\(3 Points\\)      \\n[A-Z][a-z]{2}, [A-Z][a-z]{2} \\d{2}, \\d{4}, \\d{2}:\\d{2}$"))
            .match(caption)
            .hasMatch(),
        qPrintable(caption));
    // A fixed time pins the exact text that the pattern leaves open: the right weekday, and zeros
    // in front of the day 5 and the hour 7.
    QCOMPARE(CChartDataView::Timestamp(QDateTime(QDate(2024, 3, 5), QTime(7, 9))),
             QStringLiteral("Tue, Mar 05, 2024, 07:09"));
    QCOMPARE(view->findChild<QLabel*>(QStringLiteral("dataViewCaption"))->text(), caption);
}

void tst_ChartDataView::onePageDisablesEveryPageButton() {
    auto view = Open(5);
    QVERIFY(view);
    QVERIFY(view->Layout().IsValid());
    QCOMPARE(view->PageCount(), 1);
    QCOMPARE(Footer(*view), QStringLiteral("Page 1 of 1"));
    for (int command : {ChartCmd::PageFirst, ChartCmd::PagePrev, ChartCmd::PageNext, ChartCmd::PageLast}) {
        QVERIFY(!view->PageButton(command)->isEnabled());
    }
    // A chart without points has one empty page.
    auto empty = Open(0);
    QVERIFY(empty);
    QCOMPARE(empty->PageCount(), 1);
    QVERIFY(!empty->PageButton(ChartCmd::PageNext)->isEnabled());
}

// A -1 in a row stands for the last page, whose index depends on the layout and is known only once
// the window is open.
void tst_ChartDataView::pageButtonsMoveThroughThePages_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    QTest::newRow("next from the first") << "pageNext" << 0 << 1;
    QTest::newRow("previous from the second") << "pagePrev" << 1 << 0;
    QTest::newRow("last") << "pageLast" << 0 << -1;
    QTest::newRow("first from the last") << "pageFirst" << -1 << 0;
}

void tst_ChartDataView::pageButtonsMoveThroughThePages() {
    QFETCH(QString, button);
    QFETCH(int, start);
    QFETCH(int, expected);
    auto view = Open(2000);
    QVERIFY(view);
    const int count = view->PageCount();
    // With three or more pages, page 1 lies strictly between the ends, so "next" and "last" from
    // page 0 reach different pages and one row sees all four buttons enabled.
    QVERIFY(count > 2);
    view->SetPage(start < 0 ? count - 1 : start);
    auto* pageButton = view->findChild<CPageCtrl*>(button);
    QVERIFY(pageButton != nullptr);
    QTest::mouseClick(pageButton, Qt::LeftButton);
    const int page = expected < 0 ? count - 1 : expected;
    QCOMPARE(view->CurrentPage(), page);
    // Page indexes start at 0 and the footer counts from 1, so index 1 reads "Page 2".
    QCOMPARE(Footer(*view), QStringLiteral("Page %1 of %2").arg(page + 1).arg(count));
    QCOMPARE(view->PageButton(ChartCmd::PageFirst)->isEnabled(), page > 0);
    QCOMPARE(view->PageButton(ChartCmd::PagePrev)->isEnabled(), page > 0);
    QCOMPARE(view->PageButton(ChartCmd::PageNext)->isEnabled(), page < count - 1);
    QCOMPARE(view->PageButton(ChartCmd::PageLast)->isEnabled(), page < count - 1);
}

void tst_ChartDataView::resizeKeepsTheFirstPointInView() {
    auto view = Open(2000);
    QVERIFY(view);
    view->SetPage(3);
    // Index of the first point on page 3, taken before the resize changes the page size. With 40
    // points a page it is 120; at 50 a page, page 2 holds points 100 to 149 and so still shows it.
    const int first = 3 * view->Layout().PointsPerPage();
    view->resize(700, 650);
    QTRY_VERIFY(view->Layout().PointsPerPage() > 0);
    const int perPage = view->Layout().PointsPerPage();
    QVERIFY(view->CurrentPage() * perPage <= first && first < (view->CurrentPage() + 1) * perPage);
}

void tst_ChartDataView::closeButtonClosesTheWindow() {
    auto view = Open(5);
    QVERIFY(view);
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("dataViewClose")), Qt::LeftButton);
    // The window is read after it closes, so closing must hide it and leave its deletion to the
    // unique_ptr.
    QVERIFY(!view->isVisible());
}

void tst_ChartDataView::printsEveryPage() {
    auto view = Open(700);
    QVERIFY(view);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("data.pdf"));
    bool bAsked = false;
    // The callback's result decides whether printing goes ahead. It holds references to locals of
    // this test, so it must not run after the test returns.
    view->SetPrintSetup([&](QPrinter& printer) {
        bAsked = true;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("dataViewPrint")), Qt::LeftButton);
    QVERIFY(bAsked);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // More pages than one: 700 points do not fit on a printed page.
    const qsizetype pages = bytes.count("/Type /Page\n");
    // The searched text ends in a line break, which keeps the page tree's "/Type /Pages" out of
    // the count.
    QVERIFY2(pages > 1, QByteArray::number(pages).constData());

    // Cancelling the print dialog prints nothing.
    QFile::remove(pdf);
    view->SetPrintSetup([](QPrinter&) { return false; });
    view->OnCommand(ChartCmd::DataViewPrint);
    QVERIFY(!QFile::exists(pdf));
}

void tst_ChartDataView::paintsTheTableOrTheLayoutNotice() {
    auto view = Open(30);
    QVERIFY(view);
    const QImage image = view->grab().toImage();
    const QRect table = view->findChild<QWidget*>(QStringLiteral("dataViewTable"))->geometry();
    // Some dark text inside the white table area.
    int dark = 0;
    for (int y = table.top(); y < table.bottom(); ++y) {
        for (int x = table.left(); x < table.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 100) {
                ++dark;
            }
        }
    }
    QVERIFY(dark > 100);
    // QRect::bottom() is the last row inside the rectangle, so this samples one pixel in from the
    // lower left corner, where the background must show.
    QCOMPARE(QColor(image.pixel(table.left() + 1, table.bottom() - 1)), QColor(Qt::white));
}

QTEST_MAIN(tst_ChartDataView)
#include "tst_chartdataview.moc"
