/*
 * Checks the sweep and summarize commands from the expansion of their lists to resuming, file
 * locking, full disks, stop signals and the memory limit. Many tests make the same rows in two
 * ways and compare them through Rows, which sorts them and clears the time, since jobs running
 * side by side finish in no fixed order. RunCli works inside the test process, where a row hook
 * and a pretended amount of memory can be set. StartCli forks a real process for tests that need a
 * file size limit, a signal or a real standard output.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../core/files/FileTestUtil.h"
#include "cli/CliRunner.h"
#include "cli/CliSweep.h"
#include "params/ProcessSettings.h"

#include "CliRun.h"

namespace {

using Result = testsupport::CliResult;
using testsupport::RunCli;

// The tests rely on the known optimum of this instance, 426, for the excess columns and for
// --stop-at-optimum.
std::string Eil51() {
    return (filetest::DataDir() / "tsplib" / "eil51.tsp").string();
}

// A newline at the end adds no empty line, so a header and four rows count as five lines. Text
// after the last newline still counts as a line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

/** The rows of a sweep's output without the header and without the time, sorted. */
std::vector<std::string> Rows(const std::string& text) {
    std::vector<std::string> rows;
    for (const std::string& line : Lines(text)) {
        // The header may occur several times, because some callers join the output of several
        // commands into one text.
        if (line.empty() || line == CliSweep::RowHeader()) {
            continue;
        }
        SweepRow r;
        std::string error;
        // A row that can't be parsed marks the test as failed, but the loop goes on so that the
        // other faulty rows are reported too.
        EXPECT_TRUE(CliSweep::ParseRow(line, r, error)) << error;
        // The time differs from run to run. Setting it to 0 and formatting the row again leaves
        // the columns that the seed and the options decide.
        r.Seconds = 0;
        rows.push_back(CliSweep::FormatRow(r));
    }
    // Sorting removes the order in which the jobs happened to finish.
    std::sort(rows.begin(), rows.end());
    return rows;
}

/** Splits a command line printed by --list as a POSIX shell would (words, single quotes). */
std::vector<std::string> ShellWords(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false;
    // Remembers that the current word had quotes. Without it an empty word written as two quotes
    // would be dropped, since cur is empty then too.
    bool any = false;
    for (const char c : line) {
        if (quoted) {
            // Between quotes a space is an ordinary character, so a quoted name such as Ant System
            // stays one word.
            if (c == '\'') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == '\'') {
            quoted = true;
            any = true;
        } else if (c == ' ') {
            // Several spaces in a row add no empty words: after the first one cur is empty and any
            // is false.
            if (any || !cur.empty()) {
                words.push_back(cur);
            }
            cur.clear();
            any = false;
        } else if (c == '\\') {
            // '\'' inside quotes: the shell's way of writing a quote.
        } else {
            cur += c;
        }
    }
    // The last word has no space after it and is added here.
    if (any || !cur.empty()) {
        words.push_back(cur);
    }
    return words;
}

std::string Slurp(const std::filesystem::path& p) {
    return filetest::Slurp(p);
}

// Clears the hook and the memory value that a test may have set. TearDown also runs after a failed
// ASSERT, so neither can reach into the next test.
class CliSweepTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A hook may hold a reference to a local variable of its test, as in the test of failed
        // writes, and must not be called once that test has returned.
        CliSweep::SetRowHook({});
        CliSweep::SetAvailableMemory(std::nullopt);
    }
};

/** myrvex-cli as a process of its own, with standard output and error to files. A file size
 *  limit makes every write past it fail as on a full disk (the signal it would raise is off). */
pid_t StartCli(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath,
               rlim_t fileLimit = RLIM_INFINITY) {
    // The first word is the path of the program; it serves execv both as the file to run and as
    // argv[0].
    std::vector<std::string> words{MYRVEX_CLI_PATH};
    words.insert(words.end(), args.begin(), args.end());
    // A failed fork comes back as -1. It must not be passed on to WaitCli, because waitpid with -1
    // waits for whatever child there is.
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
            // _exit ends the child without the exit handlers and buffered output it has copied
            // from the test process, which would otherwise run and be written twice. 127 is the
            // code shells use for a command that can't be started.
            _exit(127);
        }
        // The limit and the ignored signal both survive execv. With the signal ignored, a write
        // past the limit returns the error EFBIG, which the program can report, instead of ending
        // the process.
        if (fileLimit != RLIM_INFINITY) {
            const rlimit limit{fileLimit, fileLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_IGN);
        }
        std::vector<char*> argv;
        // The pointers lead into the strings of words, which must not change between here and
        // execv.
        for (std::string& w : words) {
            argv.push_back(w.data());
        }
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv failed, as a successful call does not return.
        _exit(127);
    }
    return pid;
}

/** The exit status of a process StartCli started, or 128 + the signal that ended it. */
int WaitCli(pid_t pid) {
    int status = 0;
    // A signal that arrives at the test process can interrupt the wait; it is then started again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The same numbers as a shell gives, so a process ended by SIGKILL comes out as 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/** The children of a process as /proc lists them. */
std::vector<pid_t> ChildrenOf(pid_t pid) {
    // The kernel keeps this list per thread. The path names the main thread, whose number equals
    // the process number, so these are the children which that thread started.
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    pid_t c = 0;
    // If the file can't be opened, the first read fails and the list stays empty.
    while (in >> c) {
        children.push_back(c);
    }
    return children;
}

/** A row of a run of 3 epochs with its columns replaced where a case says. */
std::string HandRow(const std::vector<std::pair<size_t, std::string>>& changes = {}) {
    // A consistent row to start from: 3 epochs in column 6, the best length 2.5 in column 11,
    // reached in epoch 2 by column 12, and a curve in column 16 with one value per epoch that ends
    // at the best length.
    std::vector<std::string> f{"Ant System", "1", "1",   "1", "0.1", "3", "10",   "1",
                               "",           "",  "2.5", "2", "",    "",  "0.01", "3;2.5;2.5"};
    for (const auto& [column, value] : changes) {
        // Columns are counted from 1 here, as in the error messages the tests expect.
        f[column - 1] = value;
    }
    std::string line;
    for (size_t i = 0; i < f.size(); ++i) {
        // The fields are joined without quotes, so a replaced value must not hold a comma.
        line += (i == 0 ? "" : ",") + f[i];
    }
    return line;
}

} // namespace

// A range includes both of its ends, and mixes with single values in one list. Two algorithms with
// the seeds 1..30 multiply to 60 runs.
TEST(CliSweepLists, ValuesRangesAndTheirFaults) {
    EXPECT_EQ(CliSweep::ExpandList("--seed", "1..3,7"), (std::vector<std::string>{"1", "2", "3", "7"}));
    EXPECT_EQ(CliSweep::ExpandList("--seed", "5..5"), (std::vector<std::string>{"5"}));
    EXPECT_EQ(CliSweep::ExpandList("--beta", "0.5,0.9"), (std::vector<std::string>{"0.5", "0.9"}));
    EXPECT_EQ(CliSweep::ExpandList("--alg", "Min-Max Ant System,Ant System"),
              (std::vector<std::string>{"Min-Max Ant System", "Ant System"}));
    EXPECT_EQ(CliSweep::Combinations({"--alg", "Ant System,Ranked Ant System", "--seed", "1..30"}).size(), 60u);

    // The faults reach the user as usage errors before a run starts. The case with too many runs
    // multiplies 5000 seeds by 10 city counts and 5 betas, which makes 250000. The range up to
    // 4000000000 has to be refused without being written out as a list.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"sweep", "--seed", "1..x"}, "--seed: '1..x' is not a range A..B of seeds"},
        {{"sweep", "--seed", "5..1"}, "--seed: the range '5..1' runs backwards"},
        {{"sweep", "--seed", "1,,2"}, "--seed: an empty value in the list '1,,2'"},
        {{"sweep", "--seed", "0..4000000000"}, "--seed: the range '0..4000000000' has too many seeds"},
        {{"sweep", "--beta", "0.5,9"}, "--beta: out of range"},
        {{"sweep", "--alg", "Ant System,Ant system"}, "--alg"},
        {{"sweep", "--set", "RasNmb=2,x"}, "RasNmb"},
        {{"sweep", "--seed", "1..5000", "--cities", "10,20,30,40,50,60,70,80,90,100", "--beta", "1,2,3,4,5"},
         "more than 100000 runs"},
        {{"sweep", "--save-graph", "g.xml"}, "--save-graph: not in a sweep"},
        {{"sweep", "--jobs", "0"}, "--jobs: out of range"},
        {{"sweep", "--resume"}, "--resume: needs the --out FILE"},
        {{"summarize"}, "summarize: expected one or more FILE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, 2);
        // The message may stand anywhere in the error output, so some cases name no more than the
        // option at fault.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(CliSweepSummary, StatisticsOfAHandComputedTable) {
    std::vector<SweepRow> rows;
    const double bests[] = {110, 120, 140, 200, 300, 301, 302};
    const int32_t epochs[] = {10, 20, 30, 40, 5, 6, 7};
    // The first four rows belong to one algorithm and the other three to a second, which gives one
    // group of even and one of odd size for the median.
    for (size_t i = 0; i < 7; ++i) {
        SweepRow r;
        r.Alg = i < 4 ? "Ant System" : "Ranked Ant System";
        // The seeds all differ, and the rows are still summed up in two groups: the seed does not
        // split a group.
        r.Seed = std::to_string(i);
        r.Beta = "2";
        r.Best = bests[i];
        r.BestEpoch = epochs[i];
        // With an optimum of 100, the difference to the optimum and the percentage above it are
        // the same number, so a length of 110 has an excess of 10.
        r.Optimum = 100;
        r.Excess = bests[i] - 100;
        rows.push_back(r);
    }
    // Ant System: 110 120 140 200, mean 142.5, sd sqrt(((32.5^2 + 22.5^2 + 2.5^2 + 57.5^2) / 3) = 40.31,
    // median (120 + 140) / 2 = 130; excess the same less 100; epochs 25.
    // Ranked: 300 301 302, mean 301, sd 1, median 301; epochs 6.
    EXPECT_EQ(CliSweep::SummaryTable(rows),
              "alg                runs    mean     sd     min  median     max  excess_mean  excess_sd  excess_min  "
              "excess_median  excess_max  best_epoch_mean\n"
              "Ant System            4  142.50  40.31  110.00  130.00  200.00       42.500     40.311      10.000  "
              "       30.000     100.000             25.0\n"
              "Ranked Ant System     3  301.00   1.00  300.00  301.00  302.00      201.000      1.000     200.000  "
              "      201.000     202.000              6.0\n");
}

// Four jobs at a time must give the same rows as single runs one after another, for six algorithms
// with two seeds. A state shared between runs or a seed used differently in a sweep would show
// here.
TEST_F(CliSweepTest, RowsEqualTheSingleRunsOfEveryAlgorithm) {
    const std::string algs = "Ant System,Elitist Ant System,Ranked Ant System,Min-Max Ant System,Best-Worst Ant "
                             "System,Ant Colony System";
    const Result sweep =
        RunCli({"sweep", "--tsp", Eil51(), "--alg", algs, "--seed", "1..2", "--epochs", "25", "--jobs", "4"});
    ASSERT_EQ(sweep.code, 0) << sweep.err;
    const std::vector<std::string> rows = Rows(sweep.out);
    ASSERT_EQ(rows.size(), 12u);
    std::string single;
    for (const std::string& alg : CliSweep::ExpandList("--alg", algs)) {
        for (const char* seed : {"1", "2"}) {
            // With --row a run prints its result as one sweep row in place of the epoch lines.
            const Result r = RunCli({"run", "--tsp", Eil51(), "--alg", alg, "--seed", seed, "--epochs", "25", "--row"});
            ASSERT_EQ(r.code, 0) << r.err;
            single += r.out;
        }
    }
    // Both sides go through Rows, which takes out repeated headers, the order and the times.
    EXPECT_EQ(rows, Rows(single));
    // The summary has one line per algorithm, with the excess over eil51's 426.
    EXPECT_EQ(Lines(sweep.err).size(), 7u) << sweep.err;
    EXPECT_NE(sweep.err.find("excess_mean"), std::string::npos);
}

// summarize opens regular files only: a FIFO would wait for a writer forever, a device never end.
TEST_F(CliSweepTest, SummarizeRefusesWhatIsNoRegularFile) {
    const testsupport::TempDir dir;
    const std::string fifo = (dir / "rows.csv").string();
    // The FIFO gets a name like that of an ordinary rows file, so it is the type of the file that
    // must decide.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO, a device and a folder. If summarize opened the FIFO and read from it, this test
    // would hang instead of failing.
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir.Path().string()}) {
        SCOPED_TRACE(path);
        const Result r = RunCli({"summarize", path});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(path + ": Can't load file\n"), std::string::npos) << r.err;
    }
}

// --help is an answer, not a usage error, wherever it stands among the files and options.
TEST_F(CliSweepTest, SummarizeHelpPrintsItsUsageAndSucceeds) {
    // The file rows.csv does not exist in these calls, so the help has to be answered before any
    // file is opened.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"summarize", "--help"}, std::vector<std::string>{"summarize", "rows.csv", "-h"},
          std::vector<std::string>{"summarize", "--summary", "s.txt", "--help"}}) {
        SCOPED_TRACE(args.back());
        const Result r = RunCli(args);
        EXPECT_EQ(r.code, 0) << r.err;
        // The usage goes to standard output, and standard error stays empty.
        EXPECT_EQ(r.out.rfind("Usage: myrvex-cli summarize FILE...", 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
    // An unknown option is still a usage error, so the success above is due to the help option.
    EXPECT_EQ(RunCli({"summarize", "--bogus"}).code, 2);
}

// The commands printed by --list, run one by one, must lead to the same rows and the same summary
// as the sweep itself. Two algorithms, two betas and three seeds make 12 commands.
TEST_F(CliSweepTest, ListAndSummarizeGiveTheSweepsSummary) {
    filetest::TempDir dir;
    const std::vector<std::string> options{"--tsp",    Eil51(), "--alg",  "Ant System,Min-Max Ant System",
                                           "--beta",   "2,3",   "--seed", "1..3",
                                           "--epochs", "20"};
    // The summary and the rows go to files, to be compared further down with what the separate
    // commands give.
    std::vector<std::string> sweep{"sweep", "--summary", (dir / "sweep.txt").string(), "--out",
                                   (dir / "rows.csv").string()};
    sweep.insert(sweep.end(), options.begin(), options.end());
    ASSERT_EQ(RunCli(sweep).code, 0);

    std::vector<std::string> list{"sweep", "--list"};
    list.insert(list.end(), options.begin(), options.end());
    const Result commands = RunCli(list);
    ASSERT_EQ(commands.code, 0);
    const std::vector<std::string> lines = Lines(commands.out);
    ASSERT_EQ(lines.size(), 12u);
    // Half the rows in one file, half in another, as two machines would leave them.
    std::ofstream a(dir / "a.csv");
    std::ofstream b(dir / "b.csv");
    for (size_t i = 0; i < lines.size(); ++i) {
        // The commands are meant for a shell, so they are taken apart as a shell would, which
        // keeps quoted names of algorithms whole.
        std::vector<std::string> words = ShellWords(lines[i]);
        ASSERT_EQ(words.front(), "myrvex-cli");
        // One thread per command, as the sweep's own runs.
        ASSERT_GE(words.size(), 4u);
        // The option and its value stand just before the last word of the command.
        EXPECT_EQ(words[words.size() - 3], "--threads");
        EXPECT_EQ(words[words.size() - 2], "1");
        // RunCli takes the arguments without the name of the program.
        words.erase(words.begin());
        const Result r = RunCli(words);
        ASSERT_EQ(r.code, 0) << lines[i] << "\n" << r.err;
        (i % 2 == 0 ? a : b) << r.out;
    }
    // Closing writes out what is still buffered; without it summarize could find incomplete files.
    a.close();
    b.close();
    const Result summary = RunCli({"summarize", (dir / "a.csv").string(), (dir / "b.csv").string()});
    ASSERT_EQ(summary.code, 0) << summary.err;
    // The same text, character for character, although the rows come from two files and in another
    // order.
    EXPECT_EQ(summary.out, Slurp(dir / "sweep.txt"));
    // The header and four groups, two algorithms with two betas each.
    EXPECT_EQ(Lines(summary.out).size(), 5u);
    EXPECT_EQ(Rows(Slurp(dir / "a.csv") + Slurp(dir / "b.csv")), Rows(Slurp(dir / "rows.csv")));
}

// With one job at a time the count is exact: the stop comes after the third of 8 rows, when no
// other run is under way, and 5 are missing. The resumed sweep adds those to the same file.
TEST_F(CliSweepTest, AnInterruptedSweepResumedGivesTheSameRows) {
    filetest::TempDir dir;
    const std::string out = (dir / "rows.csv").string();
    const std::vector<std::string> options{
        "--cities", "15", "--alg", "Ant System,Ant Colony System", "--seed", "1..4", "--epochs", "30", "--jobs", "1"};
    std::vector<std::string> first{"sweep", "--out", out};
    first.insert(first.end(), options.begin(), options.end());
    CliSweep::SetRowHook([](size_t done) {
        // The stop is asked for from within the hook, so the moment depends on the number of rows
        // and not on the time.
        if (done == 3) {
            CliSweep::RequestStop();
        }
    });
    const Result stopped = RunCli(first);
    // 130 is 128 plus the number of SIGINT, the same code as after an interrupt from the keyboard.
    EXPECT_EQ(stopped.code, 130);
    EXPECT_NE(stopped.err.find("interrupted: 5 of 8 runs are missing; the same sweep with --resume finishes it"),
              std::string::npos)
        << stopped.err;
    EXPECT_EQ(Rows(Slurp(out)).size(), 3u);

    // The hook is removed first, or it could ask for another stop during the resumed sweep.
    CliSweep::SetRowHook({});
    std::vector<std::string> again = first;
    again.push_back("--resume");
    const Result resumed = RunCli(again);
    ASSERT_EQ(resumed.code, 0) << resumed.err;

    std::vector<std::string> whole{"sweep", "--out", (dir / "whole.csv").string()};
    whole.insert(whole.end(), options.begin(), options.end());
    ASSERT_EQ(RunCli(whole).code, 0);
    // Compared with a sweep that was never stopped, so a row that was lost, doubled or computed
    // differently would show.
    EXPECT_EQ(Rows(Slurp(out)), Rows(Slurp(dir / "whole.csv")));
    EXPECT_EQ(Rows(Slurp(out)).size(), 8u);
}

// Runs the listed commands with the real tool, which also puts their quoting to the test in a real
// shell. Without GNU parallel the test is skipped and does not fail.
TEST_F(CliSweepTest, GnuParallelOnThisMachineGivesTheSameSummary) {
    if (std::system("parallel --version > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "GNU parallel is not installed (scripts/install-deps.sh installs it)";
    }
    filetest::TempDir dir;
    const std::vector<std::string> options{"--tsp",  Eil51(), "--alg",    "Ant System,Ranked Ant System",
                                           "--seed", "1..3",  "--epochs", "15"};
    std::vector<std::string> sweep{"sweep", "--summary", (dir / "sweep.txt").string(), "--out",
                                   (dir / "rows.csv").string()};
    sweep.insert(sweep.end(), options.begin(), options.end());
    ASSERT_EQ(RunCli(sweep).code, 0);
    std::vector<std::string> list{"sweep", "--list"};
    list.insert(list.end(), options.begin(), options.end());
    filetest::Spit(dir / "commands.txt", RunCli(list).out);

    // The commands begin with the bare name of the program, so its folder is put in front of PATH.
    const std::string bin = std::filesystem::path(MYRVEX_CLI_PATH).parent_path().string();
    // The login given as a colon stands for this machine, so no connection is made. The tool keeps
    // the output of a job together by default, which leaves whole rows in the common file.
    const std::string command = "cd '" + dir.Path().string() + "' && PATH='" + bin +
                                "':\"$PATH\" parallel --will-cite --sshlogin : -j 2 < commands.txt > parallel.csv";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const Result summary = RunCli({"summarize", (dir / "parallel.csv").string()});
    ASSERT_EQ(summary.code, 0) << summary.err;
    EXPECT_EQ(summary.out, Slurp(dir / "sweep.txt"));
}

TEST_F(CliSweepTest, PlotIsWritten) {
#ifdef MYRVEX_PLOT_PATH
    // The variable names the program that draws the picture; here it is the one from this build.
    setenv("MYRVEX_PLOT", MYRVEX_PLOT_PATH, 1);
    filetest::TempDir dir;
    const std::string png = (dir / "conv.png").string();
    const Result r = RunCli({"sweep", "--cities", "12", "--alg", "Ant System,Min-Max Ant System", "--seed", "1..3",
                             "--epochs", "40", "--plot", png});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string bytes = Slurp(png);
    // Guards the look at the first bytes below.
    ASSERT_GT(bytes.size(), 8u);
    // A PNG file starts with one byte that is not text, followed by these three letters, hence the
    // offset of 1.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_FALSE(std::filesystem::exists(png + ".data.csv"));
    unsetenv("MYRVEX_PLOT");
#else
    GTEST_SKIP() << "built without the desktop library";
#endif
}

// The data for the plot program must not be put under a predictable name beside the picture. The
// test places a plain file and a link at such names and checks that neither is written, replaced
// or removed.
TEST_F(CliSweepTest, PlotLeavesWhatStandsBesideThePictureAlone) {
    // The drawing itself is not needed here: any program that takes the data will do.
    setenv("MYRVEX_PLOT", "true", 1);
    filetest::TempDir dir;
    const std::string rows = (dir / "rows.csv").string();
    ASSERT_EQ(RunCli({"sweep", "--cities", "10", "--seed", "1..2", "--epochs", "5", "--out", rows}).code, 0);
    // A file of the user's, and a link that another user planted, at the name the data once had.
    filetest::Spit(dir / "mine.png.data.csv", "mine");
    filetest::Spit(dir / "target", "target");
    // Writing through the link would change the file it points to, so the content of target is
    // checked as well as the link.
    std::filesystem::create_symlink(dir / "target", dir / "linked.png.data.csv");
    for (const char* png : {"mine.png", "linked.png"}) {
        SCOPED_TRACE(png);
        const Result r = RunCli({"summarize", rows, "--plot", (dir / png).string()});
        EXPECT_EQ(r.code, 0) << r.err;
    }
    EXPECT_EQ(Slurp(dir / "mine.png.data.csv"), "mine");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "linked.png.data.csv"));
    EXPECT_EQ(Slurp(dir / "target"), "target");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        names.push_back(e.path().filename().string());
    }
    // A directory is listed in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"linked.png.data.csv", "mine.png.data.csv", "rows.csv", "target"}))
        << "no data file is left behind";
    unsetenv("MYRVEX_PLOT");
}

TEST_F(CliSweepTest, ResearchOptionsAndStopAtOptimumInASweep) {
    // --stop-at-optimum takes no value: the option after it is still read.
    const Result sweep = RunCli({"sweep", "--tsp", Eil51(), "--alg", "Min-Max Ant System", "--stop-at-optimum", "--set",
                                 "LocalSearch=2-opt,3-opt", "--seed", "1", "--epochs", "400", "--jobs", "2"});
    ASSERT_EQ(sweep.code, 0) << sweep.err;
    const std::vector<std::string> rows = Rows(sweep.out);
    // The list inside --set has two values, which makes two runs of the one algorithm and seed.
    ASSERT_EQ(rows.size(), 2u);
    for (const std::string& row : rows) {
        // Each run ended at its optimum (426) with the local search.
        EXPECT_NE(row.find(",eil51,426,"), std::string::npos) << row;
    }
}

// Covers both ends of --stop-at-optimum: a run that finds the optimum and stops early, and a
// refusal where no optimum is known. The second half checks which kinds of local search accept
// distances that depend on the direction.
TEST_F(CliSweepTest, StopAtOptimumAndItsRefusals) {
    const Result found = RunCli({"run", "--tsp", Eil51(), "--alg", "Min-Max Ant System", "--set", "LocalSearch=3-opt",
                                 "--set", "Candidates=10", "--epochs", "400", "--seed", "1", "--stop-at-optimum"});
    ASSERT_EQ(found.code, 0) << found.err;
    EXPECT_NE(found.err.find("optimum 426 reached in epoch "), std::string::npos) << found.err;
    // A run that used all its epochs would print the header and 400 rows, 401 lines.
    EXPECT_LT(Lines(found.out).size(), 401u) << "the run ended at the optimum";

    // Random cities come without a known optimum, so there is nothing to stop at, and the command
    // is refused as a usage error.
    const Result none = RunCli({"run", "--cities", "20", "--epochs", "5", "--stop-at-optimum"});
    EXPECT_EQ(none.code, 2);
    EXPECT_NE(none.err.find("--stop-at-optimum: no optimum is known"), std::string::npos) << none.err;

    // 2.5-opt and 3-opt need the same distance both ways.
    const filetest::TempDir dir;
    const std::filesystem::path atsp = dir.Path() / "asym.atsp";
    {
        std::ofstream f(atsp);
        f << "NAME : asym\nTYPE : ATSP\nDIMENSION : 10\nEDGE_WEIGHT_TYPE : EXPLICIT\nEDGE_WEIGHT_FORMAT : "
             "FULL_MATRIX\nEDGE_WEIGHT_SECTION\n";
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                // The factor 2 makes the two directions differ: from 0 to 1 the weight is 1 + 0 +
                // 2 = 3, from 1 to 0 it is 1 + 1 + 0 = 2.
                f << (i == j ? 0 : 1 + i + 2 * j) << ' ';
            }
            f << '\n';
        }
        f << "EOF\n";
    }
    for (const char* kind : {"LocalSearch=2.5-opt", "LocalSearch=3-opt"}) {
        const Result asym = RunCli({"run", "--tsp", atsp.string(), "--set", kind, "--epochs", "3"});
        EXPECT_EQ(asym.code, 2) << asym.err;
        EXPECT_NE(asym.err.find("the local search needs distances that are the same both ways"), std::string::npos)
            << asym.err;
    }
    // 2-opt prices the reversed path in its own direction.
    const Result twoOpt = RunCli({"run", "--tsp", atsp.string(), "--set", "LocalSearch=2-opt", "--epochs", "3"});
    EXPECT_EQ(twoOpt.code, 0) << twoOpt.err;
    // The row of epoch 3 shows that the run went on to its last epoch.
    EXPECT_NE(twoOpt.out.find("\n3,"), std::string::npos) << twoOpt.out;
}

TEST(CliSweepRows, RowsNoRunPrintsAreRefusedWithTheirLineAndColumn) {
    filetest::TempDir dir;
    const std::string header = CliSweep::RowHeader() + "\n";
    // An empty message marks the text that must be accepted. In the curve cases 3;2.5 has two
    // values for three epochs, while 3;2.5;2 has the right count and is caught because it ends at
    // 2 and not at the best length 2.5. The duplicate differs from the first row in column 15
    // alone and still counts as the same run.
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"a whole row", header + HandRow() + "\n", ""},
        {"nan", header + HandRow({{11, "nan"}}) + "\n", "line 2, column 11 (best): 'nan' is not a tour length"},
        {"inf in the curve", header + HandRow({{16, "3;inf;2.5"}}) + "\n",
         "line 2, column 16 (curve): epoch 2: 'inf' is not a tour length"},
        {"a negative length", header + HandRow({{11, "-2.5"}}) + "\n",
         "line 2, column 11 (best): '-2.5' is not a tour length"},
        {"a negative length in the curve", header + HandRow({{16, "3;-1;2.5"}}) + "\n",
         "line 2, column 16 (curve): epoch 2: '-1' is not a tour length"},
        {"a negative optimum", header + HandRow({{13, "-1"}}) + "\n",
         "line 2, column 13 (optimum): '-1' is not a tour length"},
        {"a text seed", header + HandRow({{2, "one"}}) + "\n", "line 2, column 2 (seed): 'one' is not a seed"},
        {"epoch 0", header + HandRow({{6, "0"}}) + "\n",
         "line 2, column 6 (epochs): '0' is not a number of epochs (1 or more)"},
        {"best epoch 0", header + HandRow({{12, "0"}}) + "\n", "line 2, column 12 (best_epoch): '0' is not an epoch"},
        {"a curve cut short", header + HandRow({{16, "3;2.5"}}) + "\n",
         "line 2, column 16 (curve): 2 epochs in a run of 3: it is cut short"},
        {"a curve cut in a number", header + HandRow({{16, "3;2.5;2"}}) + "\n",
         "line 2, column 16 (curve): the curve does not end at the best length 2.5"},
        {"a duplicate row", header + HandRow() + "\n" + HandRow({{15, "0.02"}}) + "\n",
         "line 3, column 2 (seed): a second row of the run in "},
        {"a row glued onto a torn one", header + HandRow().substr(0, 40) + HandRow() + "\n",
         "line 2, expected the 16 columns of a sweep row"},
        {"an empty file", "", "no rows"},
        {"the header alone", header, "no rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path rows = dir / "rows.csv";
        // Each case overwrites the same file, so the text of the case before is gone.
        filetest::Spit(rows, c.text);
        const Result r = RunCli({"summarize", rows.string()});
        if (c.message.empty()) {
            EXPECT_EQ(r.code, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(rows.string() + ": " + c.message), std::string::npos) << r.err;
    }
    // A second row of a run is refused across files too, and a run that reached its optimum or
    // was ended by a reset ran fewer epochs.
    filetest::Spit(dir / "a.csv", header + HandRow() + "\n");
    filetest::Spit(dir / "b.csv", HandRow({{15, "0.5"}}) + "\n");
    const Result twice = RunCli({"summarize", (dir / "a.csv").string(), (dir / "b.csv").string()});
    EXPECT_EQ(twice.code, 1);
    EXPECT_NE(twice.err.find("b.csv: line 1, column 2 (seed): a second row of the run in " + (dir / "a.csv").string() +
                             " line 2"),
              std::string::npos)
        << twice.err;
    // Curves shorter than the 3 epochs of column 6 are accepted here. In the first row the optimum
    // equals the best length 2.5, so the run could stop after two epochs; in the second the
    // settings allow a reset that ends the run.
    filetest::Spit(dir / "early.csv", HandRow({{13, "2.5"}, {16, "3;2.5"}}) + "\n" +
                                          HandRow({{2, "2"}, {9, "RstAllowed=true;RstAction=End_Run"}, {16, "2.5"}}) +
                                          "\n");
    const Result early = RunCli({"summarize", (dir / "early.csv").string()});
    EXPECT_EQ(early.code, 0) << early.err;
}

// A sweep that died while writing leaves a row without its end. On resume this piece must be
// removed before new rows are added, or the next row would be glued onto it.
TEST_F(CliSweepTest, ATornLastRowIsCutOffAndRunAgainOnResume) {
    filetest::TempDir dir;
    const std::string out = (dir / "rows.csv").string();
    const std::vector<std::string> sweep{"sweep", "--out",    out,  "--cities", "12", "--seed",
                                         "1..4",  "--epochs", "15", "--jobs",   "2"};
    ASSERT_EQ(RunCli(sweep).code, 0);
    const std::string whole = Slurp(out);
    // The writing of the last row was cut off in its curve, once with half a number, once at a
    // number's end.
    for (const size_t cut : {size_t{9}, whole.size() - whole.rfind(';')}) {
        SCOPED_TRACE(cut);
        // The first cut leaves half a number. The second takes away everything from the last
        // semicolon on, so the rest ends in a complete number and looks right except for its
        // length.
        filetest::Spit(out, whole.substr(0, whole.size() - cut));
        std::vector<std::string> resume = sweep;
        resume.push_back("--resume");
        const Result r = RunCli(resume);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find(out + ": the last row was cut off; its run is run again"), std::string::npos) << r.err;
        // The run done again gives the same row as before; its time may differ, and Rows leaves
        // that out.
        EXPECT_EQ(Rows(Slurp(out)), Rows(whole));
        // The header and four rows: the torn piece is gone and no run is there twice.
        EXPECT_EQ(Lines(Slurp(out)).size(), 5u);
        EXPECT_EQ(RunCli({"summarize", out}).code, 0);
    }
}

// Two sweeps writing to one file would mix their rows, so a sweep locks its file and a second one
// is turned away, with or without --resume.
TEST_F(CliSweepTest, ASecondSweepOnTheRowsFileIsRefused) {
    filetest::TempDir dir;
    const std::string out = (dir / "rows.csv").string();
    const std::vector<std::string> sweep{"sweep", "--out", out, "--cities", "10", "--seed", "1..2", "--epochs", "5"};
    ASSERT_EQ(RunCli(sweep).code, 0);
    const std::string before = Slurp(out);
    // The first sweep still holds the file.
    const int held = open(out.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A lock of this kind belongs to the opening of the file and not to the process. The lock
    // taken here therefore also blocks a sweep that runs in the same process and opens the file
    // again.
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    for (const bool resume : {false, true}) {
        SCOPED_TRACE(resume);
        std::vector<std::string> again = sweep;
        if (resume) {
            again.push_back("--resume");
        }
        const Result r = RunCli(again);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("myrvex-cli: " + out + ": another sweep is writing its rows to this file"),
                  std::string::npos)
            << r.err;
        // The lock has to be taken before the file is emptied or repaired, so the refused sweep
        // leaves every byte as it was.
        EXPECT_EQ(Slurp(out), before);
    }
    // Closing the descriptor releases the lock, and the same sweep can go on afterwards.
    close(held);
    std::vector<std::string> resume = sweep;
    resume.push_back("--resume");
    EXPECT_EQ(RunCli(resume).code, 0);
}

// The first half lets writes fail on a full device, after the command has accepted its options.
// The second half names targets that can't be written in the first place and expects the refusal
// before a run is done.
TEST_F(CliSweepTest, FailedWritesEndWithTheFileNamed) {
    filetest::TempDir dir;
    const std::string rows = (dir / "rows.csv").string();
    ASSERT_EQ(RunCli({"sweep", "--out", rows, "--cities", "10", "--seed", "1..3", "--epochs", "10"}).code, 0);
    const std::vector<std::string> sweep{"sweep", "--seed", "1..3", "--epochs", "10", "--cities", "10"};
    // Gives a copy of the common sweep with further options, so the cases do not affect one
    // another.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = sweep;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    // The device /dev/full can be opened, but a write to it fails with the error for a full disk.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"rows to a full disk", with({"--out", "/dev/full"}), "/dev/full: can't be written (No space left on device)"},
        {"the summary of a sweep", with({"--summary", "/dev/full"}), "/dev/full: can't be written"},
        {"the summary of rows", {"summarize", rows, "--summary", "/dev/full"}, "/dev/full: can't be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("myrvex-cli: " + c.message), std::string::npos) << r.err;
    }

    // Files that can't be written are refused before the first run.
    const std::string missing = (dir / "none" / "x.csv").string();
    const struct {
        std::vector<std::string> args;
        std::string message;
    } early[] = {
        {with({"--summary", missing}),
         "--summary: " + missing + ": the folder " + (dir / "none").string() + " does not exist"},
        {with({"--plot", dir.Path().string()}), "--plot: " + dir.Path().string() + ": is a folder"},
        {with({"--out", missing}), missing + ": can't be written (No such file or directory)"},
        {{"summarize", rows, "--plot", missing}, "--plot: " + missing + ": the folder"},
    };
    size_t runs = 0;
    // Counts the finished runs of the sweeps below. The sweep that made the rows file is over by
    // now and is not counted.
    CliSweep::SetRowHook([&runs](size_t) { ++runs; });
    for (const auto& c : early) {
        SCOPED_TRACE(c.message);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("myrvex-cli: " + c.message), std::string::npos) << r.err;
        // A summary would suggest that the command had done its work.
        EXPECT_EQ(r.err.find("excess_mean"), std::string::npos) << "no summary: " << r.err;
    }
    // One count for all the cases: if a sweep had started before checking its targets, it would no
    // longer be 0.
    EXPECT_EQ(runs, 0u);
}

// The limit of 2048 bytes leaves room for a few of the 40 rows. The file must end in a whole row,
// so that --resume can add the rest to it.
TEST_F(CliSweepTest, AFullDiskKeepsWholeRowsAndTheResumeFinishes) {
    filetest::TempDir dir;
    const std::string out = (dir / "rows.csv").string();
    const std::string err = (dir / "err.txt").string();
    // Run as a process of its own below, because the limit holds for a whole process and would hit
    // the test itself too.
    const std::vector<std::string> sweep{"sweep", "--out", out, "--cities", "10", "--seed", "1..40", "--epochs", "10"};
    // Room for the header and a few rows only.
    const pid_t pid = StartCli(sweep, (dir / "out.txt").string(), err, 2048);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitCli(pid), 1);
    const std::string message = Slurp(err);
    EXPECT_NE(message.find("myrvex-cli: " + out + ": can't be written (File too large)"), std::string::npos) << message;
    EXPECT_EQ(message.find("excess_mean"), std::string::npos) << "no summary of runs without rows: " << message;
    const std::string kept = Slurp(out);
    ASSERT_FALSE(kept.empty());
    // A newline at the end shows that the row which no longer fitted was not left there in part.
    EXPECT_EQ(kept.back(), '\n');
    const size_t rows = Rows(kept).size();
    // At least one row and fewer than all 40, or the limit would not have struck in the middle of
    // the rows.
    EXPECT_GT(rows, 0u);
    EXPECT_LT(rows, 40u);
    // How many rows fit is not fixed, so the expected number is worked out from the file.
    EXPECT_NE(message.find(std::to_string(40 - rows) + " of 40 runs are missing"), std::string::npos) << message;

    std::vector<std::string> resume = sweep;
    resume.push_back("--resume");
    const Result finished = RunCli(resume);
    ASSERT_EQ(finished.code, 0) << finished.err;
    std::vector<std::string> whole{"sweep", "--out", (dir / "whole.csv").string()};
    // Skips the first three words, sweep, --out and the file, and takes over the remaining options
    // with a new file.
    whole.insert(whole.end(), sweep.begin() + 3, sweep.end());
    ASSERT_EQ(RunCli(whole).code, 0);
    EXPECT_EQ(Rows(Slurp(out)), Rows(Slurp(dir / "whole.csv")));

    // Rows to a full standard output.
    const pid_t full = StartCli({"sweep", "--cities", "10", "--seed", "1..3", "--epochs", "10"}, "/dev/full", err);
    EXPECT_EQ(WaitCli(full), 1);
    EXPECT_NE(Slurp(err).find("myrvex-cli: standard output: can't be written"), std::string::npos) << Slurp(err);
}

// A sweep that is told to stop must also end the runs it has started as child processes, and must
// say how many are missing.
TEST_F(CliSweepTest, StopSignalsEndTheRunsUnderWay) {
    filetest::TempDir dir;
    const struct {
        int signal;
        // The usual 128 plus the number of the signal; SIGINT is 2, which gives 130.
        int code;
    } cases[] = {{SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}, {SIGINT, 130}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        const std::string out = (dir / "rows.csv").string();
        const std::string err = (dir / "err.txt").string();
        // Runs that take a while; the signal comes as soon as two are under way.
        const pid_t pid =
            StartCli({"sweep", "--out", out, "--cities", "100", "--seed", "1..4", "--epochs", "20000", "--jobs", "2"},
                     (dir / "out.txt").string(), err);
        ASSERT_GT(pid, 0);
        std::vector<pid_t> runs;
        // Looks every 10 ms and gives up after 3000 tries, about 30 seconds, so a sweep that
        // starts no runs fails the test instead of blocking it.
        for (int i = 0; i < 3000 && runs.size() < 2; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            runs = ChildrenOf(pid);
        }
        // Two children because of --jobs 2. The signal must come while both are at work.
        ASSERT_EQ(runs.size(), 2u);
        kill(pid, c.signal);
        // WaitCli gives the same number whether the process exits with this code or dies by the
        // signal; the message checked next shows that the sweep got to its report.
        EXPECT_EQ(WaitCli(pid), c.code);
        // With 20000 epochs for 100 cities no run is expected to finish before the signal, so all
        // four are missing.
        EXPECT_NE(Slurp(err).find("interrupted: 4 of 4 runs are missing"), std::string::npos) << Slurp(err);
        for (const pid_t run : runs) {
            // Signal 0 is not delivered and merely asks whether the process exists. ESRCH is the
            // answer for one that is gone; other errors do not count as gone.
            const bool gone = kill(run, 0) != 0 && errno == ESRCH;
            EXPECT_TRUE(gone) << "run " << run << " goes on without its sweep";
            if (!gone) {
                // Ends a run that was left over, so that it does not keep a processor busy after
                // the test.
                kill(run, SIGKILL);
            }
        }
    }
}

// An estimate that is too low would let a sweep start more runs than the memory holds, one that is
// too high would waste processors. Both sides are therefore bounded by measured values.
TEST(CliSweepMemory, EstimatesCoverTheMeasuredPeaks) {
    // Peak resident sizes of single runs, measured on random Euclidean instances.
    const struct {
        const char* name;
        // The values stand in the order cities, colony system, explicit weights, search threads,
        // candidates and neighbours.
        SweepRunMemory needs;
        double measuredMb;
    } cases[] = {
        {"Ant System, 1000 cities, 300 epochs", {1000, false, false, 0, 0, 20}, 71.5},
        {"Ant Colony System, 1000 cities", {1000, true, false, 0, 0, 20}, 124.6},
        {"Ant System, 2000 cities, 20 epochs", {2000, false, false, 0, 0, 20}, 271.3},
        {"Ant Colony System, 2000 cities", {2000, true, false, 0, 0, 20}, 483.1},
        {"Ant System, 4000 cities, 20 epochs", {4000, false, false, 0, 0, 20}, 1070.0},
        {"Ant Colony System, 4000 cities", {4000, true, false, 0, 0, 20}, 1916.7},
        {"3-opt on one thread, 1000 cities", {1000, false, false, 1, 0, 20}, 79.3},
        {"an explicit matrix, 1000 cities", {1000, false, true, 0, 0, 20}, 79.2},
        {"Ant Colony System with 3-opt on 4 threads", {1000, true, false, 4, 30, 20}, 132.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Converts bytes to units of 2^20 bytes, to match the measured sizes.
        const double mb = static_cast<double>(CliSweep::RunMemoryBytes(c.needs)) / (1024.0 * 1024.0);
        EXPECT_GE(mb, c.measuredMb);
        // For the first case, measured at 71.5, the estimate may go up to 114.4.
        EXPECT_LE(mb, c.measuredMb * 1.6) << "so generous that jobs are lost";
    }
}

// Covers the two steps that set the number of jobs: how many runs of a given size fit, and how the
// size follows from the options of a run.
TEST(CliSweepMemory, JobsAreLoweredToWhatFits) {
    // Written as a 64-bit value, since sizes such as 17000 times this do not fit in 32 bits.
    constexpr uint64_t kMb = uint64_t{1} << 20;
    const struct {
        size_t jobs;
        uint64_t run;
        // No value means that the available memory is not known.
        std::optional<uint64_t> available;
        size_t fit;
    } cases[] = {
        {15, 2230 * kMb, 17000 * kMb, 6}, // 4000 cities with the colony system on 15 cores
        {15, 1288 * kMb, 17000 * kMb, 11}, {15, 9 * kMb, 17000 * kMb, 15}, // small colonies fit on every core
        {4, 2230 * kMb, 1000 * kMb, 1},                                    // one run at a time even when it may not fit
        {4, 2230 * kMb, std::nullopt, 4},                                  // nothing known: as asked
        {1, 10 * kMb, 5 * kMb, 1},
    };
    for (const auto& c : cases) {
        // Joins both numbers into one that names the case: 15 jobs of which 6 fit show as 15006.
        SCOPED_TRACE(c.jobs * 1000 + c.fit);
        EXPECT_EQ(CliSweep::JobsThatFit(c.jobs, c.run, c.available), c.fit);
    }

    // What a run needs comes from its options and an instance's head.
    const struct {
        std::vector<std::string> args;
        // Without a local search the number of search threads is 0; with one it is 1 unless
        // --threads says more. The size of an instance file is taken from the file, 51 and 100
        // cities here.
        SweepRunMemory needs;
    } runs[] = {
        {{"--cities", "30"}, {30, false, false, 0, 0, 20}},
        {{"--tsp", Eil51(), "--alg", "Ant Colony System"}, {51, true, false, 0, 0, 20}},
        {{"--tsp", (filetest::DataDir() / "tsplib" / "kroA100.tsp").string(), "--set", "LocalSearch=3-opt", "--set",
          "Candidates=15", "--set", "LsNeighbours=8", "--threads", "4"},
         {100, false, false, 4, 15, 8}},
        {{"--cities", "50", "--set", "LocalSearch=2-opt"}, {50, false, false, 1, 0, 20}},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.args.front() + " " + r.args[1]);
        // Goes through the same parser as the run command, so the defaults, such as 20 neighbours,
        // come from there.
        const SweepRunMemory m = CliSweep::RunMemoryOf(CliRunner::ParseRun(r.args));
        EXPECT_EQ(m.Cities, r.needs.Cities);
        EXPECT_EQ(m.ColonySystem, r.needs.ColonySystem);
        EXPECT_EQ(m.ExplicitWeights, r.needs.ExplicitWeights);
        EXPECT_EQ(m.SearchThreads, r.needs.SearchThreads);
        EXPECT_EQ(m.Candidates, r.needs.Candidates);
        EXPECT_EQ(m.LsNeighbours, r.needs.LsNeighbours);
    }
}

TEST_F(CliSweepTest, ASweepRunsNoMoreAtOnceThanTheMemoryHolds) {
    // Room for two runs of 100 cities.
    CliSweep::SetAvailableMemory(20u << 20);
    // Four jobs are asked for, but at 8 MB a run no more than two fit into the 20 MB set above.
    const Result r = RunCli({"sweep", "--cities", "100", "--seed", "1..4", "--epochs", "5", "--jobs", "4"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("myrvex-cli: sweep: 2 runs at a time, not 4: a run may need 8 MB and 20 MB of memory are "
                         "available"),
              std::string::npos)
        << r.err;
    // Fewer at a time does not mean fewer runs: all four seeds have their row.
    EXPECT_EQ(Rows(r.out).size(), 4u);
    // With 64 GB the four jobs fit, and the notice must not appear.
    CliSweep::SetAvailableMemory(std::uint64_t{64} << 30);
    EXPECT_EQ(
        RunCli({"sweep", "--cities", "100", "--seed", "1..4", "--epochs", "5", "--jobs", "4"}).err.find("at a time"),
        std::string::npos);
}
