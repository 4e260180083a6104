#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/CColonyGraph.h"

/** One out-edge of the source: its target vertex and its edge index, -1 when none. */
struct SourceEdge {
    int32_t Target = -1;
    int32_t Edge = -1;

    bool operator==(const SourceEdge&) const = default;
};

/** An entry of the probability table. */
struct ProbEntry {
    int32_t Source = -1;
    int32_t Target = -1;
    double Prob = 0.0; ///< the weight until it is divided by the sum
};

/** Where the view drew a city: its pixel position, which the texts convert back to map units. */
struct CityPlace {
    float X = 0.0f;
    float Y = 0.0f;
};

/**
 * The statistics of a source city's out-edges in one graph of a snapshot: the shortest and longest
 * edge, the smallest and largest pheromone and probability of choice (first of equal minima, last of
 * equal maxima), and the edge the ant took.
 */
class CSourceStats {
public:
    /** Computes everything for source city s (all empty when s is not a vertex). */
    void Compute(const CColonyGraph& g, int32_t s);

    int32_t Source = -1;
    SourceEdge Shortest, Longest, MinPher, MaxPher, MinProb, MaxProb, Traveled;
    double MinProbValue = 0.0;
    double MaxProbValue = 0.0;
    /** Out-edge index -> (source, target, probability). */
    std::map<int32_t, ProbEntry> ProbTable;

    /** The probability of an out-edge of the source, 0 for any other edge. */
    double Probability(int32_t edge) const;

    /**
     * The information text of the snapshot window. place(v) gives where vertex v is drawn; with a
     * scale of 0 (not laid out) the graph's own coordinates are used. A selected target without an
     * edge from the source gives the "There is no edge between" text.
     */
    std::string InfoText(const CColonyGraph& g, int32_t target, const CityPlace* places, float scaleX,
                         float scaleY) const;

    /** The offset of the map inside the view, in pixels. */
    static constexpr float MapOffset = 10.0f;
};
