#pragma once

#include <filesystem>
#include <iosfwd>
#include <string_view>

#include "engine/CColonyGraph.h"
#include "files/FileResult.h"

struct FileSummary;

/** The configuration graph file (root "Config_Graph"): a problem instance without run state: the
 *  shaping graph properties, the cities and every city's out-edges with their distances. */
class CConfigGraphFile {
public:
    static constexpr const char* RootName = "Config_Graph";

    static constexpr const char* MsgWrongRoot = "It is not a Config_Graph file";
    static constexpr const char* MsgGraphProps = "Can't read graph properties";
    static constexpr const char* MsgVertexList = "Can't access the 'Vertex' nodes";
    static constexpr const char* MsgVertexNode = "Can't read a 'Vertex' node";
    static constexpr const char* MsgWrongNumber = "The configuration has wrong number\nor not enough cities";
    static constexpr const char* MsgEdgesNodes = "Can't get 'Edges' nodes";
    static constexpr const char* MsgEdgeNodes = "Can't read 'Edges' nodes";
    /** The writer's refusal of a graph whose file the reader would refuse. */
    static constexpr const char* MsgCantSave = "The graph can't be saved as a configuration graph file";

    /** Writes the graph's vertex count, shaping props, vertices and out-edges in list order. */
    static FileResult Write(std::ostream& out, const CColonyGraph& graph);
    static FileResult WriteFile(const std::filesystem::path& path, const CColonyGraph& graph);

    /** Reads a graph and, on success only, swaps it into cityGraph. Every pheromone is the file's
     *  "StartPher", nothing is traveled; props not in the file keep their defaults. */
    static FileResult Read(std::string_view data, CColonyGraph& cityGraph);
    static FileResult Read(std::istream& in, CColonyGraph& cityGraph);
    static FileResult ReadFile(const std::filesystem::path& path, CColonyGraph& cityGraph);

    /** Reads the file and summarises it: cities, edges, symmetry, start pheromone and extent. */
    static FileResult Summarize(const std::filesystem::path& path, FileSummary& summary);

    /** The extent as the graph readers keep it: (1, 100) stays, 100 or more becomes 100, anything
     *  else 1. */
    static float ClampExtent(float extent);
};
