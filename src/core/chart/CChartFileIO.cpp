#include "chart/CChartFileIO.h"

#include "chart/CChartContainerData.h"

namespace {

CChartFileIO* g_pInstalled = nullptr;

} // namespace

CChartFileIO* CChartFileIO::Installed() {
    return g_pInstalled;
}

void CChartFileIO::Install(CChartFileIO* pIO) {
    g_pInstalled = pIO;
}

int CChartFileIO::SaveContainer(const CChartContainerData& container, const std::string& path, bool bAllCharts,
                                std::string& message) {
    message.clear();
    if (!container.CanSave(bAllCharts)) {
        return 1;
    }
    if (path.find(".xml") == std::string::npos) {
        return 0;
    }
    if (g_pInstalled == nullptr) {
        message = MsgUnavailable;
        return 1;
    }
    container.Notify(CN_SAVE_START);
    // The copy is the point: the file is written from a snapshot taken at this notification.
    const CChartContainerData copy(container); // NOLINT(performance-unnecessary-copy-initialization)
    container.Notify(CN_SAVE_COPIED);
    const std::string chartName = copy.GetChartName(copy.GetSelectedIdx());
    return g_pInstalled->WriteCharts(path, copy, chartName, bAllCharts, message);
}

int CChartFileIO::LoadContainer(CChartContainerData& container, const std::string& path, std::string& message) {
    message.clear();
    if (g_pInstalled == nullptr) {
        message = MsgUnavailable;
        return 1;
    }
    CChartContainerData loaded;
    const int result = g_pInstalled->ReadCharts(path, loaded, message);
    if (result == 0) {
        container.CopyFrom(loaded);
    }
    return result;
}
