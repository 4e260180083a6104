#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ProcessSettings;
struct RunContext;

class CAnt;
class CColony;
class CColonyGraph;

/** The local search applied to every ant's tour (a research option, none by default). */
enum LocalSearchKind : int32_t {
    LS_NONE = 0,
    LS_2OPT = 1,
    LS_25OPT = 2, ///< 2-opt and moving one city elsewhere
    LS_3OPT = 3,
};

/** "none", "2-opt", "2.5-opt" and "3-opt": the names files and `--set` use; empty when unknown. */
const char* LocalSearchName(int32_t kind);
/** The kind whose name is text in full, or -1. */
int32_t LocalSearchFromName(const std::string& text);

/** By default a colony of fewer cities improves its ants on the caller alone: the pool's hand-overs
 *  cost more there than the work they share out. Found with the Release build on 15 cores, from
 *  medians of interleaved runs of myrvex-cli on one thread and on the default ten (2-opt, 2.5-opt
 *  and 3-opt; all six algorithms; TSPLIB and uniform instances of 12 to 783 cities): ten threads
 *  were up to 8 times slower at 12 cities and up to 2.5 times at 100, still slower in some runs up
 *  to 318 cities while the other cores were busy, and from 400 cities on never slower. */
inline constexpr int32_t kPoolMinCities = 400;

/**
 * Tour improvement with neighbour lists and don't-look bits. 2.5-opt and 3-opt need symmetric
 * distances; 2-opt on distances that differ by direction prices the reversed path both ways
 * (AsymmetricTwoOpt).
 *
 * A move is taken when it shortens the tour by more than Epsilon (so that rounding can never make
 * the search go round in circles); the search ends when no city whose don't-look bit is clear
 * offers such a move from its neighbour list. A bit is cleared only when one of the city's own
 * edges changes, so that is a heuristic: a move elsewhere can open one from a city already looked
 * at. The tests check by brute force that on tours of up to 36 cities, with neighbour lists of
 * every other city, the result is a local optimum of the whole neighbourhood (no 2-opt move for
 * 2-opt, no 2-opt move and no move of one city for 2.5-opt, no exchange of at most three edges for
 * 3-opt); on long tours a few such moves may be left, as with every search of this kind.
 */
class CLocalSearch {
public:
    /** Improves tour (every vertex of graph once, closed implicitly) with neighbour lists of k
     *  cities; returns true when it changed. Throws std::invalid_argument for 2.5-opt and 3-opt
     *  when the graph's distances are not symmetric. */
    static bool Improve(std::vector<int32_t>& tour, int32_t kind, const CColonyGraph& graph, int32_t k);

    /** The smallest gain a move must have for a tour of length length on n cities. */
    static double Epsilon(double length, int32_t n);

    /** True when every pair of cities has the same distance both ways (and the graph is complete). */
    static bool SymmetricDistances(const CColonyGraph& graph);

    /** Applies the chosen local search to ant's finished tour: the improved tour, its traveled
     *  flags and its length (summed in walking order) replace the ant's when it is shorter. */
    static void ImproveAnt(CAnt& ant, int32_t kind, int32_t k);
    /** ImproveAnt on the ten working ants with the process-wide settings; nothing when none. The
     *  ants are improved on LocalSearchThreadsFor(cities) threads at once, with the same result as
     *  one. */
    static void ImproveColony(CColony& colony);
};

/**
 * The tables the local search of a colony's ants reads (the distances and neighbour lists of its
 * graph, with the run context's settings and kept in its caches), made on the calling thread. While the object lives,
 * Improve may run on any thread, for each ant on the same graph: it is ImproveAnt, and throws as
 * ImproveAnt does.
 */
class CColonyLocalSearch {
public:
    CColonyLocalSearch(const CColonyGraph& graph, RunContext& context);
    ~CColonyLocalSearch();
    CColonyLocalSearch(const CColonyLocalSearch&) = delete;
    CColonyLocalSearch& operator=(const CColonyLocalSearch&) = delete;

    void Improve(CAnt& ant) const;

private:
    struct Tables;
    std::unique_ptr<Tables> m_t;
};
