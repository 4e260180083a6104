// The texts of the snapshot window: captions, list entries, the algorithm and ant texts.
#include <gtest/gtest.h>

#include "snapshot/CSnapshotTexts.h"

namespace {

// Flags are matched as whole values, not bit by bit: 3, the sum of 1 and 2, has no caption and
// gives an empty text, as does the unlisted 64. Flags 0 and 32 share one caption.
TEST(CSnapshotTexts, CaptionTable) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Snapshot of current state"},
        {1, "Snapshot on change of the best to date ant"},
        {2, "Snapshot of change of the worst to date ant"},
        {4, "Snapshot of seleced epoch"},
        {8, "Snapshot before reset"},
        {16, "Snapshot after mutation"},
        {32, "Snapshot of current state"},
        {3, ""},
        {64, ""},
    };
    for (const auto& [flags, caption] : cases) {
        EXPECT_EQ(caption, CSnapshotTexts::Caption(flags)) << flags;
    }
}

// Entries 0 to 9 are numbered ants and 10 to 15 have fixed names. An index on either side of that
// range, here -1 and 16, gives an empty text.
TEST(CSnapshotTexts, EntryTexts) {
    EXPECT_EQ("Ant 0", CSnapshotTexts::EntryText(0));
    EXPECT_EQ("Ant 9", CSnapshotTexts::EntryText(9));
    EXPECT_EQ("BestForIter", CSnapshotTexts::EntryText(10));
    EXPECT_EQ("BestToDate", CSnapshotTexts::EntryText(11));
    EXPECT_EQ("Best (Rst)", CSnapshotTexts::EntryText(12));
    EXPECT_EQ("WorstForIter", CSnapshotTexts::EntryText(13));
    EXPECT_EQ("WorstToDate", CSnapshotTexts::EntryText(14));
    EXPECT_EQ("Updated Colony", CSnapshotTexts::EntryText(15));
    EXPECT_EQ("", CSnapshotTexts::EntryText(16));
    EXPECT_EQ("", CSnapshotTexts::EntryText(-1));
}

TEST(CSnapshotTexts, AlgorithmTextWithFourDigits) {
    CGraphProps p;
    p.GraphName = "Ant System";
    p.Alpha = 1.23456;
    p.Beta = 2.0;
    p.Evap = 0.1;
    p.StartPher = 0.123456;
    p.CitiesExtent = 12.5f;
    EXPECT_EQ(" Ant System:\n   Alpha         1.235\n   Beta          2\n   Evap.         0.1\n"
              "   Start Pher. 0.1235\n   Cities Ext.  12.5\n",
              CSnapshotTexts::AlgorithmText(p));
}

// The start id picks the city that the ant text describes: 1 is Beta, and -1 matches neither
// vertex.
CAnt AntOnGraph(int32_t startId) {
    CAnt ant;
    ant.AntID = 7;
    ant.Curr_Epoch = 42;
    ant.TravelLength = 3.1415926;
    ant.Graph.AddVertex(CVertex{0, "Alpha", false, 0.123456f, 0.5f});
    ant.Graph.AddVertex(CVertex{1, "Beta", false, 0.75f, 0.987654f});
    ant.Graph.Props().StartID = startId;
    return ant;
}

// The travel length gets five digits (3.1415926 to 3.1416), the coordinates four (0.987654 to
// 0.9877). The name is put in as given after "Ant", hence "Ant Ant 3".
TEST(CSnapshotTexts, AntText) {
    EXPECT_EQ(" Ant BestForIter:\n  Ant ID 7\n  Epoch 42\n  Travel 3.1416\n  Start City Beta\n"
              "  Coords: X 0.75,\n                Y 0.9877\n",
              CSnapshotTexts::AntText("BestForIter", AntOnGraph(1)));
    // Without a start city only the id is given.
    EXPECT_EQ(" Ant Ant 3:\n  Ant ID 7\n", CSnapshotTexts::AntText("Ant 3", AntOnGraph(-1)));
}

// The tail is appended unchanged after a separator that differs by text. The colony's last
// argument only decides whether a space stands before the comma.
TEST(CSnapshotTexts, EpochTexts) {
    EXPECT_EQ(" Epoch 12:\n Source", CSnapshotTexts::SnapshotEpochText(12, ":\n Source"));
    EXPECT_EQ(" Epoch 12, :\n Source", CSnapshotTexts::AntEpochText(12, ":\n Source"));
    EXPECT_EQ(" Epoch 30 (After Pher Update), x", CSnapshotTexts::ColonyEpochText(30, "x", false));
    EXPECT_EQ(" Epoch 30 (After Pher Update) , x", CSnapshotTexts::ColonyEpochText(30, "x", true));
}

} // namespace
