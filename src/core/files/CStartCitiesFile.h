#pragma once

#include <filesystem>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "engine/CColonyGraph.h"
#include "files/FileResult.h"
#include "stats/CStartCitiesTarget.h"

class CStartCitiesData;
struct FileSummary;

/** The start-cities chart file (root "StartCitiesData"), a companion of the colony graph file: the
 *  chart's two drawing offsets and its bars, each with the name of its city. */
class CStartCitiesFile {
public:
    static constexpr const char* RootName = "StartCitiesData";

    static constexpr const char* MsgWrongRoot = "It is not a StartCitiesData file";
    static constexpr const char* MsgNotEnoughInGraph = "Not enough cities in the graph";
    static constexpr const char* MsgChildNodes = "Can't get child nodes of the cities chart file";
    static constexpr const char* MsgNotEnoughInColony = "Not enough cities in the colony graph";
    static constexpr const char* MsgOffsets = "Can't read drawing offsets of cities chart";
    static constexpr const char* MsgReading = "Error in reading cities chart";

    /** Writes one bar per vertex of graph. A graph of 2 vertices or fewer, or a bar count other than
     *  the vertex count, gives FC_FAILED at once: nothing written, nothing to show. */
    static FileResult Write(std::ostream& out, const CColonyGraph& graph, float offsX, float offsY,
                            const std::vector<StartCityBar>& bars);
    static FileResult WriteFile(const std::filesystem::path& path, const CColonyGraph& graph, float offsX, float offsY,
                                const std::vector<StartCityBar>& bars);
    static FileResult WriteFile(const std::filesystem::path& path, const CColonyGraph& graph,
                                const CStartCitiesData& chart);

    /** Reads the offsets and the bars (however many the file has). On failure all three outputs
     *  are unchanged. */
    static FileResult Read(std::string_view data, float& offsX, float& offsY, std::vector<StartCityBar>& bars);
    static FileResult Read(std::istream& in, float& offsX, float& offsY, std::vector<StartCityBar>& bars);
    static FileResult ReadFile(const std::filesystem::path& path, float& offsX, float& offsY,
                               std::vector<StartCityBar>& bars);

    /** Reads the file and summarises it: its number of cities and of starts. */
    static FileResult Summarize(const std::filesystem::path& path, FileSummary& summary);
};
