/*
 * Checks how the command line handles TSPLIB instances, tours and graph files. A test builds an
 * argument list, hands it to RunCli and compares the exit code and the out and err texts of the
 * result; the summary with the best length and the optimum is read from err. Real instances come
 * from the test data folder, while broken files and saved results go into a temporary folder.
 * Fixed seeds make the runs repeatable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../core/files/FileTestUtil.h"
#include "cli/CliRunner.h"
#include "params/ProcessSettings.h"

#include "CliRun.h"
#include "files/CTsplibFile.h"

namespace {

using Result = testsupport::CliResult;
using testsupport::RunCli;

std::string Sample(const std::string& name) {
    return (filetest::DataDir() / "tsplib" / name).string();
}

/** The value after "best length: " in the summary line. */
double BestLength(const std::string& err) {
    // The prefix is 13 characters long, so at + 13 is where the number starts, and std::stod stops
    // at the character that ends it. Without a summary the result is -1, which is below every real
    // tour length and so fails a check such as best >= 426.
    const size_t at = err.find("best length: ");
    return at == std::string::npos ? -1.0 : std::stod(err.substr(at + 13));
}

} // namespace

TEST(CliTsplib, RunsAnInstanceAndPrintsTheExcessOverTheOptimum) {
    const std::vector<std::string> args{
        "run",    "--tsp", Sample("eil51.tsp"), "--alg", "Min-Max Ant System", "--epochs", "30", "--seed", "1",
        "--beta", "2"};
    const Result a = RunCli(args);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, RunCli(args).out);
    const double best = BestLength(a.err);
    ASSERT_GE(best, 426);
    std::ostringstream excess;
    // The text is built with the stream's default six significant digits and must match the
    // summary character for character: a best of 430 gives 4 / 426 * 100, printed as 0.938967.
    excess << ", optimum: 426, excess: " << (best - 426) / 426 * 100 << "%\n";
    EXPECT_NE(a.err.find(excess.str()), std::string::npos) << a.err;

    // A given optimum wins over the published one.
    std::vector<std::string> given = args;
    given.insert(given.end(), {"--optimum", "400"});
    const Result g = RunCli(given);
    EXPECT_NE(g.err.find(", optimum: 400, excess: "), std::string::npos) << g.err;
    EXPECT_EQ(g.out, a.out);
}

TEST(CliTsplib, SavedTourReadsBackWithTheRunsLength) {
    filetest::TempDir dir;
    const std::string tour = (dir / "best.tour").string();
    const Result r = RunCli({"run", "--tsp", Sample("kroA100.tsp"), "--alg", "Ant Colony System", "--epochs", "25",
                             "--seed", "4", "--save-tour", tour});
    ASSERT_EQ(r.code, 0) << r.err;
    TsplibInstance instance;
    ASSERT_TRUE(CTsplibFile::ReadInstanceFile(Sample("kroA100.tsp"), instance).Ok());
    TsplibTour back;
    const FileResult read = CTsplibFile::ReadTourFile(tour, back, 100);
    ASSERT_TRUE(read.Ok()) << read.Message;
    // The length is worked out again from the instance and the nodes read back, not taken from the
    // file. EUC_2D rounds each distance to a whole number, so the sum is exact in a double and can
    // be compared with EXPECT_EQ.
    const double length = CTsplibFile::TourLength(instance, back.Nodes);
    EXPECT_EQ(length, BestLength(r.err));
    std::ostringstream comment;
    comment << "Length = " << length;
    EXPECT_EQ(back.Comments.at(0), comment.str());

    const Result info = RunCli({"info", tour});
    ASSERT_EQ(info.code, 0) << info.err;
    EXPECT_NE(info.out.find("kind: TSPLIB tour\nname: best.tour\ncities: 100\n"), std::string::npos) << info.out;
}

TEST(CliTsplib, InfoSummarisesAnInstance) {
    const Result r = RunCli({"info", Sample("kroA100.tsp")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "kind: TSPLIB instance\nname: kroA100\ntype: TSP\ncities: 100\nedge weight type: EUC_2D\n"
                     "comment: 100-city problem A (Krolak/Felts/Nelson)\noptimum: 21282 (published)\n"
                     "display: coordinates\n");
}

TEST(CliTsplib, AGraphFileOfAnInstanceGoesOnWithItsOptimum) {
    filetest::TempDir dir;
    const std::string graph = (dir / "eil.xml").string();
    const Result saved =
        RunCli({"run", "--tsp", Sample("eil51.tsp"), "--epochs", "10", "--seed", "2", "--save-graph", graph});
    ASSERT_EQ(saved.code, 0) << saved.err;
    // No instance, epoch count or optimum is given here, so the 426 in the summary has to come by
    // way of the graph file.
    const Result loaded = RunCli({"run", "--load-graph", graph, "--seed", "2"});
    ASSERT_EQ(loaded.code, 0) << loaded.err;
    EXPECT_NE(loaded.err.find("epochs: 10,"), std::string::npos) << loaded.err;
    EXPECT_NE(loaded.err.find(", optimum: 426, excess: "), std::string::npos) << loaded.err;
    EXPECT_LE(BestLength(loaded.err), BestLength(saved.err));
}

TEST(CliTsplib, ABrokenOptimalTourBesideTheInstanceIsReportedAndTheRunGoesOn) {
    filetest::TempDir dir;
    std::string grid = "NAME : grid\nTYPE : TSP\nDIMENSION : 10\nEDGE_WEIGHT_TYPE : EUC_2D\nNODE_COORD_SECTION\n";
    for (int i = 1; i <= 10; ++i) {
        grid += std::to_string(i) + " " + std::to_string(i * 10) + " 0\n";
    }
    filetest::Spit(dir / "grid.tsp", grid + "EOF\n");
    filetest::Spit(dir / "grid.opt.tour", "NAME : grid.opt.tour\nTYPE : TOUR\nDIMENSION : 10\nTOUR_SECTION\n1 2 2\n");
    const std::string warning =
        "myrvex-cli: " + (dir / "grid.opt.tour").string() +
        ": ignored, the optimum stays unknown: line 5: node 2 is visited twice (first on line 5)\n";
    const Result info = RunCli({"info", (dir / "grid.tsp").string()});
    EXPECT_EQ(info.code, 0);
    EXPECT_NE(info.out.find("\noptimum: unknown\n"), std::string::npos) << info.out;
    EXPECT_EQ(info.err, warning);
    const Result run = RunCli({"run", "--tsp", (dir / "grid.tsp").string(), "--epochs", "3", "--seed", "1"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err.substr(0, warning.size()), warning);
    // The warning itself says "the optimum stays", without a colon, so this search can only hit
    // the summary.
    EXPECT_EQ(run.err.find("optimum: "), std::string::npos) << run.err;
}

TEST(CliTsplib, BadUseAndBadFiles) {
    filetest::TempDir dir;
    filetest::Spit(dir / "bad.tsp", "NAME : bad\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EUC_2D\n"
                                    "NODE_COORD_SECTION\n1 0 0\n2 1 q\n3 2 2\nEOF\n");
    // Wrong options end with code 2, and files that can't be read or parsed end with 1. The
    // --placement case puts the refused option before --tsp, so the check can't depend on the
    // order of the two.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string mentions;
    } cases[] = {
        {{"run", "--tsp", Sample("eil51.tsp"), "--cities", "20"}, 2, "--cities: not with --tsp"},
        {{"run", "--placement", "automatic", "--tsp", Sample("eil51.tsp")}, 2, "--placement: not with --tsp"},
        {{"run", "--tsp", Sample("eil51.tsp"), "--symmetric"}, 2, "--symmetric: not with --tsp"},
        {{"run", "--optimum", "100"}, 2, "--optimum: needs --tsp or --load-graph"},
        {{"run", "--tsp", Sample("eil51.tsp"), "--optimum", "-5"}, 2, "--optimum: out of range"},
        {{"run", "--tsp", Sample("eil51.tsp"), "--optimum", "x"}, 2, "--optimum: 'x' is not a number"},
        {{"run", "--tsp", (dir / "bad.tsp").string()},
         1,
         "bad.tsp: line 7: expected a number for a coordinate of node 2, got 'q'"},
        {{"run", "--tsp", (dir / "missing.tsp").string()}, 1, "missing.tsp: Can't load file"},
        {{"info", (dir / "bad.tsp").string()}, 1, "line 7: expected a number"},
        {{"run", "--tsp", Sample("eil51.tsp"), "--set", "RasNmb=60", "--alg", "Ranked Ant System"}, 2, "RasNmb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentions);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
}
