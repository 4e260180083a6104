#include <gtest/gtest.h>

#include "cli/CliRunner.h"
#include "cli/CliSettings.h"
#include "engine/ProcessSettings.h"

namespace {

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
        const char* value;
        const char* error; // empty: accepted
    };
    const Case cases[] = {
        {"StatMask", "127", ""},
        {"StatMask", "65", ""},
        {"StatMask", "1", ""},
        {"StatMask", "0", "--set StatMask: out of range, allowed 1..127 with bit 0x1 set"},
        {"StatMask", "2", "--set StatMask: out of range, allowed 1..127 with bit 0x1 set"},
        {"StatMask", "129", "--set StatMask: out of range, allowed 1..127 with bit 0x1 set"},
        {"StatMask", "0x41", "--set StatMask: '0x41' is not a whole number, allowed 1..127 with bit 0x1 set"},
        {"BranchTrsh", "0", ""},
        {"BranchTrsh", "1", ""},
        {"BranchTrsh", "1.2", "--set BranchTrsh: out of range, allowed 0..1"},
        {"BranchTrsh", "-0.1", "--set BranchTrsh: out of range, allowed 0..1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        ProcessSettings s;
        EXPECT_EQ(Apply(c.key, c.value, s), c.error);
        if (*c.error != '\0') {
            EXPECT_EQ(s.StatMask, 0x01);
            EXPECT_EQ(s.BranchTrsh, 0.3);
        }
    }
    ProcessSettings s;
    EXPECT_EQ(Apply("BranchTrsh", "0.12345", s), "");
    EXPECT_EQ(s.BranchTrsh, 0.123); // the slider's three decimals
}
