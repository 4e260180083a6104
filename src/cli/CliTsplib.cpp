#include "cli/CliTsplib.h"

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "cli/CliFiles.h"
#include "files/CTsplibColony.h"
#include "files/TsplibOptima.h"
#include "files/XmlFile.h"

namespace {

std::string Format17(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

/** The instance a tour file belongs to: NAME.tsp beside it, NAME without ".opt.tour" or ".tour". */
std::optional<std::filesystem::path> InstanceBeside(const std::filesystem::path& tourPath, std::string name) {
    for (const char* suffix : {".opt.tour", ".tour"}) {
        if (EndsWith(name, suffix)) {
            name.resize(name.size() - std::string(suffix).size());
            break;
        }
    }
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
        return std::nullopt;
    }
    for (const char* ext : {".tsp", ".atsp"}) {
        const std::filesystem::path p = tourPath.parent_path() / (name + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) {
            return p;
        }
    }
    return std::nullopt;
}

} // namespace

bool CliTsplib::IsTsplibPath(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    return ext == ".tsp" || ext == ".atsp" || ext == ".tour";
}

int CliTsplib::Info(const std::string& path, std::ostream& out, std::ostream& err) {
    const bool tourFile = std::filesystem::path(path).extension() == ".tour";
    if (tourFile) {
        TsplibTour tour;
        const FileResult r = CTsplibFile::ReadTourFile(path, tour);
        if (!r.Ok()) {
            err << "myrvex-cli: " << path << ": "
                << (r.Message.empty() ? "can't be read" : CliFiles::Printable(r.Message)) << "\n";
            return 1;
        }
        out << "kind: TSPLIB tour\nname: " << EscapeForMessage(tour.Name) << "\ncities: " << tour.Nodes.size() << "\n";
        for (const std::string& c : tour.Comments) {
            out << "comment: " << EscapeForMessage(c) << "\n";
        }
        if (const auto instancePath = InstanceBeside(path, tour.Name)) {
            TsplibInstance instance;
            if (CTsplibFile::ReadInstanceFile(*instancePath, instance).Ok() &&
                instance.Dimension == static_cast<int32_t>(tour.Nodes.size())) {
                out << "length: " << Format17(CTsplibFile::TourLength(instance, tour.Nodes)) << " (on "
                    << instancePath->filename().string() << ")\n";
            }
        }
        return 0;
    }
    TsplibInstance instance;
    const FileResult r = CTsplibFile::ReadInstanceFile(path, instance);
    if (!r.Ok()) {
        err << "myrvex-cli: " << path << ": " << (r.Message.empty() ? "can't be read" : CliFiles::Printable(r.Message))
            << "\n";
        return 1;
    }
    out << "kind: TSPLIB instance\nname: " << EscapeForMessage(instance.Name)
        << "\ntype: " << (instance.Asymmetric ? "ATSP" : "TSP") << "\ncities: " << instance.Dimension
        << "\nedge weight type: " << TsplibWeightTypeName(instance.WeightType);
    if (instance.WeightType == TsplibWeightType::Explicit) {
        out << " (" << TsplibWeightFormatName(instance.WeightFormat) << ")";
    }
    out << "\n";
    for (const std::string& c : instance.Comments) {
        out << "comment: " << EscapeForMessage(c) << "\n";
    }
    std::string source;
    std::string warning;
    const auto optimum = CTsplibColony::FindOptimum(instance, path, &source, &warning);
    if (!warning.empty()) {
        err << "myrvex-cli: " << warning << "\n";
    }
    out << "optimum: " << (optimum ? Format17(*optimum) + " (" + source + ")" : std::string("unknown")) << "\n";
    out << "display: " << (instance.HasDisplayCoords() ? "coordinates" : "none (drawn on a circle)") << "\n";
    return 0;
}

TsplibInstance CliTsplib::LoadInstance(const std::string& path) {
    TsplibInstance instance;
    const FileResult r = CTsplibFile::ReadInstanceFile(path, instance);
    if (!r.Ok()) {
        throw CliFileError{path + ": " +
                           (r.Message.empty() ? std::string("not a TSPLIB instance") : CliFiles::Printable(r.Message))};
    }
    return instance;
}

bool CliTsplib::SaveTour(const std::string& path, const CColony& colony, const std::string& algName,
                         std::ostream& err) {
    const CAnt& best = colony.AntAt(Ant_BestToDate);
    const int32_t n = colony.Graph.VertexCount();
    if (best.Travel_Path.size() != static_cast<size_t>(n) + 1) {
        err << "myrvex-cli: " << path << ": the colony has no complete best-to-date tour\n";
        return false;
    }
    TsplibTour tour = CTsplibColony::TourOf(best, std::filesystem::path(path).filename().string());
    tour.Comments.push_back("Length = " + Format17(best.TravelLength));
    std::ostringstream found;
    found << "Best-to-date tour of " << algName << ", found in epoch " << best.Curr_Epoch;
    if (const InstanceInfo* instance = colony.Graph.Instance()) {
        found << " on " << instance->Name;
    }
    tour.Comments.push_back(found.str());
    const FileResult r = CTsplibFile::WriteTourFile(path, tour);
    if (!r.Ok()) {
        err << "myrvex-cli: " << path << ": " << (r.Message.empty() ? "" : r.Message + "\n") << MsgSaveTourFailed
            << "\n";
        return false;
    }
    return true;
}

std::string CliTsplib::ExcessText(double length, std::optional<double> optimum) {
    if (!optimum) {
        return {};
    }
    std::ostringstream s;
    s << ", optimum: " << Format17(*optimum) << ", excess: " << ExcessPercent(length, *optimum) << "%";
    return s.str();
}
