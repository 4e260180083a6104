#pragma once

#include <functional>
#include <ostream>
#include <string>

class CChartContainerData;

/**
 * The files as the chart container sees them: the charts file's writer and reader, and a safe
 * writer for its exports, given to each container by its owner. The container's own save, load and
 * export operations go through it, so the container does not depend on the file layer. A container
 * without one reports that charts files are unavailable.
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
    /** Writes path with what write puts into the stream, leaving the old file whole when that
     *  fails; the reason of a failure, or empty. */
    virtual std::string WriteText(const std::string& path, const std::function<void(std::ostream&)>& write) = 0;

    /**
     * The container's save operation through io (null: unavailable) once the path is known: 1 when there is nothing to
     * save (CChartContainerData::CanSave); a path without ".xml" writes nothing and succeeds; otherwise the owner hears
     * CN_SAVE_START, a copy is taken, CN_SAVE_COPIED, and the copy is written with its selected chart's name. Returns
     * the writer's result.
     */
    static int SaveContainer(CChartFileIO* io, const CChartContainerData& container, const std::string& path,
                             bool bAllCharts, std::string& message);
    /** The container's load operation: reads into a temporary container and, on success only, copies
     *  it into container. Returns the reader's result. */
    static int LoadContainer(CChartFileIO* io, CChartContainerData& container, const std::string& path,
                             std::string& message);

protected:
    CChartFileIO() = default;
    CChartFileIO(const CChartFileIO&) = default;
    CChartFileIO& operator=(const CChartFileIO&) = default;
};
