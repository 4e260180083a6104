#pragma once

#include <cstdint>
#include <string>

#include "engine/ColonyApply.h"
#include "params/ProcessSettings.h"

/** What the `myrvex-cli run` command that repeats a colony is made of. */
struct CommandLineInput {
    std::string AlgName;
    /** The Apply that made the colony: generation type and the six sliders. */
    ColonyApplySettings Apply;
    ProcessSettings Settings;
    uint32_t Seed = 0;
    /** The cities when the seed cannot make them again (manual placement, a loaded file). */
    std::string CitiesFile;
    /** The TSPLIB instance the colony was imported from; it brings the cities and the extent. */
    std::string TspFile;
};

namespace CommandLine {

/** Whether random or automatic placement can make the cities of this Apply again. */
bool SeedMakesTheCities(int32_t genType);

/** "myrvex-cli run --alg ... --set KEY=VALUE ... --placement ... --cities N --extent E --alpha A
 *  --beta B --evap R [--symmetric] --epochs M --seed S": every setting that differs from its
 *  default as --set, the six sliders, the seed; --cities-file when CitiesFile is given, --tsp in
 *  place of the cities' options when TspFile is. Arguments
 *  are quoted for a POSIX shell where needed. */
std::string Build(const CommandLineInput& input);

/** text as one POSIX shell word. */
std::string ShellQuote(const std::string& text);

} // namespace CommandLine
