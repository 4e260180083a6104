/*
 * An input that the config graph reader accepts must be written, be read again and keep its number
 * of edges, or the process traps.
 */
#include <sstream>
#include <string_view>

#include "FuzzCheck.h"
#include "files/CConfigGraphFile.h"

namespace {

void Check(std::string_view bytes) {
    CColonyGraph graph;
    if (CConfigGraphFile::Read(bytes, graph).Ok()) {
        std::ostringstream out;
        CColonyGraph again;
        if (!CConfigGraphFile::Write(out, graph).Ok() || !CConfigGraphFile::Read(out.str(), again).Ok() ||
            again.EdgeCount() != graph.EdgeCount()) {
            __builtin_trap();
        }
    }
}

[[maybe_unused]] const bool registered = RegisterFuzzCheck("config", Check);

} // namespace
