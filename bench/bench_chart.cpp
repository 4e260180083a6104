// How long the chart container takes to draw what a long run produces, and what appending costs.
#include "chart/CChartContainerData.h"
#include "controls/chart/CChartContainer.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace {

constexpr int Charts = 14;

// ARGB values, indexed by chart number. The array size is Charts, so a missing entry would be
// zero, which is fully transparent.
const uint32_t Colours[Charts] = {0xFF006400, 0xFF8B0000, 0xFFDC143C, 0xFFFF7F50, 0xFF00008B, 0xFF00008B, 0xFF00008B,
                                  0xFF008B8B, 0xFF008B8B, 0xFF008B8B, 0xFF8B008B, 0xFF8B008B, 0xFF8B008B, 0xFF8B0000};

/** Tour lengths of a run: falling towards a floor with noise, one value per epoch. */
std::vector<CChartPoint> RunSeries(int chart, int first, int count, std::mt19937& rng) {
    std::vector<CChartPoint> points;
    points.reserve(static_cast<size_t>(count));
    const double base = 400.0 + 30.0 * chart;
    for (int i = 0; i < count; ++i) {
        // The x values carry on from first: first = 10001 with count = 100 gives 10001 to 10100.
        const double epoch = first + i;
        // The generator yields 32-bit values, so dividing by 2^32 gives noise in [0, 1).
        const double noise = static_cast<double>(rng()) / 4294967296.0;
        // For chart 0 at epoch 800 this is 400 + 300/e, about 510.4, plus up to 40 of noise. Each
        // further chart lies 30 higher.
        points.push_back({epoch, base + 300.0 * std::exp(-epoch / 800.0) + 40.0 * noise});
    }
    return points;
}

void FillContainer(CChartContainerData& data, int epochs, bool bAllVisible) {
    // The fixed seed gives the same points on every call, so timings of different runs compare
    // like with like.
    std::mt19937 rng(5489u);
    for (int c = 0; c < Charts; ++c) {
        const bool bVisible = bAllVisible || c < 2;
        data.AddChart(bVisible, true, "Chart" + std::to_string(c), "", 3, 0, c < 4 ? 3.0f : 2.0f, 0.0f, Colours[c],
                      RunSeries(c, 1, epochs, rng), false);
    }
    // Done after the loop, so that the upper end is read once all the charts are in. Only the
    // lower end is replaced.
    data.SetRangeY({-0.1, data.GetRangeY().max});
}

/** Draws 14 charts of `epochs` points into an image of the given size, as a paint does. */
void BM_RenderCharts(benchmark::State& state) {
    const int epochs = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    const int height = static_cast<int>(state.range(2));
    CChartContainer container;
    container.resize(width, height);
    FillContainer(container.Data(), epochs, true);
    for (auto _ : state) {
        // Made anew in each iteration, so allocating the image is part of the measured time.
        QImage buffer(width, height, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&buffer);
        container.Render(painter, QRectF(0, 0, width, height), 1.0, true);
        painter.end();
        benchmark::DoNotOptimize(buffer.constBits());
    }
    state.counters["points"] = static_cast<double>(epochs) * Charts;
}
// The arguments are epochs, width and height. The first three vary the size at 10000 epochs; the
// second, fourth and fifth vary the epochs at 1000 x 400.
BENCHMARK(BM_RenderCharts)
    ->Args({10000, 600, 250})
    ->Args({10000, 1000, 400})
    ->Args({10000, 1920, 1080})
    ->Args({100000, 1000, 400})
    ->Args({100, 1000, 400})
    ->Unit(benchmark::kMillisecond);

/** A selected chart (drawn twice) and the tracking line with the data window's circles. */
void BM_RenderSelectedAndTracking(benchmark::State& state) {
    CChartContainer container;
    container.resize(1000, 400);
    FillContainer(container.Data(), 10000, true);
    container.Data().SelectChart(0);
    container.Data().SetTracking(true);
    // Epochs are whole numbers, so this lies midway between the points at 5000 and 5001 and
    // matches neither.
    container.Data().SetTrackedX(5000.5);
    for (auto _ : state) {
        QImage buffer(1000, 400, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&buffer);
        container.Render(painter, QRectF(0, 0, 1000, 400), 1.0, true);
        painter.end();
        benchmark::DoNotOptimize(buffer.constBits());
    }
}
BENCHMARK(BM_RenderSelectedAndTracking)->Unit(benchmark::kMillisecond);

/** 100 new points on each of 14 charts that already hold `existing` points: the cost should not
 *  depend on `existing`. */
void BM_AppendHundredPoints(benchmark::State& state) {
    const int existing = static_cast<int>(state.range(0));
    CChartContainerData data;
    FillContainer(data, existing, false);
    std::mt19937 rng(1u);
    // FillContainer numbers epochs from 1, so the first batch starts right after the last existing
    // point and x keeps rising.
    int next = existing + 1;
    for (auto _ : state) {
        // Making the points costs random numbers and exponentials, which must not count as
        // appending.
        state.PauseTiming();
        std::vector<std::vector<CChartPoint>> batches;
        for (int c = 0; c < Charts; ++c) {
            batches.push_back(RunSeries(c, next, 100, rng));
        }
        state.ResumeTiming();
        for (int c = 0; c < Charts; ++c) {
            data.AppendPoints(c, std::move(batches[static_cast<size_t>(c)]), false);
        }
        next += 100;
    }
    state.SetItemsProcessed(state.iterations() * Charts * 100);
}
// The container is not emptied between iterations, so the fixed count bounds its growth: 300
// batches of 100 take a chart from 1000 points to 31000.
BENCHMARK(BM_AppendHundredPoints)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        // Must come before QApplication, which picks its platform plugin when constructed. A value
        // set by the user is kept.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    // Qt needs this object before any widget is made. It also takes its own options out of argv
    // before the benchmark library parses the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
