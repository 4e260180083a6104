#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "files/FileResult.h"

namespace filetest {

/** What one reader did with one file: its result, and whether the caller's data stayed as they
 *  were (the runs fill the targets with known values first). */
struct ReaderRun {
    FileResult Result;
    bool Unchanged = true;
};

using ReaderRunFn = std::function<ReaderRun(const std::filesystem::path&)>;

/** The readers by the names the fixture cases use: cities, config, colony, startcities, charts. */
const std::map<std::string, ReaderRunFn>& ReaderRuns();

} // namespace filetest
