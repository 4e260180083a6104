#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <sstream>
#include <string_view>

#include "engine/CAlgRegistry.h"
#include "engine/EpochStep.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "files/CColonyGraphFile.h"
#include "TestContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetProcessSettings();
    ResetEngines();
    ColonyGraphData read;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!CColonyGraphFile::Read(bytes, read).Ok()) {
        return 0;
    }
    CColonyGraph cityGraph;
    CitiesTable cities;
    std::unique_ptr<CASTravelBase> alg;
    CColony colony = TestColony();
    if (!CColonyGraphFile::Commit(std::move(read), ColonyGraphTargets{cityGraph, cities, alg, colony}).Ok()) {
        return 0;
    }
    std::ostringstream out;
    if (!CColonyGraphFile::Write(out, colony, alg.get()).Ok()) {
        __builtin_trap();
    }
    // A loaded colony must run, or fail with the engine's error, never crash.
    try {
        CEpochStep step;
        step.Run(colony, *alg);
    } catch (const std::exception&) {
    }
    return 0;
}
