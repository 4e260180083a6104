// Resident memory of saving and loading the largest colony a file may bring (1000 cities).
//
// Each measurement runs in a child process, so that its peak resident size (getrusage of the
// child) is its own: "peak_MB" is the child's peak, "colony_MB" its resident size just before
// the save or load began. The time is that of the whole child.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "chart/CChartContainerData.h"
#include "engine/CASTravel.h"
#include "engine/CAlgRegistry.h"
#include "engine/CColony.h"
#include "engine/CityPlacement.h"
#include "engine/EpochStep.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "files/CColonyGraphFile.h"
#include "files/CGraphCompanions.h"
#include "stats/CStartCitiesData.h"
#include "TestContext.h"

namespace {

constexpr int32_t kCities = 1000;

// The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give 100 MB.
// The result is 0 when the file can't be opened or parsed.
double ResidentMB() {
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

CColony BigColony() {
    ResetEngines();
    ResetProcessSettings();
    CitiesTable cities;
    RandomPlacement(cities, kCities, 100.0f, Engines().Cities);
    CityGraphSettings s;
    s.Extent = 100.0f;
    s.AlgName = "Ant System";
    CColony colony = TestColony();
    colony.InitRun(1000, BuildCityGraph(cities, s));
    CASTravel alg;
    // One epoch is run so that the measured colony also holds what an epoch leaves in it, not just
    // the graph.
    CEpochStep step;
    step.Run(colony, alg);
    return colony;
}

/** Runs work in a child; false when the child failed. peakMB is the child's peak resident size,
 *  beforeMB what work reported through the pipe. */
bool InChild(const std::function<bool(double&)>& work, double& peakMB, double& beforeMB) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return false;
    }
    // The child works on a copy of the process, so what work assigns to captured variables is lost
    // to the parent. Only the number in the pipe, the exit code and files on disk come back.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        double before = 0.0;
        const bool ok = work(before);
        // Eight bytes fit in the pipe's buffer, so the child needn't wait for the reader. It then
        // leaves through _exit, which skips exit handlers and doesn't flush stdio buffers copied
        // from the parent.
        const ssize_t w = ::write(fds[1], &before, sizeof before);
        ::_exit(ok && w == static_cast<ssize_t>(sizeof before) ? 0 : 1);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return false;
    }
    // Waits until the child writes or ends. The parent has closed its own write end above;
    // otherwise a child that died early would leave this read waiting forever.
    const ssize_t r = ::read(fds[0], &beforeMB, sizeof beforeMB);
    ::close(fds[0]);
    int status = 0;
    // Filled by wait4 with the usage of this one child. getrusage with RUSAGE_CHILDREN would give
    // the largest of all the children waited for so far.
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    // Linux reports ru_maxrss in kB, so 204800 becomes 200 MB.
    peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // A child killed by a signal, for example when memory runs out, fails WIFEXITED.
    return r == static_cast<ssize_t>(sizeof beforeMB) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The process id keeps two simultaneous runs apart. Call it in the parent: a child has another id
// and would get another path.
std::filesystem::path FilePath() {
    return std::filesystem::temp_directory_path() / ("myrvex_bench_colony_" + std::to_string(::getpid()) + ".xml");
}

bool Save(const std::filesystem::path& path, double& before) {
    const CColony colony = BigColony();
    const std::unique_ptr<CASTravelBase> alg = CAlgRegistry::Instance().Create("Ant System");
    CChartContainerData charts;
    CStartCitiesData cities;
    // Taken once the colony stands, so the peak minus this value is what saving adds.
    before = ResidentMB();
    return CGraphCompanions::Save(path, colony, alg.get(), charts, cities).Failure.Ok();
}

void BM_SaveColony1000(benchmark::State& state) {
    const auto path = FilePath();
    double peak = 0.0;
    double before = 0.0;
    for (auto _ : state) {
        if (!InChild([&](double& b) { return Save(path, b); }, peak, before)) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    // With an error code passed, file_size and remove don't throw. The size has to be read before
    // the file is removed.
    std::error_code ec;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path, ec)) / (1024.0 * 1024.0);
    state.counters["colony_MB"] = before;
    state.counters["peak_MB"] = peak;
    std::filesystem::remove(path, ec);
}

void BM_LoadColony1000(benchmark::State& state) {
    const auto path = FilePath();
    double peak = 0.0;
    double before = 0.0;
    // The file is made in a child too, so that the parent never holds the big colony. Pages the
    // parent kept would be inherited by the loading child and count towards its resident size.
    if (!InChild([&](double& b) { return Save(path, b); }, peak, before)) {
        state.SkipWithError("the save failed");
        return;
    }
    for (auto _ : state) {
        const bool ok = InChild(
            [&](double& b) {
                ResetProcessSettings();
                CColonyGraph cityGraph;
                CitiesTable cities;
                std::unique_ptr<CASTravelBase> alg;
                CColony colony = TestColony();
                // The targets are still empty here, so the peak minus this value covers the loaded
                // colony as well as the loader's working memory.
                b = ResidentMB();
                // A load that reports success but brings another number of cities counts as
                // failed.
                return CColonyGraphFile::Load(path, ColonyGraphTargets{cityGraph, cities, alg, colony}).Ok() &&
                       colony.Graph.VertexCount() == kCities;
            },
            peak, before);
        if (!ok) {
            state.SkipWithError("the load failed");
            break;
        }
    }
    state.counters["before_MB"] = before;
    state.counters["peak_MB"] = peak;
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

} // namespace

// One iteration is a whole child process, and the counters keep only the last one's values.
BENCHMARK(BM_SaveColony1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadColony1000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
