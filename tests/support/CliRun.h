#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/CliRunner.h"

namespace testsupport {

struct CliResult {
    int code = 0;
    std::string out;
    std::string err;
};

/** One myrvex-cli call in this process: its run has a context of its own, at the defaults. */
inline CliResult RunCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    CliRunner runner(out, err);
    const int code = runner.Main(args);
    return {code, out.str(), err.str()};
}

} // namespace testsupport
