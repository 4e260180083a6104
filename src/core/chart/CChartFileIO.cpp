/*
 * Runs the save and load of a chart container through a file layer that may be null. Both
 * operations return 0 on success and clear the message first, so text left in it belongs to the
 * current call.
 */
#include "chart/CChartFileIO.h"

#include "chart/CChartContainerData.h"

int CChartFileIO::SaveContainer(CChartFileIO* io, const CChartContainerData& container, const std::string& path,
                                bool bAllCharts, std::string& message) {
    message.clear();
    if (!container.CanSave(bAllCharts)) {
        return 1;
    }
    // Tested before io, so such a path returns 0 even when io is null.
    if (path.find(".xml") == std::string::npos) {
        return 0;
    }
    if (io == nullptr) {
        message = MsgUnavailable;
        return 1;
    }
    container.Notify(CN_SAVE_START);
    // The copy is the point: the file is written from a snapshot taken at this notification.
    const CChartContainerData copy(container); // NOLINT(performance-unnecessary-copy-initialization)
    container.Notify(CN_SAVE_COPIED);
    const std::string chartName = copy.GetChartName(copy.GetSelectedIdx());
    return io->WriteCharts(path, copy, chartName, bAllCharts, message);
}

int CChartFileIO::LoadContainer(CChartFileIO* io, CChartContainerData& container, const std::string& path,
                                std::string& message) {
    message.clear();
    if (io == nullptr) {
        message = MsgUnavailable;
        return 1;
    }
    // ReadCharts resets its target first, so reading straight into container would lose its charts
    // when the read fails.
    CChartContainerData loaded;
    const int result = io->ReadCharts(path, loaded, message);
    if (result == 0) {
        container.CopyFrom(loaded);
    }
    return result;
}
