#pragma once

#include <string>

class CChartContainerData;

/**
 * The charts file as the container sees it: a writer and a reader installed by the program. The
 * container's own save and load operations go through it, so the container does not depend on the
 * file layer. Until one is installed, saving and loading report that charts files are unavailable.
 */
class CChartFileIO {
public:
    static constexpr const char* MsgUnavailable = "Charts files cannot be read or written in this build";

    virtual ~CChartFileIO() = default;

    /** Writes the charts (the named one alone when chartName is not empty); 0 on success. On a
     *  failure the message to show is put into message (it may stay empty). */
    virtual int WriteCharts(const std::string& path, const CChartContainerData& container, const std::string& chartName,
                            bool bAllCharts, std::string& message) = 0;
    /** Reads a charts file into target, which it first resets; 0 on success. */
    virtual int ReadCharts(const std::string& path, CChartContainerData& target, std::string& message) = 0;

    /** The installed reader and writer (not owned), or null. */
    static CChartFileIO* Installed();
    static void Install(CChartFileIO* pIO);

    /**
     * The container's save operation once the path is known: 1 when there is nothing to save
     * (CChartContainerData::CanSave); a path without ".xml" writes nothing
     * and succeeds; otherwise the owner hears CN_SAVE_START, a copy is taken, CN_SAVE_COPIED, and
     * the copy is written with its selected chart's name. Returns the writer's result.
     */
    static int SaveContainer(const CChartContainerData& container, const std::string& path, bool bAllCharts,
                             std::string& message);
    /** The container's load operation: reads into a temporary container and, on success only, copies
     *  it into container. Returns the reader's result. */
    static int LoadContainer(CChartContainerData& container, const std::string& path, std::string& message);

protected:
    CChartFileIO() = default;
    CChartFileIO(const CChartFileIO&) = default;
    CChartFileIO& operator=(const CChartFileIO&) = default;
};
