#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileResult.h"
#include "files/InstanceLimits.h"

/** The edge weight types of TSPLIB that give a distance. */
enum class TsplibWeightType {
    Euc2d,
    Euc3d,
    Ceil2d,
    Man2d,
    Man3d,
    Max2d,
    Max3d,
    Att,
    Geo,
    Explicit,
};

/** How an EXPLICIT EDGE_WEIGHT_SECTION lists the matrix. */
enum class TsplibWeightFormat {
    None,
    FullMatrix,
    UpperRow,
    LowerRow,
    UpperDiagRow,
    LowerDiagRow,
    UpperCol,
    LowerCol,
    UpperDiagCol,
    LowerDiagCol,
};

/** A TSPLIB instance of type TSP or ATSP as read from its file. */
struct TsplibInstance {
    std::string Name;
    std::vector<std::string> Comments;
    bool Asymmetric = false; ///< TYPE ATSP
    int32_t Dimension = 0;
    TsplibWeightType WeightType = TsplibWeightType::Euc2d;
    TsplibWeightFormat WeightFormat = TsplibWeightFormat::None;
    /** NODE_COORD_SECTION by node (index = id - 1); empty when the file has none. Z only for 3D. */
    std::vector<double> X, Y, Z;
    /** DISPLAY_DATA_SECTION by node, or empty. */
    std::vector<double> DisplayX, DisplayY;
    /** EXPLICIT: the full matrix, row by row (Dimension * Dimension, the diagonal 0). */
    std::vector<double> Weights;

    /** The distance from node i to node j (0-based) as the library defines it. */
    double Distance(int32_t i, int32_t j) const;
    /** Whether the file brings coordinates to draw the cities with. */
    bool HasDisplayCoords() const {
        return !DisplayX.empty() || (WeightType != TsplibWeightType::Explicit && !X.empty());
    }
    /** The coordinates to draw node i with (x to the right, y up), when HasDisplayCoords. GEO
     *  nodes are drawn at (longitude, latitude) in degrees. */
    void DisplayCoords(int32_t i, double& x, double& y) const;
};

/** A TSPLIB tour (TYPE TOUR): node ids 1..n in visiting order, closed implicitly. */
struct TsplibTour {
    std::string Name;
    std::vector<std::string> Comments;
    std::vector<int32_t> Nodes; ///< 1-based ids
};

/** The TSPLIB names of the types, as files write them. */
const char* TsplibWeightTypeName(TsplibWeightType type);
const char* TsplibWeightFormatName(TsplibWeightFormat format);

/** nint and the distance functions of the library on two points, for the instance and for tests. */
namespace TsplibDistance {
double Euc2d(double x1, double y1, double x2, double y2);
double Ceil2d(double x1, double y1, double x2, double y2);
double Man2d(double x1, double y1, double x2, double y2);
double Max2d(double x1, double y1, double x2, double y2);
double Att(double x1, double y1, double x2, double y2);
/** x is the latitude, y the longitude, each DDD.MM. */
double Geo(double x1, double y1, double x2, double y2);
} // namespace TsplibDistance

/**
 * The TSPLIB 95 text format: instances of type TSP and ATSP, and tours. A file that cannot be
 * read gives FC_FAILED with a message that names the line and what was expected there, and the
 * target is left unchanged.
 */
class CTsplibFile {
public:
    static FileResult ReadInstance(std::string_view text, TsplibInstance& instance);
    static FileResult ReadInstance(std::istream& in, TsplibInstance& instance);
    static FileResult ReadInstanceFile(const std::filesystem::path& path, TsplibInstance& instance);

    /** Reads a tour; with expectedDimension > 0 its DIMENSION must be that. */
    static FileResult ReadTour(std::string_view text, TsplibTour& tour, int32_t expectedDimension = 0);
    static FileResult ReadTourFile(const std::filesystem::path& path, TsplibTour& tour, int32_t expectedDimension = 0);

    /** Writes a tour file (NAME, COMMENT lines, TYPE, DIMENSION, TOUR_SECTION, -1, EOF). Refuses
     *  a tour that is not a permutation of 1..n with FC_INVALID_ARGUMENT before touching the file. */
    static FileResult WriteTour(std::ostream& out, const TsplibTour& tour);
    static FileResult WriteTourFile(const std::filesystem::path& path, const TsplibTour& tour);

    /** The length of a closed tour of 1-based node ids on the instance. */
    static double TourLength(const TsplibInstance& instance, const std::vector<int32_t>& nodes);
};
