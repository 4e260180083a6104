// Every folder of tests/data/files/ is one case: input.xml is given to the reader that expect.txt
// names, and the reader must give the expected code, message and box, and change nothing.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileReaderRuns.h"
#include "FileTestUtil.h"
#include "TableTexts.h"
#include "files/FileKindTable.h"

namespace {

struct Expect {
    std::string reader;
    int32_t code = 0;
    std::string kind;
    std::string message;
};

std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

Expect ReadExpect(const std::filesystem::path& path) {
    Expect e;
    std::istringstream in(filetest::Slurp(path));
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(": ");
        const std::string key = line.substr(0, colon == std::string::npos ? line.find(':') : colon);
        const std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 2);
        if (key == "reader") {
            e.reader = value;
        } else if (key == "code") {
            e.code = std::stoi(value);
        } else if (key == "kind") {
            e.kind = value;
        } else if (key == "message") {
            e.message = Unescape(value);
        }
    }
    return e;
}

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    const auto dir = filetest::DataDir() / "files";
    if (std::filesystem::is_directory(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (std::filesystem::exists(entry.path() / "expect.txt")) {
                names.push_back(entry.path().filename().string());
            }
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class FileCase : public ::testing::TestWithParam<std::string> {};

TEST_P(FileCase, ReaderGivesItsMessageAndChangesNothing) {
    const auto dir = filetest::DataDir() / "files" / GetParam();
    const Expect e = ReadExpect(dir / "expect.txt");
    const auto& runs = filetest::ReaderRuns();
    const auto it = runs.find(e.reader);
    ASSERT_NE(runs.end(), it) << "unknown reader " << e.reader;
    const filetest::ReaderRun run = it->second(dir / "input.xml");
    EXPECT_EQ(e.code, run.Result.Code);
    // The messages that list the algorithms name those added since the case was written, too.
    EXPECT_EQ(tabletexts::WithAddedAlgorithms(e.message), run.Result.Message);
    EXPECT_EQ(e.kind, filetest::KindName(run.Result.Kind));
    if (e.code != 0) {
        EXPECT_TRUE(run.Unchanged) << "a failed read changed the caller's data";
    }
}

// Without its data folder the suite above would pass with no cases at all.
TEST(FileCaseData, FolderHoldsTheCases) {
    EXPECT_GE(CaseNames().size(), 70u) << "tests/data/files is missing or lost cases";
}

// Each case folder is named after the kind whose reader it gives its file to, and every XML kind
// of the table that is read back has cases and a run of its reader.
TEST(FileCaseData, EveryKindReadBackHasItsCases) {
    std::map<std::string, size_t> cases;
    for (const std::string& name : CaseNames()) {
        SCOPED_TRACE(name);
        const Expect e = ReadExpect(filetest::DataDir() / "files" / name / "expect.txt");
        const FileKindDef* kind = FileKinds::ByName(e.reader);
        ASSERT_NE(nullptr, kind) << "no kind " << e.reader;
        EXPECT_EQ(0u, name.find(e.reader + "_")) << "a case is named after its kind";
        ++cases[e.reader];
    }
    for (const FileKindDef& k : FileKinds::All()) {
        if (k.RootName == nullptr || k.Read == nullptr) {
            continue;
        }
        SCOPED_TRACE(k.Name);
        EXPECT_NE(filetest::ReaderRuns().end(), filetest::ReaderRuns().find(k.Name));
        EXPECT_GT(cases[k.Name], 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FileCase, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

} // namespace
