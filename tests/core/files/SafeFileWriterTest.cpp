/*
 * Checks that saving to a file is all or nothing. CSafeFileWriter is driven directly where a test
 * must look between Open and Commit; elsewhere the saves go through WriteXmlFile or
 * CCitiesFile::WriteFile, which report a FileResult. The usual path is to seed a target in a fresh
 * TempDir, save over it, then read it back and count the folder's entries, where 1 means that no
 * temporary file stayed behind. The later tests turn to symbolic links, permissions and file
 * owners.
 */
#include <filesystem>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "FileTestUtil.h"
#include "files/CCitiesFile.h"
#include "files/CSafeFileWriter.h"
#include "files/XmlFile.h"

namespace {

using filetest::Slurp;
using filetest::Spit;

// Counts the direct entries of a folder, subfolders and links included, so a leftover temporary
// file shows up whatever its name is.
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
        // The callback reports success although the stream is broken, so FC_SAVE_FAILED can come
        // only from a check of the stream itself.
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
                                  // The exception passes through to the caller, so the temporary
                                  // file has to be removed while the stack unwinds.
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
    // A file cannot be renamed over a folder, so the save has to fail and leave the folder
    // standing.
    std::filesystem::create_directory(dir / "sub");
    r = CCitiesFile::WriteFile(dir / "sub", three, 1.0f);
    EXPECT_EQ(FC_SAVE_FAILED, r.Code);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
}

} // namespace

namespace {

namespace fs = std::filesystem;

// Saves plain text through the same path as the XML files; the text needs no markup, since
// WriteXmlFile leaves the content to the callback.
FileResult WriteText(const fs::path& target, const std::string& text) {
    return WriteXmlFile(target, [&](std::ostream& out) {
        out << text;
        return FileResult::Success();
    });
}

TEST(SafeFileWriter, ALinkPlantedAtATemporaryNameIsNeverFollowed) {
    filetest::TempDir dir;
    const auto victim = dir / "victim";
    Spit(victim, "precious");
    const auto target = dir / "a.xml";
    // Links at every name a predictable scheme (target, pid, counter) would pick.
    for (int i = 0; i <= 64; ++i) {
        fs::create_symlink(victim, dir / ("a.xml.tmp" + std::to_string(::getpid()) + "_" + std::to_string(i)));
    }
    CSafeFileWriter w(target);
    ASSERT_TRUE(w.Open()) << w.Error();
    // The temporary file sits in the target's own folder, because a rename replaces a file in one
    // step only within one file system.
    EXPECT_EQ(target.parent_path(), w.TempPath().parent_path());
    EXPECT_FALSE(fs::is_symlink(w.TempPath()));
    w.Stream() << "new";
    ASSERT_TRUE(w.Commit()) << w.Error();
    EXPECT_EQ("precious", Slurp(victim));
    EXPECT_EQ("new", Slurp(target));
}

TEST(SafeFileWriter, TwoWritersOfOneTargetGetDifferentTemporaryFiles) {
    filetest::TempDir dir;
    CSafeFileWriter a(dir / "a.xml");
    CSafeFileWriter b(dir / "a.xml");
    ASSERT_TRUE(a.Open());
    ASSERT_TRUE(b.Open());
    EXPECT_NE(a.TempPath(), b.TempPath());
    // The mask drops the set-id and sticky bits, and what remains has to be exactly 0600.
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, fs::status(a.TempPath()).permissions() & fs::perms::all)
        << "nobody else may open the data while they are written";
}

TEST(SafeFileWriter, AWriteProtectedTargetIsRefusedAndKept) {
    filetest::TempDir dir;
    const auto target = dir / "a.xml";
    Spit(target, "old");
    // The mode is 0444. A rename asks for write access to the folder, not to the file, so the
    // refusal has to come from a check of the target itself.
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const FileResult r = WriteText(target, "new");
    EXPECT_EQ(FC_SAVE_FAILED, r.Code);
    EXPECT_EQ(FileMessageKind::None, r.Kind) << "the command's failure message is the one shown";
    EXPECT_NE(std::string::npos, r.Message.find("a.xml"));
    EXPECT_EQ("old", Slurp(target));
    EXPECT_EQ(1u, FilesIn(dir.Path()));
}

TEST(SafeFileWriter, AReplacedFileKeepsItsPermissions) {
    filetest::TempDir dir;
    const auto target = dir / "a.xml";
    Spit(target, "old");
    // The mode is 0620, which differs from the 0600 of a temporary file, so it has to be carried
    // over from the old file.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write;
    fs::permissions(target, mode, fs::perm_options::replace);
    ASSERT_TRUE(WriteText(target, "new").Ok());
    EXPECT_EQ("new", Slurp(target));
    EXPECT_EQ(mode, fs::status(target).permissions() & fs::perms::mask);
}

TEST(SafeFileWriter, ALinkTargetIsWrittenThrough) {
    filetest::TempDir dir;
    fs::create_directory(dir / "real");
    const auto real = dir / "real" / "data.xml";
    Spit(real, "old");
    const auto link = dir / "link.xml";
    fs::create_symlink(fs::path("real") / "data.xml", link); // relative to the link's folder
    ASSERT_TRUE(WriteText(link, "new").Ok());
    // A plain rename onto the link would replace the link and leave the real file old.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ("new", Slurp(real));
    EXPECT_EQ(1u, FilesIn(dir / "real"));

    // A dangling link creates the file it points to.
    const auto dangling = dir / "dangling.xml";
    fs::create_symlink(dir / "real" / "fresh.xml", dangling);
    ASSERT_TRUE(WriteText(dangling, "fresh").Ok());
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ("fresh", Slurp(dir / "real" / "fresh.xml"));
}

TEST(SafeFileWriter, AnotherUsersLinkInAStickyWorldWritableFolderIsNotFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a link to another user needs root";
    }
    constexpr uid_t kOther = 65534;
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    };
    // Only the first row is refused. It needs a folder that is sticky and writable by others, and
    // a link whose owner is neither the caller nor the folder's owner. Each other row changes one
    // of these: the link's owner is the caller, the folder's owner is also the link's, the sticky
    // bit is gone (0777), or others may not write (01755).
    const Case cases[] = {
        {"another user's link in a sticky shared folder", 01777, 0, kOther, false},
        {"the caller's own link there", 01777, 0, 0, true},
        {"a link of the folder's owner", 01777, kOther, kOther, true},
        {"a shared folder that is not sticky", 0777, 0, kOther, true},
        {"a sticky folder only its owner writes to", 01755, 0, kOther, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        filetest::TempDir dir;
        const auto victim = dir / "victim";
        Spit(victim, "precious");
        const auto shared = dir / "shared";
        fs::create_directory(shared);
        // The mode is set by chmod because creating the folder applies the umask, which would
        // usually take away the write bits for others.
        ASSERT_EQ(0, ::chmod(shared.c_str(), c.folderMode));
        ASSERT_EQ(0, ::chown(shared.c_str(), c.folderOwner, 0));
        const auto link = shared / "a.xml";
        fs::create_symlink(victim, link);
        // lchown changes the link itself, where chown would follow it and give the victim away.
        ASSERT_EQ(0, ::lchown(link.c_str(), c.linkOwner, 0));

        CSafeFileWriter w(link);
        EXPECT_EQ(c.followed, w.Open()) << w.Error();
        if (c.followed) {
            w.Stream() << "new";
            ASSERT_TRUE(w.Commit()) << w.Error();
            EXPECT_EQ("new", Slurp(victim));
        } else {
            EXPECT_NE(std::string::npos, w.Error().find("another user")) << w.Error();
            EXPECT_NE(std::string::npos, w.Error().find(link.string())) << w.Error();
            EXPECT_EQ("precious", Slurp(victim));
            EXPECT_EQ(1u, FilesIn(shared)) << "no temporary file is left beside the link";
        }
        EXPECT_TRUE(fs::is_symlink(link));
    }

    // A chain is checked link by link: a proper link leading to a planted one is refused too.
    filetest::TempDir dir;
    Spit(dir / "victim", "precious");
    fs::create_directory(dir / "shared");
    ASSERT_EQ(0, ::chmod((dir / "shared").c_str(), 01777));
    fs::create_symlink(dir / "victim", dir / "shared" / "planted");
    ASSERT_EQ(0, ::lchown((dir / "shared" / "planted").c_str(), kOther, 0));
    // This link belongs to the caller and lies outside the shared folder, so checking the first
    // link alone would let the save through. The message has to name the second link, the one
    // refused.
    fs::create_symlink(dir / "shared" / "planted", dir / "mine.xml");
    const FileResult r = WriteText(dir / "mine.xml", "new");
    EXPECT_EQ(FC_SAVE_FAILED, r.Code);
    EXPECT_NE(std::string::npos, r.Message.find("planted")) << r.Message;
    EXPECT_EQ("precious", Slurp(dir / "victim"));
}

} // namespace
