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

/** The XML readers by the names of their kinds (FileKindDef::Name), which the fixture cases use;
 *  every XML kind of the table that is read back has one (FileKindTable tests that). */
const std::map<std::string, ReaderRunFn>& ReaderRuns();

} // namespace filetest
