/*
 * Sits between the command line and the TSPLIB reader and writer. Loading turns a failed read into
 * an exception, whereas saving writes its failures to the given stream and returns false, so
 * callers handle the two differently. A saved tour takes its name from the file name and carries
 * its length, algorithm and epoch as comments.
 */
#include "cli/CliTsplib.h"

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "cli/CliFiles.h"
#include "files/CTsplibColony.h"
#include "files/FileKindTable.h"

namespace {

// Seventeen significant digits let a double be read back to exactly the same value.
std::string Format17(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

} // namespace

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
    // A complete path has one entry more than the graph has vertices, 6 for 5 cities. Any other
    // size, an empty path included, is refused before the file is written.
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
        err << "myrvex-cli: " << path << ": " << (r.Message.empty() ? "" : r.Message + "\n")
            << FileKinds::Of(FileKind::TsplibTour).SaveFailed << "\n";
        return false;
    }
    return true;
}

std::string CliTsplib::ExcessText(double length, std::optional<double> optimum) {
    if (!optimum) {
        return {};
    }
    // The optimum gets 17 digits, the excess the stream's default of six.
    std::ostringstream s;
    s << ", optimum: " << Format17(*optimum) << ", excess: " << ExcessPercent(length, *optimum) << "%";
    return s.str();
}
