#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "files/CCitiesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CitiesTable cities;
    float extent = 0.0f;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (CCitiesFile::Read(bytes, cities, extent).Ok()) {
        // What was read must write and read back the same.
        std::ostringstream out;
        if (!CCitiesFile::Write(out, cities, extent).Ok()) {
            __builtin_trap();
        }
        CitiesTable again;
        float extentAgain = 0.0f;
        if (!CCitiesFile::Read(out.str(), again, extentAgain).Ok() || again != cities) {
            __builtin_trap();
        }
    }
    return 0;
}
