/*
 * Runs command lines and checks the files they save, load and describe. Each test works in its own
 * temporary folder, where one command or the test itself writes a file and a later command reads
 * it through info or a run option. The order of the commands inside a test therefore matters. The
 * checks look at the exit code, at standard output and at standard error.
 */
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "FileTestUtil.h"
#include "chart/CChartContainerData.h"
#include "cli/CliRunner.h"
#include "files/CChartsFile.h"
#include "files/FileKindTable.h"
#include "params/ProcessSettings.h"

#include "CliRun.h"

namespace {

// Reads as one call: Cli run({...}); run.code, run.out, run.err.
struct Cli : testsupport::CliResult {
    // The command runs while the base is initialised, so declaring a Cli executes it and its
    // results can be read in the next statement.
    explicit Cli(const std::vector<std::string>& args) : CliResult(testsupport::RunCli(args)) {}
};

// Trailing newlines are left out, so "a\nb\n" gives "b". For a single line such as "ab\n" no
// earlier newline is found; npos + 1 then wraps to 0 and the length to 2, which gives "ab".
std::string LastLine(const std::string& text) {
    const auto end = text.find_last_not_of('\n');
    const auto start = text.rfind('\n', end);
    return text.substr(start + 1, end - start);
}

TEST(CliFiles, SavesEveryKindAndInfoRecognisesEach) {
    filetest::TempDir dir;
    // Every kind the runner saves, each file named after its kind.
    std::vector<std::string> args{"run", "--cities", "12", "--epochs", "120", "--seed", "3"};
    std::vector<std::pair<std::string, FileKind>> files;
    // The arguments come from the table of kinds, so a new kind with a save option is tested
    // without a change here.
    for (const FileKindDef& k : FileKinds::All()) {
        if (k.SaveOption != nullptr) {
            const std::string file = std::string(k.Name) + ".xml";
            args.insert(args.end(), {k.SaveOption, (dir / file).string()});
            files.emplace_back(file, k.Kind);
        }
    }
    Cli run(args);
    ASSERT_EQ(0, run.code) << run.err;
    // The charts file is a companion that the same run writes beside colony.xml, so it is added by
    // hand after the run.
    files.emplace_back("colony_Charts.xml", FileKind::Charts);
    // How info begins (of a kind not listed here: with its kind).
    const std::map<FileKind, std::string> starts{
        {FileKind::ColonyGraph, "kind: colony graph file\ncities: 12\n"},
        {FileKind::Charts, "kind: charts file\ncharts: 2\n"},
        {FileKind::Cities, "kind: cities file\ncities: 12\n"},
        {FileKind::ConfigGraph, "kind: configuration graph file\ncities: 12\n"},
        {FileKind::ColonyAnts, "kind: colony ants file\n"}};
    for (const auto& [file, kind] : files) {
        SCOPED_TRACE(file);
        Cli info({"info", (dir / file).string()});
        EXPECT_EQ(0, info.code) << info.err;
        const auto start = starts.find(kind);
        // Position 0 means that the output begins with the text. A kind missing from the map must
        // still begin with its title from the table.
        EXPECT_EQ(0u, info.out.find(start != starts.end() ? start->second
                                                          : "kind: " + std::string(FileKinds::Of(kind).Title) + "\n"))
            << info.out;
    }
    // The check the other way round: the loop above goes through saved files, so an expected kind
    // that was never saved would pass unnoticed.
    for (const auto& entry : starts) {
        const FileKind kind = entry.first;
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [kind](const auto& f) { return f.second == kind; }))
            << "not saved: " << entry.second;
    }
    Cli info({"info", (dir / "colony.xml").string()});
    EXPECT_NE(std::string::npos, info.out.find("algorithm: Ant System\n"));
    EXPECT_NE(std::string::npos, info.out.find("epochs: 120 (max run 120"));
    EXPECT_NE(std::string::npos, info.out.find("charts: colony_Charts.xml\n"));
    EXPECT_EQ(std::string::npos, info.out.find("research:")) << "no research options, no line";

    const std::string r = (dir / "r.xml").string();
    // Two research values are set here, yet the line expected below lists four, in alphabetical
    // order. The texts before and after it are part of the match, so its place between the mask
    // and the charts is fixed too.
    ASSERT_EQ(0, Cli({"run", "--cities", "12", "--epochs", "5", "--seed", "3", "--set", "LocalSearch=2-opt", "--set",
                      "Candidates=6", "--save-graph", r})
                     .code);
    Cli research({"info", r});
    EXPECT_NE(std::string::npos,
              research.out.find("statistics mask: 1\nresearch: Candidates = 6, LocalSearch = 2-opt, LsNeighbours = 20, "
                                "MmasTrails = auto\ncharts: "))
        << research.out;
}

TEST(CliFiles, ALoadedGraphRunsOnFromItsSavedEpoch) {
    filetest::TempDir dir;
    const std::string g = (dir / "g.xml").string();
    const std::string g2 = (dir / "g2.xml").string();
    // The first run ends at epoch 50. The second gives no --epochs and does another 50, so its
    // rows go from 51 to 100.
    ASSERT_EQ(0, Cli({"run", "--cities", "10", "--epochs", "50", "--seed", "5", "--save-graph", g}).code);
    Cli more({"run", "--load-graph", g, "--seed", "6", "--save-graph", g2});
    ASSERT_EQ(0, more.code) << more.err;
    const std::string csv = more.out;
    EXPECT_EQ(0u, csv.find("epoch,best"));
    // The position after the first newline is the start of the first data row, so the row itself
    // must begin with 51.
    EXPECT_EQ(csv.find('\n') + 1, csv.find("51,")) << "the first epoch after the saved one";
    EXPECT_EQ(0u, LastLine(csv).find("100,"));
    // 100 points in the second companion mean that the 50 loaded ones were kept and the 50 new
    // ones added.
    Cli info({"info", (dir / "g2_Charts.xml").string()});
    EXPECT_NE(std::string::npos, info.out.find("Best: 100 points")) << info.out;
}

TEST(CliFiles, ABrokenChartsCompanionIsReportedAndTheRowsKeepTheirEpochs) {
    filetest::TempDir dir;
    const std::string g = (dir / "g.xml").string();
    ASSERT_EQ(0, Cli({"run", "--cities", "10", "--epochs", "50", "--seed", "5", "--save-graph", g}).code);
    // Cuts off the companion and leaves the graph file whole. The load must go on with exit code
    // 0, name the charts file on standard error and take the epoch number from the graph.
    filetest::Spit(dir / "g_Charts.xml", "<Charts><Container");
    const std::string csv = (dir / "s.csv").string();
    Cli more({"run", "--load-graph", g, "--seed", "6", "--stats-csv", csv});
    ASSERT_EQ(0, more.code) << more.err;
    EXPECT_NE(std::string::npos, more.err.find((dir / "g_Charts.xml").string() + ": Can't load chart file "))
        << more.err;
    // These rows come from the statistics file, not from standard output, so this output is shown
    // to continue at 51 as well.
    const std::string rows = filetest::Slurp(csv);
    EXPECT_EQ(rows.find('\n') + 1, rows.find("51,")) << rows.substr(0, 200);
    EXPECT_EQ(0u, LastLine(rows).find("100,"));
}

TEST(CliFiles, CitiesFromAFile) {
    filetest::TempDir dir;
    const std::string c = (dir / "c.xml").string();
    ASSERT_EQ(0, Cli({"run", "--cities", "15", "--epochs", "1", "--seed", "1", "--save-cities", c}).code);
    // This run gives no --cities, so the 15 found in k.xml shows that the number came from the
    // cities file.
    Cli run({"run", "--cities-file", c, "--epochs", "3", "--seed", "2", "--save-config", (dir / "k.xml").string()});
    ASSERT_EQ(0, run.code) << run.err;
    Cli info({"info", (dir / "k.xml").string()});
    EXPECT_EQ(0u, info.out.find("kind: configuration graph file\ncities: 15\n"));
}

TEST(CliFiles, FailuresAndUsage) {
    filetest::TempDir dir;
    // The file announces two cities but holds no nodes, so it is well-formed XML that fails on its
    // content.
    filetest::Spit(dir / "broken.xml", "<City_Graph><Colony Cities_Number='2'/></City_Graph>");
    Cli info({"info", (dir / "broken.xml").string()});
    EXPECT_EQ(1, info.code);
    EXPECT_NE(std::string::npos, info.err.find("Not enough nodes in saved graph"));
    Cli missing({"info", (dir / "none.xml").string()});
    EXPECT_EQ(1, missing.code);
    EXPECT_NE(std::string::npos, missing.err.find("Can't load file"));
    // A broken charts file gives the charts reader's own text.
    filetest::Spit(dir / "c_Charts.xml", "<Charts><Container");
    Cli charts({"info", (dir / "c_Charts.xml").string()});
    EXPECT_EQ(1, charts.code);
    EXPECT_NE(std::string::npos, charts.err.find("Can't load chart file ")) << charts.err;
    // XML that parses is not enough: info also fails on this root element.
    filetest::Spit(dir / "other.xml", "<Network/>");
    EXPECT_EQ(1, Cli({"info", (dir / "other.xml").string()}).code);
    // The same broken file through run: the load fails before the first row, so standard output
    // stays empty.
    Cli load({"run", "--load-graph", (dir / "broken.xml").string()});
    EXPECT_EQ(1, load.code);
    EXPECT_NE(std::string::npos, load.err.find("Failed to load file"));
    EXPECT_TRUE(load.out.empty()) << "nothing runs";
    // The suffix in capitals is refused as wrong usage, with exit code 2; the failures above
    // concern the file itself and give 1.
    Cli ext({"run", "--save-graph", (dir / "g.XML").string()});
    EXPECT_EQ(2, ext.code);
    EXPECT_NE(std::string::npos, ext.err.find("--save-graph"));
    EXPECT_EQ(2, Cli({"info"}).code);
    // The folders on this path don't exist. The command line is well formed, so the code is 1 and
    // the message names the failed operation.
    Cli save({"run", "--epochs", "2", "--save-cities", (dir / "no/such/dir/c.xml").string()});
    EXPECT_EQ(1, save.code);
    EXPECT_NE(std::string::npos, save.err.find("Operation 'Save Cities' Failed"));
}

TEST(CliFiles, InfoSaysWhyAFileCannotBeReadWithoutWaitingOnAFifo) {
    filetest::TempDir dir;
    // Opening a FIFO for reading normally waits until something opens it for writing. Nothing does
    // so here, so a plain open in info would hang the test.
    ASSERT_EQ(0, mkfifo((dir / "fifo.xml").c_str(), 0600));
    std::filesystem::create_directory(dir / "folder.xml");
    const std::pair<const char*, const char*> cases[] = {
        {"fifo.xml", "Can't load file \nit is a FIFO (a named pipe), not a regular file\n"},
        {"folder.xml", "Can't load file \nIs a directory\n"},
        {"none.xml", "Can't load file \nNo such file or directory\n"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        Cli info({"info", (dir / file).string()});
        EXPECT_EQ(1, info.code);
        // The whole of standard error is compared, so an extra line or a missing path would fail
        // as well.
        EXPECT_EQ("myrvex-cli: " + (dir / file).string() + ": " + message, info.err);
    }
}

TEST(CliFiles, InfoShowsNoControlCharactersOfAFile) {
    filetest::TempDir dir;
    CChartContainerData charts;
    // The name holds an escape and a bell character, which a terminal would act on if they were
    // printed as they are.
    charts.AddChart(true, true, "Best\x1b]0;owned\x07", "", 3, 0, 3, 0, 0xFF006400u, {{1.0, 2.0}}, false);
    ASSERT_TRUE(CChartsFile::WriteFile(dir / "c.xml", charts, "", true).Ok());
    Cli info({"info", (dir / "c.xml").string()});
    ASSERT_EQ(0, info.code) << info.err;
    // The doubled backslashes stand for single ones in the output: each control character appears
    // as readable text such as \x1b.
    EXPECT_NE(std::string::npos, info.out.find("  Best\\x1b]0;owned\\x07: 1 points\n")) << info.out;
    EXPECT_EQ(std::string::npos, info.out.find('\x1b'));
    // A message quoting the file's text shows it escaped as well.
    filetest::Spit(dir / "bad.xml", "<City_Graph><Colony xmlns='' Cities_Number='1&#27;[2J'/></City_Graph>");
    // The reference &#27; stands for the escape character, so the message that quotes the number
    // has to escape it again.
    Cli bad({"info", (dir / "bad.xml").string()});
    EXPECT_EQ(1, bad.code);
    EXPECT_EQ(std::string::npos, bad.err.find('\x1b')) << bad.err;
    EXPECT_NE(std::string::npos, bad.err.find("= \"1\\x1b[2J\" is not a whole number")) << bad.err;
}

TEST(CliFiles, InfoNamesACompanionOfAnotherRun) {
    filetest::TempDir dir;
    const std::string g = (dir / "g.xml").string();
    const std::string h = (dir / "h.xml").string();
    // The two runs have the same cities and seed and differ in length alone, so the last epoch is
    // what tells the copied charts file from the right one.
    ASSERT_EQ(0, Cli({"run", "--cities", "10", "--epochs", "51", "--seed", "5", "--save-graph", g}).code);
    ASSERT_EQ(0, Cli({"run", "--cities", "10", "--epochs", "54", "--seed", "5", "--save-graph", h}).code);
    std::filesystem::copy_file(dir / "h_Charts.xml", dir / "g_Charts.xml",
                               std::filesystem::copy_options::overwrite_existing);
    Cli info({"info", g});
    ASSERT_EQ(0, info.code) << info.err;
    EXPECT_NE(std::string::npos,
              info.out.find("charts: g_Charts.xml (ignored by a load: The charts file is not this colony's: its chart "
                            "'Best' ends at epoch 54, the colony at epoch 51)\n"))
        << info.out;
    // A run from the file numbers its epochs on from 51, and says which file it ignored.
    Cli more({"run", "--load-graph", g, "--seed", "6"});
    ASSERT_EQ(0, more.code) << more.err;
    EXPECT_NE(std::string::npos, more.err.find((dir / "g_Charts.xml").string() + ": The charts file is not"))
        << more.err;
    // The first row starts at 52, one after the 51 of the graph file; the ignored charts end at 54
    // and would have given 55.
    EXPECT_EQ(more.out.find('\n') + 1, more.out.find("52,")) << more.out;
}

} // namespace
