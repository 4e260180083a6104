/*
 * Checks how a KEY=VALUE text becomes a field of ProcessSettings, first by direct calls of
 * CliSettings::Apply and then through whole command lines given to RunCli. The direct tests go
 * through a helper that turns a thrown CliUsageError into its message, so an empty string stands
 * for an accepted value. The command line tests read the exit code and both output streams: 2 is a
 * refused command line, 0 a finished run. Runs whose outputs are compared share a fixed seed, so a
 * difference between them comes from their settings.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliRunner.h"
#include "cli/CliSettings.h"
#include "engine/CAlgRegistry.h"
#include "engine/CMMASTravel.h"
#include "engine/LocalSearch.h"
#include "params/ProcessSettings.h"

#include "CliRun.h"
#include "TableTexts.h"

using testsupport::RunCli;
using Result = testsupport::CliResult;

namespace {

// Hands a refusal back as text, which lets the tests compare accepted and refused values with the
// same kind of check. The default of 20 cities matters for RstTrsh, whose upper bound is the
// number of cities.
std::string Apply(const std::string& key, const std::string& value, ProcessSettings& s, int32_t cities = 20) {
    try {
        CliSettings::Apply(key, value, {cities}, s);
        // An accepted value gives the empty string, and a successful change stays in s for the
        // caller's next check.
        return {};
    } catch (const CliUsageError& e) {
        return e.Message;
    }
}

} // namespace

// One settings object takes the whole table in turn, so the checks after the loop also show that a
// later key leaves the earlier fields as they were set.
TEST(CliSettings, EveryKeyTakesItsFileText) {
    ProcessSettings s;
    // Many of these values sit right on a bound, where a wrong comparison would show: 0.1 is the
    // least MmasMaxPher, 0.8 the greatest AcsLocEvapFactor, 25 the greatest MmasPeriodUpdate, and
    // RstTrsh 20 equals the helper's number of cities.
    const std::pair<const char*, const char*> sets[] = {
        {"EasFactor", "2.5"},       {"RasNmb", "8"},
        {"RasFactor", "0.01"},      {"MmasMinPher", "5.5"},
        {"MmasMaxPher", "0.1"},     {"MmasUpdateMode", "Best Iteration's Ant or Best To Date"},
        {"MmasPeriodUpdate", "25"}, {"BwasFactor", "0.5"},
        {"BwasEvapFactor", "5"},    {"AcsLocEvapFactor", "0.8"},
        {"AcsRndSelTrsh", "0.9"},   {"AcsPherSource", "Use All Ants"},
        {"MutAllowed", "true"},     {"MutMinPher", "1.25"},
        {"MutMaxPher", "15"},       {"MutPeriod", "1000"},
        {"MutRndTrsh", "0"},        {"MutRate", "1"},
        {"MutStrength", "0.75"},    {"MutRstTrsh", "10"},
        {"RstAllowed", "true"},     {"RstTrsh", "20"},
        {"RstCntTrsh", "1"},        {"RstAction", "End_Run"},
        {"StatMask", "93"},         {"BranchTrsh", "0.75"},
        {"Candidates", "15"},       {"LocalSearch", "2.5-opt"},
        {"LsNeighbours", "8"},      {"MmasTrails", "adaptive"},
    };
    for (const auto& [key, value] : sets) {
        // The key is printed on a failure because the loop goes on after it, and several keys may
        // fail in one run.
        EXPECT_EQ(Apply(key, value, s), "") << key;
    }
    // The reals are compared exactly. A value taken from text has to end as the same double as the
    // literal in the code, also for numbers such as 0.01 that have no exact binary form.
    EXPECT_EQ(s.EasFactor, 2.5);
    EXPECT_EQ(s.RasNmb, 8);
    EXPECT_EQ(s.RasFactor, 0.01);
    EXPECT_EQ(s.MmasMinPher, 5.5);
    EXPECT_EQ(s.MmasMaxPher, 0.1);
    EXPECT_EQ(s.MmasUpdateMode, MMAS_ITER_OR_BEST_TO_DATE);
    EXPECT_EQ(s.MmasPeriodUpdate, 25);
    EXPECT_EQ(s.BwasFactor, 0.5);
    EXPECT_EQ(s.BwasEvapFactor, 5.0);
    EXPECT_EQ(s.AcsLocEvapFactor, 0.8);
    EXPECT_EQ(s.AcsRndSelTrsh, 0.9);
    EXPECT_EQ(s.AcsPherSource, ACS_ALL_ANTS);
    EXPECT_TRUE(s.MutAllowed);
    EXPECT_EQ(s.MutMinPher, 1.25);
    EXPECT_EQ(s.MutMaxPher, 15.0);
    EXPECT_EQ(s.MutPeriod, 1000);
    EXPECT_EQ(s.MutRndTrsh, 0.0);
    EXPECT_EQ(s.MutRate, 1.0);
    EXPECT_EQ(s.MutStrength, 0.75);
    EXPECT_EQ(s.MutRstTrsh, 10);
    EXPECT_TRUE(s.RstAllowed);
    EXPECT_EQ(s.RstTrsh, 20);
    EXPECT_EQ(s.RstCntTrsh, 1);
    EXPECT_EQ(s.RstAction, RST_END_RUN);
    EXPECT_EQ(s.StatMask, 93);
    EXPECT_EQ(s.BranchTrsh, 0.75);
    EXPECT_EQ(s.Candidates, 15);
    EXPECT_EQ(s.LocalSearch, LS_25OPT);
    EXPECT_EQ(s.LsNeighbours, 8);
    // The text "adaptive" stands for the best tour trails; the name of the constant does not
    // appear in the accepted text.
    EXPECT_EQ(s.MmasTrails, MMAS_TRAILS_BEST_TOUR);
    // Only the count is compared: 30 entries against the size of Keys(). A new key fails here
    // until the table gets an entry and a field check for it, and an entry given twice would upset
    // the count as well.
    EXPECT_EQ(CliSettings::Keys().size(), std::size(sets)) << "every key of the table is covered here";

    // Back again, and the names of the other choices.
    EXPECT_EQ(Apply("MutAllowed", "false", s), "");
    // The table above left the flag true, so this shows that the text false is really read and
    // switches it back.
    EXPECT_FALSE(s.MutAllowed);
    EXPECT_EQ(Apply("RstAction", "No_Pher_Rst", s), "");
    EXPECT_EQ(s.RstAction, RST_NO_PHER_RST);
    EXPECT_EQ(Apply("AcsPherSource", "Ant Best After Last Reset", s), "");
    EXPECT_EQ(s.AcsPherSource, ACS_BEST_AFTER_RESET);
    EXPECT_EQ(Apply("MmasUpdateMode", "Best To Date Ant", s), "");
    EXPECT_EQ(s.MmasUpdateMode, MMAS_BEST_TO_DATE);
    // Reals are taken with the sliders' 3 decimals.
    EXPECT_EQ(Apply("AcsRndSelTrsh", "1.0004", s), "");
    // The rounding comes before the range check. 1.0004 lies above the allowed 0..1, but becomes
    // 1.000 first and is accepted.
    EXPECT_EQ(s.AcsRndSelTrsh, 1.0);
    EXPECT_EQ(Apply("EasFactor", "0.12345", s), "");
    // With three decimals kept, 0.12345 becomes 0.123; the rest is dropped without an error.
    EXPECT_EQ(s.EasFactor, 0.123);
}

// Besides the plain range errors, the table pins down which kind of error a text gets. A whole
// number too long for 32 bits is still reported as out of range, nan counts as a number that lies
// in no range, and names of keys and choices must match in upper and lower case.
TEST(CliSettings, RefusalsNameTheKeyAndItsRange) {
    struct Case {
        const char* key;
        const char* value;
        // The beginning of the expected message; long lists of choices or keys are cut short here.
        const char* message;
    };
    const Case cases[] = {
        {"RasNmb", "11", "--set RasNmb: out of range, allowed 2..10"},
        {"RasNmb", "1", "--set RasNmb: out of range, allowed 2..10"},
        {"RasNmb", "6.5", "--set RasNmb: '6.5' is not a whole number, allowed 2..10"},
        {"RasFactor", "0.004", "--set RasFactor: out of range, allowed 0.01..10"},
        {"EasFactor", "-1", "--set EasFactor: out of range, allowed 0..10"},
        {"EasFactor", "lots", "--set EasFactor: 'lots' is not a number, allowed 0..10"},
        {"EasFactor", "", "--set EasFactor: '' is not a number, allowed 0..10"},
        {"AcsRndSelTrsh", "nan", "--set AcsRndSelTrsh: out of range, allowed 0..1"},
        {"AcsLocEvapFactor", "0.81", "--set AcsLocEvapFactor: out of range, allowed 0..0.8"},
        {"MmasMaxPher", "0.05", "--set MmasMaxPher: out of range, allowed 0.1..6"},
        {"MmasPeriodUpdate", "1", "--set MmasPeriodUpdate: out of range, allowed 2..25"},
        {"BwasEvapFactor", "5.1", "--set BwasEvapFactor: out of range, allowed 0..5"},
        {"MutPeriod", "0", "--set MutPeriod: out of range, allowed 1..1000"},
        {"MutRate", "1.5", "--set MutRate: out of range, allowed 0..1"},
        {"RstTrsh", "21", "--set RstTrsh: out of range, allowed 0..20"},
        {"RstCntTrsh", "99999999999", "--set RstCntTrsh: out of range, allowed 1..10"},
        {"StatMask", "-99999999999", "--set StatMask: out of range, allowed 1..127 with bit 0x1 set"},
        {"MutAllowed", "yes", "--set MutAllowed: 'yes' is not allowed, allowed true or false"},
        {"RstAction", "End Run",
         "--set RstAction: 'End Run' is not allowed, allowed one of 'No_Pher_Rst', 'Reset', 'End_Run'"},
        {"MmasUpdateMode", "best to date ant",
         "--set MmasUpdateMode: 'best to date ant' is not allowed, allowed one "
         "of 'Best Ant for Each Iteration', 'Best To Date Ant', 'Best Ant After "
         "Reset', 'Best Iteration's Ant or Best To Date'"},
        {"AcsPherSource", "3", "--set AcsPherSource: '3' is not allowed, allowed one of"},
        {"MutRstCnt", "1", "--set MutRstCnt: unknown key, known keys: EasFactor, RasNmb"},
        {"rasnmb", "6", "--set rasnmb: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "=" << c.value);
        ProcessSettings s;
        // A copy of the untouched defaults, against which three sample fields are compared after
        // the refusal.
        const ProcessSettings before = s;
        const std::string message = Apply(c.key, c.value, s);
        // rfind with position 0 can match only at the very start, so this is a test for a prefix:
        // 0 means the message begins with the expected text, npos that it does not.
        EXPECT_EQ(message.rfind(tabletexts::WithAddedStatistics(c.message), 0), 0u) << message;
        EXPECT_EQ(s.RasNmb, before.RasNmb);
        EXPECT_EQ(s.EasFactor, before.EasFactor);
        EXPECT_EQ(s.MutAllowed, before.MutAllowed);
    }
}

// A refused setting must end the command before the header line is printed, otherwise a script
// reading standard output would take a failed call for a run without epochs.
TEST(CliSettings, BadSetExitsTwoBeforeAnyOutput) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // In the RstTrsh case the bound is 25 although --cities stands after --set, so values can be
    // checked only once the whole command line is read. RasNmb without an equals sign is refused
    // for its form, though the key itself is known.
    const Case cases[] = {
        {{"run", "--set", "RasNmb=12"}, "--set RasNmb: out of range, allowed 2..10"},
        {{"run", "--set", "Bogus=1"}, "--set Bogus: unknown key"},
        {{"run", "--set", "MutAllowed=1"}, "--set MutAllowed:"},
        {{"run", "--set", "RstTrsh=30", "--cities", "25"}, "--set RstTrsh: out of range, allowed 0..25"},
        {{"run", "--set", "RasNmb"}, "--set: expected KEY=VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, 2);
        // The text is searched anywhere in the error output, as other words may stand before or
        // after it.
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // The threshold's bound follows --cities wherever it stands.
    EXPECT_EQ(RunCli({"run", "--set", "RstTrsh=30", "--cities", "30", "--epochs", "2", "--seed", "1"}).code, 0);
}

TEST(CliSettings, EverySixAlgorithmsRunsAndSetsChangeTheRun) {
    // The names come from the registry, so an algorithm added there is run here without a change
    // to the test.
    for (const std::string& name : CAlgRegistry::Instance().Names()) {
        SCOPED_TRACE(name);
        const Result r = RunCli({"run", "--alg", name, "--epochs", "20", "--seed", "5", "--cities", "15"});
        ASSERT_EQ(r.code, 0) << r.err;
        // The newline in front ties the match to the start of a line, so this finds the row of
        // epoch 20, the last one asked for, and not a 20 in some other column.
        EXPECT_NE(r.out.find("\n20,"), std::string::npos);
    }
    const std::vector<std::string> ranked{"run", "--alg", "Ranked Ant System", "--epochs", "40", "--seed", "5"};
    std::vector<std::string> two = ranked;
    // The two runs differ in these settings alone; algorithm, seed and epochs are the same.
    two.insert(two.end(), {"--set", "RasNmb=2", "--set", "RasFactor=3"});
    const Result a = RunCli(ranked);
    const Result b = RunCli(two);
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_NE(a.out, b.out);
    // Two sets of the same key: the last one holds.
    std::vector<std::string> twice = ranked;
    twice.insert(twice.end(), {"--set", "RasNmb=9", "--set", "RasNmb=2", "--set", "RasFactor=3"});
    // Equal output shows that the 9 given first leaves no trace: the run is the same as with
    // RasNmb=2 alone.
    EXPECT_EQ(RunCli(twice).out, b.out);
}

// Of the 50 epochs asked for, one row may remain: RstTrsh=12 covers all 12 cities, RstCntTrsh=1
// asks for a single converged epoch, and End_Run makes the reset stop the run.
TEST(CliSettings, ResetEndingTheRunStopsAfterTheFirstConvergedEpoch) {
    // Every worst tour lies within a threshold of all the cities: the first epoch fires.
    const Result r = RunCli({"run", "--cities", "12", "--epochs", "50", "--seed", "3", "--set", "RstAllowed=true",
                             "--set", "RstTrsh=12", "--set", "RstCntTrsh=1", "--set", "RstAction=End_Run"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream in(r.out);
    std::string header, line, extra;
    std::getline(in, header);
    // This has to be an ASSERT: with an empty line, size() - 4 below would wrap around and substr
    // would throw.
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_FALSE(std::getline(in, extra)) << "the run ended after epoch 1";
    EXPECT_EQ(line.substr(line.size() - 4), ",1,1") << line;
    // With mutations on, a run goes through the mutation step every epoch.
    const Result m = RunCli(
        {"run", "--cities", "12", "--epochs", "30", "--seed", "3", "--set", "MutAllowed=true", "--set", "MutPeriod=5"});
    ASSERT_EQ(m.code, 0) << m.err;
    // The compared run has the same cities, epochs and seed but no mutation settings, so the
    // outputs can differ only through the mutations.
    EXPECT_NE(m.out, RunCli({"run", "--cities", "12", "--epochs", "30", "--seed", "3"}).out);
}
