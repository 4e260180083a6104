/*
 * Takes the input through the cities reader, the writer and the reader again, and traps when an
 * accepted input fails on the way back.
 */
#include <sstream>
#include <string_view>

#include "FuzzCheck.h"
#include "files/CCitiesFile.h"

namespace {

void Check(std::string_view bytes) {
    CitiesTable cities;
    float extent = 0.0f;
    if (CCitiesFile::Read(bytes, cities, extent).Ok()) {
        // What was read must write and read back the same.
        std::ostringstream out;
        if (!CCitiesFile::Write(out, cities, extent).Ok()) {
            __builtin_trap();
        }
        CitiesTable again;
        float extentAgain = 0.0f;
        // The reader runs first, so again is compared only once it has been filled.
        if (!CCitiesFile::Read(out.str(), again, extentAgain).Ok() || again != cities) {
            __builtin_trap();
        }
    }
}

[[maybe_unused]] const bool registered = RegisterFuzzCheck("cities", Check);

} // namespace
