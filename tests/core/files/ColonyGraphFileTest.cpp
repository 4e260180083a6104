/*
 * Checks that a colony's state survives being written as XML text and read back: graph, ants,
 * counters, algorithm and the process-wide settings. The usual path is to build a colony, write it
 * to a string, perhaps edit that string, and load it into a Live through Read and then Commit.
 * Round trips compare bit patterns or the complete text, while edited files show what the reader
 * accepts, replaces or refuses. Loading also changes the settings, so a test that must show where
 * a value came from resets or alters them between writing and loading.
 */
#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ColonyFixture.h"
#include "FileTestUtil.h"
#include "TableTexts.h"
#include "engine/CMMASTravel.h"
#include "engine/LocalSearch.h"
#include "engine/MutationReset.h"
#include "files/CColonyGraphFile.h"
#include "files/XmlFile.h"
#include "TestContext.h"

namespace {

using filetest::AntSignature;
using filetest::CFakeParamTravel;
using filetest::GraphSignature;

class ColonyGraphFile : public filetest::ColonyFileTest {
protected:
    // The objects a load may replace, kept together so that a test can inspect them afterwards.
    // Targets gives Commit access to these very members, so the Live must outlive the call.
    struct Live {
        CColonyGraph cityGraph;
        CitiesTable cities;
        std::unique_ptr<CASTravelBase> alg;
        CColony colony = TestColony();
        ColonyGraphTargets Targets() {
            return ColonyGraphTargets{cityGraph, cities, alg, colony};
        }
    };

    // The check is an EXPECT because an ASSERT returns without a value and cannot stand in a
    // function that returns a string. After a failed write the test goes on with whatever text was
    // produced.
    static std::string Write(const CColony& colony, const CASTravelBase* alg) {
        std::ostringstream out;
        const FileResult r = CColonyGraphFile::Write(out, colony, alg);
        EXPECT_TRUE(r.Ok()) << r.Message;
        return out.str();
    }

    static FileResult Load(const std::string& file, Live& live) {
        ColonyGraphData data;
        // The registry has to be in place before Read, which looks up the algorithm name found in
        // the file; without the fake entry, files naming "Fake Param System" would be refused.
        data.Algorithms = &WithFake();
        FileResult r = CColonyGraphFile::Read(file, data);
        // A file that Read refuses never reaches Commit, so the live objects are not touched.
        // Commit can fail as well, and its result goes back to the test in the same way.
        if (!r.Ok()) {
            return r;
        }
        return CColonyGraphFile::Commit(std::move(data), live.Targets());
    }

    // Gives the mutation, reset, statistics and ranking settings values to recognise after a load.
    // Several have no short exact decimal form: 0.1 + 0.2 is stored as 0.30000000000000004, so a
    // writer that dropped digits would return a different double.
    static void SetRichSettings() {
        ProcessSettings& s = Settings();
        s.MutAllowed = true;
        s.MutMinPher = 0.125;
        s.MutMaxPher = 11.0 / 3.0;
        s.MutPeriod = 7;
        s.MutRndTrsh = 0.3;
        s.MutRate = 0.1;
        s.MutStrength = 0.9;
        s.MutRstTrsh = 2;
        s.RstAllowed = true;
        s.RstTrsh = 3;
        s.RstCntTrsh = 4;
        s.RstAction = RST_END_RUN;
        s.StatMask = 0x25;
        s.BranchTrsh = 0.123456789;
        s.RasNmb = 9;
        s.RasFactor = 0.1 + 0.2;
    }
};

TEST_F(ColonyGraphFile, APausedColonyReadBackRestoresEverythingBitForBit) {
    SetRichSettings();
    CColony colony = MakeColony(12, 7, CFakeParamTravel::Name);
    // The counters get values that differ from each other and from the 7 epochs run, so two
    // attributes swapped in the writer or reader would show up in the checks below.
    colony.Init_Epoch = 2;
    colony.LastReset = 5;
    colony.NumOfResets = 3;
    colony.MutRstCnt = 1;
    CFakeParamTravel alg;
    const ProcessSettings written = Settings();
    const std::string file = Write(colony, &alg);

    // Puts the defaults back after the expected values were copied to written. What the checks
    // find in the settings afterwards can then only have come from the file.
    ResetProcessSettings();
    Live live;
    live.colony.StagnationCount = 4; // never saved: the count of the colony loaded over survives
    const FileResult r = Load(file, live);
    ASSERT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ(4, live.colony.StagnationCount);

    // Graph: vertices, and every edge's distance, pheromone and traveled flag.
    CColonyGraph expectedGraph = colony.Graph;
    // A loaded city graph has no visited vertex, whereas the colony that ran may have some. The
    // flags are cleared on a copy, so the source colony stays as it was written.
    for (int32_t i = 0; i < expectedGraph.VertexCount(); ++i) {
        expectedGraph.SetVisited(i, false);
    }
    EXPECT_EQ(GraphSignature(expectedGraph), GraphSignature(live.colony.Graph));
    EXPECT_EQ(GraphSignature(expectedGraph), GraphSignature(live.cityGraph));
    ASSERT_EQ(12u, live.cities.size());
    EXPECT_EQ(colony.Graph.Vertex(3).name, live.cities.at(3).name);
    EXPECT_FALSE(live.cities.at(3).visited);

    // Counters.
    EXPECT_EQ(7, live.colony.Curr_Epoch);
    EXPECT_EQ(2, live.colony.Init_Epoch);
    EXPECT_EQ(5, live.colony.LastReset);
    EXPECT_EQ(3, live.colony.NumOfResets);
    EXPECT_EQ(500, live.colony.MaxRun);

    // Ants: id, start city (also current), epoch, length, path.
    ASSERT_EQ(15u, live.colony.Ants.size());
    for (const auto& [key, ant] : colony.Ants) {
        SCOPED_TRACE(key);
        CAnt expected = ant;
        // The file brings back a start city but no separate current city, so a loaded ant stands
        // at its start. The expected copy is moved there before the signatures are compared.
        expected.CurrCity = ant.StartCity;
        EXPECT_EQ(AntSignature(expected, false), AntSignature(live.colony.AntAt(key), false));
    }
    // Named ants: their own pheromone and traveled flags on every edge, every vertex visited.
    for (int32_t key = Ant_LastIterBest; key <= Ant_WorstToDate; ++key) {
        SCOPED_TRACE(key);
        const CColonyGraph& mine = colony.AntAt(key).Graph;
        const CColonyGraph& read = live.colony.AntAt(key).Graph;
        ASSERT_EQ(mine.EdgeCount(), read.EdgeCount());
        for (int32_t e = 0; e < mine.EdgeCount(); ++e) {
            // Pheromone is compared by its bits, since an ordinary comparison takes 0.0 and -0.0
            // as equal. The ASSERT stops at the first differing edge instead of reporting every
            // one.
            ASSERT_EQ(std::bit_cast<uint64_t>(mine.Pher(e)), std::bit_cast<uint64_t>(read.Pher(e)));
            ASSERT_EQ(mine.Traveled(e), read.Traveled(e));
            ASSERT_EQ(mine.Dist(e), read.Dist(e));
        }
        for (int32_t i = 0; i < read.VertexCount(); ++i) {
            EXPECT_TRUE(read.Visited(i));
        }
        EXPECT_EQ(live.colony.AntAt(key).AntID, read.Props().GraphID);
        EXPECT_EQ(live.colony.AntAt(key).StartCity, read.Props().StartID);
    }
    // The working ant the last iteration's best came from sees that ant's graph.
    const CAnt& best = live.colony.AntAt(Ant_LastIterBest);
    EXPECT_EQ(GraphSignature(best.Graph), GraphSignature(live.colony.AntAt(best.AntID).Graph));

    // Algorithm and settings.
    ASSERT_TRUE(live.alg);
    EXPECT_EQ(CFakeParamTravel::Name, live.alg->GetName());
    const ProcessSettings& s = Settings();
    // These two values pass through the fake algorithm's own WriteParams and ReadParams; the ones
    // after them belong to the mutation, reset and statistics elements.
    EXPECT_EQ(written.RasNmb, s.RasNmb);
    EXPECT_EQ(written.RasFactor, s.RasFactor);
    EXPECT_EQ(written.MutAllowed, s.MutAllowed);
    EXPECT_EQ(written.MutMaxPher, s.MutMaxPher);
    EXPECT_EQ(written.MutPeriod, s.MutPeriod);
    EXPECT_EQ(colony.MutRstCnt, live.colony.MutRstCnt);
    EXPECT_EQ(written.RstAllowed, s.RstAllowed);
    EXPECT_EQ(written.RstCntTrsh, s.RstCntTrsh);
    EXPECT_EQ(RST_END_RUN, s.RstAction);
    EXPECT_EQ(0x25, s.StatMask);
    EXPECT_EQ(0.123456789, s.BranchTrsh);
}

TEST_F(ColonyGraphFile, LoadedAndSavedAgainWithoutRunningGivesTheSameFile) {
    SetRichSettings();
    CColony colony = MakeColony(10, 4);
    colony.MutRstCnt = 1;
    CASTravel alg;
    const std::string first = Write(colony, &alg);
    Live live;
    ASSERT_TRUE(Load(first, live).Ok());
    // Comparing the whole text also covers values that no single check names, and the order and
    // number format of the output. The algorithm written the second time is the one the load
    // created, so its name and parameters have to match too.
    EXPECT_EQ(first, Write(live.colony, live.alg.get()));
}

TEST_F(ColonyGraphFile, TheRunGoesOnFromTheSavedEpochAsIfNeverSaved) {
    CColony original = MakeColony(15, 6);
    CASTravel alg;
    const std::string file = Write(original, &alg);
    Live live;
    ASSERT_TRUE(Load(file, live).Ok());

    // Both runs must draw the same random numbers. The engines' state is copied here, after the
    // load, then the original's five epochs advance it, and the copy is put back before the loaded
    // colony runs. Without that, the two colonies would part at the first draw.
    const RandomEngines engines = Engines();
    CEpochStep a;
    for (int i = 0; i < 5; ++i) {
        a.Run(original, alg);
    }
    Engines() = engines;
    // A second step object keeps anything the first one may have gathered away from the loaded
    // colony's run.
    CEpochStep b;
    for (int i = 0; i < 5; ++i) {
        b.Run(live.colony, *live.alg);
    }
    // Six epochs were saved and five more run, so the counter must continue to 11 and not start
    // again from zero.
    EXPECT_EQ(11, live.colony.Curr_Epoch);
    EXPECT_EQ(GraphSignature(original.Graph), GraphSignature(live.colony.Graph));
    for (const auto& [key, ant] : original.Ants) {
        SCOPED_TRACE(key);
        EXPECT_EQ(AntSignature(ant, false), AntSignature(live.colony.AntAt(key), false));
    }
}

TEST_F(ColonyGraphFile, TwoVerticesAreNotWritten) {
    CColony colony = TestColony();
    colony.Graph.AddVertex(CVertex{0, "a", false, 0, 0});
    colony.Graph.AddVertex(CVertex{1, "b", false, 1, 0});
    std::ostringstream out;
    // The refusal has to come before the first byte goes out: the stream is still empty
    // afterwards, so a caller is not left with half a file.
    EXPECT_EQ(FC_INVALID_ARGUMENT, CColonyGraphFile::Write(out, colony, nullptr).Code);
    EXPECT_TRUE(out.str().empty());
}

TEST_F(ColonyGraphFile, SettingsOffInTheFileLeaveTheSettingsInForce) {
    const CColony colony = MakeColony(10, 1);
    // Written under the default settings and without an algorithm. The mutation and reset elements
    // then hold just their flag and no thresholds, and the parameter element is empty, which the
    // three searches below confirm.
    const std::string file = Write(colony, nullptr); // mutations and resets off
    EXPECT_NE(std::string::npos, file.find("<Mutations xmlns=\"\" MutAllowed=\"false\" />"));
    EXPECT_NE(std::string::npos, file.find("<Reset xmlns=\"\" RstAllowed=\"false\" />"));
    EXPECT_NE(std::string::npos, file.find("<Alg_Params xmlns=\"\" />"));
    // Settings are switched on only after the file was written. A flag of false in the file means
    // that it has nothing to say about that group, so the live mutation and reset values stay,
    // while StatMask goes from 0x25 to the file's 0x01.
    SetRichSettings();
    const ProcessSettings before = Settings();
    Live live;
    ASSERT_TRUE(Load(file, live).Ok());
    EXPECT_TRUE(Settings().MutAllowed);
    EXPECT_EQ(before.MutPeriod, Settings().MutPeriod);
    EXPECT_TRUE(Settings().RstAllowed);
    EXPECT_EQ(before.RstAction, Settings().RstAction);
    EXPECT_EQ(0x01, Settings().StatMask) << "the statistics settings are always taken";
}

TEST_F(ColonyGraphFile, AntsAreKeyedByPositionAndMissingWorkingAntsStartAfresh) {
    const CColony colony = MakeColony(10, 3);
    std::string file = Write(colony, nullptr);
    // Drop the Travel_Path of the second ant: it is skipped, its key left to a fresh ant.
    const auto second = file.find("<Ant xmlns=\"\" ID=\"1\"");
    ASSERT_NE(std::string::npos, second);
    const auto pathStart = file.find("<Travel_Path>", second);
    // The search returns where the closing tag begins, so its length is added to erase the tag as
    // well and keep the XML well formed.
    const auto pathEnd = file.find("</Travel_Path>", pathStart) + std::string("</Travel_Path>").size();
    file.erase(pathStart, pathEnd - pathStart);
    Live live;
    ASSERT_TRUE(Load(file, live).Ok());
    // The replacement ant has the key's own number, no tour length yet and a path of a single
    // city, the state of an ant about to start a tour.
    const CAnt& fresh = live.colony.AntAt(1);
    EXPECT_EQ(1, fresh.AntID);
    EXPECT_EQ(kNoTourLength, fresh.TravelLength);
    EXPECT_EQ(1u, fresh.Travel_Path.size());
    // Twenty characters are enough to recognise the ant. In "ant 2 4 4 3 ", for example, the
    // number, start city, current city and epoch take twelve, which leaves eight digits of the
    // length. The third ant must still be under key 2 and not move up into the gap.
    EXPECT_EQ(AntSignature(colony.AntAt(2), false).substr(0, 20),
              AntSignature(live.colony.AntAt(2), false).substr(0, 20));
    // And the colony runs.
    CEpochStep step;
    // The file was written with a null algorithm, yet live.alg can be used here: the load creates
    // it from the algorithm name kept with the colony.
    EXPECT_NO_THROW(step.Run(live.colony, *live.alg));
}

TEST_F(ColonyGraphFile, SkeletonEdgesAndEdgesNamingNoEdge) {
    const CColony colony = MakeColony(10, 2);
    std::string file = Write(colony, nullptr);
    // Vertex 0's first edge goes to vertex 1; make it name vertex 0 itself: no such edge.
    const auto v0 = file.find("<Vertex xmlns=\"\" ID=\"0\"");
    const auto target = file.find("Target=\"1\"", v0);
    // Both texts are ten characters long and only the digit changes. Vertex 0 now has an edge to
    // itself and none to vertex 1.
    file.replace(target, 10, "Target=\"0\"");
    // The edge 0 -> 1 keeps no distance a run could weigh: the file is refused, naming it.
    Live live;
    const FileResult r = Load(file, live);
    EXPECT_EQ(FC_FAILED, r.Code);
    EXPECT_EQ(FileMessageKind::PlainBox, r.Kind);
    EXPECT_EQ("'Vertex' 0 has no 'Edge' with 'Target' = \"1\": every city needs an edge with its distance to every "
              "other city",
              r.Message);
    // The Live began with an empty graph, and a refused file must not leave part of its vertices
    // there.
    EXPECT_EQ(0, live.colony.Graph.VertexCount());
}

TEST_F(ColonyGraphFile, RefusalsChangeNothing) {
    SetRichSettings();
    const CColony colony = MakeColony(10, 2, CFakeParamTravel::Name);
    CFakeParamTravel alg;
    const std::string good = Write(colony, &alg);
    // One edit of a good file and the message it must lead to. Only the first occurrence of from
    // is replaced, so a case that edits an ant, edge or vertex spoils just one of them.
    struct Case {
        const char* name;
        std::string from, to;
        std::string message;
    };
    // Some limits depend on other values in the same file. The highest Curr_Epoch is 2147483647 -
    // 500 = 2147483147, which leaves room for the file's MaxRun of 500 epochs without overflow. In
    // the case of the outside start city the old digits stay behind the inserted 99, so a start
    // city of 4 becomes 994.
    const Case cases[] = {
        {"alg letter case", "Alg=\"Fake Param System\"", "Alg=\"fake param system\"",
         "Unknown Algorithm Name\n'Colony' attribute 'Alg' = \"fake param system\" names none of 'Ant System', "
         "'Elitist Ant System', 'Ranked Ant System', 'Min-Max Ant System', 'Best-Worst Ant System', 'Ant Colony "
         "System'"},
        {"two cities", "Cities_Number=\"10\"", "Cities_Number=\"2\"", "Not enough nodes in saved graph"},
        {"four billion cities", "Cities_Number=\"10\"", "Cities_Number=\"4294967295\"",
         "Too many nodes in saved graph"},
        {"negative cities", "Cities_Number=\"10\"", "Cities_Number=\"-10\"",
         "Exception occured...\n'Colony' attribute 'Cities_Number' = \"-10\" is not a whole number from 0 to "
         "4294967295"},
        {"a fraction", "Curr_Epoch=\"2\"", "Curr_Epoch=\"2.5\"",
         "Exception occured...\n'Colony' attribute 'Curr_Epoch' = \"2.5\" is not a whole number from -2147483648 "
         "to 2147483647"},
        {"infinite beta", "Beta=\"", "Beta=\"inf\" Old=\"",
         "Exception occured...\n'Graph_Prop' attribute 'Beta' = \"inf\" is not a finite number"},
        {"letters for a distance", " Dist=\"", " Dist=\"abc\" Old=\"",
         "Exception occured...\n'Edge' attribute 'Dist' = \"abc\" is not a finite number"},
        {"escape bytes in a value", " Dist=\"", " Dist=\"\x1b[2J\" Old=\"",
         "Exception occured...\n'Edge' attribute 'Dist' = \"\\x1b[2J\" is not a finite number"},
        {"count differs", "Cities_Number=\"10\"", "Cities_Number=\"11\"", "Not Enough tags 'City'in the XML file"},
        {"MaxRun zero", "MaxRun=\"500\"", "MaxRun=\"0\"", "Fail to read 'Colony'"},
        {"negative epoch", "Curr_Epoch=\"2\"", "Curr_Epoch=\"-2\"", "Fail to read 'Colony'"},
        {"ranks beyond the ants", "RasNmb=\"9\"", "RasNmb=\"12\"",
         "Can't read alg params\n'RasNmb' = 12 ranks more ants than the 11 there are"},
        {"mutation period zero", "MutPeriod=\"7\"", "MutPeriod=\"0\"",
         "'Mutations' attribute 'MutPeriod' = \"0\" is not allowed: 1..1000"},
        {"epoch at the top of the range", "Curr_Epoch=\"2\"", "Curr_Epoch=\"2147483647\"",
         "'Colony' attribute 'Curr_Epoch' = \"2147483647\" is not allowed: a whole number from 0 to 2147483147"},
        {"two billion epochs a run", "MaxRun=\"500\"", "MaxRun=\"2000000000\"",
         "'Colony' attribute 'MaxRun' = \"2000000000\" is not allowed: a whole number from 1 to 1000000"},
        // The old value stays behind as an attribute nobody reads.
        {"zero distance", " Dist=\"", " Dist=\"0\" Old=\"",
         "'Edge' attribute 'Dist' = \"0\" is not allowed: a number from 1e-09 to 1e+09"},
        {"negative distance", " Dist=\"", " Dist=\"-1\" Old=\"",
         "'Edge' attribute 'Dist' = \"-1\" is not allowed: a number from 1e-09 to 1e+09"},
        {"distance near infinity", " Dist=\"", " Dist=\"1e308\" Old=\"",
         "'Edge' attribute 'Dist' = \"1e308\" is not allowed: a number from 1e-09 to 1e+09"},
        {"negative tour length", "Travel_Length=\"", "Travel_Length=\"-5\" Old=\"",
         "'Ant' attribute 'Travel_Length' = \"-5\" is not allowed: a number from 0 to 1.7976931348623157e+308"},
        // A run would report and compare the length of a tour the ant never made.
        {"length of another tour", "Travel_Length=\"", "Travel_Length=\"1\" Old=\"",
         "'Ant' attribute 'Travel_Length' = \"1\" is not allowed: the length of the tour in its 'Travel_Path', " +
             FormatDouble(colony.AntAt(0).TravelLength) + " (ant 'Ant_0')"},
        // Every reset would set all pheromone to it.
        {"negative start pheromone", "StartPher=\"", "StartPher=\"-5\" Old=\"",
         "'Graph_Prop' attribute 'StartPher' = \"-5\" is not allowed: a number above 0 up to 707106766848"},
        {"no start pheromone", "StartPher=\"", "StartPher=\"0\" Old=\"",
         "'Graph_Prop' attribute 'StartPher' = \"0\" is not allowed: a number above 0 up to 707106766848"},
        // The writer takes the colony's algorithm from the graph's name.
        {"graph name of another algorithm", "GraphName=\"Fake Param System\"", "GraphName=\"Ant Colony System\"",
         "'Graph_Prop' attribute 'GraphName' = \"Ant Colony System\" is not allowed: the colony's algorithm, "
         "\"Fake Param System\" ('Colony' attribute 'Alg')"},
        {"graph name of no algorithm", "GraphName=\"Fake Param System\"", "GraphName=\"Bogus\"",
         "Unknown Algorithm Name\n'Graph_Prop' attribute 'GraphName' = \"Bogus\" names none of 'Ant System', "
         "'Elitist Ant System', 'Ranked Ant System', 'Min-Max Ant System', 'Best-Worst Ant System', 'Ant Colony "
         "System'"},
        {"huge alpha", "Alpha=\"1.5\"", "Alpha=\"1e308\"",
         "'Graph_Prop' attribute 'Alpha' = \"1e308\" is not allowed: a number from 0.2 to 5"},
        {"negative evaporation", "Evap=\"0.2\"", "Evap=\"-0.1\"",
         "'Graph_Prop' attribute 'Evap' = \"-0.1\" is not allowed: a number from 0 to 0.8"},
        {"negative coordinate", " X=\"", " X=\"-1\" Old=\"",
         "'Vertex' attribute 'X' = \"-1\" is not allowed: a number from 0 to 100"},
        {"nan mutation rate", "MutRate=\"0.1\"", "MutRate=\"nan\"",
         "Can't read alg params\n'MutRate' = nan is not a finite number"},
        {"bad reset threshold", "RstTrsh=\"3\"", "RstTrsh=\"three\"",
         "Can't read alg params\n'Reset' attribute 'RstTrsh' = \"three\" is not a whole number"},
        {"nan alpha", "Alpha=\"1.5\"", "Alpha=\"NaN\"",
         "Exception occured...\n'Graph_Prop' attribute 'Alpha' = \"NaN\" is not a finite number"},
        {"ant id beyond the ants", "<Ant xmlns=\"\" ID=\"3\"", "<Ant xmlns=\"\" ID=\"10\"", "Can't read the Ant node"},
        {"negative ant id", "<Ant xmlns=\"\" ID=\"3\"", "<Ant xmlns=\"\" ID=\"-1\"", "Can't read the Ant node"},
        {"start city outside", "<Ant xmlns=\"\" ID=\"3\" Name=\"Ant_3\" StartCity=\"",
         "<Ant xmlns=\"\" ID=\"3\" Name=\"Ant_3\" StartCity=\"99", "Can't read the Ant node"},
        {"path city outside", "<City ID=\"4\"", "<City ID=\"40\"", "Can't read ant travel path node"},
        {"target outside", "Target=\"5\"", "Target=\"50\"", "Can't set city paths"},
        {"no Stat", "<Stat xmlns=\"\"", "<Statistics xmlns=\"\"", "Can' read the 'Stat' node"},
        {"no Colony", "<Colony xmlns=\"\"", "<Kolony xmlns=\"\"", "Fail to read 'Colony'"},
        {"no Graph_Prop", "<Graph_Prop xmlns=\"\"", "<Graph_Props xmlns=\"\"", "Can't read graph properties"},
        {"no Reset", "<Reset xmlns=\"\"", "<Resets xmlns=\"\"", "Can't read alg params"},
        {"vertex name", "<Vertex xmlns=\"\" ID=\"4\" Name=", "<Vertex xmlns=\"\" ID=\"4\" Nome=",
         "Can_t read attribute value\n'Vertex' has no attribute 'Name'"},
        {"edge pher", " Pher=\"", " Pherr=\"", "Can't read attribute value\n'Edge' has no attribute 'Pher'"},
        {"wrong root", "<City_Graph ", "<Config_Graph ", "It is not a City_Graph file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = good;
        const auto at = file.find(c.from);
        // If the writer's format changes and the text is no longer found, the test stops here
        // instead of loading a file that was never spoiled.
        ASSERT_NE(std::string::npos, at);
        file.replace(at, c.from.size(), c.to);
        if (std::string(c.name) == "wrong root") {
            // The closing tag, 13 characters long, is renamed along with the opening one.
            // Otherwise the file would fail as malformed XML and never get to the check of the
            // root's name.
            file.replace(file.rfind("</City_Graph>"), 13, "</Config_Graph>");
        }
        Live live;
        // The Live is given a filled colony so that an unchanged graph means something. The
        // separate city graph and the algorithm start empty and must stay so.
        live.colony = colony;
        const std::string before = GraphSignature(live.colony.Graph);
        const ProcessSettings settings = Settings();
        const FileResult r = Load(file, live);
        EXPECT_EQ(FC_FAILED, r.Code);
        EXPECT_EQ(tabletexts::WithAddedAlgorithms(c.message), r.Message);
        EXPECT_EQ(FileMessageKind::PlainBox, r.Kind);
        EXPECT_EQ(before, GraphSignature(live.colony.Graph));
        EXPECT_EQ(0, live.cityGraph.VertexCount());
        EXPECT_FALSE(live.alg);
        // The settings are process-wide and not part of Live, so they need their own checks: a
        // refused file must not have replaced some of them before its fault was found.
        EXPECT_EQ(settings.RasNmb, Settings().RasNmb);
        EXPECT_EQ(settings.MutPeriod, Settings().MutPeriod);
        EXPECT_EQ(settings.MutRate, Settings().MutRate);
        EXPECT_EQ(settings.RstTrsh, Settings().RstTrsh);
    }
}

TEST_F(ColonyGraphFile, AMissingNamedAntViewGivesItsOwnMessage) {
    const CColony colony = MakeColony(10, 1);
    const std::string good = Write(colony, nullptr);
    // The two arrays run in parallel and in the order in which the views stand inside an edge;
    // both must change if that order does.
    const char* names[5] = {"Ant_LastIterBest", "Ant_BestToDate", "Ant_BestAfterReset", "Ant_LastIterWorst",
                            "Ant_WorstToDate"};
    const char* messages[5] = {"Can't read path for best ant", "Can't read path for best to date ant",
                               "Can't read path for best after rst ant", "Can't read path for worst for iteraton ant",
                               "Can't read path for worst to date ant"};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(names[k]);
        // Children are taken by position: cut the first edge's children from the k-th on.
        std::string file = good;
        const auto at = file.find(std::string("<") + names[k] + " ");
        ASSERT_NE(std::string::npos, at);
        // The cut ends just before the closing Edge tag, so the XML stays well formed. With k = 2
        // the first two views remain and the last three go, and the message must name the third,
        // the first one missing.
        file.erase(at, file.find("</Edge>", at) - at);
        Live live;
        const FileResult r = Load(file, live);
        EXPECT_EQ(messages[k], r.Message);
    }
}

TEST_F(ColonyGraphFile, ATravelLengthWithinTheRoundingOfItsTourLoadsAsWritten) {
    const CColony colony = MakeColony(10, 2);
    std::string file = Write(colony, nullptr);
    const double written = colony.AntAt(0).TravelLength;
    // The next double below the written length is the smallest possible deviation. It must be
    // accepted because adding up a tour's distances can round differently, while a length of 1 for
    // the same ant is refused elsewhere in these tests.
    const double nearby = std::nextafter(written, 0.0);
    const std::string from = "Travel_Length=\"" + FormatDouble(written) + "\"";
    ASSERT_NE(std::string::npos, file.find(from));
    file.replace(file.find(from), from.size(), "Travel_Length=\"" + FormatDouble(nearby) + "\"");
    Live live;
    const FileResult r = Load(file, live);
    ASSERT_TRUE(r.Ok()) << r.Message;
    // The loaded ant keeps the file's number bit for bit, which shows that the reader checks the
    // length against the tour but does not replace it with its own sum.
    EXPECT_EQ(std::bit_cast<uint64_t>(nearby), std::bit_cast<uint64_t>(live.colony.AntAt(0).TravelLength));
}

TEST_F(ColonyGraphFile, AnInstanceQMustBeOneItsDistancesCanGive) {
    const CColony colony = MakeColony(10, 1);
    const std::string good = Write(colony, nullptr);
    // With this element in the file, CitiesExtent follows another rule: it may go beyond 100 and
    // is refused outside its range instead of being clamped.
    const std::string instance = "<Instance xmlns=\"\" Name=\"test10\" Type=\"TSP\" />\n\t";
    const struct {
        const char* q;
        const char* message;
    } cases[] = {
        {"250", nullptr},
        {"3e38", "'Graph_Prop' attribute 'CitiesExtent' = \"3e38\" is not allowed: a number from 1 to 707106766848"},
        {"0.5", "'Graph_Prop' attribute 'CitiesExtent' = \"0.5\" is not allowed: a number from 1 to 707106766848"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q);
        std::string file = good;
        file.insert(file.find("<Vertex "), instance);
        // The replaced text, CitiesExtent="10" with its quotes, is 17 characters long. The
        // Instance element goes in front of the first vertex, among the root's children.
        file.replace(file.find("CitiesExtent=\"10\""), 17, std::string("CitiesExtent=\"") + c.q + "\"");
        Live live;
        const FileResult r = Load(file, live);
        if (c.message == nullptr) {
            ASSERT_TRUE(r.Ok()) << r.Message;
            EXPECT_EQ(250.0f, live.colony.Graph.Props().CitiesExtent);
        } else {
            EXPECT_EQ(c.message, r.Message);
            EXPECT_EQ(0, live.cityGraph.VertexCount());
        }
    }
}

TEST_F(ColonyGraphFile, ExtentIsClampedAsInTheConfiguration) {
    const CColony colony = MakeColony(10, 1);
    std::string file = Write(colony, nullptr);
    const auto at = file.find("CitiesExtent=\"10\"");
    ASSERT_NE(std::string::npos, at);
    // The same 250 that is kept in a file with an Instance element is cut to 100 here, because
    // this file has none.
    file.replace(at, 17, "CitiesExtent=\"250\"");
    Live live;
    ASSERT_TRUE(Load(file, live).Ok());
    EXPECT_EQ(100.0f, live.colony.Graph.Props().CitiesExtent);
}

} // namespace

namespace {

TEST_F(ColonyGraphFile, ElementsInAnyOrderReadAsInTheWritersOrder) {
    // Read one root child at a time, a file whose vertices come before the colony's counters and
    // properties still reads as the same colony.
    const CColony colony = MakeColony(10, 3);
    CASTravel alg;
    const std::string file = Write(colony, &alg);
    const size_t firstVertex = file.find("\t<Vertex ");
    // The space after the name matters: it keeps the search from stopping at elements such as
    // Ant_LastIterBest, whose names begin the same way.
    const size_t firstAnt = file.find("\t<Ant ");
    ASSERT_NE(std::string::npos, firstVertex);
    ASSERT_NE(std::string::npos, firstAnt);
    const std::string head = file.substr(file.find("\t<Colony "), firstVertex - file.find("\t<Colony "));
    const std::string vertices = file.substr(firstVertex, firstAnt - firstVertex);
    std::string moved = file;
    // The offsets were measured in file and still hold for its fresh copy. The place to insert has
    // to be searched for in moved, since the erasure has shifted everything behind it. The result
    // has the vertices first, then the colony's counters and properties, then the ants.
    moved.erase(file.find("\t<Colony "), firstAnt - file.find("\t<Colony "));
    moved.insert(moved.find("\t<Ant "), vertices + head);
    ASSERT_NE(file, moved);
    Live a;
    Live b;
    ASSERT_TRUE(Load(file, a).Ok());
    const FileResult r = Load(moved, b);
    ASSERT_TRUE(r.Ok()) << r.Message;
    // Each loaded colony is written again in the writer's own order, so equal texts mean that the
    // order of the elements had no influence on what was read.
    EXPECT_EQ(Write(a.colony, a.alg.get()), Write(b.colony, b.alg.get()));
}

TEST_F(ColonyGraphFile, TheLargestColonyAFileMayBringIsOneTheReaderTakes) {
    // Counted, not stored: the file of a 1000-city colony is far above the other files' limit.
    class Counter : public std::streambuf {
    public:
        std::uintmax_t Count = 0;

    protected:
        // Both functions must report success, because a short count or an end-of-file result would
        // put the stream into a failed state and stop the counting. The buffer has no storage, so
        // single characters arrive in overflow and blocks arrive here.
        std::streamsize xsputn(const char*, std::streamsize n) override {
            Count += static_cast<std::uintmax_t>(n);
            return n;
        }
        int_type overflow(int_type ch) override {
            ++Count;
            return traits_type::not_eof(ch);
        }
    };
    const CColony colony = MakeColony(kMaxFileCities, 1);
    CASTravel alg;
    Counter counter;
    std::ostream out(&counter);
    ASSERT_TRUE(CColonyGraphFile::Write(out, colony, &alg).Ok());
    // The first bound shows that the general XML limit would be too small for this file. The
    // second keeps a third of the colony limit free; dividing before multiplying keeps the
    // intermediate result below the limit itself.
    EXPECT_GT(counter.Count, kMaxXmlFileSize);
    EXPECT_LT(counter.Count, kMaxColonyGraphFileSize / 3 * 2) << "room for longer numbers and names";
}

} // namespace

TEST_F(ColonyGraphFile, ResearchOptionsTravelInAnElementOfTheirOwn) {
    struct Case {
        const char* name;
        int32_t candidates;
        int32_t localSearch;
        int32_t neighbours;
        int32_t trails;
        // Whether the writer should produce the element at all: it is left out when all four
        // options have their default values.
        bool element;
    };
    const Case cases[] = {
        {"off", 0, LS_NONE, 20, MMAS_TRAILS_AUTO, false},
        {"candidates", 7, LS_NONE, 20, MMAS_TRAILS_AUTO, true},
        {"3-opt", 0, LS_3OPT, 12, MMAS_TRAILS_AUTO, true},
        {"both", 10, LS_25OPT, 20, MMAS_TRAILS_FIXED, true},
        {"trails alone", 0, LS_NONE, 20, MMAS_TRAILS_BEST_TOUR, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings outlast a pass of the loop, so options of the previous case would otherwise
        // remain in this one.
        ResetProcessSettings();
        Settings().Candidates = c.candidates;
        Settings().LocalSearch = c.localSearch;
        Settings().LsNeighbours = c.neighbours;
        Settings().MmasTrails = c.trails;
        const CColony colony = MakeColony(10, 2);
        const std::string file = Write(colony, nullptr);
        EXPECT_EQ(c.element, file.find("<Research_Options") != std::string::npos);
        // Loaded over other live options: the file's options (none: all off) are taken.
        Settings().Candidates = 3;
        Settings().LocalSearch = LS_2OPT;
        Settings().LsNeighbours = 5;
        // Swaps the two explicit kinds: a case with MMAS_TRAILS_FIXED is loaded over
        // MMAS_TRAILS_BEST_TOUR and the reverse. As with the three values above, the live option
        // differs from the file's, so a load that left it alone would fail the checks.
        Settings().MmasTrails = MMAS_TRAILS_FIXED + MMAS_TRAILS_BEST_TOUR - c.trails;
        Live live;
        ASSERT_TRUE(Load(file, live).Ok());
        EXPECT_EQ(c.candidates, Settings().Candidates);
        EXPECT_EQ(c.localSearch, Settings().LocalSearch);
        EXPECT_EQ(c.neighbours, Settings().LsNeighbours);
        EXPECT_EQ(c.trails, Settings().MmasTrails);
        EXPECT_EQ(file, Write(live.colony, live.alg.get()));
    }
    ResetProcessSettings();
}

TEST_F(ColonyGraphFile, BadResearchOptionsRefuseTheFile) {
    Settings().Candidates = 5;
    Settings().LocalSearch = LS_3OPT;
    // Two options are enough for the element to appear, and it then carries all four attributes.
    // The loop can therefore also spoil LsNeighbours and MmasTrails, which still have their
    // defaults.
    const std::string good = Write(MakeColony(10, 2), nullptr);
    ResetProcessSettings();
    for (const auto& [from, to] :
         std::initializer_list<std::pair<std::string, std::string>>{{"Candidates=\"5\"", "Candidates=\"11\""},
                                                                    {"LocalSearch=\"3-opt\"", "LocalSearch=\"4-opt\""},
                                                                    {"LsNeighbours=\"20\"", "LsNeighbours=\"0\""},
                                                                    {"MmasTrails=\"auto\"", "MmasTrails=\"Auto\""}}) {
        SCOPED_TRACE(to);
        std::string bad = good;
        const size_t at = bad.find(from);
        ASSERT_NE(std::string::npos, at);
        bad.replace(at, from.size(), to);
        Live live;
        EXPECT_FALSE(Load(bad, live).Ok());
        // The settings were reset after writing, so these defaults show that a bad attribute keeps
        // the good ones beside it from being taken: with a wrong MmasTrails, the valid Candidates
        // of 5 must not arrive either.
        EXPECT_EQ(0, Settings().Candidates);
        EXPECT_EQ(LS_NONE, Settings().LocalSearch);
    }
}

TEST_F(ColonyGraphFile, AResearchElementWithoutTheTrailsKindLoadsAsAuto) {
    // As the files of the version before the trails option wrote it.
    Settings().LocalSearch = LS_2OPT;
    std::string file = Write(MakeColony(10, 2), nullptr);
    // The leading space is part of the text, so the attribute goes together with its separator.
    const std::string attr = " MmasTrails=\"auto\"";
    const size_t at = file.find(attr);
    ASSERT_NE(std::string::npos, at);
    file.erase(at, attr.size());
    ResetProcessSettings();
    // The live kind is deliberately not auto. The result then shows that a missing attribute means
    // auto and does not leave the kind in force.
    Settings().MmasTrails = MMAS_TRAILS_FIXED;
    Live live;
    ASSERT_TRUE(Load(file, live).Ok());
    EXPECT_EQ(LS_2OPT, Settings().LocalSearch);
    EXPECT_EQ(MMAS_TRAILS_AUTO, Settings().MmasTrails);
    ResetProcessSettings();
}
