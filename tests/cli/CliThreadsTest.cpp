// Runs of the local search's threads, compared through the runner's output. The TSan build runs
// them by the label "threads".
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FileTestUtil.h"
#include "cli/CliRunner.h"

namespace {

std::string Instance(const char* name) {
    return (filetest::DataDir() / "tsplib" / name).string();
}

/** The epoch lines of a run with the given number of threads. */
std::string RunWith(std::vector<std::string> args, int32_t threads) {
    // The vector is a by-value copy, so callers can pass the same list again with another thread
    // count. "run" must come first and the thread option is added last.
    args.insert(args.begin(), "run");
    args.emplace_back("--threads");
    args.push_back(std::to_string(threads));
    // Each call has its own streams and runner, so calls made at the same time from two threads do
    // not mix their text here.
    std::ostringstream out, err;
    CliRunner runner(out, err);
    // An ASSERT cannot be used in a function that returns a value. After a failure the text
    // written so far is still returned, and the callers compare it.
    EXPECT_EQ(runner.Main(args), 0) << err.str();
    return out.str();
}

/** What the myrvex-cli program itself prints on standard output for run args. */
std::string ProgramOutput(const std::vector<std::string>& args, int32_t threads) {
    // Single quotes keep a value with spaces, such as Ant Colony System, as one shell word. An
    // argument must therefore not contain a single quote itself.
    std::string command = std::string("'") + MYRVEX_CLI_PATH + "' run";
    for (const std::string& a : args) {
        command += " '" + a + "'";
    }
    command += " --threads " + std::to_string(threads) + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n = 0;
        // fread may return fewer than 4096 bytes, so only the n bytes read are appended. A count
        // of 0 ends the loop.
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
            out.append(buf, n);
        }
        pclose(p);
    }
    return out;
}

} // namespace

TEST(CliThreads, RunsGiveTheSameBytesOnOneAndOnSeveralThreads) {
    struct Case {
        const char* alg;
        const char* kind;
        const char* seed;
        const char* candidates;
    };
    const Case cases[] = {
        {"Min-Max Ant System", "3-opt", "1", "10"},    {"Min-Max Ant System", "2-opt", "2", "0"},
        {"Ant System", "2.5-opt", "3", "8"},           {"Ant Colony System", "3-opt", "4", "10"},
        {"Ant Colony System", "2-opt", "5", "0"},      {"Ranked Ant System", "2.5-opt", "6", "0"},
        {"Best-Worst Ant System", "3-opt", "7", "12"}, {"Elitist Ant System", "3-opt", "8", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alg) + " " + c.kind + " seed " + c.seed);
        const std::vector<std::string> args{"--tsp",    Instance("eil51.tsp"),
                                            "--alg",    c.alg,
                                            "--set",    std::string("LocalSearch=") + c.kind,
                                            "--set",    std::string("Candidates=") + c.candidates,
                                            "--set",    "LsNeighbours=8",
                                            "--seed",   c.seed,
                                            "--epochs", "40"};
        const std::string one = RunWith(args, 1);
        // Two empty outputs would also be equal, so the text must exceed 40 * 20 = 800 bytes, an
        // average of over 20 for each of the 40 epochs.
        EXPECT_EQ(one.size() > 40 * 20, true);
        EXPECT_EQ(RunWith(args, 3), one);
        EXPECT_EQ(RunWith(args, 10), one);
    }
}

// Two runs in one process, on two threads, each with its own algorithm, parameters, mutations,
// resets, seed and research options: each prints what it prints alone.
TEST(CliThreads, TwoRunsSideBySidePrintWhatEachPrintsAlone) {
    const std::vector<std::string> acs{"--alg",    "Ant Colony System",
                                       "--cities", "40",
                                       "--epochs", "300",
                                       "--seed",   "7",
                                       "--set",    "AcsRndSelTrsh=0.9",
                                       "--set",    "MutAllowed=true",
                                       "--set",    "MutPeriod=7",
                                       "--set",    "RstAllowed=true",
                                       "--set",    "RstTrsh=3"};
    const std::vector<std::string> minMax{"--tsp",    Instance("eil51.tsp"),
                                          "--alg",    "Min-Max Ant System",
                                          "--set",    "LocalSearch=3-opt",
                                          "--set",    "Candidates=10",
                                          "--seed",   "11",
                                          "--epochs", "60"};
    const std::string aloneA = RunWith(acs, 1);
    const std::string aloneB = RunWith(minMax, 3);
    // If both outputs were equal, a mix-up between the two runs could not show below, so the test
    // stops here.
    ASSERT_NE(aloneA, aloneB);
    // The program runs in a fresh process, so state left behind by earlier runs in this test
    // process would show as a difference.
    EXPECT_EQ(aloneA, ProgramOutput(acs, 1));
    EXPECT_EQ(aloneB, ProgramOutput(minMax, 3));
    for (int round = 0; round < 2; ++round) {
        // The lambdas capture these strings by reference, so they must outlive both threads. Each
        // thread writes only its own string.
        std::string sideA;
        std::string sideB;
        std::thread a([&] { sideA = RunWith(acs, 1); });
        std::thread b([&] { sideB = RunWith(minMax, 3); });
        // Both joins must come before the comparisons, which would otherwise race with the writes.
        // Destroying a std::thread that is still joinable ends the process.
        a.join();
        b.join();
        EXPECT_EQ(aloneA, sideA);
        EXPECT_EQ(aloneB, sideB);
    }
}
