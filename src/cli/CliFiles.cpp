#include "cli/CliFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/CliRunner.h"
#include "chart/CChartContainerData.h"
#include "engine/CAlgRegistry.h"
#include "engine/CMMASTravel.h"
#include "engine/LocalSearch.h"
#include "params/ProcessSettings.h"
#include "files/CCitiesFile.h"
#include "files/CChartsFile.h"
#include "files/CColonyAntsFile.h"
#include "files/CColonyGraphFile.h"
#include "files/CConfigGraphFile.h"
#include "files/CGraphCompanions.h"
#include "files/CSafeFileWriter.h"
#include "files/CStartCitiesFile.h"
#include "files/XmlFile.h"
#include "params/ParamTables.h"
#include "stats/CStartCitiesData.h"

namespace {

// The menu commands' failure lines.
constexpr const char* kSaveCitiesFailed = "Operation 'Save Cities' Failed";
constexpr const char* kSaveConfigFailed = "Operation 'Save Configuration' Failed";
constexpr const char* kSaveAntsFailed = "Operation 'Save Colony Ants' Failed";

std::string Describe(const FileResult& r, const std::string& fallback) {
    return r.Message.empty() ? fallback : CliFiles::Printable(r.Message);
}

std::string ParamsText(const AttrList& list) {
    std::string s;
    for (const auto& [key, value] : list) {
        s += (s.empty() ? "" : ", ") + EscapeForMessage(key) + " = " + EscapeForMessage(AttrToText(value));
    }
    return s.empty() ? "none" : s;
}

int InfoFail(std::ostream& err, const std::string& path, const FileResult& r) {
    err << "myrvex-cli: " << path << ": " << Describe(r, "can't be read") << "\n";
    return 1;
}

/** A message on one line: its headline and detail joined by ": ". */
std::string OneLine(const std::string& message) {
    std::string s = CliFiles::Printable(message);
    for (size_t nl = s.find('\n'); nl != std::string::npos; nl = s.find('\n', nl)) {
        size_t from = nl;
        while (from > 0 && s[from - 1] == ' ') {
            --from;
        }
        s.replace(from, nl + 1 - from, ": ");
    }
    return s;
}

/** A companion of a colony graph file: its name, and why a load would ignore it. */
std::string CompanionLine(const std::filesystem::path& file, const FileResult& r) {
    return file.filename().string() + (r.Ok() ? std::string() : " (ignored by a load: " + OneLine(r.Message) + ")");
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

std::string CliFiles::Printable(const std::string& text) {
    std::string out;
    size_t from = 0;
    for (;;) {
        const size_t nl = text.find('\n', from);
        out += EscapeForMessage(std::string_view(text).substr(from, nl == std::string::npos ? nl : nl - from));
        if (nl == std::string::npos) {
            return out;
        }
        out += '\n';
        from = nl + 1;
    }
}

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

FileResult CantLoad(const std::string& why) {
    return FileResult::Failure(FC_LOAD_FAILED, FileMsg::WithDetail(FileMsg::CantLoad, why), FileMessageKind::ErrorBox);
}

/** The local name of a file's root element, read from its start alone; the whole document is
 *  parsed only when it is in another encoding than UTF-8 or has a document type. */
FileResult RootOf(const std::string& path, std::string& root) {
    // Only a regular file is opened: opening a FIFO would wait for a writer.
    if (const std::string why = UnreadableReason(path); !why.empty()) {
        return CantLoad(why);
    }
    errno = 0;
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        return CantLoad(SystemReason(errno, "it can't be opened"));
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
        return CantLoad(reader.Error());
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
        ColonyGraphData d;
        r = CColonyGraphFile::ReadFile(path, d);
        if (!r.Ok()) {
            return InfoFail(err, path, r);
        }
        // The companions as a load would take them.
        const auto chartsPath = CGraphCompanions::ChartsPath(path);
        const auto citiesPath = CGraphCompanions::CitiesChartPath(path);
        std::string chartsLine = "none";
        if (std::filesystem::exists(chartsPath)) {
            CChartContainerData charts;
            FileResult cr = CChartsFile::ReadFile(chartsPath, charts);
            cr = cr.Ok() ? CGraphCompanions::ChartsMatch(charts, d.Colony) : cr;
            chartsLine = CompanionLine(chartsPath, cr);
        }
        std::string citiesLine = "none";
        if (std::filesystem::exists(citiesPath)) {
            float x = 0.0f;
            float y = 0.0f;
            std::vector<StartCityBar> bars;
            FileResult sr = CStartCitiesFile::ReadFile(citiesPath, x, y, bars);
            sr = sr.Ok() ? CGraphCompanions::CitiesChartMatches(bars, d.Graph.VertexCount()) : sr;
            citiesLine = CompanionLine(citiesPath, sr);
        }
        out << "kind: colony graph file\ncities: " << d.Graph.VertexCount() << "\nalgorithm: " << d.AlgName
            << "\nparameters: " << ParamsText(d.AlgParams) << "\nmutations: " << ParamsText(d.Mutations)
            << "\nreset: " << ParamsText(d.Reset) << "\nepochs: " << d.Colony.Curr_Epoch << " (max run "
            << d.Colony.MaxRun << ", charts from " << d.Colony.Init_Epoch << ")\nstatistics mask: " << d.StatMask
            << ResearchLine(d) << "\ncharts: " << chartsLine << "\nstart-cities chart: " << citiesLine << "\n";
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
            out << "  " << EscapeForMessage(chart.GetName()) << ": " << chart.GetPointCount() << " points"
                << (chart.IsVisible() ? "" : ", hidden") << "\n";
        }
    } else if (root == CColonyAntsFile::RootName || root == "Ant_Graph") {
        // Written for inspection only: the system has no reader for these kinds.
        out << "kind: " << (root == "Ant_Graph" ? "ant graph file" : "colony ants file")
            << "\nnot read back: written for inspection only\n";
    } else {
        err << "myrvex-cli: " << path << ": not a file of this program (root '" << EscapeForMessage(root) << "')\n";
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
        CGraphCompanions::Load(path, colony, colony.Settings().StatMask, charts, citiesChart);
    // What was ignored is said: the run goes on without those charts.
    for (size_t i = 0; i < out.Messages.size(); ++i) {
        err << "myrvex-cli: " << out.MessageFiles[i].string() << ": " << Printable(out.Messages[i].Message) << "\n";
    }
    if (!out.IgnoredFile.empty()) {
        err << "myrvex-cli: " << out.IgnoredFile.string() << ": ignored; the charts begin again at epoch "
            << colony.Curr_Epoch << "\n";
    }
    return out.ChartsLoaded;
}

std::string CliFiles::OutputProblem(const std::filesystem::path& path) {
    if (path.has_filename()) {
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
        std::error_code ec;
        const std::filesystem::file_status st = std::filesystem::status(folder, ec);
        if (st.type() == std::filesystem::file_type::not_found) {
            return "can't write '" + path.string() + "': no folder '" + folder.string() + "'";
        }
        if (!ec && !std::filesystem::is_directory(st)) {
            return "can't write '" + path.string() + "': '" + folder.string() + "' is not a folder";
        }
    }
    // The writer's own rules decide, so the check says what the write at the end would say.
    CSafeFileWriter trial(path);
    if (!trial.Open()) {
        return trial.Error();
    }
    trial.Discard();
    return {};
}

void CliFiles::CheckOutputs(const std::vector<CliOutput>& outputs) {
    for (const CliOutput& o : outputs) {
        if (o.Path.empty()) {
            continue;
        }
        const std::string problem = OutputProblem(o.Path);
        if (!problem.empty()) {
            throw CliFileError{o.Option + ": " + problem + (o.Failed != nullptr ? std::string("\n") + o.Failed : "")};
        }
    }
}

std::vector<CliOutput> CliFiles::SaveOutputs(const CliFileOptions& f, bool citiesChartDue) {
    std::vector<CliOutput> outputs{{"--save-cities", f.SaveCities, kSaveCitiesFailed},
                                   {"--save-config", f.SaveConfig, kSaveConfigFailed}};
    if (!f.SaveGraph.empty()) {
        // A run always leaves charts to save beside the graph.
        outputs.push_back({"--save-graph", f.SaveGraph, CGraphCompanions::MsgSaveGraphFailed});
        outputs.push_back(
            {"--save-graph", CGraphCompanions::ChartsPath(f.SaveGraph).string(), CGraphCompanions::MsgSaveGraphFailed});
        if (citiesChartDue) {
            outputs.push_back({"--save-graph", CGraphCompanions::CitiesChartPath(f.SaveGraph).string(),
                               CGraphCompanions::MsgSaveGraphFailed});
        }
    }
    outputs.push_back({"--save-ants", f.SaveAnts, kSaveAntsFailed});
    return outputs;
}

void CliFiles::CheckGraphSavable(const std::string& path, const CColony& colony) {
    if (path.empty()) {
        return;
    }
    const FileResult r = CColonyGraphFile::Refusal(colony);
    if (!r.Ok()) {
        throw CliFileError{"--save-graph: '" + path + "': " + Describe(r, "not enough cities") + "\n" +
                           CGraphCompanions::MsgSaveGraphFailed};
    }
}

std::string CliFiles::WriteError(const std::string& name, int err) {
    return name + ": can't be written" + (err != 0 ? std::string(": ") + std::strerror(err) : std::string());
}

int CliFiles::OutputErrno(const std::ostream& out) {
    const auto* buf = dynamic_cast<const CliOutputBuf*>(out.rdbuf());
    return buf != nullptr ? buf->Errno() : 0;
}

int CliFiles::CloseStandardStreams(int code, CliOutputBuf& out) {
    std::cout.flush();
    // Some file systems report a failed write only when the file is closed.
    const bool outFailed = !out.Close() || !std::cout;
    if (code != 0) {
        return code;
    }
    if (outFailed) {
        std::cerr << "myrvex-cli: " << WriteError("standard output", out.Errno()) << "\n";
    }
    std::cerr.flush();
    // A failed standard error can't be said anywhere: the exit status says it.
    return outFailed || !std::cerr ? 1 : 0;
}

CliOutputBuf::CliOutputBuf(int fd) : m_fd(fd), m_buf(size_t{1} << 16) {
    setp(m_buf.data(), m_buf.data() + m_buf.size());
}

CliOutputBuf::int_type CliOutputBuf::overflow(int_type ch) {
    if (!Drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int CliOutputBuf::sync() {
    return Drain() ? 0 : -1;
}

bool CliOutputBuf::Drain() {
    const char* p = pbase();
    const char* end = pptr();
    // What could not be written is dropped: the stream has failed and says so.
    setp(m_buf.data(), m_buf.data() + m_buf.size());
    while (p < end && !m_failed) {
        const ssize_t n = ::write(m_fd, p, static_cast<size_t>(end - p));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            m_failed = true;
            m_errno = n < 0 ? errno : EIO;
            break;
        }
        p += n;
    }
    return !m_failed;
}

bool CliOutputBuf::Close() {
    const bool written = Drain();
    if (m_fd >= 0) {
        if (::close(m_fd) != 0 && errno != EBADF && written) {
            m_failed = true;
            m_errno = errno;
        }
        m_fd = -1;
    }
    return !m_failed;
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
               kSaveCitiesFailed);
    }
    if (!f.SaveConfig.empty()) {
        report(f.SaveConfig, CConfigGraphFile::WriteFile(f.SaveConfig, colony.Graph), kSaveConfigFailed);
    }
    if (!f.SaveGraph.empty()) {
        const CGraphCompanions::SaveOutcome out = CGraphCompanions::Save(f.SaveGraph, colony, alg, charts, citiesChart);
        report(out.FailedFile.empty() ? f.SaveGraph : out.FailedFile.string(), out.Failure,
               CGraphCompanions::MsgSaveGraphFailed);
    }
    if (!f.SaveAnts.empty()) {
        report(f.SaveAnts, CColonyAntsFile::WriteFile(f.SaveAnts, colony, alg), kSaveAntsFailed);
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
