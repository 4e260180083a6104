/*
 * Builds a colony from a parsed TSPLIB instance, turns an ant's path back into a tour, and writes
 * text summaries of instance and tour files. Cities places the nodes on the map, BuildGraph joins
 * them with the instance's distances and derives the extent from the largest, and Apply hands both
 * results on to start the colony. Nodes count from 0 in ids and distance lookups but from 1 in
 * city names and tours, so every crossing adds 1. BuildGraph takes the optimum from its settings;
 * a caller who wants FindOptimum's value must put it there first.
 */
#include "files/CTsplibColony.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "engine/CityPlacement.h"
#include "files/FileKindTable.h"
#include "files/TsplibOptima.h"
#include "files/XmlFile.h"

namespace {

// Seventeen significant digits let a double be read back exactly, at the price of output such as
// 0.10000000000000001 for 0.1. The longest result, with sign, point and exponent, takes 24
// characters, well within the buffer.
std::string Format17(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The sizes are compared first because the unsigned subtraction would wrap around for a string
// shorter than the suffix.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

/** The instance a tour file belongs to: NAME.tsp beside it, NAME without ".opt.tour" or ".tour". */
std::optional<std::filesystem::path> InstanceBeside(const std::filesystem::path& tourPath, std::string name) {
    // The longer suffix must be tried first: with ".tour" in front, "a.opt.tour" would become
    // "a.opt" instead of "a". Only one suffix is removed.
    for (const char* suffix : {".opt.tour", ".tour"}) {
        if (EndsWith(name, suffix)) {
            name.resize(name.size() - std::string(suffix).size());
            break;
        }
    }
    // The name comes from the tour file's text, so it may name only a file in the same folder. It
    // can also be empty by now, as for a tour named just ".tour".
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
        return std::nullopt;
    }
    // When both files exist the .tsp one is taken. With the error code passed in, a path that
    // can't be examined counts as absent instead of throwing.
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

// A largest distance of 1000 gives about 707.1, while 1 would give 0.707 and is raised to 1.
float CTsplibColony::Extent(double largestDistance) {
    const auto q = static_cast<float>(largestDistance / std::sqrt(2.0));
    return q > 1.0f ? q : 1.0f;
}

CitiesTable CTsplibColony::Cities(const TsplibInstance& instance) {
    const int32_t n = instance.Dimension;
    CitiesTable cities;
    if (!instance.HasDisplayCoords()) {
        // Nothing to draw with: the cities stand on a circle, in node order.
        AutomaticPlacement(cities, n, kInstanceMapExtent);
    } else {
        std::vector<double> x(static_cast<size_t>(n));
        std::vector<double> y(static_cast<size_t>(n));
        // The bounds start at the opposite ends of the range, so the first node replaces all four.
        double x0 = std::numeric_limits<double>::max();
        double y0 = x0;
        double x1 = std::numeric_limits<double>::lowest();
        double y1 = x1;
        for (int32_t i = 0; i < n; ++i) {
            instance.DisplayCoords(i, x[static_cast<size_t>(i)], y[static_cast<size_t>(i)]);
            x0 = std::min(x0, x[static_cast<size_t>(i)]);
            x1 = std::max(x1, x[static_cast<size_t>(i)]);
            y0 = std::min(y0, y[static_cast<size_t>(i)]);
            y1 = std::max(y1, y[static_cast<size_t>(i)]);
        }
        const double side = std::max(x1 - x0, y1 - y0);
        const double map = kInstanceMapExtent;
        // One scale serves both axes, which keeps the aspect. If all nodes share one point, side
        // is 0; the scale of 0 then avoids a division by zero and puts every city at the centre of
        // the map.
        const double s = side > 0.0 ? map / side : 0.0;
        // Centred along the shorter side; the map's y grows downwards, the files' upwards.
        const double ox = (map - (x1 - x0) * s) / 2.0;
        // For nodes spanning 200 by 100, s is map / 200, ox is 0 and oy is map / 4. Subtracting
        // from y1 turns the picture over: the highest node lands at map / 4, the lowest at 3 * map
        // / 4.
        const double oy = (map - (y1 - y0) * s) / 2.0;
        for (int32_t i = 0; i < n; ++i) {
            CVertex v;
            v.id = i;
            // The clamp takes off rounding errors that could put a node of the outer edge just
            // beyond the map.
            v.x = static_cast<float>(std::clamp(ox + (x[static_cast<size_t>(i)] - x0) * s, 0.0, map));
            v.y = static_cast<float>(std::clamp(oy + (y1 - y[static_cast<size_t>(i)]) * s, 0.0, map));
            cities.emplace(i, v);
        }
    }
    // Done after both branches, so cities on the circle are named in the same way as those with
    // coordinates.
    for (auto& [key, v] : cities) {
        v.name = std::to_string(key + 1);
    }
    return cities;
}

CColonyGraph CTsplibColony::BuildGraph(const TsplibInstance& instance, const TsplibColonySettings& settings) {
    const int32_t n = instance.Dimension;
    if (n < 10) {
        throw std::invalid_argument("The instance has " + std::to_string(n) +
                                    " cities; a colony of ten ants needs at least 10");
    }
    const CitiesTable cities = Cities(instance);
    // The graph's vertex numbers go straight into instance.Distance below, so the vertices must
    // stand in node order, 0 to n-1.
    std::vector<CVertex> vertices;
    vertices.reserve(cities.size());
    for (const auto& [key, v] : cities) {
        vertices.push_back(v);
    }
    // The distance callback records the maximum while the edges are made, which saves a second
    // pass over all pairs. The value is therefore complete only once Complete has returned, and
    // the extent must be computed after that.
    double largest = 0.0;
    CColonyGraph graph = CColonyGraph::Complete(
        vertices,
        [&](int32_t u, int32_t v) {
            const double d = instance.Distance(u, v);
            largest = std::max(largest, d);
            return d;
        },
        0.0);
    if (!(largest > 0.0)) {
        throw std::invalid_argument("Every distance of the instance is 0: its cities all lie at one place");
    }
    auto info = std::make_shared<InstanceInfo>();
    info->Name = instance.Name;
    info->Asymmetric = instance.Asymmetric;
    info->Optimum = settings.Optimum;
    SetUpInstanceGraph(graph, Extent(largest), std::move(info), settings.Alpha, settings.Beta, settings.Evap,
                       settings.AlgName);
    return graph;
}

ColonyApplyResult CTsplibColony::Apply(const TsplibInstance& instance, const TsplibColonySettings& settings,
                                       CitiesTable& cities, CColonyGraph& cityGraph, CColony& colony) {
    // BuildGraph's exceptions arise while the arguments are evaluated, before the three targets
    // are handed over, so a refused instance leaves them unchanged. Cities runs again here because
    // BuildGraph doesn't give out its own table.
    return StartInstanceColony(BuildGraph(instance, settings), Cities(instance), settings.MaxTests, cities, cityGraph,
                               colony);
}

std::optional<double> CTsplibColony::FindOptimum(const TsplibInstance& instance, const std::filesystem::path& path,
                                                 std::string* source, std::string* warning) {
    // A published value wins, and no tour file is then looked for.
    if (const auto published = PublishedOptimum(instance.Name, instance.Dimension)) {
        if (source != nullptr) {
            *source = "published";
        }
        return published;
    }
    if (instance.Name.empty() || instance.Name.find_first_of("/\\") != std::string::npos || instance.Name == ".." ||
        instance.Name == ".") {
        return std::nullopt; // a NAME that would lead out of the instance's folder names no tour file
    }
    const std::filesystem::path tourPath = path.parent_path() / (instance.Name + ".opt.tour");
    std::error_code ec;
    // Having no tour file is the normal case and gives no warning, unlike the failures below.
    if (!std::filesystem::is_regular_file(tourPath, ec)) {
        return std::nullopt;
    }
    // A tour file that is there but broken is worth a word: the user meant it to give the optimum.
    const auto ignored = [&](const std::string& why) {
        if (warning != nullptr) {
            *warning = tourPath.string() + ": ignored, the optimum stays unknown: " + why;
        }
        return std::nullopt;
    };
    TsplibTour tour;
    const FileResult read = CTsplibFile::ReadTourFile(tourPath, tour, instance.Dimension);
    if (!read.Ok()) {
        return ignored(read.Message.empty() ? std::string("can't be read") : read.Message);
    }
    const double length = CTsplibFile::TourLength(instance, tour.Nodes);
    // Put as a negation so that a length that is not a number is refused as well.
    if (!(length > 0.0)) {
        // No excess can be measured against it, and a colony graph file takes no such optimum.
        return ignored("the tour has length 0");
    }
    if (source != nullptr) {
        *source = tourPath.filename().string();
    }
    return length;
}

TsplibTour CTsplibColony::TourOf(const CAnt& ant, const std::string& name) {
    TsplibTour tour;
    tour.Name = name;
    const CAntPath& path = ant.Travel_Path;
    // The path ends with its first city again, so the last entry is left out: ids 0, 2, 1, 0
    // become nodes 1, 3, 2. Comparing i + 1 with the size also keeps an empty path from wrapping
    // around, as size() - 1 would.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        tour.Nodes.push_back(path.Id(i) + 1);
    }
    return tour;
}

FileResult CTsplibColony::SummarizeInstance(const std::filesystem::path& path, FileSummary& summary) {
    TsplibInstance instance;
    FileResult r = CTsplibFile::ReadInstanceFile(path, instance);
    if (!r.Ok()) {
        return r;
    }
    std::ostream& out = summary.Out;
    out << "name: " << EscapeForMessage(instance.Name) << "\ntype: " << (instance.Asymmetric ? "ATSP" : "TSP")
        << "\ncities: " << instance.Dimension << "\nedge weight type: " << TsplibWeightTypeName(instance.WeightType);
    if (instance.WeightType == TsplibWeightType::Explicit) {
        out << " (" << TsplibWeightFormatName(instance.WeightFormat) << ")";
    }
    out << "\n";
    for (const std::string& c : instance.Comments) {
        out << "comment: " << EscapeForMessage(c) << "\n";
    }
    std::string source;
    std::string warning;
    const auto optimum = FindOptimum(instance, path, &source, &warning);
    // A broken tour file costs only the optimum: the reason becomes a note and the summary still
    // succeeds.
    if (!warning.empty()) {
        summary.Notes.push_back(warning);
    }
    out << "optimum: " << (optimum ? Format17(*optimum) + " (" + source + ")" : std::string("unknown")) << "\n";
    out << "display: " << (instance.HasDisplayCoords() ? "coordinates" : "none (drawn on a circle)") << "\n";
    return r;
}

FileResult CTsplibColony::SummarizeTour(const std::filesystem::path& path, FileSummary& summary) {
    TsplibTour tour;
    FileResult r = CTsplibFile::ReadTourFile(path, tour);
    if (!r.Ok()) {
        return r;
    }
    std::ostream& out = summary.Out;
    out << "name: " << EscapeForMessage(tour.Name) << "\ncities: " << tour.Nodes.size() << "\n";
    for (const std::string& c : tour.Comments) {
        out << "comment: " << EscapeForMessage(c) << "\n";
    }
    // The length is an extra: without a matching instance the line is left out, and the result
    // stays that of reading the tour.
    if (const auto instancePath = InstanceBeside(path, tour.Name)) {
        TsplibInstance instance;
        // The tour was read without an expected size, so the sizes are compared here before its
        // nodes are looked up in the instance. A tour of 51 nodes beside an instance of 52 gets no
        // length.
        if (CTsplibFile::ReadInstanceFile(*instancePath, instance).Ok() &&
            instance.Dimension == static_cast<int32_t>(tour.Nodes.size())) {
            out << "length: " << Format17(CTsplibFile::TourLength(instance, tour.Nodes)) << " (on "
                << instancePath->filename().string() << ")\n";
        }
    }
    return r;
}
