/*
 * Hands each input to the start-cities reader and ignores the result, so that a refusal is no
 * failure.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/CStartCitiesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    float x = 0.0f;
    float y = 0.0f;
    std::vector<StartCityBar> bars;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CStartCitiesFile::Read(bytes, x, y, bars);
    return 0;
}
