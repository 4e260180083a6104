// myrvex-plot: draws convergence charts with the program's own chart renderer, without a display.
//
// myrvex-plot DATA.csv OUT.png
// DATA.csv has the columns series,epoch,mean,sd; every series becomes a line of its mean with a
// band of one standard deviation (the two dashed lines of mean - sd and mean + sd).

#include "controls/chart/CChartContainer.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Three parallel lines of one series, with one point each per data row in the order of the file.
// The rows are not sorted by epoch.
struct Series {
    std::vector<CChartPoint> Mean, Low, High;
};

/** The fields of one CSV line; a field in quotes may hold commas. */
QStringList Fields(const QString& line) {
    // Splits in one pass, with quoted telling whether a comma ends the field or belongs to it:
    // "a,b",1,2,3 gives a,b then 1, 2 and 3. A quote that is never closed takes in the rest of the
    // line, which then has too few fields for main.
    QStringList fields;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Two quotes in a row inside a quoted field stand for one, so "a""b" gives a"b. The
            // extra step skips the second quote, which would otherwise end the quoted part.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                cur += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // No comma follows the last field, so it is added here; a line ending in a comma gets an empty
    // last field.
    fields << cur;
    return fields;
}

// The result is the exit code, so main can report and leave in one statement.
int Fail(const QString& text) {
    std::fprintf(stderr, "myrvex-plot: %s\n", text.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // Drawing into an image needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // This must come before the QApplication, which picks its platform when it is constructed.
        // A platform already set in the environment is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        return Fail(QStringLiteral("usage: myrvex-plot DATA.csv OUT.png"));
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return Fail(args[1] + QStringLiteral(": can't be read"));
    }
    std::vector<std::string> order;
    std::map<std::string, Series> series;
    QTextStream in(&file);
    int line = 0;
    while (!in.atEnd()) {
        const QString text = in.readLine();
        // The count goes up before the tests, so skipped lines count too and an error names the
        // real line of the file.
        if (++line == 1 || text.isEmpty()) {
            continue; // the header
        }
        const QStringList f = Fields(text);
        bool ok1 = false;
        bool ok2 = false;
        bool ok3 = false;
        // With a wrong number of fields no index is touched and the three flags stay false, so a
        // bad count and a bad number end in the same error.
        const double epoch = f.size() == 4 ? f[1].toDouble(&ok1) : 0.0;
        const double mean = f.size() == 4 ? f[2].toDouble(&ok2) : 0.0;
        const double sd = f.size() == 4 ? f[3].toDouble(&ok3) : 0.0;
        if (!ok1 || !ok2 || !ok3) {
            return Fail(args[1] + QStringLiteral(": line %1: expected series,epoch,mean,sd").arg(line));
        }
        const std::string name = f[0].toStdString();
        // The map sorts its keys by name, so order keeps the names as they first appear; that
        // sequence decides the colours and the rows of the legend. Rows of one series may be
        // scattered through the file.
        if (series.find(name) == series.end()) {
            order.push_back(name);
        }
        Series& s = series[name];
        s.Mean.push_back({epoch, mean});
        s.Low.push_back({epoch, mean - sd});
        s.High.push_back({epoch, mean + sd});
    }
    // A file with just a header stops here; the legend below takes the first point of the first
    // series and needs one to exist.
    if (order.empty()) {
        return Fail(args[1] + QStringLiteral(": no data"));
    }

    CChartContainer charts;
    charts.resize(1200, 700);
    // Messages of the chart container go to standard error. The result of Fail is dropped here, so
    // a message alone doesn't change the exit code.
    charts.SetMessageHandler([](QMessageBox::Icon, const QString& text) { Fail(text); });
    CChartContainerData& data = charts.Data();
    data.SetNameX("Epoch");
    const QColor palette[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
                              QColor(0x94, 0x67, 0xbd), QColor(0xff, 0x7f, 0x0e), QColor(0x8c, 0x56, 0x4b),
                              QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f)};
    for (size_t k = 0; k < order.size(); ++k) {
        const Series& s = series[order[k]];
        // The colours repeat after eight series: the ninth, with k = 8, gets the first one again.
        // The legend uses the same index, so its samples match the lines.
        const uint32_t colour = palette[k % std::size(palette)].rgba();
        // Keeps red, green and blue and replaces the alpha, so 0xff1f77b4 becomes 0xa01f77b4 and
        // the band looks fainter than its mean.
        const uint32_t light = (colour & 0x00ffffffu) | 0xa0000000u;
        data.AddChart(true, false, order[k], "Best to date", 0, 0, 2.0f, 0.0f, colour, s.Mean, false);
        data.AddChart(true, false, order[k] + " - sd", "Best to date", 0, 1, 1.0f, 0.0f, light, s.Low, false);
        data.AddChart(true, false, order[k] + " + sd", "Best to date", 0, 1, 1.0f, 0.0f, light, s.High, true);
    }
    QImage image = charts.RenderImage();
    {
        // A legend: which line is which combination, and the range of the lengths drawn.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QFont font(QStringLiteral("Verdana"));
        font.setPixelSize(14);
        p.setFont(font);
        const QFontMetrics fm(font);
        // Both limits start from a real point; starting at 0 would leave the lower one at 0 for
        // positive lengths.
        double lo = series[order.front()].Low.front().y;
        double hi = lo;
        double last = 0;
        int wide = 0;
        for (const std::string& name : order) {
            wide = std::max(wide, fm.horizontalAdvance(QString::fromStdString(name)));
            for (const CChartPoint& q : series[name].Low) {
                lo = std::min(lo, q.y);
            }
            for (const CChartPoint& q : series[name].High) {
                hi = std::max(hi, q.y);
                last = std::max(last, q.x);
            }
        }
        const QStringList notes{QStringLiteral("best-to-date length per epoch: mean, dashed mean \u00b1 sd"),
                                QStringLiteral("lengths %1 .. %2, epochs 1 .. %3")
                                    .arg(lo, 0, 'f', 0)
                                    .arg(hi, 0, 'f', 0)
                                    .arg(last, 0, 'f', 0)};
        for (const QString& n : notes) {
            // A note starts 40 pixels further left than a name, so it needs that much less: a note
            // of 300 pixels asks for a width of 260 and is later drawn in 260 + 56 = 316.
            wide = std::max(wide, fm.horizontalAdvance(n) - 40);
        }
        const int rowH = fm.height() + 4;
        // The box ends 16 pixels before the right edge: with a width of 300 in an image of 1200 it
        // runs from 820 to 1184. Its height is one row per name and note, plus 6 pixels above and
        // below.
        const QRect box(image.width() - wide - 80, 12, wide + 64, rowH * int(order.size() + notes.size()) + 12);
        p.fillRect(box, QColor(255, 255, 255, 230));
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawRect(box);
        int y = box.top() + 6;
        for (size_t k = 0; k < order.size(); ++k) {
            p.setPen(QPen(palette[k % std::size(palette)], 3));
            p.drawLine(box.left() + 8, y + rowH / 2, box.left() + 40, y + rowH / 2);
            p.setPen(Qt::black);
            p.drawText(QRect(box.left() + 48, y, wide + 16, rowH), Qt::AlignVCenter, QString::fromStdString(order[k]));
            y += rowH;
        }
        p.setPen(QColor(0x40, 0x40, 0x40));
        for (const QString& n : notes) {
            p.drawText(QRect(box.left() + 8, y, wide + 56, rowH), Qt::AlignVCenter, n);
            y += rowH;
        }
    }
    // The block above has ended the painter, so the drawing is finished before the image is saved.
    // Qt takes the format from the suffix of the name, so an unknown suffix fails here as well.
    if (!image.save(args[2])) {
        return Fail(args[2] + QStringLiteral(": can't be written"));
    }
    return 0;
}
