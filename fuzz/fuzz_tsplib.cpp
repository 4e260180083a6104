#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/CTsplibFile.h"

// The TSPLIB instance and tour readers: whatever the text, a clear refusal or an instance whose
// distances can all be asked for.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TsplibInstance instance;
    if (CTsplibFile::ReadInstance(text, instance).Ok()) {
        const int32_t n = std::min(instance.Dimension, int32_t{50});
        volatile double sum = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = 0; j < n; ++j) {
                sum = sum + instance.Distance(i, j);
            }
        }
    }
    TsplibTour tour;
    CTsplibFile::ReadTour(text, tour);
    return 0;
}
