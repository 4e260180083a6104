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

FileSaveOutcome Saved(FileResult r) {
    return FileSaveOutcome{std::move(r), {}};
}

const FileKindDef kKinds[] = {
    {FileKind::Cities,
     "cities",
     "cities file",
     CCitiesFile::RootName,
     {},
     "Cities",
     [](std::string_view bytes) {
         CitiesTable cities;
         float extent = 0.0f;
         return CCitiesFile::Read(bytes, cities, extent);
     },
     &CCitiesFile::Summarize,
     "--save-cities",
     "Operation 'Save Cities' Failed",
     [](const std::filesystem::path& path, const FileSources& s) {
         return Saved(CCitiesFile::WriteFile(path, s.Cities, s.CitiesExtent));
     },
     nullptr,
     nullptr},
    {FileKind::ConfigGraph,
     "config",
     "configuration graph file",
     CConfigGraphFile::RootName,
     {},
     "ConfigGraphs",
     [](std::string_view bytes) {
         CColonyGraph graph;
         return CConfigGraphFile::Read(bytes, graph);
     },
     &CConfigGraphFile::Summarize,
     "--save-config",
     "Operation 'Save Configuration' Failed",
     [](const std::filesystem::path& path, const FileSources& s) {
         return Saved(CConfigGraphFile::WriteFile(path, s.Colony.Graph));
     },
     nullptr,
     nullptr},
    {FileKind::ColonyGraph,
     "colony",
     "colony graph file",
     CColonyGraphFile::RootName,
     {},
     "Graphs",
     [](std::string_view bytes) {
         ColonyGraphData data;
         return CColonyGraphFile::Read(bytes, data);
     },
     &CGraphCompanions::Summarize,
     "--save-graph",
     "Operation 'Save Graph' Failed",
     [](const std::filesystem::path& path, const FileSources& s) {
         CGraphCompanions::SaveOutcome out =
             CGraphCompanions::Save(path, s.Colony, s.Algorithm, s.Charts, s.CitiesChart);
         return FileSaveOutcome{std::move(out.Failure), std::move(out.FailedFile)};
     },
     [](const std::filesystem::path& path, bool startCitiesDue) {
         std::vector<std::filesystem::path> companions{CGraphCompanions::ChartsPath(path)};
         if (startCitiesDue) {
             companions.push_back(CGraphCompanions::CitiesChartPath(path));
         }
         return companions;
     },
     &CColonyGraphFile::Refusal},
    {FileKind::ColonyAnts,
     "ants",
     "colony ants file",
     CColonyAntsFile::RootName,
     {},
     "Ants",
     nullptr,
     nullptr,
     "--save-ants",
     "Operation 'Save Colony Ants' Failed",
     [](const std::filesystem::path& path, const FileSources& s) {
         return Saved(CColonyAntsFile::WriteFile(path, s.Colony, s.Algorithm));
     },
     nullptr,
     nullptr},
    // Written by the snapshot window, whose save says its own failure.
    {FileKind::AntGraph,
     "antgraph",
     "ant graph file",
     CAntGraphFile::RootName,
     {},
     "AntGraphs",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr},
    // A companion of the colony graph file only: no dialog of its own.
    {FileKind::StartCitiesChart,
     "startcities",
     "start-cities chart file",
     CStartCitiesFile::RootName,
     {},
     nullptr,
     [](std::string_view bytes) {
         float x = 0.0f;
         float y = 0.0f;
         std::vector<StartCityBar> bars;
         return CStartCitiesFile::Read(bytes, x, y, bars);
     },
     &CStartCitiesFile::Summarize,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr},
    {FileKind::Charts,
     "charts",
     "charts file",
     CChartsFile::RootName,
     {},
     "Charts",
     [](std::string_view bytes) {
         CChartContainerData charts;
         return CChartsFile::Read(bytes, charts);
     },
     &CChartsFile::Summarize,
     nullptr,
     "Operation 'Save Charts' Failed",
     nullptr,
     nullptr,
     nullptr},
    // Instances and tours share the folder they were last taken from; no subfolder is proposed.
    {FileKind::TsplibInstance,
     "tsplib",
     "TSPLIB instance",
     nullptr,
     {".tsp", ".atsp"},
     "Tsplib",
     [](std::string_view bytes) {
         TsplibInstance instance;
         return CTsplibFile::ReadInstance(bytes, instance);
     },
     &CTsplibColony::SummarizeInstance,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr},
    // The runner's --save-tour writes the best tour with its own comments, among its TSPLIB options.
    {FileKind::TsplibTour,
     "tour",
     "TSPLIB tour",
     nullptr,
     {".tour"},
     "Tsplib",
     [](std::string_view bytes) {
         TsplibTour tour;
         return CTsplibFile::ReadTour(bytes, tour);
     },
     &CTsplibColony::SummarizeTour,
     nullptr,
     "Operation 'Save Tour' Failed",
     nullptr,
     nullptr,
     nullptr},
};

} // namespace

namespace FileKinds {

std::span<const FileKindDef> All() {
    return kKinds;
}

const FileKindDef& Of(FileKind kind) {
    for (const FileKindDef& k : kKinds) {
        if (k.Kind == kind) {
            return k;
        }
    }
    throw std::invalid_argument("a file kind without a row");
}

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
        if (k.RootName != nullptr && root == k.RootName) {
            return &k;
        }
    }
    return nullptr;
}

const FileKindDef* ByExtension(const std::filesystem::path& path) {
    const std::string ext = path.extension().string();
    for (const FileKindDef& k : kKinds) {
        for (const char* e : k.Extensions) {
            if (e != nullptr && ext == e) {
                return &k;
            }
        }
    }
    return nullptr;
}

} // namespace FileKinds
