/*
 * Runs one XML reader on one file and reports its result together with whether the caller's data
 * survived. Each run fills its targets with sentinel values, calls the reader, and compares the
 * targets with the same sentinels. The runs are looked up by kind name, so a test can pick a
 * reader from a word in a text file. The colony run also touches the process-wide settings, which
 * it resets before and after.
 */
#include "FileReaderRuns.h"
#include "TestContext.h"

#include "files/CCitiesFile.h"
#include "files/CChartsFile.h"
#include "files/CStartCitiesFile.h"
#include "chart/CChartContainerData.h"
#include "files/CConfigGraphFile.h"
#include "files/CColonyGraphFile.h"
#include "files/FileKindTable.h"
#include "engine/CAlgRegistry.h"
#include "params/ProcessSettings.h"
#include "GraphSignature.h"

namespace filetest {

namespace {

// The keys have a gap and differ from the ids, so a table that was renumbered or cleared no longer
// compares equal.
CitiesTable SentinelCities() {
    return CitiesTable{{0, CVertex{11, "sentinel", true, 1.5f, 2.5f}}, {4, CVertex{12, "other", false, 3, 4}}};
}

ReaderRun RunCities(const std::filesystem::path& path) {
    CitiesTable cities = SentinelCities();
    float extent = 17.0f;
    ReaderRun run;
    run.Result = CCitiesFile::ReadFile(path, cities, extent);
    // A successful read normally makes this false; the fixture test looks at it just when the
    // expected code is not 0.
    run.Unchanged = cities == SentinelCities() && extent == 17.0f;
    return run;
}

// Builds the same graph at each call, so a second call serves as the reference for the comparison.
CColonyGraph SentinelGraph() {
    CColonyGraph g;
    CGraphProps p;
    p.GraphName = "sentinel";
    p.StartPher = 0.75;
    g.SetProps(p);
    g.AddVertex(CVertex{1, "x", false, 1, 1});
    g.AddVertex(CVertex{2, "y", false, 2, 2});
    g.AddEdge(0, 1, CEdge{true, 3.0, 0.25});
    return g;
}

ReaderRun RunConfig(const std::filesystem::path& path) {
    CColonyGraph graph = SentinelGraph();
    ReaderRun run;
    run.Result = CConfigGraphFile::ReadFile(path, graph);
    run.Unchanged = GraphSignature(graph) == GraphSignature(SentinelGraph());
    return run;
}

// Loading can change five things: the city graph, the city table, the algorithm, the colony and
// the global settings. All five get known values first and are compared after the load.
ReaderRun RunColony(const std::filesystem::path& path) {
    ResetProcessSettings();
    Settings().MutAllowed = true;
    Settings().MutPeriod = 9;
    // A copy, taken after the sentinel values are set; a reference would follow whatever the load
    // changes.
    const ProcessSettings before = Settings();
    CColonyGraph cityGraph = SentinelGraph();
    CitiesTable cities = SentinelCities();
    std::unique_ptr<CASTravelBase> alg;
    CColony colony = TestColony();
    colony.Graph = SentinelGraph();
    colony.Curr_Epoch = 77;
    ReaderRun run;
    run.Result = CColonyGraphFile::Load(path, ColonyGraphTargets{cityGraph, cities, alg, colony});
    // This refers to the live settings, so the comparison has to come before the reset below.
    const ProcessSettings& after = Settings();
    run.Unchanged = GraphSignature(cityGraph) == GraphSignature(SentinelGraph()) && cities == SentinelCities() &&
                    !alg && GraphSignature(colony.Graph) == GraphSignature(SentinelGraph()) &&
                    colony.Curr_Epoch == 77 && colony.Ants.empty() && after.MutAllowed == before.MutAllowed &&
                    after.MutPeriod == before.MutPeriod && after.StatMask == before.StatMask;
    // Keeps the sentinel settings, or those of a loaded file, from reaching later tests in the
    // same process.
    ResetProcessSettings();
    return run;
}

ReaderRun RunStartCities(const std::filesystem::path& path) {
    float x = 1.5f;
    float y = 2.5f;
    const std::vector<StartCityBar> sentinel{{7.0f, 8.0f}};
    std::vector<StartCityBar> bars = sentinel;
    ReaderRun run;
    run.Result = CStartCitiesFile::ReadFile(path, x, y, bars);
    run.Unchanged = x == 1.5f && y == 2.5f && bars == sentinel;
    return run;
}

void FillSentinelCharts(CChartContainerData& c) {
    c.SetContainerName("sentinel");
    c.AddChart(true, true, "keep", "Y", 3, 0, 2.0f, 0.0f, 0xff112233u, {{1, 2}, {2, 3}}, false);
}

ReaderRun RunCharts(const std::filesystem::path& path) {
    CChartContainerData c;
    FillSentinelCharts(c);
    ReaderRun run;
    run.Result = CChartsFile::ReadFile(path, c);
    // A reader that appended would change the chart count, and one that replaced would change the
    // names. The null check comes before the two uses of the found chart.
    run.Unchanged = c.GetContainerName() == "sentinel" && c.GetChartCount() == 1 && c.FindChart(0) != nullptr &&
                    c.FindChart(0)->GetName() == "keep" && c.FindChart(0)->GetPointCount() == 2;
    return run;
}

} // namespace

const std::map<std::string, ReaderRunFn>& ReaderRuns() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The keys come from the kind table, so a renamed kind keeps its run.
    static const std::map<std::string, ReaderRunFn> runs{
        {FileKinds::Of(FileKind::Cities).Name, RunCities},
        {FileKinds::Of(FileKind::ConfigGraph).Name, RunConfig},
        {FileKinds::Of(FileKind::ColonyGraph).Name, RunColony},
        {FileKinds::Of(FileKind::StartCitiesChart).Name, RunStartCities},
        {FileKinds::Of(FileKind::Charts).Name, RunCharts},
    };
    return runs;
}

} // namespace filetest
