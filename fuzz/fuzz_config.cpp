#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "files/CConfigGraphFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CColonyGraph graph;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (CConfigGraphFile::Read(bytes, graph).Ok()) {
        std::ostringstream out;
        CColonyGraph again;
        if (!CConfigGraphFile::Write(out, graph).Ok() || !CConfigGraphFile::Read(out.str(), again).Ok() ||
            again.EdgeCount() != graph.EdgeCount()) {
            __builtin_trap();
        }
    }
    return 0;
}
