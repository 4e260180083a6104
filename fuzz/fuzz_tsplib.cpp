#include <algorithm>
#include <string_view>

#include "FuzzCheck.h"
#include "files/CTsplibFile.h"

// The TSPLIB instance reader: whatever the text, a clear refusal or an instance whose distances can
// all be asked for; and the tour reader on the same texts.
namespace {

void Check(std::string_view text) {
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
}

[[maybe_unused]] const bool registered = RegisterFuzzCheck("tsplib", Check);

} // namespace
