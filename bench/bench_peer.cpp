// The measures of bench/peer-table.sh that can be taken inside one process: an epoch of the ant
// colony system with candidate lists of 20, of it and of the ant system choosing among every
// city, of the min-max system with 3-opt on one and on four threads, and the memory a colony
// takes per city pair.
//
// Each case runs on generated cities ("rand100" .. "rand2392": uniform points of a 10000 square,
// EUC_2D distances) and on the TSPLIB instance of about that size, read from the folder that
// MYRVEX_TSPLIB_DIR names; without it those cases are skipped. The settings are the table's.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/CAlgRegistry.h"
#include "engine/CColony.h"
#include "engine/EpochStep.h"
#include "engine/LocalSearch.h"
#include "engine/RunContext.h"
#include "params/ProcessSettings.h"
#include "files/CTsplibColony.h"
#include "files/CTsplibFile.h"

namespace {

/** The instances: generated ones by size, and the TSPLIB ones of about the same sizes. */
const char* const kGenerated[] = {"rand100", "rand318", "rand783", "rand2392"};
const char* const kTsplib[] = {"kroA100", "lin318", "rat783", "pr2392"};

/** n uniform points of a 10000 square as an EUC_2D instance. */
TsplibInstance Generated(int32_t n) {
    TsplibInstance instance;
    instance.Name = "rand" + std::to_string(n);
    instance.Dimension = n;
    instance.WeightType = TsplibWeightType::Euc2d;
    std::mt19937 rng(static_cast<uint32_t>(n));
    std::uniform_real_distribution<double> coord(0.0, 10000.0);
    for (int32_t i = 0; i < n; ++i) {
        instance.X.push_back(coord(rng));
        instance.Y.push_back(coord(rng));
    }
    return instance;
}

/** The instance of that name, or a message saying why there is none. */
bool LoadInstance(const std::string& name, TsplibInstance& instance, std::string& why) {
    if (name.rfind("rand", 0) == 0) {
        instance = Generated(std::stoi(name.substr(4)));
        return true;
    }
    const char* dir = std::getenv("MYRVEX_TSPLIB_DIR");
    if (dir == nullptr || *dir == '\0') {
        why = "MYRVEX_TSPLIB_DIR is not set";
        return false;
    }
    const FileResult r = CTsplibFile::ReadInstanceFile(std::string(dir) + "/" + name + ".tsp", instance);
    if (!r.Ok()) {
        why = r.Message;
        return false;
    }
    return true;
}

/** An algorithm with what it runs with, as the table's runs set them. */
struct Setup {
    std::string Alg;
    double Beta = 2.0;
    double Evap = 0.1;
    int32_t Threads = 1;
    std::function<void(ProcessSettings&)> Settings;
};

void AcsSettings(ProcessSettings& s) {
    s.AcsRndSelTrsh = 0.9;
    s.AcsLocEvapFactor = 0.1;
    // The best tour so far, as the peer's global update reinforces.
    s.AcsPherSource = ACS_BEST_TO_DATE;
}

void Candidates20(ProcessSettings& s) {
    s.Candidates = 20;
}

void ThreeOpt20(ProcessSettings& s) {
    s.Candidates = 20;
    s.LocalSearch = LS_3OPT;
    s.LsNeighbours = 20;
}

/** A fresh colony of setup on instance, on a run context of its own. */
CColony MakeColony(const TsplibInstance& instance, const Setup& setup) {
    CColony colony;
    colony.Context = std::make_shared<RunContext>();
    colony.Context->Engines.Seed(1);
    colony.Context->Threads.Set(setup.Threads);
    if (setup.Settings) {
        setup.Settings(colony.Context->Settings);
    }
    TsplibColonySettings ts;
    ts.Beta = setup.Beta;
    ts.Evap = setup.Evap;
    ts.AlgName = setup.Alg;
    ts.MaxTests = 1000;
    CitiesTable cities;
    CColonyGraph graph;
    CTsplibColony::Apply(instance, ts, cities, graph, colony);
    return colony;
}

/** Epochs of setup on the instance of that name, one an iteration. */
void Epochs(benchmark::State& state, const std::string& name, const Setup& setup) {
    TsplibInstance instance;
    std::string why;
    if (!LoadInstance(name, instance, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const CColony fresh = MakeColony(instance, setup);
    const std::unique_ptr<CASTravelBase> alg = CAlgRegistry::Instance().Create(setup.Alg);
    // A colony builds what its run keeps (the candidate and neighbour lists) in its first epoch,
    // a copy too; the table leaves out a run's first two epochs, and so does this.
    CColony colony;
    CEpochStep step;
    const auto start = [&] {
        colony = fresh;
        step.StartRun();
        for (int i = 0; i < 2; ++i) {
            step.Run(colony, *alg);
        }
    };
    start();
    int64_t epochs = 0;
    for (auto _ : state) {
        if (colony.Curr_Epoch >= colony.MaxRun) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
        const EpochOutcome out = step.Run(colony, *alg);
        if (out.ResetCode == RST_END_RUN) {
            colony.Curr_Epoch = colony.MaxRun;
        }
        benchmark::DoNotOptimize(colony.Ants);
        ++epochs;
    }
    state.counters["epochs/s"] = benchmark::Counter(static_cast<double>(epochs), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(instance.Dimension) + " cities, " + std::to_string(setup.Threads) + " thread(s)");
}

/** The resident set in KiB (VmRSS of /proc/self/status), or -1 where there is none. */
double ResidentKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6));
        }
    }
    return -1.0;
}

/** The resident KiB a colony of setup holds three epochs into its run, in a child process: buffers
 *  that outlive a colony (a thread's scratch) would otherwise count only for the first case that
 *  grows them. Freed memory goes back to the system before each look. -1 when the child failed. */
double ColonyKiB(const TsplibInstance& instance, const Setup& setup) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1.0;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        double kib = -1.0;
        try {
            malloc_trim(0);
            const double before = ResidentKiB();
            CColony colony = MakeColony(instance, setup);
            const std::unique_ptr<CASTravelBase> alg = CAlgRegistry::Instance().Create(setup.Alg);
            CEpochStep step;
            for (int i = 0; i < 3; ++i) {
                step.Run(colony, *alg);
            }
            benchmark::DoNotOptimize(colony.Ants);
            malloc_trim(0);
            kib = ResidentKiB() - before;
        } catch (...) {
            kib = -1.0;
        }
        const bool sent = write(fds[1], &kib, sizeof kib) == static_cast<ssize_t>(sizeof kib);
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    double kib = -1.0;
    if (child < 0 || read(fds[0], &kib, sizeof kib) != static_cast<ssize_t>(sizeof kib)) {
        kib = -1.0;
    }
    close(fds[0]);
    if (child > 0) {
        waitpid(child, nullptr, 0);
    }
    return kib;
}

/** The resident memory a colony of setup holds, per ordered pair of cities. */
void BytesPerPair(benchmark::State& state, const std::string& name, const Setup& setup) {
    TsplibInstance instance;
    std::string why;
    if (!LoadInstance(name, instance, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const double n = instance.Dimension;
    double kib = 0.0;
    for (auto _ : state) {
        kib = ColonyKiB(instance, setup);
    }
    if (kib < 0.0) {
        state.SkipWithError("the colony could not be measured");
        return;
    }
    state.counters["B/pair"] = kib * 1024.0 / (n * (n - 1.0));
    state.SetLabel(std::to_string(instance.Dimension) + " cities");
}

std::string Bare(std::string alg) {
    std::erase(alg, ' ');
    std::erase(alg, '-');
    return alg;
}

void RegisterAll() {
    const std::vector<std::string> algs = {"Ant System",         "Elitist Ant System",    "Ranked Ant System",
                                           "Min-Max Ant System", "Best-Worst Ant System", "Ant Colony System"};
    // First, so that each child starts from a process the other cases have not grown.
    for (const char* name : {"rand783", "rat783"}) {
        for (const std::string& alg : algs) {
            for (const bool ls : {false, true}) {
                Setup s{alg, 2.0, alg == "Min-Max Ant System" ? 0.02 : 0.1, 1, {}};
                s.Settings = [alg, ls](ProcessSettings& p) {
                    if (alg == "Ant Colony System") {
                        AcsSettings(p);
                    }
                    if (ls) {
                        ThreeOpt20(p);
                    }
                };
                benchmark::RegisterBenchmark(
                    ("BytesPerPair/" + Bare(alg) + (ls ? "/cand20_3opt/" : "/plain/") + name).c_str(),
                    [name = std::string(name), s](benchmark::State& st) { BytesPerPair(st, name, s); })
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }

    std::vector<std::string> all;
    for (size_t i = 0; i < std::size(kGenerated); ++i) {
        all.emplace_back(kGenerated[i]);
        all.emplace_back(kTsplib[i]);
    }
    const Setup acs20{"Ant Colony System", 2.0, 0.1, 1, [](ProcessSettings& p) {
                          AcsSettings(p);
                          Candidates20(p);
                      }};
    for (const std::string& name : all) {
        benchmark::RegisterBenchmark(("AcsCandidates20/" + name).c_str(), [name, acs20](benchmark::State& st) {
            Epochs(st, name, acs20);
        })->Unit(benchmark::kMicrosecond);
    }

    const Setup acsAll{"Ant Colony System", 2.0, 0.1, 1, AcsSettings};
    const Setup asAll{"Ant System", 2.0, 0.1, 1, {}};
    for (const char* name : {"rand100", "kroA100"}) {
        for (const Setup& s : {acsAll, asAll}) {
            benchmark::RegisterBenchmark(("EveryCity/" + Bare(s.Alg) + "/" + name).c_str(), [name = std::string(name),
                                                                                             s](benchmark::State& st) {
                Epochs(st, name, s);
            })->Unit(benchmark::kMicrosecond);
        }
    }

    for (const std::string& name : all) {
        for (const int32_t threads : {1, 4}) {
            const Setup mmas{"Min-Max Ant System", 2.0, 0.02, threads, ThreeOpt20};
            benchmark::RegisterBenchmark(("MmasThreeOpt20/" + name + "/threads:" + std::to_string(threads)).c_str(),
                                         [name, mmas](benchmark::State& st) { Epochs(st, name, mmas); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
