/*
 * Gives argument lists to the command runner and checks exit code, standard output and standard
 * error together. The tests go through a helper, through a runner built on a stream that fails, or
 * through the built program in a shell. Across them code 0 means done, 1 a failure with a file or
 * an output, and 2 wrong arguments. Tests that touch files work in a temporary folder and also
 * check what is left there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <streambuf>

#include <sys/wait.h>

#include "MyrvexVersion.h"
#include "cli/CliFiles.h"
#include "cli/CliRunner.h"
#include "engine/CAlgRegistry.h"
#include "engine/ColonyApply.h"
#include "engine/MutationReset.h"
#include "params/ProcessSettings.h"
#include "engine/RoundTo.h"
#include "files/CColonyGraphFile.h"

#include <algorithm>

#include "CliRun.h"
#include "TableTexts.h"
#include "TestFiles.h"

using testsupport::RunCli;
using testsupport::Slurp;
using testsupport::Spit;
using Result = testsupport::CliResult;

namespace {

// Counts newline characters, so a last line without one would not be counted.
size_t Lines(const std::string& s) {
    return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

/** Standard output on a full disk: every write fails, at once or only when the buffer, large
 *  enough for a short run, is flushed. */
class FullBuf : public std::streambuf {
public:
    // Without a buffer the put area is empty and the first character already reaches overflow.
    // With one of 1 MiB the text of a short run fits, and the failure stays hidden until sync.
    explicit FullBuf(bool buffered) : m_buf(buffered ? size_t{1} << 20 : 0) {
        setp(m_buf.data(), m_buf.data() + m_buf.size());
    }

protected:
    // The end-of-file value tells the stream that the character was not taken, which sets its bad
    // state.
    int_type overflow(int_type) override {
        return traits_type::eof();
    }
    // The result -1 makes a flush fail, the one sign of trouble in the buffered case.
    int sync() override {
        return -1;
    }

private:
    std::vector<char> m_buf;
};

/** The names in a folder, sorted: what a check may have left behind. */
std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    // A directory iterator promises no order, so two lists of the same folder could differ without
    // the sort.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(CliRunner, SameSeedPrintsTheSameBytes) {
    const std::vector<std::string> args{"run", "--cities", "25", "--epochs", "150", "--seed", "42", "--beta", "2"};
    const Result a = RunCli(args);
    const Result b = RunCli(args);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // One header and 150 epochs give 151 lines.
    EXPECT_EQ(Lines(a.out), 151u);
    EXPECT_EQ(a.out.substr(0, a.out.find('\n')),
              "epoch,best,best_to_date,worst,worst_to_date,best_after_reset,resets,last_reset");
    // The summary goes to standard error, which keeps standard output pure CSV.
    EXPECT_NE(a.err.find("epochs: 150"), std::string::npos);
    // Another seed must change the output; otherwise a runner that ignores the seed would pass the
    // comparison above.
    const Result c = RunCli({"run", "--cities", "25", "--epochs", "150", "--seed", "43", "--beta", "2"});
    EXPECT_NE(a.out, c.out);
}

// The window's sliders round by multiplying with 10^p; the runner must give the same doubles, or a
// copied command line would not repeat the window's run (0.7 and 0.009 once came out a bit off).
TEST(CliRunner, ValuesAreRoundedAsTheSlidersRoundThem) {
    const testsupport::TempDir dir;
    const std::string g = (dir / "g.xml").string();
    const auto r = testsupport::RunCli(
        {"run", "--cities", "10", "--epochs", "1", "--alpha", "0.7", "--evap", "0.009", "--save-graph", g});
    ASSERT_EQ(r.code, 0) << r.err;
    ColonyGraphData data;
    ASSERT_TRUE(CColonyGraphFile::ReadFile(g, data).Ok());
    // The comparison is exact on purpose: a value off by its last bit is the very error this test
    // looks for, so a tolerance would defeat it.
    EXPECT_EQ(data.Graph.Props().Alpha, 0.7);
    EXPECT_EQ(data.Graph.Props().Evap, 0.009);
    EXPECT_EQ(RoundTo(3, 0.7), 0.7);
    // The nearest float to 2.7 is not the same number as the nearest double, so a float given to
    // RoundTo has to come back with the float's value.
    EXPECT_EQ(RoundTo(1, 2.7f), 2.7f);
}

TEST(CliRunner, LinesCarryTheNamedAntsInOrder) {
    const Result r = RunCli({"run", "--epochs", "3", "--seed", "1", "--placement", "automatic", "--cities", "10"});
    ASSERT_EQ(r.code, 0);
    std::istringstream in(r.out);
    std::string header, line;
    std::getline(in, header);
    // A start far above any tour length here lets the first row pass the comparison with the row
    // before it.
    double bestToDate = 1e300;
    for (int e = 1; e <= 3; ++e) {
        ASSERT_TRUE(std::getline(in, line));
        std::istringstream fields(line);
        std::vector<std::string> f;
        std::string x;
        while (std::getline(fields, x, ',')) {
            f.push_back(x);
        }
        ASSERT_EQ(f.size(), 8u);
        EXPECT_EQ(f[0], std::to_string(e));
        const double best = std::stod(f[1]), btd = std::stod(f[2]), worst = std::stod(f[3]), wtd = std::stod(f[4]);
        // The best to date includes the current epoch, so it can't be above that epoch's best, and
        // it can't rise from one row to the next.
        EXPECT_LE(btd, best);
        EXPECT_LE(btd, bestToDate);
        // The same rule turned round for the worst: the value to date is at least that of the
        // epoch.
        EXPECT_GE(wtd, worst);
        EXPECT_GE(worst, best);
        // The last two columns are the number of resets and the last reset, both still 0 after
        // these three epochs.
        EXPECT_EQ(f[6], "0");
        EXPECT_EQ(f[7], "0");
        bestToDate = btd;
    }
}

TEST(CliRunner, BadOptionsExitTwoNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Where the expected text is long, it fixes the wording and the limits too; the short ones
    // check just that the option is named. 9 and 101 lie right beside the allowed range of 10 to
    // 100.
    const Case cases[] = {
        {{"run", "--cities", "9"}, "--cities: out of range, allowed 10..100"},
        {{"run", "--cities", "101"}, "--cities"},
        {{"run", "--cities", "ten"}, "--cities"},
        {{"run", "--extent", "0.5"}, "--extent"},
        {{"run", "--alpha", "5.1"}, "--alpha: out of range, allowed 0.2..5"},
        {{"run", "--beta", "0.1"}, "--beta"},
        {{"run", "--evap", "0.9"}, "--evap"},
        {{"run", "--epochs", "0"}, "--epochs"},
        {{"run", "--seed", "-1"}, "--seed"},
        // Whole numbers beyond what the option's type holds are out of range, not malformed.
        {{"run", "--cities", "99999999999"}, "--cities: out of range, allowed 10..100"},
        {{"run", "--epochs", "99999999999"}, "--epochs: out of range, allowed >= 1"},
        {{"run", "--seed", "99999999999"}, "--seed: out of range, allowed 0..4294967295"},
        {{"run", "--placement", "circle"}, "--placement"},
        {{"run", "--threads", "0"}, "--threads: out of range, allowed 1..1024"},
        {{"run", "--threads", "1025"}, "--threads: out of range, allowed 1..1024"},
        {{"run", "--threads", "99999999999"}, "--threads: out of range, allowed 1..1024"},
        {{"run", "--threads", "two"}, "--threads: 'two' is not a number"},
        {{"run", "--epochs"}, "--epochs: missing value"},
        {{"run", "--frobnicate"}, "--frobnicate"},
        {{"walk"}, "walk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        // Not even the CSV header may appear, so the arguments have to be checked before anything
        // is printed.
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CliRunner, ALoadedGraphRefusesTheOptionsOfANewColony) {
    // The colony goes on with what its file brings; none of these may be silently ignored.
    const std::vector<std::vector<std::string>> options = {
        {"--epochs", "50"}, {"--alg", "Ant Colony System"},
        {"--cities", "20"}, {"--alpha", "2"},
        {"--beta", "2"},    {"--evap", "0.2"},
        {"--extent", "5"},  {"--placement", "automatic"},
        {"--symmetric"},    {"--cities-file", "c.xml"},
    };
    for (const auto& option : options) {
        SCOPED_TRACE(option[0]);
        // Nothing in this test creates g.xml. The refusal has to come from the options alone,
        // before the load, which would otherwise fail with another message.
        std::vector<std::string> args = {"run", "--load-graph", "g.xml"};
        // The whole list is appended because --symmetric takes no value while the others do.
        args.insert(args.end(), option.begin(), option.end());
        const Result r = RunCli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(option[0] + ": not with --load-graph"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CliRunner, AGraphSavedBeforeItsFirstEpochStartsAsANewRunThenTakesTheSets) {
    // As Apply after "Load Graph From File" in the window: without resets a mutation waits for
    // none, and its count of resets starts again; --set comes after, as the dialogs do.
    const testsupport::TempDir dir;
    const std::string saved = (dir / "epoch0.xml").string();
    {
        CColony colony;
        CitiesTable cities;
        CColonyGraph graph;
        ColonyApplySettings s;
        s.AlgName = "Ant System";
        // The colony is saved right after it is applied, without an epoch run. The mutation
        // settings are changed in between, so the file holds these values.
        ApplyColony(s, cities, graph, colony);
        colony.Context->Settings.MutAllowed = true;
        colony.Context->Settings.MutPeriod = 50;
        colony.Context->Settings.MutRstTrsh = 3;
        colony.Context->Settings.RstAllowed = false;
        // The count of 2 and the threshold of 3 differ from 0, so a load that left them alone
        // would show in the checks below.
        colony.MutRstCnt = 2;
        const std::unique_ptr<CASTravelBase> alg = CAlgRegistry::Instance().Create(s.AlgName);
        ASSERT_TRUE(CColonyGraphFile::WriteFile(saved, colony, alg.get()).Ok());
    }
    struct Case {
        std::vector<std::string> sets;
        int32_t mutRstTrsh;
    };
    // The file brings a threshold of 3. Without --set it must become 0, as resets are off; with
    // --set it must end at 2, which fails if the option is applied before the value is cleared.
    const Case cases[] = {{{}, 0}, {{"--set", "MutRstTrsh=2"}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mutRstTrsh);
        const std::string continued = (dir / "continued.xml").string();
        std::vector<std::string> args = {"run", "--load-graph", saved, "--seed", "1", "--save-graph", continued};
        args.insert(args.end(), c.sets.begin(), c.sets.end());
        const Result r = RunCli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        ColonyGraphData data;
        ASSERT_TRUE(CColonyGraphFile::ReadFile(continued, data).Ok());
        ProcessSettings read;
        // The start value -1 can't be taken for the expected 0, so the check also shows that the
        // count was really read.
        int32_t mutRstCnt = -1;
        ReadMutationSettings(data.Mutations, read, mutRstCnt);
        EXPECT_EQ(read.MutRstTrsh, c.mutRstTrsh);
        EXPECT_EQ(mutRstCnt, 0);
    }
}

TEST(CliRunner, VersionIsTheProjectVersion) {
    // Before or among the run options, and with no run done.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, std::vector<std::string>{"run", "--cities", "12", "--version"}}) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.code, 0);
        // The output is compared as a whole, so in the second case no row of a run may come before
        // or after the version.
        EXPECT_EQ(r.out, std::string("myrvex-cli ") + MyrvexVersion + "\n");
        EXPECT_TRUE(r.err.empty());
    }
}

TEST(CliRunner, UnknownAlgorithmIsAUsageErrorNamingTheAllowedNames) {
    // "Ant system" differs from an allowed name by one small letter, so the match has to respect
    // case.
    for (const char* name : {"Bogus", "Ant system", ""}) {
        SCOPED_TRACE(name);
        const Result r = RunCli({"run", "--alg", name, "--epochs", "5"});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, tabletexts::WithAddedAlgorithms(
                             std::string("myrvex-cli: --alg: '") + name +
                             "' is not allowed, allowed one of 'Ant System', 'Elitist Ant System', 'Ranked Ant "
                             "System', 'Min-Max Ant System', 'Best-Worst Ant System', 'Ant Colony System'\n"));
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CliRunner, RoundsLikeTheSliders) {
    // 0.99949 rounds to 0.999 (3 decimals) and is then out of range only if above 0.8.
    EXPECT_EQ(CliRunner::ParseRun({"--evap", "0.12345"}).Evap, 0.123);
    // The expected value is computed with RoundTo from a float, so the test asks for agreement
    // with that function and not for a certain way of rounding 2.25.
    EXPECT_EQ(CliRunner::ParseRun({"--extent", "2.25"}).Extent, RoundTo(1, 2.25f));
    // 5.0004 lies above the limit of 5 but rounds to 5.0 and is accepted, so the rounding has to
    // come before the range check.
    EXPECT_EQ(CliRunner::ParseRun({"--alpha", "5.0004"}).Alpha, 5.0);
    EXPECT_TRUE(CliRunner::ParseRun({"--symmetric"}).Symmetric);
    EXPECT_EQ(RunCli({"run", "--help"}).code, 0);
}

TEST(CliRunner, AFailedStandardOutputExitsOneAndSavesNothing) {
    const testsupport::TempDir dir;
    const std::string g = (dir / "g.xml").string();
    for (const bool buffered : {false, true}) {
        for (const bool row : {false, true}) {
            SCOPED_TRACE(std::string(buffered ? "at the flush" : "at once") + (row ? ", --row" : ""));
            std::vector<std::string> args{"run", "--cities", "10", "--epochs", "3", "--save-graph", g};
            if (row) {
                args.emplace_back("--row");
            }
            // The runner is built directly here because it needs a stream that refuses what is
            // written to it.
            FullBuf buf(buffered);
            std::ostream out(&buf);
            std::ostringstream err;
            const int code = CliRunner(out, err).Main(args);
            EXPECT_EQ(code, 1);
            EXPECT_NE(err.str().find("myrvex-cli: standard output: can't be written"), std::string::npos) << err.str();
            // The graph may be saved only after the output is known to have worked. In the
            // buffered case this needs a flush and a check of the stream before the save. All four
            // rounds use the same path, so a file left by one would fail the next as well.
            EXPECT_FALSE(std::filesystem::exists(g));
        }
    }
}

TEST(CliRunner, StandardOutputOnAFullDeviceExitsOne) {
    // On Linux each write to this device fails as if the disk were full; systems without it skip
    // the test.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    const testsupport::TempDir dir;
    const std::string err = (dir / "err.txt").string();
    for (const char* args :
         {"run --cities 10 --epochs 3", "run --cities 10 --epochs 3 --row", "run --help", "--version"}) {
        SCOPED_TRACE(args);
        // The shell does the redirection, so the real program meets the failing device as its
        // standard output. The single quotes keep paths with spaces in one piece.
        const std::string command = std::string("'") + MYRVEX_CLI_PATH + "' " + args + " > /dev/full 2> '" + err + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, and its exit code means something only if the process
        // ended normally, so this is asserted first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(Slurp(err).find("myrvex-cli: standard output: can't be written: No space left on device"),
                  std::string::npos)
            << Slurp(err);
    }
}

TEST(CliRunner, EveryOutputIsCheckedBeforeTheRun) {
    const testsupport::TempDir tmp;
    const std::filesystem::path& dir = tmp.Path();
    Spit(dir / "locked.xml", "old");
    std::filesystem::permissions(dir / "locked.xml", std::filesystem::perms::owner_read);
    std::filesystem::create_directory(dir / "folder.xml");
    Spit(dir / "plain", "plain");
    // Taken after the setup, so the later comparison shows just what the checks themselves add or
    // remove.
    const std::vector<std::string> before = Names(dir);
    struct Problem {
        std::filesystem::path path;
        const char* says;
    };
    const Problem problems[] = {
        {dir / "missing" / "f.xml", "': no folder '"},
        {dir / "plain" / "f.xml", "' is not a folder"},
        {dir / "folder.xml", "' is a folder"},
        {dir / "locked.xml", "write-protected: '"},
    };
    for (const char* option : {"--save-cities", "--save-config", "--save-graph", "--save-ants", "--stats-csv",
                               "--start-cities-csv", "--save-tour"}) {
        for (const Problem& p : problems) {
            SCOPED_TRACE(std::string(option) + " " + p.path.string());
            // Seven options with four bad paths each make 28 command lines, so an output left out
            // of the early check shows up under its own option.
            const Result r = RunCli({"run", "--cities", "10", "--epochs", "5", option, p.path.string()});
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(r.out.empty()) << "nothing runs";
            EXPECT_NE(r.err.find(std::string("myrvex-cli: ") + option + ": "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(p.path.string()), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(p.says), std::string::npos) << r.err;
            // A finished run writes its number of epochs to standard error, so the absence of that
            // text shows that the run never began.
            EXPECT_EQ(r.err.find("epochs: "), std::string::npos) << r.err;
        }
    }
    // The protected file must keep its content as well as its name: a check that opened it for
    // writing could have emptied it.
    EXPECT_EQ(Slurp(dir / "locked.xml"), "old");
    EXPECT_EQ(Names(dir), before) << "the checks leave nothing behind";

    // The companions of a colony graph file: the charts always, the start-cities chart when the
    // run draws one.
    const std::string g = (dir / "g.xml").string();
    // A folder takes the name of the charts companion. The graph path itself can be written, so a
    // check of that path alone would let the run start.
    std::filesystem::create_directory(dir / "g_Charts.xml");
    Result r = RunCli({"run", "--cities", "10", "--epochs", "5", "--save-graph", g});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find((dir / "g_Charts.xml").string() + "' is a folder\nOperation 'Save Graph' Failed"),
              std::string::npos)
        << r.err;
    // The first obstacle is removed, so the next failure can come from the start-cities chart
    // alone.
    std::filesystem::remove(dir / "g_Charts.xml");
    Spit(dir / "g_CitiesChart.xml", "old");
    std::filesystem::permissions(dir / "g_CitiesChart.xml", std::filesystem::perms::owner_read);
    // This mask makes the run draw the start-cities chart, which brings the second companion into
    // the check.
    r = RunCli({"run", "--cities", "10", "--epochs", "5", "--set", "StatMask=33", "--save-graph", g});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("write-protected: '" + (dir / "g_CitiesChart.xml").string()), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(dir / "g_CitiesChart.xml"), "old");
    // Neither refused run may leave the graph file behind, although its own path was free both
    // times.
    EXPECT_FALSE(std::filesystem::exists(g));

    // What can be written passes, and the check alone changes nothing.
    EXPECT_EQ(CliFiles::OutputProblem(dir / "new.csv"), "");
    EXPECT_EQ(CliFiles::OutputProblem(dir / "plain"), "");
    EXPECT_EQ(Slurp(dir / "plain"), "plain");
    EXPECT_FALSE(std::filesystem::exists(dir / "new.csv"));
    EXPECT_NE(CliFiles::OutputProblem(""), "");
    EXPECT_NO_THROW(CliFiles::CheckOutputs({{"--out", ""}, {"--out", (dir / "new.csv").string()}}));
}

TEST(CliRunner, AColonyTooLargeForItsGraphFileIsRefusedBeforeTheRun) {
    const testsupport::TempDir dir;
    std::string text = "NAME : grid\nTYPE : TSP\nDIMENSION : 1001\nEDGE_WEIGHT_TYPE : EUC_2D\nNODE_COORD_SECTION\n";
    // Places the cities on a grid 40 wide with steps of 10, so no two coincide: i = 41 becomes
    // city 42 at (10, 10). The numbers start at 1, as the format expects.
    for (int i = 0; i < 1001; ++i) {
        text += std::to_string(i + 1) + " " + std::to_string(i % 40 * 10) + " " + std::to_string(i / 40 * 10) + "\n";
    }
    Spit(dir / "grid.tsp", text + "EOF\n");
    const std::string g = (dir / "grid.xml").string();
    const Result r =
        RunCli({"run", "--tsp", (dir / "grid.tsp").string(), "--epochs", "2", "--seed", "1", "--save-graph", g});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.empty()) << "nothing runs";
    // The whole text is compared, so a summary of a run or a second message would fail here too.
    EXPECT_EQ(r.err, "myrvex-cli: --save-graph: '" + g + "': " + CColonyGraphFile::MsgTooLargeToSave +
                         "\nOperation 'Save Graph' Failed\n");
    EXPECT_FALSE(std::filesystem::exists(g));
}
