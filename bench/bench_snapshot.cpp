// What a graph snapshot costs the run: the pause from the trigger to the painted window at 100
// cities, and a 10000-epoch run with a renewed best-to-date trigger against the same run without.
// And the edge view of a 100-city ant: building and painting one page (Next held down), and
// printing all 101 screen pages to a PDF file.
//
// The snapshot window is the real one on the offscreen platform; TakeSnapshot and a synchronous
// repaint of the whole window are what the worker waits for.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPrinter>

#include <memory>

#include "engine/CAlgRegistry.h"
#include "engine/CColony.h"
#include "engine/CityPlacement.h"
#include "engine/EpochStep.h"
#include "engine/MutationReset.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "run/RunEpoch.h"
#include "dialogs/CDlgEdgeView.h"
#include "dialogs/CDlgEdges.h"
#include "views/CStEdgeView.h"
#include "TestContext.h"

namespace {

CColony FreshColony(int32_t n, int32_t maxRun) {
    ResetEngines();
    ResetProcessSettings();
    CitiesTable cities;
    RandomPlacement(cities, n, 1.0f, Engines().Cities);
    CityGraphSettings s;
    s.Beta = 2.0;
    s.AlgName = "Ant System";
    CColony colony = TestColony();
    colony.InitRun(maxRun, BuildCityGraph(cities, s));
    PrepareSettingsForNewRun(Settings(), n);
    return colony;
}

std::unique_ptr<CASTravelBase> AntSystem() {
    return CAlgRegistry::Instance().Create("Ant System");
}

struct Window {
    Window() : dlg(nullptr) {
        dlg.resize(1040, 700);
        dlg.show();
        QApplication::processEvents();
    }
    /** What ShowSnapshot does while the worker waits, painted at once. */
    void Snapshot(const CColony& colony) {
        dlg.TakeSnapshot(colony);
        dlg.repaint();
    }
    CDlgEdges dlg;
};

void BM_SnapshotPause(benchmark::State& state) {
    CColony colony = FreshColony(static_cast<int32_t>(state.range(0)), 1000);
    const std::unique_ptr<CASTravelBase> alg = AntSystem();
    CEpochStep step;
    step.StartRun();
    for (int i = 0; i < 50; ++i) {
        step.Run(colony, *alg);
    }
    Window w;
    for (auto _ : state) {
        w.Snapshot(colony);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SnapshotPause)->Arg(100)->Unit(benchmark::kMillisecond);

/** A whole run; with the trigger, every change of the best to date ant takes a snapshot. */
void BM_Run10000(benchmark::State& state) {
    const bool trigger = state.range(0) != 0;
    const CColony fresh = FreshColony(100, 10000);
    const std::unique_ptr<CASTravelBase> alg = AntSystem();
    Window w;
    int64_t snapshots = 0;
    for (auto _ : state) {
        CColony colony = fresh;
        CEpochStep step;
        step.StartRun();
        const TriggerSettings t{trigger ? TRIG_BEST_TO_DATE : TRIG_NONE, -1};
        for (int32_t e = 0; e < colony.MaxRun; ++e) {
            if (RunEpoch(step, colony, *alg, nullptr, t).Triggered) {
                w.Snapshot(colony);
                QApplication::processEvents();
                ++snapshots;
            }
        }
        benchmark::DoNotOptimize(colony.Ants);
    }
    state.counters["snapshots/run"] = static_cast<double>(snapshots) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Run10000)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

/** The edge view of the best ant of a 100-city colony after 50 epochs. */
struct EdgeView {
    EdgeView() : colony(FreshColony(100, 1000)), alg(AntSystem()), edges(nullptr) {
        CEpochStep step;
        step.StartRun();
        for (int i = 0; i < 50; ++i) {
            step.Run(colony, *alg);
        }
        edges.show();
        edges.TakeSnapshot(colony);
        edges.ViewAntGraph();
        view = edges.EdgeView();
        QApplication::processEvents();
    }
    CColony colony = TestColony();
    std::unique_ptr<CASTravelBase> alg;
    CDlgEdges edges;
    CDlgEdgeView* view = nullptr;
};

void BM_EdgeViewPage(benchmark::State& state) {
    EdgeView e;
    e.view->Next();
    for (auto _ : state) {
        // Next, wrapping round to the first city page: the table built and painted at once.
        if (e.view->Table()->CurrentPage() + 1 >= e.view->Table()->Cities()) {
            e.view->GoToCity(0);
        } else {
            e.view->Next();
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EdgeViewPage)->Unit(benchmark::kMillisecond);

void BM_PrintAllEdgePages(benchmark::State& state) {
    EdgeView e;
    const QString path = QDir::temp().filePath(QStringLiteral("bench_edges.pdf"));
    int32_t sheets = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        sheets = e.view->PrintTo(printer, CDlgEdgeView::PrintChoice{});
    }
    QFile::remove(path);
    state.counters["paper pages"] = sheets;
}
BENCHMARK(BM_PrintAllEdgePages)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
