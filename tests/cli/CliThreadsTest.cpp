// Runs of the local search's threads, compared through the runner's output. The TSan build runs
// them by the label "threads".
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FileTestUtil.h"
#include "cli/CliRunner.h"

namespace {

std::string Instance(const char* name) {
    return (filetest::DataDir() / "tsplib" / name).string();
}

/** The epoch lines of a run with the given number of threads. */
std::string RunWith(std::vector<std::string> args, int32_t threads) {
    args.insert(args.begin(), "run");
    args.emplace_back("--threads");
    args.push_back(std::to_string(threads));
    std::ostringstream out, err;
    CliRunner runner(out, err);
    EXPECT_EQ(runner.Main(args), 0) << err.str();
    return out.str();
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
        EXPECT_EQ(one.size() > 40 * 20, true);
        EXPECT_EQ(RunWith(args, 3), one);
        EXPECT_EQ(RunWith(args, 10), one);
    }
}
