/*
 * Takes the input through the stages of a colony file: read, commit into live objects, write, then
 * one epoch. A refusal by the read or the commit ends the check quietly, while a failed write
 * traps.
 */
#include <exception>
#include <memory>
#include <sstream>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/EpochStep.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "files/CColonyGraphFile.h"
#include "TestContext.h"

namespace {

void Check(std::string_view bytes) {
    // Settings and engines are process-wide; resetting them keeps one input from changing the
    // outcome of the next.
    ResetProcessSettings();
    ResetEngines();
    ColonyGraphData read;
    if (!CColonyGraphFile::Read(bytes, read).Ok()) {
        return;
    }
    CColonyGraph cityGraph;
    CitiesTable cities;
    std::unique_ptr<CASTravelBase> alg;
    CColony colony = TestColony();
    if (!CColonyGraphFile::Commit(std::move(read), ColonyGraphTargets{cityGraph, cities, alg, colony}).Ok()) {
        return;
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
}

[[maybe_unused]] const bool registered = RegisterFuzzCheck("colony", Check);

} // namespace
