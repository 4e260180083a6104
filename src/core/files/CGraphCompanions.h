#pragma once

#include <filesystem>
#include <vector>

#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "files/FileResult.h"
#include "stats/CStartCitiesTarget.h"

class CChartContainerData;
class CStartCitiesData;
struct FileSummary;

/**
 * A colony graph file travels with two companions in its folder: its title followed by
 * "_Charts.xml" (the statistic charts) and by "_CitiesChart.xml" (the start-cities chart). This
 * class holds the rules of naming, writing and reading them; the commands add the file dialogs.
 */
class CGraphCompanions {
public:
    static constexpr const char* ChartsSuffix = "_Charts.xml";
    static constexpr const char* CitiesChartSuffix = "_CitiesChart.xml";
    static constexpr const char* MsgChartsOfAnotherRun = "The charts file is not this colony's";
    static constexpr const char* MsgCitiesChartOfAnotherRun = "The start-cities chart file is not this colony's";

    /** The companion paths of a colony graph file. */
    static std::filesystem::path ChartsPath(const std::filesystem::path& graphPath);
    static std::filesystem::path CitiesChartPath(const std::filesystem::path& graphPath);

    /** The file dialogs' extension check: exactly "xml", letter case included. */
    static bool HasXmlExtension(const std::filesystem::path& path);

    /** What a save wrote. */
    struct SaveOutcome {
        bool GraphWritten = false;
        bool ChartsWritten = false;
        bool CitiesChartWritten = false;
        /** Ok when everything that was due got written. Otherwise the failing writer's result:
         *  Kind says whether it has a message box of its own to show (None: only the command's
         *  "Operation 'Save Graph' Failed"), and Message always names the file that failed. */
        FileResult Failure;
        /** The file whose writing failed (the graph file or one companion); empty on success. */
        std::filesystem::path FailedFile;
    };

    /**
     * Saves a colony graph file with its companions, all or nothing. The graph file, the charts
     * companion (all charts, or the selected one alone) when the container's first chart has a
     * point, and after it the start-cities companion when the chart has exactly one bar per city,
     * are written to temporary files in the graph's folder first. Only when every one of them was
     * written completely do they replace the old files, and old companions that are not part of
     * the new set are deleted, so that no stale one survives. On any failure every old file stays
     * as it was. Without chart data no companion is written and the save still succeeds. A colony
     * of fewer than 3 cities is refused (FC_INVALID_ARGUMENT) without touching anything.
     */
    static SaveOutcome Save(const std::filesystem::path& graphPath, const CColony& colony, const CASTravelBase* alg,
                            const CChartContainerData& charts, const CStartCitiesData& citiesChart);

    /** Whether charts read from a companion go on where colony stands: every chart with points
     *  ends at its Curr_Epoch (the run numbers the next epoch one after a chart's last point).
     *  Otherwise an error naming the chart and both epochs. */
    static FileResult ChartsMatch(const CChartContainerData& charts, const CColony& colony);
    /** Whether a start-cities companion's bars are those of a colony of cities cities: one per city. */
    static FileResult CitiesChartMatches(const std::vector<StartCityBar>& bars, int32_t cities);

    /** What loading the companions did. */
    struct LoadOutcome {
        bool ChartsLoaded = false;                       ///< the loaded colony brings its own charts: Apply keeps them
        bool CitiesChartLoaded = false;                  ///< the start-cities chart took the file's offsets and bars
        std::vector<FileResult> Messages;                ///< readers' messages to show, in order
        std::vector<std::filesystem::path> MessageFiles; ///< the file of each message
        /** A charts companion that exists but could not be read, and so was ignored; empty when none. */
        std::filesystem::path IgnoredFile;
    };

    /**
     * Loads the companions of a colony graph file that was just read and committed into colony:
     * nothing for a colony saved before its first epoch (the start-cities chart is emptied); with no
     * charts companion the chart data begin now (Init_Epoch = Curr_Epoch); otherwise the
     * start-cities companion when statMask has the start-cities bit (the bit is cleared when it
     * cannot be read or has not one bar per city), then the charts into the container. A charts
     * file that fails to load, or whose charts do not end at the colony's epoch (those of another
     * run), is named in IgnoredFile and changes nothing more than Init_Epoch, which is set to
     * Curr_Epoch as when one loads (the chart data begin at the loaded epoch either way).
     */
    static LoadOutcome Load(const std::filesystem::path& graphPath, CColony& colony, int32_t& statMask,
                            CChartContainerData& charts, CStartCitiesData& citiesChart);

    /** Reads a colony graph file and summarises it: the colony, its settings, and its companions
     *  as a load would take them (each named, with why a load would ignore it). */
    static FileResult Summarize(const std::filesystem::path& graphPath, FileSummary& summary);
};
