#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "chart/CChartFileIO.h"
#include "files/FileResult.h"

class CChartContainerData;
struct FileSummary;

/** The charts file (root "Charts"): a chart container's names and X precision and, for each saved
 *  chart, its names, colour, line style, visibility and points. */
class CChartsFile {
public:
    static constexpr const char* RootName = "Charts";

    static constexpr const char* MsgWrongRoot = "It is not a chart file";
    static constexpr const char* MsgContainer = "Can't get container params";
    static constexpr const char* MsgNoCharts = "File has no charts";
    static constexpr const char* MsgChartName = "Can't read the chart's name";
    static constexpr const char* MsgChartChildren = "Can't get chart children nodes";
    static constexpr const char* MsgChartColor = "Can't get chart color";
    static constexpr const char* MsgChartVisuals = "Can't read the chart visial attributes";
    static constexpr const char* MsgDataPoint = "Can't read data point";

    /** The largest X or Y precision a file may set: more decimals than a double has are no use. */
    static constexpr int32_t MaxPrecision = 20;
    /** The widest pen a file may set. */
    static constexpr float MaxPenWidth = 100.0f;

    /**
     * Writes the chart named chartName alone, or with an empty name every chart (only the visible
     * ones unless allCharts). FC_FAILED without a message when there is nothing to write: no
     * charts, an unknown name, or (unless allCharts) the named chart or every chart hidden or empty.
     */
    static FileResult Write(std::ostream& out, const CChartContainerData& container, const std::string& chartName,
                            bool allCharts);
    static FileResult WriteFile(const std::filesystem::path& path, const CChartContainerData& container,
                                const std::string& chartName, bool allCharts);

    /** Reads the file into a fresh container and, on success only, copies it into target. */
    static FileResult Read(std::string_view data, CChartContainerData& target);
    static FileResult Read(std::istream& in, CChartContainerData& target);
    static FileResult ReadFile(const std::filesystem::path& path, CChartContainerData& target);

    /** Reads the file and summarises it: each chart with its number of points. */
    static FileResult Summarize(const std::filesystem::path& path, FileSummary& summary);
};

/** The charts file and the safe writer as the chart container's save, load and export operations
 *  reach them; the window gives one to its chart containers. */
class CChartsFileIO : public CChartFileIO {
public:
    int WriteCharts(const std::string& path, const CChartContainerData& container, const std::string& chartName,
                    bool bAllCharts, std::string& message) override;
    int ReadCharts(const std::string& path, CChartContainerData& target, std::string& message) override;
    std::string WriteText(const std::string& path, const std::function<void(std::ostream&)>& write) override;
};
