#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/CColony.h"
#include "engine/CColonyGraph.h"
#include "engine/CVertex.h"
#include "engine/ColonyApply.h"
#include "files/CTsplibFile.h"

struct FileSummary;

/** What the colony of an instance is built with besides the instance itself. */
struct TsplibColonySettings {
    double Alpha = 1.0; ///< rounded to 3 decimals by the caller
    double Beta = 1.0;
    double Evap = 0.1;
    std::string AlgName;
    int32_t MaxTests = 1000;
    std::optional<double> Optimum;
};

/**
 * The colony of a TSPLIB instance: one city per node, named by its id, drawn with the instance's
 * coordinates fitted into the map square with their aspect kept (on a circle when the file has
 * none), and every ordered pair of cities an edge with the library's distance.
 *
 * Q (`CitiesExtent`) is the largest distance divided by sqrt(2): for cities spread over a square,
 * that is the square's side, which is what Q is for generated cities, so tour lengths stand to Q
 * (and the start pheromone Q / n to the deposits Q / L) as they do there.
 */
class CTsplibColony {
public:
    /** Q of the instance: the largest distance / sqrt(2) in single precision, at least 1. */
    static float Extent(double largestDistance);

    /** The cities as the map shows them (ids 0..n-1, names the node ids). */
    static CitiesTable Cities(const TsplibInstance& instance);

    /** The city graph: symmetric (SymDist) for TSP, asymmetric for ATSP, start pheromone Q / n,
     *  tagged with the instance. Throws std::invalid_argument for fewer than 10 cities or when
     *  every distance is 0. */
    static CColonyGraph BuildGraph(const TsplibInstance& instance, const TsplibColonySettings& settings);

    /** Apply on an instance: the cities, the city graph and the colony (InitRun with MaxTests), and
     *  the process-wide settings prepared for a new run, as Apply does for generated cities. The
     *  targets change only when it returns. The result's extent is the map's, kInstanceMapExtent. */
    static ColonyApplyResult Apply(const TsplibInstance& instance, const TsplibColonySettings& settings,
                                   CitiesTable& cities, CColonyGraph& cityGraph, CColony& colony);

    /** The optimum for an instance read from path when none is given: the published one by NAME
     *  and DIMENSION, else the length of a readable NAME.opt.tour beside the file. source says
     *  where it came from ("published", or the tour file's name). A tour file there that cannot be
     *  read, or whose tour has length 0, gives no optimum, and warning then says which file and why
     *  (it is left alone otherwise). */
    static std::optional<double> FindOptimum(const TsplibInstance& instance, const std::filesystem::path& path,
                                             std::string* source = nullptr, std::string* warning = nullptr);

    /** The tour of an ant as a TSPLIB tour (node ids = vertex + 1, the closing city dropped). */
    static TsplibTour TourOf(const CAnt& ant, const std::string& name);

    /** Reads an instance file and summarises it: name, type, size, edge weights, comments, the
     *  optimum as FindOptimum finds it (its warning a note) and whether it brings coordinates. */
    static FileResult SummarizeInstance(const std::filesystem::path& path, FileSummary& summary);
    /** Reads a tour file and summarises it: name, size, comments, and its length on the instance
     *  of its NAME beside it (NAME.tsp or NAME.atsp) when that is readable and of its size. */
    static FileResult SummarizeTour(const std::filesystem::path& path, FileSummary& summary);
};
