// The table of the file kinds, walked as everything that lists the kinds walks it.
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "FileTestUtil.h"
#include "files/FileKindTable.h"

namespace {

// The lookups are compared by address: each must return the table's own entry, not an equal copy
// or another kind that shares the name, root or extension.
TEST(FileKindTable, EveryKindIsFoundByItsNameAndAsItsFilesAreKnown) {
    std::set<std::string> names;
    for (const FileKindDef& k : FileKinds::All()) {
        SCOPED_TRACE(k.Name);
        EXPECT_TRUE(names.insert(k.Name).second) << "two kinds of one name";
        EXPECT_EQ(&k, FileKinds::ByName(k.Name));
        EXPECT_EQ(&k, &FileKinds::Of(k.Kind));
        ASSERT_NE(nullptr, k.Title);
        // An XML file is known by its root, a TSPLIB text file by its extension.
        EXPECT_NE(k.RootName == nullptr, k.Extensions[0] == nullptr);
        // A name that merely contains the root and ends in .xml must not be found by extension,
        // since XML kinds are told apart by their content.
        if (k.RootName != nullptr) {
            EXPECT_EQ(&k, FileKinds::ByRoot(k.RootName));
            EXPECT_EQ(nullptr, FileKinds::ByExtension(std::string("x_") + k.RootName + ".xml"));
        }
        // Unused slots of the extension array are null, so they are skipped.
        for (const char* ext : k.Extensions) {
            if (ext != nullptr) {
                EXPECT_EQ(&k, FileKinds::ByExtension(std::string("dir/name") + ext));
            }
        }
    }
    EXPECT_EQ(nullptr, FileKinds::ByName("none"));
    EXPECT_EQ(nullptr, FileKinds::ByRoot("Network"));
}

// Each readable kind needs a non-empty folder of seed files named after it, and each XML reader
// must refuse an empty root element of every other XML kind.
TEST(FileKindTable, EveryKindReadBackHasSeedsToFuzzAndRefusesTheOthers) {
    for (const FileKindDef& k : FileKinds::All()) {
        if (k.Read == nullptr) {
            EXPECT_EQ(nullptr, k.Summarize) << k.Name << ": a summary needs the reader";
            continue;
        }
        SCOPED_TRACE(k.Name);
        ASSERT_NE(nullptr, k.Summarize);
        const auto seeds = filetest::DataDir() / k.Name;
        // The folder test comes first because is_empty throws on a path that does not exist; the
        // short circuit turns a missing folder into a plain failure.
        EXPECT_TRUE(std::filesystem::is_directory(seeds) && !std::filesystem::is_empty(seeds))
            << "no seed corpus " << seeds;
        // Kinds without a root are text formats, so the check with foreign root elements does not
        // apply to them.
        if (k.RootName == nullptr) {
            continue;
        }
        for (const FileKindDef& other : FileKinds::All()) {
            if (other.RootName != nullptr && &other != &k) {
                EXPECT_FALSE(k.Read("<" + std::string(other.RootName) + "/>").Ok()) << other.RootName;
            }
        }
    }
}

// The folder is new and empty, so the file named "none" cannot be there. The refusal must carry a
// message, and nothing may be printed before it.
TEST(FileKindTable, ASummaryOfAFileThatCannotBeReadIsTheReadersRefusal) {
    filetest::TempDir dir;
    for (const FileKindDef& k : FileKinds::All()) {
        if (k.Summarize == nullptr) {
            continue;
        }
        SCOPED_TRACE(k.Name);
        std::ostringstream out;
        FileSummary summary{out, {}};
        // The name gets an extension that fits the kind, with .xml for the kinds known by their
        // root.
        const std::string ext = k.Extensions[0] != nullptr ? k.Extensions[0] : ".xml";
        const FileResult r = k.Summarize(dir / ("none" + ext), summary);
        EXPECT_FALSE(r.Ok());
        EXPECT_FALSE(r.Message.empty());
        EXPECT_TRUE(out.str().empty()) << out.str();
    }
}

// A save option and its writer come together or not at all. Options must be unique, or one option
// would stand for two kinds; a find result of 0 means that the text starts with the given prefix.
TEST(FileKindTable, EverySaveOfTheRunnerHasItsWriterAndFailureLine) {
    std::set<std::string> options;
    for (const FileKindDef& k : FileKinds::All()) {
        if (k.SaveOption == nullptr) {
            EXPECT_EQ(nullptr, k.Save) << k.Name;
            continue;
        }
        SCOPED_TRACE(k.Name);
        EXPECT_TRUE(options.insert(k.SaveOption).second);
        EXPECT_EQ(0u, std::string(k.SaveOption).find("--save-"));
        EXPECT_NE(nullptr, k.Save);
        ASSERT_NE(nullptr, k.SaveFailed);
        EXPECT_EQ(0u, std::string(k.SaveFailed).find("Operation 'Save "));
    }
}

} // namespace
