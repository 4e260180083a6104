#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "params/Attributes.h"
#include "engine/CColony.h"
#include "files/FileResult.h"

/** One row of the edge table of a city: an out-edge as the ant saw it. */
struct AntEdgeRow {
    int32_t Edge = -1;        ///< edge index in the ant's graph
    int32_t Target = -1;      ///< target vertex number
    double Probability = 0.0; ///< w / S with w = (Q / d)^beta * tau^alpha over all out-edges
    double UpdatedPher = 0.0; ///< the same edge's pheromone in the snapshot colony's graph
};

/**
 * The ant graph file (root "Ant_Graph"): one ant of a graph snapshot with its graph's properties,
 * the algorithm, mutation and reset settings, and its tour as the cities it visited, each with the
 * table of all its out-edges. Written for inspection; nothing reads it back.
 */
class CAntGraphFile {
public:
    static constexpr const char* RootName = "Ant_Graph";

    /** Writes the ant stored under key (0..14) in the snapshot. An absent key is refused with an
     *  error box and nothing is written. */
    static FileResult Write(std::ostream& out, const CColony& snapshot, const AttrList& algParams,
                            const AttrList& mutations, const AttrList& reset, int32_t key);
    static FileResult WriteFile(const std::filesystem::path& path, const CColony& snapshot, const AttrList& algParams,
                                const AttrList& mutations, const AttrList& reset, int32_t key);

    /** The cities of the ant's walk: from its graph's start city along the traveled out-edge
     *  (the last one in list order when several are set) until the walk returns to the start. A
     *  walk that does not close stops before any city would come twice; a city without a traveled
     *  out-edge ends it. Empty when the start city is not a vertex of the graph. */
    static std::vector<int32_t> TourWalk(const CColonyGraph& antGraph);

    /** The edge table of city u of the ant's graph, in out-edge list order. */
    static std::vector<AntEdgeRow> EdgeTable(const CColonyGraph& antGraph, const CColonyGraph& colonyGraph, int32_t u);
};
