/*
 * Holds one constant table that describes the kinds of file the program handles, and the lookups
 * over it. A row joins the names and texts of a kind with functions that try to read it, summarize
 * it or save it. Callers find a row by kind, by name, by XML root or by file extension, and then
 * call what the row offers. The rows are constant and shared, so the pointers and references
 * handed out stay valid for the life of the program.
 */
#include "files/FileKindTable.h"

#include <stdexcept>

#include "chart/CChartContainerData.h"
#include "files/CAntGraphFile.h"
#include "files/CCitiesFile.h"
#include "files/CChartsFile.h"
#include "files/CColonyAntsFile.h"
#include "files/CColonyGraphFile.h"
#include "files/CConfigGraphFile.h"
#include "files/CGraphCompanions.h"
#include "files/CStartCitiesFile.h"
#include "files/CTsplibColony.h"
#include "files/CTsplibFile.h"

namespace {

// Adapts the result of a writer that produces a single file: the second member stays empty because
// there is no other file to name.
FileSaveOutcome Saved(FileResult r) {
    return FileSaveOutcome{std::move(r), {}};
}

// A row leaves out what its kind does not offer, so a caller must check an optional member before
// using it: the ants and antgraph rows have no Read, and charts and tour have a SaveFailed text
// but no Save. The designated initializers must follow the member order of FileKindDef. The
// lambdas capture nothing; all they need comes in through their parameters.
constexpr FileKindDef kKinds[] = {
    {.Kind = FileKind::Cities,
     .Name = "cities",
     .Title = "cities file",
     .RootName = CCitiesFile::RootName,
     .Folder = "Cities",
     .Read =
         [](std::string_view bytes) {
             // The Read functions parse into local objects that are dropped on return. Only the
             // FileResult comes back, so they tell whether the bytes can be read without touching
             // any data of the program.
             CitiesTable cities;
             float extent = 0.0f;
             return CCitiesFile::Read(bytes, cities, extent);
         },
     .Summarize = &CCitiesFile::Summarize,
     .SaveOption = "--save-cities",
     .SaveFailed = "Operation 'Save Cities' Failed",
     .Save = [](const std::filesystem::path& path,
                const FileSources& s) { return Saved(CCitiesFile::WriteFile(path, s.Cities, s.CitiesExtent)); }},
    {.Kind = FileKind::ConfigGraph,
     .Name = "config",
     .Title = "configuration graph file",
     .RootName = CConfigGraphFile::RootName,
     .Folder = "ConfigGraphs",
     .Read =
         [](std::string_view bytes) {
             CColonyGraph graph;
             return CConfigGraphFile::Read(bytes, graph);
         },
     .Summarize = &CConfigGraphFile::Summarize,
     .SaveOption = "--save-config",
     .SaveFailed = "Operation 'Save Configuration' Failed",
     .Save = [](const std::filesystem::path& path,
                const FileSources& s) { return Saved(CConfigGraphFile::WriteFile(path, s.Colony.Graph)); }},
    {.Kind = FileKind::ColonyGraph,
     .Name = "colony",
     .Title = "colony graph file",
     .RootName = CColonyGraphFile::RootName,
     .Folder = "Graphs",
     .Read =
         [](std::string_view bytes) {
             ColonyGraphData data;
             return CColonyGraphFile::Read(bytes, data);
         },
     .Summarize = &CGraphCompanions::Summarize,
     .SaveOption = "--save-graph",
     .SaveFailed = "Operation 'Save Graph' Failed",
     .Save =
         [](const std::filesystem::path& path, const FileSources& s) {
             // Saving a colony graph can involve companion files as well, so the outcome carries
             // the file that failed along with the failure, unlike the rows that go through Saved.
             CGraphCompanions::SaveOutcome out =
                 CGraphCompanions::Save(path, s.Colony, s.Algorithm, s.Charts, s.CitiesChart);
             return FileSaveOutcome{std::move(out.Failure), std::move(out.FailedFile)};
         },
     .Companions =
         [](const std::filesystem::path& path, bool startCitiesDue) {
             // The charts file is always listed; the start-cities chart joins it only when
             // startCitiesDue is set, so the list holds one or two paths.
             std::vector<std::filesystem::path> companions{CGraphCompanions::ChartsPath(path)};
             if (startCitiesDue) {
                 companions.push_back(CGraphCompanions::CitiesChartPath(path));
             }
             return companions;
         },
     .Refusal = &CColonyGraphFile::Refusal},
    {.Kind = FileKind::ColonyAnts,
     .Name = "ants",
     .Title = "colony ants file",
     .RootName = CColonyAntsFile::RootName,
     .Folder = "Ants",
     .SaveOption = "--save-ants",
     .SaveFailed = "Operation 'Save Colony Ants' Failed",
     .Save = [](const std::filesystem::path& path,
                const FileSources& s) { return Saved(CColonyAntsFile::WriteFile(path, s.Colony, s.Algorithm)); }},
    // Written by the snapshot window, whose save says its own failure.
    {.Kind = FileKind::AntGraph,
     .Name = "antgraph",
     .Title = "ant graph file",
     .RootName = CAntGraphFile::RootName,
     .Folder = "AntGraphs"},
    // A companion of the colony graph file only: no dialog of its own.
    {.Kind = FileKind::StartCitiesChart,
     .Name = "startcities",
     .Title = "start-cities chart file",
     .RootName = CStartCitiesFile::RootName,
     .Read =
         [](std::string_view bytes) {
             // The position and the bars are needed only as targets for the reader.
             float x = 0.0f;
             float y = 0.0f;
             std::vector<StartCityBar> bars;
             return CStartCitiesFile::Read(bytes, x, y, bars);
         },
     .Summarize = &CStartCitiesFile::Summarize},
    {.Kind = FileKind::Charts,
     .Name = "charts",
     .Title = "charts file",
     .RootName = CChartsFile::RootName,
     .Folder = "Charts",
     .Read =
         [](std::string_view bytes) {
             CChartContainerData charts;
             return CChartsFile::Read(bytes, charts);
         },
     .Summarize = &CChartsFile::Summarize,
     .SaveFailed = "Operation 'Save Charts' Failed"},
    // Instances and tours share the folder they were last taken from; no subfolder is proposed.
    {.Kind = FileKind::TsplibInstance,
     .Name = "tsplib",
     .Title = "TSPLIB instance",
     .Extensions = {".tsp", ".atsp"},
     .Folder = "Tsplib",
     .Read =
         [](std::string_view bytes) {
             TsplibInstance instance;
             return CTsplibFile::ReadInstance(bytes, instance);
         },
     .Summarize = &CTsplibColony::SummarizeInstance},
    // The runner's --save-tour writes the best tour with its own comments, among its TSPLIB options.
    {.Kind = FileKind::TsplibTour,
     .Name = "tour",
     .Title = "TSPLIB tour",
     .Extensions = {".tour"},
     .Folder = "Tsplib",
     .Read =
         [](std::string_view bytes) {
             // No expected dimension is passed, so the default 0 applies and a tour of any size is
             // accepted; whether it fits a given instance is not checked here.
             TsplibTour tour;
             return CTsplibFile::ReadTour(bytes, tour);
         },
     .Summarize = &CTsplibColony::SummarizeTour,
     .SaveFailed = "Operation 'Save Tour' Failed"},
};

} // namespace

namespace FileKinds {

std::span<const FileKindDef> All() {
    return kKinds;
}

// For callers that already hold a FileKind, so a miss means the table lacks a row and is thrown as
// a programming error. The lookups by text return null instead, because their input may match
// nothing.
const FileKindDef& Of(FileKind kind) {
    for (const FileKindDef& k : kKinds) {
        if (k.Kind == kind) {
            return k;
        }
    }
    throw std::invalid_argument("a file kind without a row");
}

// Returns the row whose Name is exactly equal, or null, which the caller must test for.
const FileKindDef* ByName(std::string_view name) {
    for (const FileKindDef& k : kKinds) {
        if (name == k.Name) {
            return &k;
        }
    }
    return nullptr;
}

const FileKindDef* ByRoot(std::string_view root) {
    for (const FileKindDef& k : kKinds) {
        // The TSPLIB rows set no RootName because their formats are plain text. The null test must
        // come before the comparison, since comparing a string_view with a null pointer is
        // undefined.
        if (k.RootName != nullptr && root == k.RootName) {
            return &k;
        }
    }
    return nullptr;
}

const FileKindDef* ByExtension(const std::filesystem::path& path) {
    // Only the last extension counts, with its dot: \"a.opt.tour\" gives \".tour\" and finds the
    // tour row. A name without an extension gives an empty string.
    const std::string ext = path.extension().string();
    for (const FileKindDef& k : kKinds) {
        for (const char* e : k.Extensions) {
            // Unused slots in Extensions are null and must be skipped before the comparison. Only
            // the two TSPLIB rows fill any, so the XML kinds are not found this way and are told
            // apart by ByRoot.
            if (e != nullptr && ext == e) {
                return &k;
            }
        }
    }
    return nullptr;
}

} // namespace FileKinds
