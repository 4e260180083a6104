#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "engine/ProcessSettings.h"

namespace testsupport {

struct CliResult {
    int code = 0;
    std::string out;
    std::string err;
};

/** One myrvex-cli call in this process, from default settings and leaving them so. */
inline CliResult RunCli(const std::vector<std::string>& args) {
    ResetProcessSettings();
    std::ostringstream out;
    std::ostringstream err;
    CliRunner runner(out, err);
    const int code = runner.Main(args);
    ResetProcessSettings();
    return {code, out.str(), err.str()};
}

} // namespace testsupport
