#include <string>

#include <gtest/gtest.h>

#include "files/CDataFolders.h"

namespace {

struct FolderCase {
    const char* executable;
    const char* subfolder;
    const char* proposed; // "" when no folder is proposed
};

TEST(DataFolders, ProposesTheMyrvexFolderNearestToTheRoot) {
    const FolderCase cases[] = {
        {"/opt/Tools/MyrvexLab/bin/myrvex", "Graphs", "/opt/Tools/MyrvexLab/Graphs"},
        {"/opt/Tools/bin/myrvex", "Graphs", ""},
        {"/home/ann/Myrvex/myrvex", "Cities", "/home/ann/Myrvex/Cities"},
        {"/home/ann/Myrvex/build/Myrvex-1.0/bin/myrvex", "Ants", "/home/ann/Myrvex/Ants"},
        {"/home/ann/OldMyrvexCopy/x/y/myrvex", "ConfigGraphs", "/home/ann/OldMyrvexCopy/ConfigGraphs"},
        {"/home/ann/myrvex/bin/myrvex", "Charts", ""}, // letter case counts
        {"/home/ann/MYRVEX/bin/myrvex", "Charts", ""},
        {"/usr/bin/Myrvex", "Graphs", ""}, // only the folder is searched, not the file name
        {"/Myrvex/myrvex", "AntGraphs", "/Myrvex/AntGraphs"},
        {"/srv/Myrvex", "Graphs", ""},
        {"myrvex", "Graphs", ""},
        {"", "Graphs", ""},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.executable);
        EXPECT_EQ(CDataFolders::Propose(c.executable, c.subfolder), std::string(c.proposed));
    }
}

TEST(DataFolders, TheNameAtTheEndOfTheFolderGetsASlash) {
    // "Myrvex" in the last folder's name with no "/" after it: the slash is appended.
    EXPECT_EQ(CDataFolders::Propose("/data/TheMyrvex/run", "Graphs"), "/data/TheMyrvex/Graphs");
    EXPECT_EQ(CDataFolders::Propose("/data/Myrvex2/run", "Charts"), "/data/Myrvex2/Charts");
}

} // namespace
