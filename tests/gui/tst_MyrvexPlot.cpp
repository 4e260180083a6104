/*
 * Runs the plot program as a separate process on CSV files written to a temporary directory, and
 * judges it by its exit code and the PNG it leaves. RunPlot starts the program and waits for it,
 * and CountNear then looks for the series colours in the picture. Bad input must end in exit code
 * 1.
 */
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdlib>

namespace {

/** Pixels within a small distance of colour. */
int CountNear(const QImage& img, QColor colour) {
    // The three channel differences are added up and must stay below 30, so smoothed edge pixels
    // far from the colour are not counted. Alpha is ignored.
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                30) {
                ++n;
            }
        }
    }
    return n;
}

// Returns -1 if the program does not start, runs past 30 seconds or crashes, which keeps these
// cases apart from the exit codes 0 and 1 the tests expect.
int RunPlot(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(MYRVEX_PLOT_PATH), args);
    if (!p.waitForFinished(30000)) {
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

class tst_MyrvexPlot : public QObject {
    Q_OBJECT

private slots:
    void drawsEverySeriesWithItsBand();
    void refusesDataItCannotRead();
};

void tst_MyrvexPlot::drawsEverySeriesWithItsBand() {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data.csv"));
    {
        // The scope matters: leaving it flushes the stream and then closes the file, so the
        // program finds complete data.
        QFile f(data);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream out(&f);
        out << "series,epoch,mean,sd\n";
        for (int e = 1; e <= 60; ++e) {
            // The series name contains a comma and is therefore quoted; a reader that splits at
            // every comma would get the columns wrong.
            out << "\"Ant System, beta 2\"," << e << "," << 1000 - 5 * e << ",20\n";
        }
        for (int e = 1; e <= 60; ++e) {
            out << "Min-Max Ant System," << e << "," << 900 - 2 * e << ",5\n";
        }
    }
    const QString png = dir.filePath(QStringLiteral("plot.png"));
    QCOMPARE(RunPlot({data, png}), 0);
    const QImage img(png);
    QVERIFY(!img.isNull());
    QCOMPARE(img.size(), QSize(1200, 700));
    // The first series in the first colour of the palette, the second in the second.
    QVERIFY(CountNear(img, QColor(0x1f, 0x77, 0xb4)) > 500);
    QVERIFY(CountNear(img, QColor(0xd6, 0x27, 0x28)) > 500);
}

void tst_MyrvexPlot::refusesDataItCannotRead() {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("bad.csv"));
    {
        QFile f(data);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
        // The mean column holds "x", which is not a number.
        f.write("series,epoch,mean,sd\nA,1,x,2\n");
    }
    const QString png = dir.filePath(QStringLiteral("plot.png"));
    QCOMPARE(RunPlot({data, png}), 1);
    // A refused run must not leave a picture behind.
    QVERIFY(!QFile::exists(png));
    QCOMPARE(RunPlot({dir.filePath(QStringLiteral("missing.csv")), png}), 1);
    // The output path is missing from the arguments.
    QCOMPARE(RunPlot({data}), 1);
}

QTEST_MAIN(tst_MyrvexPlot)
#include "tst_MyrvexPlot.moc"
