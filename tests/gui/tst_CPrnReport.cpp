/*
 * Checks the printed report in three stages: the data collected from a colony, the pages that
 * Print() writes to a PDF, and the full path through Run(), where a setup hook takes the place of
 * the print dialog. Data() runs a colony for 8 epochs and supplies the report for each stage. The
 * hook is static and outlives a test, so cleanup() clears it.
 */
#include "PdfPages.h"
#include "SnapshotFixture.h"
#include "TestContext.h"

#include "engine/CAlgRegistry.h"
#include "views/CPrnReport.h"
#include "views/CStCities.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

class tst_CPrnReport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void collect();
    void printToPdf_data();
    void printToPdf();
    void runThroughTheDialog();
    void noPrinterNoFileNothingPrinted();

private:
    ReportData Data(int32_t cities) {
        const CColony colony = snaptest::RunColony(cities, 8);
        const std::unique_ptr<CASTravelBase> alg = CAlgRegistry::Instance().Create("Ant System");
        return CPrnReport::Collect(colony, *alg, 1.0f);
    }
    CStCities m_map;
};

void tst_CPrnReport::init() {
    ResetProcessSettings();
}

void tst_CPrnReport::cleanup() {
    CPrnReport::SetPrintSetup({});
    ResetProcessSettings();
}

void tst_CPrnReport::collect() {
    const ReportData d = Data(12);
    QCOMPARE(d.AlgName, std::string("Ant System"));
    QCOMPARE(d.ColonyEpoch, 8);
    QCOMPARE(d.CitiesNum, 12);
    // The tour is closed: the start city appears again at the end, so 12 cities give 13 entries.
    QCOMPARE(d.BestToDate.Travel_Path.size(), size_t(13));
    QCOMPARE(d.MutationText, std::string("Mutation not enabled\n"));
}

void tst_CPrnReport::printToPdf_data() {
    QTest::addColumn<int>("cities");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<int>("minPages");
    QTest::addColumn<int>("maxPages");
    // 100 cities would fill table pages, so a count of one shows that the table was left out.
    QTest::newRow("selection: the first page only") << 100 << true << 1 << 1;
    QTest::newRow("20 cities: one table page") << 20 << false << 2 << 2;
    QTest::newRow("100 cities: table pages continue") << 100 << false << 3 << 10;
}

void tst_CPrnReport::printToPdf() {
    QFETCH(int, cities);
    QFETCH(bool, selection);
    QFETCH(int, minPages);
    QFETCH(int, maxPages);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    std::tm now{};
    // The time is handed in, so the report does not depend on the clock; tm_year counts from 1900.
    now.tm_year = 126;
    const int32_t sheets = CPrnReport::Print(printer, Data(cities), m_map, selection, 300.0f / 96.0f, now);
    QVERIFY(sheets >= minPages && sheets <= maxPages);
    // The returned number must agree with the pages really found in the file.
    QCOMPARE(pdftest::PageCount(path), sheets);
}

void tst_CPrnReport::runThroughTheDialog() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dialog.pdf"));
    CPrnReport::SetPrintSetup([&](QPrinter& printer, bool& selectionOnly) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // 20 cities print two pages without this flag, so the single page shows that the hook's
        // choice reached the printing.
        selectionOnly = true;
        return true;
    });
    CPrnReport::Run(nullptr, Data(20), m_map);
    QCOMPARE(pdftest::PageCount(path), 1);
}

void tst_CPrnReport::noPrinterNoFileNothingPrinted() {
    bool asked = false;
    CPrnReport::SetPrintSetup([&](QPrinter& printer, bool&) {
        asked = true;
        // A printer that is no printer and no file.
        printer.setPrinterName(QStringLiteral("no-such-printer-here"));
        printer.setOutputFileName(QString());
        return true;
    });
    CPrnReport::Run(nullptr, Data(20), m_map);
    // Makes sure that Run() got as far as the hook and did not return before it.
    QVERIFY(asked);
}

QTEST_MAIN(tst_CPrnReport)
#include "tst_CPrnReport.moc"
