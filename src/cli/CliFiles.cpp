#include "cli/CliFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/CliRunner.h"
#include "chart/CChartContainerData.h"
#include "engine/CAlgRegistry.h"
#include "engine/CMMASTravel.h"
#include "engine/LocalSearch.h"
#include "engine/ProcessSettings.h"
#include "files/CCitiesFile.h"
#include "files/CChartsFile.h"
#include "files/CColonyAntsFile.h"
#include "files/CColonyGraphFile.h"
#include "files/CConfigGraphFile.h"
#include "files/CGraphCompanions.h"
#include "files/CStartCitiesFile.h"
#include "files/XmlFile.h"
#include "params/ParamTables.h"
#include "stats/CStartCitiesData.h"

namespace {

std::string Describe(const FileResult& r, const std::string& fallback) {
    return r.Message.empty() ? fallback : r.Message;
}

std::string ParamsText(const AttrList& list) {
    std::string s;
    for (const auto& [key, value] : list) {
        s += (s.empty() ? "" : ", ") + key + " = " + AttrToText(value);
    }
    return s.empty() ? "none" : s;
}

int InfoFail(std::ostream& err, const std::string& path, const FileResult& r) {
    err << "myrvex-cli: " << path << ": " << Describe(r, "can't be read") << "\n";
    return 1;
}

/** The research options, as the file's optional element stores them; nothing when it has none. */
std::string ResearchLine(const ColonyGraphData& d) {
    const ProcessSettings defaults;
    if (d.Candidates == defaults.Candidates && d.LocalSearch == defaults.LocalSearch &&
        d.LsNeighbours == defaults.LsNeighbours && d.MmasTrails == defaults.MmasTrails) {
        return {};
    }
    return "\nresearch: " + std::string(Params::Candidates.Key) + " = " + std::to_string(d.Candidates) + ", " +
           Params::LocalSearch.Key + " = " + LocalSearchName(d.LocalSearch) + ", " + Params::LsNeighbours.Key + " = " +
           std::to_string(d.LsNeighbours) + ", " + Params::MmasTrails.Key + " = " +
           CMMASTravel::TrailsName(d.MmasTrails);
}

} // namespace

bool CliFiles::IsOption(const std::string& option) {
    return option == "--cities-file" || option == "--load-graph" || option == "--save-cities" ||
           option == "--save-config" || option == "--save-graph" || option == "--save-ants";
}

bool CliFiles::ParseOption(const std::string& option, const std::string& value, CliFileOptions& f) {
    std::string* target = nullptr;
    if (option == "--cities-file") {
        target = &f.CitiesFile;
    } else if (option == "--load-graph") {
        target = &f.LoadGraph;
    } else if (option == "--save-cities") {
        target = &f.SaveCities;
    } else if (option == "--save-config") {
        target = &f.SaveConfig;
    } else if (option == "--save-graph") {
        target = &f.SaveGraph;
    } else if (option == "--save-ants") {
        target = &f.SaveAnts;
    } else {
        return false;
    }
    // The file dialogs take only names ending in ".xml".
    if (!CGraphCompanions::HasXmlExtension(value)) {
        throw CliUsageError{option + ": '" + value + "' does not end in .xml"};
    }
    *target = value;
    return true;
}

namespace {

/** The local name of a file's root element, read from its start alone; the whole document is
 *  parsed only when it is in another encoding than UTF-8 or has a document type. */
FileResult RootOf(const std::string& path, std::string& root) {
    std::ifstream in(path, std::ios::in | std::ios::binary);
    std::error_code ec;
    if (!in.is_open() || !std::filesystem::is_regular_file(path, ec)) {
        return FileResult::Failure(FC_LOAD_FAILED, FileMsg::CantLoad, FileMessageKind::ErrorBox);
    }
    CXmlChunkReader reader(
        [&in](char* buf, size_t size) -> std::ptrdiff_t {
            in.read(buf, static_cast<std::streamsize>(size));
            return in.bad() ? -1 : static_cast<std::ptrdiff_t>(in.gcount());
        },
        kMaxColonyRootChild);
    const CXmlChunkReader::Status st = reader.Start();
    if (st == CXmlChunkReader::Status::Ok) {
        const size_t colon = reader.RootName().rfind(':');
        root = colon == std::string::npos ? reader.RootName() : reader.RootName().substr(colon + 1);
        return FileResult::Success();
    }
    if (st != CXmlChunkReader::Status::Unsupported) {
        return FileResult::Failure(FC_LOAD_FAILED, FileMsg::CantLoad, FileMessageKind::ErrorBox);
    }
    std::string bytes;
    FileResult r = ReadFileBytes(path, bytes, FileMsg::CantLoad);
    if (!r.Ok()) {
        return r;
    }
    pugi::xml_document doc;
    r = LoadXml(doc, bytes, FileMsg::CantLoad);
    if (r.Ok()) {
        root = std::string(LocalName(doc.document_element()));
    }
    return r;
}

} // namespace

int CliFiles::Info(const std::string& path, std::ostream& out, std::ostream& err) {
    // The root names the kind; then the kind's own reader reads the file, once.
    std::string root;
    FileResult r = RootOf(path, root);
    if (!r.Ok()) {
        return InfoFail(err, path, r);
    }

    if (root == CCitiesFile::RootName) {
        CitiesTable cities;
        float extent = 0.0f;
        r = CCitiesFile::ReadFile(path, cities, extent);
        if (!r.Ok()) {
            return InfoFail(err, path, r);
        }
        out << "kind: cities file\ncities: " << cities.size() << "\nextent: " << extent << "\n";
    } else if (root == CConfigGraphFile::RootName) {
        CColonyGraph g;
        r = CConfigGraphFile::ReadFile(path, g);
        if (!r.Ok()) {
            return InfoFail(err, path, r);
        }
        out << "kind: configuration graph file\ncities: " << g.VertexCount() << "\nedges: " << g.EdgeCount()
            << "\nsymmetric: " << (g.Props().SymDist ? "true" : "false") << "\nstart pheromone: " << g.Props().StartPher
            << "\nextent: " << g.Props().CitiesExtent << "\n";
    } else if (root == CColonyGraphFile::RootName) {
        CAlgRegistry::Instance().RegisterAll();
        ColonyGraphData d;
        r = CColonyGraphFile::ReadFile(path, d);
        if (!r.Ok()) {
            return InfoFail(err, path, r);
        }
        const bool charts = std::filesystem::exists(CGraphCompanions::ChartsPath(path));
        const bool citiesChart = std::filesystem::exists(CGraphCompanions::CitiesChartPath(path));
        out << "kind: colony graph file\ncities: " << d.Graph.VertexCount() << "\nalgorithm: " << d.AlgName
            << "\nparameters: " << ParamsText(d.AlgParams) << "\nmutations: " << ParamsText(d.Mutations)
            << "\nreset: " << ParamsText(d.Reset) << "\nepochs: " << d.Colony.Curr_Epoch << " (max run "
            << d.Colony.MaxRun << ", charts from " << d.Colony.Init_Epoch << ")\nstatistics mask: " << d.StatMask
            << ResearchLine(d)
            << "\ncharts: " << (charts ? CGraphCompanions::ChartsPath(path).filename().string() : "none")
            << "\nstart-cities chart: "
            << (citiesChart ? CGraphCompanions::CitiesChartPath(path).filename().string() : "none") << "\n";
    } else if (root == CStartCitiesFile::RootName) {
        float x = 0.0f;
        float y = 0.0f;
        std::vector<StartCityBar> bars;
        r = CStartCitiesFile::ReadFile(path, x, y, bars);
        if (!r.Ok()) {
            return InfoFail(err, path, r);
        }
        float starts = 0.0f;
        for (const auto& b : bars) {
            starts += b.second;
        }
        out << "kind: start-cities chart file\ncities: " << bars.size() << "\nstarts: " << starts << "\n";
    } else if (root == CChartsFile::RootName) {
        CChartContainerData charts;
        r = CChartsFile::ReadFile(path, charts);
        if (!r.Ok()) {
            return InfoFail(err, path, r);
        }
        out << "kind: charts file\ncharts: " << charts.GetChartCount() << "\n";
        for (const auto& [index, chart] : charts.GetCharts()) {
            out << "  " << chart.GetName() << ": " << chart.GetPointCount() << " points"
                << (chart.IsVisible() ? "" : ", hidden") << "\n";
        }
    } else if (root == CColonyAntsFile::RootName || root == "Ant_Graph") {
        // Written for inspection only: the system has no reader for these kinds.
        out << "kind: " << (root == "Ant_Graph" ? "ant graph file" : "colony ants file")
            << "\nnot read back: written for inspection only\n";
    } else {
        err << "myrvex-cli: " << path << ": not a file of this program (root '" << root << "')\n";
        return 1;
    }
    return 0;
}

void CliFiles::LoadCities(const std::string& path, CitiesTable& cities, float& extent) {
    const FileResult r = CCitiesFile::ReadFile(path, cities, extent);
    if (!r.Ok()) {
        throw CliFileError{path + ": " + Describe(r, "not a cities file")};
    }
}

bool CliFiles::LoadGraph(const std::string& path, CColonyGraph& cityGraph, CitiesTable& cities,
                         std::unique_ptr<CASTravelBase>& alg, CColony& colony, CChartContainerData& charts,
                         CStartCitiesData& citiesChart, std::ostream& err) {
    const FileResult r = CColonyGraphFile::Load(path, ColonyGraphTargets{cityGraph, cities, alg, colony});
    if (!r.Ok()) {
        throw CliFileError{path + ": " + Describe(r, "not a colony graph file") + "\nFailed to load file " + path};
    }
    const CGraphCompanions::LoadOutcome out =
        CGraphCompanions::Load(path, colony, Settings().StatMask, charts, citiesChart);
    // What was ignored is said: the run goes on without those charts.
    for (size_t i = 0; i < out.Messages.size(); ++i) {
        err << "myrvex-cli: " << out.MessageFiles[i].string() << ": " << out.Messages[i].Message << "\n";
    }
    if (!out.IgnoredFile.empty()) {
        err << "myrvex-cli: " << out.IgnoredFile.string() << ": ignored; the charts begin again at epoch "
            << colony.Curr_Epoch << "\n";
    }
    return out.ChartsLoaded;
}

bool CliFiles::SaveAll(const CliFileOptions& f, const CitiesTable& cities, const CColony& colony,
                       const CASTravelBase* alg, const CChartContainerData& charts, const CStartCitiesData& citiesChart,
                       std::ostream& err) {
    bool ok = true;
    auto report = [&](const std::string& path, const FileResult& r, const char* failed) {
        if (r.Ok()) {
            return;
        }
        ok = false;
        err << "myrvex-cli: " << path << ": " << (r.Message.empty() ? "" : r.Message + "\n") << failed << "\n";
    };
    if (!f.SaveCities.empty()) {
        report(f.SaveCities, CCitiesFile::WriteFile(f.SaveCities, cities, colony.Graph.Props().CitiesExtent),
               "Operation 'Save Cities' Failed");
    }
    if (!f.SaveConfig.empty()) {
        report(f.SaveConfig, CConfigGraphFile::WriteFile(f.SaveConfig, colony.Graph),
               "Operation 'Save Configuration' Failed");
    }
    if (!f.SaveGraph.empty()) {
        const CGraphCompanions::SaveOutcome out = CGraphCompanions::Save(f.SaveGraph, colony, alg, charts, citiesChart);
        report(out.FailedFile.empty() ? f.SaveGraph : out.FailedFile.string(), out.Failure,
               CGraphCompanions::MsgSaveGraphFailed);
    }
    if (!f.SaveAnts.empty()) {
        report(f.SaveAnts, CColonyAntsFile::WriteFile(f.SaveAnts, colony, alg), "Operation 'Save Colony Ants' Failed");
    }
    return ok;
}

void CliFiles::CheckOutputPath(const std::string& option, const std::string& path) {
    auto refuse = [&](const std::string& why) { throw CliFileError{option + ": " + path + ": " + why}; };
    if (path.empty()) {
        refuse("no file name given");
    }
    const std::filesystem::path p(path);
    const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            refuse("is a folder");
        }
        if (::access(path.c_str(), W_OK) != 0) {
            refuse(std::string("can't be written (") + std::strerror(errno) + ")");
        }
        if (!S_ISREG(st.st_mode)) {
            return; // a device or a pipe is written where it is
        }
    } else if (errno != ENOENT) {
        refuse(std::string("can't be written (") + std::strerror(errno) + ")");
    }
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        refuse("the folder " + folder.string() + " does not exist");
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        refuse("the folder " + folder.string() + " can't be written (" + std::strerror(errno) + ")");
    }
}
