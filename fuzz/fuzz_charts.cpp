/*
 * Whatever the charts reader accepts is written out, and unless it holds no charts the written
 * text must be accepted too, or the process traps.
 */
#include <sstream>
#include <string_view>

#include "FuzzCheck.h"
#include "chart/CChartContainerData.h"
#include "files/CChartsFile.h"

namespace {

void Check(std::string_view bytes) {
    CChartContainerData charts;
    if (CChartsFile::Read(bytes, charts).Ok()) {
        std::ostringstream out;
        CChartsFile::Write(out, charts, {}, true);
        CChartContainerData again;
        if (!charts.IsEmpty() && !CChartsFile::Read(out.str(), again).Ok()) {
            __builtin_trap();
        }
    }
}

[[maybe_unused]] const bool registered = RegisterFuzzCheck("charts", Check);

} // namespace
