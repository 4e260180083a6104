#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "chart/CChartContainerData.h"
#include "files/CChartsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CChartContainerData charts;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (CChartsFile::Read(bytes, charts).Ok()) {
        std::ostringstream out;
        CChartsFile::Write(out, charts, {}, true);
        CChartContainerData again;
        if (!charts.IsEmpty() && !CChartsFile::Read(out.str(), again).Ok()) {
            __builtin_trap();
        }
    }
    return 0;
}
