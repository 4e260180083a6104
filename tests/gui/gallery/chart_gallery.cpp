// myrvex-chart-gallery OUTDIR: renders the chart container, its data window, the data view and a
// printed page into PNG files, so that they can be looked at without running the program.

#include "controls/chart/CChartContainer.h"
#include "controls/chart/CChartDataView.h"
#include "controls/chart/CDataWnd.h"

#include "GalleryCheck.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// Points at the GalleryCheck that lives in main. It is null until main sets it, and the helpers
// below use it without a test, so none of them may run before that assignment.
GalleryCheck* g_gallery = nullptr;

void Save(const QImage& img, const char* name, bool sameAsBefore = false) {
    g_gallery->Save(img, name, sameAsBefore);
}

/** The first page of a PDF as a PNG, through pdftoppm. */
void SavePdfPage(const QString& pdf, const char* name) {
    // The search goes through PATH. Without the tool the picture is skipped: it counts neither as
    // written nor as a fault, so the gallery can still succeed.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) {
        std::fprintf(stderr, "myrvex-chart-gallery: pdftoppm not found, %s skipped\n", name);
        return;
    }
    // No extension here: pdftoppm appends .png itself, and -singlefile keeps it from adding a page
    // number. The result is exactly the name that Written is given below.
    const QString base = QDir(g_gallery->Out()).filePath(QString::fromLatin1(name));
    // Blocks until the tool ends. Its exit code is not looked at; a failed conversion shows up
    // when Written finds no readable picture.
    QProcess::execute(tool, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                             QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
    g_gallery->Written(base + QStringLiteral(".png"), name);
}

// Both events are handled before the call returns. As Qt does for real input, the press lists its
// own button among those held and the release no longer does.
void Click(QWidget* w, QPointF pos, Qt::MouseButton b, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), b, b, mods);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), b, Qt::NoButton, mods);
    QApplication::sendEvent(w, &release);
}

/** The container with its data window drawn where it floats. */
QImage WithDataWnd(CChartContainer& c) {
    QImage img = c.grab().toImage();
    if (CDataWnd* wnd = c.DataWnd(); wnd != nullptr && wnd->isVisible()) {
        QPainter p(&img);
        // The window's geometry is taken as global, so the container's global origin is subtracted
        // to get a place inside the picture. Whatever reaches past the container's edge is cut
        // off.
        p.drawImage(wnd->geometry().topLeft() - c.mapToGlobal(QPoint(0, 0)), wnd->grab().toImage());
    }
    return img;
}

/** Statistic charts of a run: best, best to date, worst, worst to date and an average with its
 *  deviations, one value per epoch. */
void FillRun(CChartContainerData& data, int epochs, bool bAllVisible) {
    // The fixed seed gives the same curves on each run. Dividing by 2^32 maps the generator's
    // output to 0 up to but not including 1. The draws below happen in a fixed order, so an added
    // one shifts all later values.
    std::mt19937 rng(5489u);
    auto uniform = [&rng] { return static_cast<double>(rng()) / 4294967296.0; };
    std::vector<CChartPoint> best, bestToDate, worst, worstToDate, avg, avgPlus, avgMinus;
    // Start values that the first epoch is sure to replace: best values stay below 665 and worst
    // values start at 700 or more.
    double bestSoFar = 1e9;
    double worstSoFar = 0.0;
    for (int e = 1; e <= epochs; ++e) {
        // Decays from near 640 towards 380 with a time constant of a sixth of the run, so short
        // and long runs get the same shape. With 60 epochs, epoch 1 gives about 615 and epoch 60
        // about 380.6.
        const double trend = 380.0 + 260.0 * std::exp(-e / (epochs / 6.0));
        const double b = trend + 25.0 * uniform();
        // Keeps the curves apart: best lies less than 25 above the trend and worst at least 320
        // above it. The average falls about midway, and its deviation of at most 60 reaches
        // neither.
        const double w = trend + 320.0 + 60.0 * uniform();
        const double a = (b + w) / 2.0 + 10.0 * uniform();
        const double dev = 40.0 + 20.0 * uniform();
        bestSoFar = std::min(bestSoFar, b);
        worstSoFar = std::max(worstSoFar, w);
        best.push_back({double(e), b});
        bestToDate.push_back({double(e), bestSoFar});
        worst.push_back({double(e), w});
        worstToDate.push_back({double(e), worstSoFar});
        avg.push_back({double(e), a});
        avgPlus.push_back({double(e), a + dev});
        avgMinus.push_back({double(e), a - dev});
    }
    data.SetNameX("Epoch");
    data.SetPrecisionX(0);
    data.AddChart(true, true, "Best", "", 3, 0, 3.0f, 0.0f, 0xFF006400, best, false);
    data.AddChart(true, true, "BestToDate", "", 3, 0, 2.0f, 0.0f, 0xFF8B0000, bestToDate, false);
    data.AddChart(bAllVisible, true, "Worst", "", 3, 0, 3.0f, 0.0f, 0xFFDC143C, worst, false);
    data.AddChart(bAllVisible, true, "WorstToDate", "", 3, 0, 2.0f, 0.0f, 0xFFFF7F50, worstToDate, false);
    // The average and its two deviations share one colour, so they read as one band.
    data.AddChart(bAllVisible, true, "Avg_Travel", "", 3, 0, 2.0f, 0.0f, 0xFF00008B, avg, false);
    data.AddChart(bAllVisible, true, "Avg_Travel+Dev", "", 3, 0, 2.0f, 0.0f, 0xFF00008B, avgPlus, false);
    data.AddChart(bAllVisible, true, "Avg_Travel-Dev", "", 3, 0, 2.0f, 0.0f, 0xFF00008B, avgMinus, false);
    data.SetRangeX({1.0, double(epochs)});
    // Keeps the upper end and moves only the lower one, to just below zero, so that the zero line
    // falls inside the chart. It has to follow the AddChart calls, since it reads back the range
    // as it stands then.
    data.SetRangeY({-0.1, data.GetRangeY().max});
}

} // namespace

int main(int argc, char** argv) {
    // Comes before the count of arguments because QApplication takes its own options, such as
    // -platform, out of argc and argv. What is left must be the folder alone.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: myrvex-chart-gallery OUTDIR\n");
        return 2;
    }
    GalleryCheck gallery("myrvex-chart-gallery", QString::fromLocal8Bit(argv[1]));
    g_gallery = &gallery;
    // Saving an image does not create folders. An existing folder is fine, as mkpath then succeeds
    // too.
    if (!QDir().mkpath(gallery.Out())) {
        std::fprintf(stderr, "myrvex-chart-gallery: cannot create %s\n", argv[1]);
        return 1;
    }

    CChartContainer c;
    c.resize(640, 280);
    // Messages go to stderr as text, which suits a run with nobody there to answer.
    c.SetMessageHandler(
        [](QMessageBox::Icon, const QString& text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });
    c.show();
    QApplication::processEvents();

    Save(c.grab().toImage(), "chart_empty");
    c.Data().AddChart(true, true, "Best", "", 3, 0, 3.0f, 0.0f, 0xFF006400, {}, false);
    c.Data().AddChart(true, true, "BestToDate", "", 3, 0, 2.0f, 0.0f, 0xFF8B0000, {}, true);
    // Save compares each picture with the one before, so two charts without points must still look
    // different from the empty container.
    Save(c.grab().toImage(), "chart_no_points");

    c.Data().Reset();
    FillRun(c.Data(), 60, true);
    c.Data().ShowAxisBoundaries(true);
    c.update();
    Save(c.grab().toImage(), "chart_normal");

    c.OnCommand(33777); // Zoom In X
    c.OnCommand(33777);
    // One step in Y against two in X, so the picture shows unequal zoom on the two axes.
    c.OnCommand(33781); // Zoom In Y
    Save(c.grab().toImage(), "chart_zoomed");
    c.OnCommand(33785); // Refresh

    Click(&c, QPointF(c.width() / 2.0, 50), Qt::MiddleButton);
    // Lets the data window appear and take its place before WithDataWnd asks whether it is
    // visible.
    QApplication::processEvents();
    Save(WithDataWnd(c), "chart_tracking");
    // The same click again switches tracking back off for the pictures that follow.
    Click(&c, QPointF(c.width() / 2.0, 50), Qt::MiddleButton);

    {
        const CChartTransform t = c.CurrentTransform();
        // FillRun numbers epochs from 1, so index 30 is epoch 31, about the middle of the 60.
        const CChartPoint p = c.Data().FindChart(0)->GetPoints()[30];
        // The transform turns the point into device coordinates, which puts the click right on the
        // curve. It is fetched just before use because zooming or resizing would make an older one
        // miss.
        Click(&c, QPointF(t.ToDeviceX(p.x), t.ToDeviceY(p.y)), Qt::LeftButton, Qt::ControlModifier);
        c.OnCommand(33771); // Show Legend
        QApplication::processEvents();
        Save(WithDataWnd(c), "chart_selected");
        // The legend command is a toggle: the second call hides it again, and -1 then clears the
        // selection.
        c.OnCommand(33771);
        c.Data().SelectChart(-1);
    }

    // Line styles: solid, dash, dot, dash-dot, dash-dot-dot, crosses, a spline, two faint points.
    CChartContainer styles;
    styles.resize(640, 300);
    styles.show();
    const uint32_t colours[] = {0xFF006400, 0xFF8B0000, 0xFF00008B, 0xFF008B8B, 0xFF8B008B, 0xFFDC143C};
    for (int style = 0; style <= 5; ++style) {
        std::vector<CChartPoint> pts;
        for (int i = 0; i <= 12; ++i) {
            // Steps of 10 with a swing of 3 keep the styles in separate bands: style 2 stays
            // within 17 to 23, style 3 within 27 to 33.
            pts.push_back({double(i), 10.0 * style + 3.0 * std::sin(i * 0.8)});
        }
        // Style 2 and the "Two faint" chart pass false for the second flag and the others true, so
        // the picture covers both settings.
        styles.Data().AddChart(true, style != 2, "Style " + std::to_string(style), "", 2, style, 2.0f, 0.0f,
                               colours[style], pts, false);
    }
    // The one chart here with a nonzero curve value, 0.5. Its points lie between 60 and 72, clear
    // of style 5, which ends at 53.
    styles.Data().AddChart(true, true, "Spline", "", 2, 0, 2.0f, 0.5f, 0xFF000000,
                           {{0, 62}, {2, 70}, {4, 60}, {6, 72}, {8, 61}, {10, 69}, {12, 64}}, false);
    styles.Data().AddChart(true, false, "Two faint", "", 2, 0, 3.0f, 0.0f, 0xFFFF0000, {{0, -8}, {12, -2}}, false);
    // A lone point, drawn with the crosses of style 5. It sits at (6, -5), the midpoint of the
    // line from (0, -8) to (12, -2) above.
    styles.Data().AddChart(true, true, "Single", "", 2, 5, 2.0f, 0.0f, 0xFF000000, {{6, -5}}, true);
    QApplication::processEvents();
    Save(styles.grab().toImage(), "chart_styles");

    // A long run: 10000 epochs on 14 charts, all visible.
    CChartContainer dense;
    dense.resize(900, 320);
    dense.show();
    FillRun(dense.Data(), 10000, true);
    const uint32_t extraColours[] = {0xFF008B8B, 0xFF8B008B, 0xFFB8860B, 0xFF2F4F4F,
                                     0xFF4682B4, 0xFF556B2F, 0xFFD2691E};
    // Seven charts on top of the seven from FillRun make the 14. Each lies 40 above the last and
    // swings by 20, with its phase shifted, so neighbouring bands meet without overlapping.
    for (int extra = 0; extra < 7; ++extra) {
        std::vector<CChartPoint> pts;
        for (int e = 1; e <= 10000; ++e) {
            pts.push_back({double(e), 150.0 + 40.0 * extra + 20.0 * std::sin(e / 700.0 + extra)});
        }
        dense.Data().AddChart(true, true, "Extra" + std::to_string(extra), "", 3, 0, 2.0f, 0.0f, extraColours[extra],
                              pts, false);
    }
    // Sets the lower end once more, now that the extra charts have been added after FillRun chose
    // its range.
    dense.Data().SetRangeY({-0.1, dense.Data().GetRangeY().max});
    dense.Data().SelectChart(0);
    QApplication::processEvents();
    Save(dense.grab().toImage(), "chart_dense");

    // The data view of "Best" and its printout.
    c.Data().SelectChart(0);
    c.OnCommand(33773);
    QApplication::processEvents();
    if (CChartDataView* view = c.DataView()) {
        view->resize(480, 420);
        QApplication::processEvents();
        view->OnCommand(37603); // next page
        Save(view->grab().toImage(), "chart_dataview");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = QDir(g_gallery->Out()).filePath(QStringLiteral("chart_dataview.pdf"));
        printer.setOutputFileName(pdf);
        view->PrintTo(printer);
        // Reads the PDF while the printer object still exists, so PrintTo must have ended its
        // painting by the time it returns. The PNG has a name of its own, as chart_dataview.png
        // already holds the screen picture.
        SavePdfPage(pdf, "chart_dataview_print");
    }
    c.Data().SelectChart(-1);

    // The printed page of the charts, tracking on.
    c.Data().SetTracking(true);
    c.Data().SetTrackedX(31);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QDir(g_gallery->Out()).filePath(QStringLiteral("chart_print.pdf"));
    printer.setOutputFileName(pdf);
    c.PrintChartsTo(printer);
    SavePdfPage(pdf, "chart_print");

    // The exit code is 0 only if at least one picture was written and no fault was counted.
    return gallery.Finish();
}
