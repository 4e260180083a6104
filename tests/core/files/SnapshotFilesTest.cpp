// The two files written for inspection only: the colony ants and one snapshot ant's graph.
#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ColonyFixture.h"
#include "engine/MutationReset.h"
#include "files/CAntGraphFile.h"
#include "files/CColonyAntsFile.h"
#include "files/XmlFile.h"
#include "TestContext.h"

namespace {

// Adds two helpers to the colony fixture: AntGraph writes one ant's graph as text, and Parse reads
// such text back, so the tests look at elements and attributes, not at raw strings.
class SnapshotFiles : public filetest::ColonyFileTest {
protected:
    // A failed load is recorded with EXPECT, since ASSERT needs a function returning void; the
    // caller then goes on with the document as it is.
    static pugi::xml_document Parse(const std::string& text) {
        pugi::xml_document doc;
        EXPECT_TRUE(LoadXml(doc, text, "x").Ok());
        return doc;
    }
    static std::string AntGraph(const CColony& snapshot, int32_t key) {
        // The algorithm list stays empty, while the other two are filled from the current
        // Settings(), not from the snapshot, apart from the mutation reset count.
        AttrList alg;
        AttrList mut;
        AttrList rst;
        WriteMutationSettings(Settings(), mut, snapshot.MutRstCnt);
        WriteResetSettings(Settings(), rst);
        std::ostringstream out;
        const FileResult r = CAntGraphFile::Write(out, snapshot, alg, mut, rst, key);
        EXPECT_TRUE(r.Ok()) << r.Message;
        return out.str();
    }
};

TEST_F(SnapshotFiles, ColonyAntsNamesAntsByPosition) {
    const CColony colony = MakeColony(10, 3);
    std::ostringstream out;
    ASSERT_TRUE(CColonyAntsFile::Write(out, colony, nullptr).Ok());
    const pugi::xml_document doc = Parse(out.str());
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ("Colony_Ants", root.name());
    EXPECT_STREQ("3", root.child("Algorithm").attribute("Epoch").value());
    EXPECT_STREQ("Ant System", root.child("Algorithm").attribute("Alg").value());
    const auto ants = ElementsByName(root, "Ant");
    // The file lists fifteen ants by slot, and index 12 is the slot of Ant_BestAfterReset.
    ASSERT_EQ(15u, ants.size());
    EXPECT_STREQ("Ant_BestAfterReset", ants[12].attribute("Name").value());
    EXPECT_STREQ("Ant_0", ants[0].attribute("Name").value());
    // Ten cities give eleven path entries, because the path returns to its start.
    EXPECT_EQ(11u, ChildCount(ants[11].child("Travel_Path")));
    // Mutations off: "MutAllowed" alone after the namespace declaration; Ant System: no parameters.
    const pugi::xml_node mut = root.child("Mutations");
    // pugixml has no notion of namespaces, so xmlns counts as an ordinary attribute and comes
    // first.
    EXPECT_STREQ("xmlns", mut.first_attribute().name());
    EXPECT_STREQ("MutAllowed", mut.first_attribute().next_attribute().name());
    EXPECT_FALSE(mut.first_attribute().next_attribute().next_attribute());
    EXPECT_FALSE(root.child("Alg_Params").first_attribute().next_attribute());
    EXPECT_STREQ("", root.child("Ants").first_attribute().value());
}

TEST_F(SnapshotFiles, AntGraphWalksTheTourFromTheStartCity) {
    const CColony snapshot = MakeColony(10, 4);
    for (int32_t key : {3, static_cast<int32_t>(Ant_BestAfterReset)}) {
        SCOPED_TRACE(key);
        const CAnt& ant = snapshot.AntAt(key);
        const pugi::xml_document doc = Parse(AntGraph(snapshot, key));
        const pugi::xml_node root = doc.document_element();
        EXPECT_STREQ(AntSlotName(key), root.child("Ant").attribute("AntName").value());
        EXPECT_EQ(std::to_string(ant.Curr_Epoch), root.child("Ant").attribute("Curr_Epoch").value());
        EXPECT_STREQ("10", root.child("Graph_Prop").attribute("CitesNum").value());
        const auto vertices = ElementsByName(root, "Vertex");
        ASSERT_EQ(10u, vertices.size());
        EXPECT_EQ(std::to_string(ant.Graph.Props().StartID), vertices[0].attribute("ID").value());
        std::set<std::string> seen;
        for (size_t i = 0; i < vertices.size(); ++i) {
            seen.insert(vertices[i].attribute("ID").value());
            const auto targets = ElementsByName(vertices[i], "Target");
            ASSERT_EQ(9u, targets.size());
            int traveled = 0;
            double sum = 0.0;
            std::string next;
            for (const auto& t : targets) {
                sum += t.attribute("Prob_of_choice").as_double();
                if (std::string(t.attribute("Traveled").value()) == "true") {
                    ++traveled;
                    next = t.attribute("ID").value();
                }
            }
            EXPECT_EQ(1, traveled);
            // The nine shares are rounded one by one, so their sum may miss 1 by a few units in
            // the last place.
            EXPECT_NEAR(1.0, sum, 1e-12);
            // The traveled edge has to lead to the vertex written next, and from the last vertex
            // back to the first, which closes the tour.
            const std::string expectedNext =
                i + 1 < vertices.size() ? vertices[i + 1].attribute("ID").value() : vertices[0].attribute("ID").value();
            EXPECT_EQ(expectedNext, next);
        }
        EXPECT_EQ(10u, seen.size());
    }
}

TEST_F(SnapshotFiles, UpdatedPheromoneComesFromTheColonyGraph) {
    CColony snapshot = MakeColony(10, 2);
    const CAnt& ant = snapshot.AntAt(0);
    const int32_t s = ant.Graph.Props().StartID;
    // Only the colony's graph changes here; the ant's graph keeps its value, so the two attributes
    // of the edge differ and show their sources.
    snapshot.Graph.SetPher(snapshot.Graph.OutBegin(s), 42.0);
    const pugi::xml_document doc = Parse(AntGraph(snapshot, 0));
    // The walk starts at s, so the first Target of the document is the first out-edge of s, the
    // one set to 42.
    const pugi::xml_node first = ElementsByName(doc, "Target").front();
    EXPECT_STREQ("42", first.attribute("Updated_Pher").value());
    EXPECT_EQ(FormatDouble(ant.Graph.Pher(ant.Graph.OutBegin(s))), first.attribute("Pher").value());
}

TEST_F(SnapshotFiles, AWalkThatDoesNotCloseStopsBeforeRepeatingACity) {
    CColony snapshot = MakeColony(10, 0);
    CColonyGraph& g = snapshot.Ant(0).Graph;
    g.Props().StartID = 0;
    // 0 -> 1 -> 2 -> 3 -> 1: a cycle that misses the start.
    g.SetTraveled(g.FindEdge(0, 1), true);
    g.SetTraveled(g.FindEdge(1, 2), true);
    g.SetTraveled(g.FindEdge(2, 3), true);
    g.SetTraveled(g.FindEdge(3, 1), true);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), CAntGraphFile::TourWalk(g));
    // A city without a traveled out-edge ends the walk.
    g.SetTraveled(g.FindEdge(3, 1), false);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), CAntGraphFile::TourWalk(g));
    // Several traveled: the last in list order counts.
    g.SetTraveled(g.FindEdge(0, 5), true);
    // City 0 now has traveled edges to 1 and to 5, and 5 comes later in its list, so the walk
    // leaves the old path at once.
    EXPECT_EQ(0, CAntGraphFile::TourWalk(g)[0]);
    EXPECT_EQ(5, CAntGraphFile::TourWalk(g)[1]);
    // No tour at all: the start city alone; a start outside the graph: nothing.
    CColonyGraph fresh = snapshot.Graph;
    fresh.Props().StartID = 4;
    EXPECT_EQ((std::vector<int32_t>{4}), CAntGraphFile::TourWalk(fresh));
    // The ten cities have indexes 0 to 9, so 40 is outside.
    fresh.Props().StartID = 40;
    EXPECT_TRUE(CAntGraphFile::TourWalk(fresh).empty());
    // The writer has to emit one vertex per step of the walk, also when the walk is cut short.
    EXPECT_EQ(CAntGraphFile::TourWalk(g).size(), ElementsByName(Parse(AntGraph(snapshot, 0)), "Vertex").size());
}

TEST_F(SnapshotFiles, AnAbsentAntIsRefused) {
    const CColony snapshot = MakeColony(10, 1);
    std::ostringstream out;
    // Slots run from 0 to 14, so 15 is the first key without an ant.
    const FileResult r = CAntGraphFile::Write(out, snapshot, {}, {}, {}, 15);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(FileMessageKind::ErrorBox, r.Kind);
}

TEST_F(SnapshotFiles, MutationSettingsAreThoseGiven) {
    const CColony snapshot = MakeColony(10, 1);
    // The setting changes after the colony is made, so a true in the file comes from Settings() at
    // the time of writing. MutRate appears because mutations are on.
    Settings().MutAllowed = true;
    const pugi::xml_document doc = Parse(AntGraph(snapshot, 1));
    EXPECT_STREQ("true", doc.document_element().child("Mutations").attribute("MutAllowed").value());
    EXPECT_STREQ("0.3", doc.document_element().child("Mutations").attribute("MutRate").value());
}

} // namespace
