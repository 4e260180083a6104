#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "FileTestUtil.h"
#include "files/CCitiesFile.h"
#include "files/CSafeFileWriter.h"
#include "files/XmlFile.h"

namespace {

using filetest::Slurp;
using filetest::Spit;

size_t FilesIn(const std::filesystem::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) {
        ++n;
    }
    return n;
}

TEST(SafeFileWriter, CommitReplacesTheTargetAndLeavesNoTemporary) {
    filetest::TempDir dir;
    const auto target = dir / "a.xml";
    Spit(target, "old contents");
    CSafeFileWriter w(target);
    ASSERT_TRUE(w.Open());
    w.Stream() << "new contents";
    EXPECT_EQ("old contents", Slurp(target)) << "the target changes only at the commit";
    ASSERT_TRUE(w.Commit()) << w.Error();
    EXPECT_EQ("new contents", Slurp(target));
    EXPECT_EQ(1u, FilesIn(dir.Path()));
}

TEST(SafeFileWriter, AFailedSaveLeavesTheOldFileByteForByte) {
    filetest::TempDir dir;
    const auto target = dir / "a.xml";
    const std::string old = "<?xml version=\"1.0\"?>\n<Ant_Cities>\xE2\x82\xAC</Ant_Cities>\n";
    Spit(target, old);

    // The stream breaks half way.
    FileResult r = WriteXmlFile(target, [](std::ostream& out) {
        out << "<?xml version";
        out.setstate(std::ios::badbit);
        return FileResult::Success();
    });
    EXPECT_EQ(FC_SAVE_FAILED, r.Code);
    EXPECT_EQ(old, Slurp(target));
    EXPECT_EQ(1u, FilesIn(dir.Path()));

    // The writer gives up half way.
    r = WriteXmlFile(target, [](std::ostream& out) {
        out << "<?xml version";
        return FileResult::Failure(FC_FAILED, "broken", FileMessageKind::ErrorBox);
    });
    EXPECT_EQ(FC_FAILED, r.Code);
    EXPECT_EQ("broken", r.Message);
    EXPECT_EQ(old, Slurp(target));
    EXPECT_EQ(1u, FilesIn(dir.Path()));

    // The writer throws.
    EXPECT_THROW(WriteXmlFile(target,
                              [](std::ostream& out) -> FileResult {
                                  out << "<?xml";
                                  throw std::runtime_error("boom");
                              }),
                 std::runtime_error);
    EXPECT_EQ(old, Slurp(target));
    EXPECT_EQ(1u, FilesIn(dir.Path()));
}

TEST(SafeFileWriter, ARefusedWriteNeverTouchesTheFile) {
    filetest::TempDir dir;
    const auto target = dir / "cities.xml";
    Spit(target, "previous");
    const CitiesTable two{{0, CVertex{0, "a", false, 0, 0}}, {1, CVertex{1, "b", false, 1, 1}}};
    const FileResult r = CCitiesFile::WriteFile(target, two, 1.0f);
    EXPECT_EQ(FC_INVALID_ARGUMENT, r.Code);
    EXPECT_EQ("previous", Slurp(target));
    EXPECT_EQ(1u, FilesIn(dir.Path()));
}

TEST(SafeFileWriter, MissingFolderOrAFolderAsTargetFailsWithoutAMessage) {
    filetest::TempDir dir;
    const CitiesTable three{
        {0, CVertex{0, "a", false, 0, 0}}, {1, CVertex{1, "b", false, 1, 1}}, {2, CVertex{2, "c", false, 0, 1}}};
    FileResult r = CCitiesFile::WriteFile(dir / "no/such/folder/c.xml", three, 1.0f);
    EXPECT_EQ(FC_SAVE_FAILED, r.Code);
    EXPECT_EQ(FileMessageKind::None, r.Kind);
    std::filesystem::create_directory(dir / "sub");
    r = CCitiesFile::WriteFile(dir / "sub", three, 1.0f);
    EXPECT_EQ(FC_SAVE_FAILED, r.Code);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
}

} // namespace
