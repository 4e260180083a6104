#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "engine/CAlgRegistry.h"
#include "params/Attributes.h"
#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "engine/CColonyGraph.h"
#include "engine/CVertex.h"
#include "files/FileResult.h"

/** Everything a colony graph file brings, read but not yet committed. */
struct ColonyGraphData {
    std::string AlgName;
    CColonyGraph Graph;                      ///< the colony's working graph with its props
    std::array<CColonyGraph, 5> NamedGraphs; ///< the graphs of the named ants 10..14
    CColony Colony;                          ///< the ants by position and the five counters
    AttrList AlgParams;
    AttrList Mutations;
    AttrList Reset;
    double BranchTrsh = 0.3;
    int32_t StatMask = 0x01;
    // The research options (all off when the file has no element for them).
    int32_t Candidates = 0;
    int32_t LocalSearch = 0;
    int32_t LsNeighbours = 20;
    int32_t MmasTrails = 0;
    /** The algorithms the file may name (not owned): the six unless the caller gives others. */
    const CAlgRegistry* Algorithms = &CAlgRegistry::Instance();
};

/** What a committed colony graph file replaces; the colony's context takes the file's settings. */
struct ColonyGraphTargets {
    CColonyGraph& CityGraph;
    CitiesTable& Cities;
    std::unique_ptr<CASTravelBase>& Algorithm;
    CColony& Colony;
};

/**
 * The colony graph file (root "City_Graph"): the whole state of a paused colony, so that its run
 * can go on later: the algorithm and its parameters, the mutation, reset and statistics settings,
 * the working graph with every edge as the colony and the five named ants see it, the counters
 * and all fifteen ants with their tours.
 */
class CColonyGraphFile {
public:
    static constexpr const char* RootName = "City_Graph";

    static constexpr const char* MsgWrongRoot = "It is not a City_Graph file";
    static constexpr const char* MsgColony = "Fail to read 'Colony'";
    static constexpr const char* MsgNotEnoughNodes = "Not enough nodes in saved graph";
    static constexpr const char* MsgTooManyNodes = "Too many nodes in saved graph";
    static constexpr const char* MsgAlgParams = "Can't read alg params";
    static constexpr const char* MsgGraphProps = "Can't read graph properties";
    static constexpr const char* MsgCityList = "Can't access City list";
    static constexpr const char* MsgVertexCount = "Not Enough tags 'City'in the XML file";
    static constexpr const char* MsgCityNode = "Can't read the City node";
    static constexpr const char* MsgCityPaths = "Can't set city paths";
    static constexpr const char* MsgAntEdges = "Can't read ant edges";
    static constexpr const char* MsgBestAnt = "Can't read path for best ant";
    static constexpr const char* MsgBestToDateAnt = "Can't read path for best to date ant";
    static constexpr const char* MsgBestAfterRstAnt = "Can't read path for best after rst ant";
    static constexpr const char* MsgWorstAnt = "Can't read path for worst for iteraton ant";
    static constexpr const char* MsgWorstToDateAnt = "Can't read path for worst to date ant";
    static constexpr const char* MsgAntList = "Can't access element 'Ants'";
    static constexpr const char* MsgAntNode = "Can't read the Ant node";
    static constexpr const char* MsgPathNode = "Can't read ant travel path node";
    static constexpr const char* MsgStat = "Can' read the 'Stat' node";
    static constexpr const char* MsgUnknownAlg = "Unknown Algorithm Name";
    static constexpr const char* MsgTooLarge = "The file is too large: colony graph files above 1 GB are not read";

    /** The writer's refusal of a colony whose file would be too large to read back. */
    static constexpr const char* MsgTooLargeToSave =
        "The colony is too large for a colony graph file: one of more than 1000 cities could not be read "
        "back";

    /** The root child that only the colony of a library instance has: its name, type and optimum. */
    static constexpr const char* InstanceElement = "Instance";
    /** The research options; written only when one of them is not at its default, so files of
     *  colonies without them are as before. */
    static constexpr const char* ResearchElement = "Research_Options";
    static constexpr const char* MsgResearch = "Can't read the 'Research_Options' node";

    /** Writes the colony with the current algorithm's parameters (none when alg is null) and the
     *  process-wide mutation, reset and statistics settings. A graph of fewer than 3 vertices is
     *  refused with FC_INVALID_ARGUMENT before anything is written. */
    static FileResult Write(std::ostream& out, const CColony& colony, const CASTravelBase* alg);
    /** Why Write refuses the colony, now and after any further epochs of it (too few cities, or a
     *  file the reader would refuse: every colony graph file the program writes can be loaded
     *  again); Ok when it does not. Lets a command refuse before a run instead of at its end. */
    static FileResult Refusal(const CColony& colony);
    static FileResult WriteFile(const std::filesystem::path& path, const CColony& colony, const CASTravelBase* alg);

    /** Reads a file into data without changing anything else. */
    static FileResult Read(std::string_view bytes, ColonyGraphData& data);
    static FileResult Read(std::istream& in, ColonyGraphData& data);
    static FileResult ReadFile(const std::filesystem::path& path, ColonyGraphData& data);

    /** Replaces the city graph, the cities table, the algorithm with its parameters, the mutation,
     *  reset and statistics settings and the colony by what data holds, in one step: on failure
     *  nothing has changed. */
    static FileResult Commit(ColonyGraphData&& data, const ColonyGraphTargets& targets);

    /** ReadFile, then Commit. */
    static FileResult Load(const std::filesystem::path& path, const ColonyGraphTargets& targets);
};
