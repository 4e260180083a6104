/*
 * Covers the statistics of a run: which StatMask and BranchTrsh values are accepted, and what
 * --stats-csv and --start-cities-csv write. The file tests make a run with RunCli into a temporary
 * folder, read the file back with ReadCsv and compare it with the rows on standard output or with
 * totals worked out by hand. In both tables row 0 is the header, so row e belongs to epoch e. The
 * columns of the statistics file follow from the bits of the mask.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/CliRunner.h"
#include "cli/CliSettings.h"
#include "params/ProcessSettings.h"

#include "CliRun.h"
#include "TableTexts.h"
#include "TestFiles.h"

using testsupport::RunCli;
using testsupport::Slurp;
using Result = testsupport::CliResult;

namespace {

// Returns the message of a refusal and an empty string for an accepted value, so that one field of
// the case table can hold both outcomes.
std::string Apply(const std::string& key, const std::string& value, ProcessSettings& s) {
    try {
        CliSettings::Apply(key, value, {20}, s);
        return {};
    } catch (const CliUsageError& e) {
        return e.Message;
    }
}

} // namespace

TEST(CliStats, StatMaskAndBranchTrshTakeWhatTheStatisticsDialogAllows) {
    struct Case {
        const char* key;
        std::string value;
        std::string error; // empty: accepted
    };
    // A bit beyond the statistics: 129 with the seven.
    const std::string beyond = std::to_string(Stats::FullMask() + 2);
    // 65 is 64 + 1 and passes, while 2 is inside 1..127 but lacks bit 0x1. The text 0x41 is also
    // 65, yet hexadecimal is not read as a whole number.
    const Case cases[] = {
        {"StatMask", "127", ""},
        {"StatMask", "65", ""},
        {"StatMask", "1", ""},
        {"StatMask", "0", "--set StatMask: out of range, allowed 1..127 with bit 0x1 set"},
        {"StatMask", "2", "--set StatMask: out of range, allowed 1..127 with bit 0x1 set"},
        {"StatMask", beyond, "--set StatMask: out of range, allowed 1..127 with bit 0x1 set"},
        {"StatMask", "0x41", "--set StatMask: '0x41' is not a whole number, allowed 1..127 with bit 0x1 set"},
        {"BranchTrsh", "0", ""},
        {"BranchTrsh", "1", ""},
        {"BranchTrsh", "1.2", "--set BranchTrsh: out of range, allowed 0..1"},
        {"BranchTrsh", "-0.1", "--set BranchTrsh: out of range, allowed 0..1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Fresh settings for each case, so that the check of the defaults below is not disturbed
        // by a value accepted earlier.
        ProcessSettings s;
        EXPECT_EQ(Apply(c.key, c.value, s), tabletexts::WithAddedStatistics(c.error));
        if (!c.error.empty()) {
            // After a refusal both fields still hold their defaults, a mask of 1 and a threshold
            // of 0.3.
            EXPECT_EQ(s.StatMask, 0x01);
            EXPECT_EQ(s.BranchTrsh, 0.3);
        }
    }
    ProcessSettings s;
    EXPECT_EQ(Apply("BranchTrsh", "0.12345", s), "");
    EXPECT_EQ(s.BranchTrsh, 0.123); // the slider's three decimals
}

namespace {

// Splits at every comma and knows no quotes, which is enough for columns of numbers and plain
// names. An empty last field is lost: a line ending in a comma gives one field less than it has
// columns.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream f(line);
        std::string x;
        while (std::getline(f, x, ',')) {
            fields.push_back(x);
        }
        rows.push_back(fields);
    }
    return rows;
}

} // namespace

// A mask of 31 is 1 + 2 + 4 + 8 + 16, five statistics that together fill 13 columns after the
// epoch.
TEST(CliStats, StatsCsvHoldsTheChartsOfTheMaskEpochByEpoch) {
    const testsupport::TempDir tmp;
    const auto& dir = tmp.Path();
    const std::string csv = (dir / "stats.csv").string();
    const Result r =
        RunCli({"run", "--cities", "15", "--epochs", "250", "--seed", "9", "--set", "StatMask=31", "--stats-csv", csv});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto stats = ReadCsv(Slurp(csv));
    const auto run = ReadCsv(r.out);
    // The header and 250 epochs. The loop below indexes up to 250, so a wrong size must end the
    // test here.
    ASSERT_EQ(stats.size(), 251u);
    EXPECT_EQ(stats[0], (std::vector<std::string>{"epoch", "Best", "BestToDate", "Worst", "WorstToDate", "Avg_Travel",
                                                  "Avg_Travel+Dev", "Avg_Travel-Dev", "Avg_Distance", "Avg_Dst+Dev",
                                                  "Avg_Dst-Dev", "Avg_Branch", "Avg_Branch+Dev", "Avg_Branch-Dev"}));
    for (size_t e = 1; e <= 250; ++e) {
        SCOPED_TRACE(e);
        ASSERT_EQ(stats[e].size(), 14u);
        // Epochs count from 1, so the number in the first column equals the index of the row.
        EXPECT_EQ(stats[e][0], std::to_string(e));
        // The same doubles as the per-epoch lines: best, best to date, worst, worst to date.
        EXPECT_EQ(stats[e][1], run[e][1]);
        EXPECT_EQ(stats[e][2], run[e][2]);
        EXPECT_EQ(stats[e][3], run[e][3]);
        EXPECT_EQ(stats[e][4], run[e][4]);
        // Column 6 is the average plus its deviation and column 5 the average itself; a deviation
        // is never negative.
        EXPECT_GE(std::stod(stats[e][6]), std::stod(stats[e][5]));
    }
    // Same seed, same bytes.
    const std::string again = (dir / "again.csv").string();
    // The second run writes to another file, so that the two can be compared byte for byte.
    ASSERT_EQ(RunCli({"run", "--cities", "15", "--epochs", "250", "--seed", "9", "--set", "StatMask=31", "--stats-csv",
                      again})
                  .code,
              0);
    EXPECT_EQ(Slurp(csv), Slurp(again));
    std::filesystem::remove_all(dir);
}

// Ten start cities are drawn in each epoch, so 345 epochs give 3450 starts, and the file must
// count them from the first epoch to the last.
TEST(CliStats, StartCitiesCsvCountsTheWholeRun) {
    const testsupport::TempDir tmp;
    const auto& dir = tmp.Path();
    const std::string csv = (dir / "cities.csv").string();
    const Result r = RunCli({"run", "--cities", "20", "--epochs", "345", "--seed", "4", "--start-cities-csv", csv});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto rows = ReadCsv(Slurp(csv));
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"city", "starts"}));
    long total = 0;
    for (size_t j = 1; j < rows.size(); ++j) {
        // Cities are numbered from 0 while row 0 is the header, so row j holds city j - 1.
        EXPECT_EQ(rows[j][0], std::to_string(j - 1));
        const long starts = std::stol(rows[j][1]);
        EXPECT_LE(starts, 345); // ten distinct start cities per epoch
        // The counts are written as whole numbers, without a decimal point.
        EXPECT_EQ(rows[j][1].find('.'), std::string::npos);
        total += starts;
    }
    EXPECT_EQ(total, 3450);
    std::filesystem::remove_all(dir);
}

// The mask 65 asks for statistic 64 besides the basic 1. Without RstAllowed that statistic is left
// out with a notice on standard error, and the run goes on and succeeds.
TEST(CliStats, ResetsStatisticNeedsResetsAllowed) {
    const testsupport::TempDir tmp;
    const auto& dir = tmp.Path();
    const std::string csv = (dir / "stats.csv").string();
    const Result declined =
        RunCli({"run", "--epochs", "20", "--seed", "2", "--set", "StatMask=65", "--stats-csv", csv});
    ASSERT_EQ(declined.code, 0) << declined.err;
    EXPECT_NE(declined.err.find("You choose not to use Reset mode"), std::string::npos);
    // The two columns of bit 1 remain; there is no BestAfterReset column.
    EXPECT_EQ(ReadCsv(Slurp(csv))[0], (std::vector<std::string>{"epoch", "Best", "BestToDate"}));

    // Allowed, with a reset that ends the run at its third converged epoch: the rows stop there.
    const Result allowed =
        RunCli({"run", "--epochs", "50", "--seed", "2", "--set", "StatMask=65", "--set", "RstAllowed=true", "--set",
                "RstTrsh=20", "--set", "RstCntTrsh=3", "--set", "RstAction=End_Run", "--stats-csv", csv});
    ASSERT_EQ(allowed.code, 0) << allowed.err;
    EXPECT_EQ(allowed.err.find("Reset mode"), std::string::npos);
    const auto rows = ReadCsv(Slurp(csv));
    const auto run = ReadCsv(allowed.out);
    // The header and three epochs, although 50 were asked for, because RstCntTrsh=3 with End_Run
    // stops the run.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"epoch", "Best", "BestToDate", "BestAfterReset"}));
    for (size_t e = 1; e < rows.size(); ++e) {
        // The same value stands in column 3 here and in column 5 of the per-epoch lines; both are
        // compared as text.
        EXPECT_EQ(rows[e][3], run[e][5]);
    }
    std::filesystem::remove_all(dir);
}

// The folder named missing is never made, so the file can't be opened. That is a failure with code
// 1, while an option without its value is a usage error with code 2.
TEST(CliStats, UnwritableCsvFailsAndLeavesNothing) {
    const testsupport::TempDir tmp;
    const auto& dir = tmp.Path();
    const std::string csv = (dir / "missing" / "stats.csv").string();
    const Result r = RunCli({"run", "--epochs", "5", "--seed", "1", "--stats-csv", csv});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("myrvex-cli: --stats-csv: can't write '" + csv + "'"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << "refused before the run";
    // Nothing may appear at the path, which also means that the command does not make the folder
    // itself.
    EXPECT_FALSE(std::filesystem::exists(csv));
    EXPECT_EQ(RunCli({"run", "--stats-csv"}).code, 2);
    std::filesystem::remove_all(dir);
}
