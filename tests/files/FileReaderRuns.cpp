/*
 * Maps a reader's name to a function that runs it on a path and reports its result and whether its
 * outputs kept their values.
 */
#include "FileReaderRuns.h"

#include "files/CCitiesFile.h"

namespace filetest {

namespace {

CitiesTable SentinelCities() {
    return CitiesTable{{0, CVertex{11, "sentinel", true, 1.5f, 2.5f}}, {4, CVertex{12, "other", false, 3, 4}}};
}

ReaderRun RunCities(const std::filesystem::path& path) {
    CitiesTable cities = SentinelCities();
    float extent = 17.0f;
    ReaderRun run;
    run.Result = CCitiesFile::ReadFile(path, cities, extent);
    // Comparing with recognisable preset values reveals a reader that clears or partly fills its
    // outputs.
    run.Unchanged = cities == SentinelCities() && extent == 17.0f;
    return run;
}

} // namespace

const std::map<std::string, ReaderRunFn>& ReaderRuns() {
    static const std::map<std::string, ReaderRunFn> runs{
        {"cities", RunCities},
    };
    return runs;
}

} // namespace filetest
