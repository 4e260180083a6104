/*
 * Answers the help and version options straight from the argument array and writes the text to the
 * given stream. Answer scans from left to right and stops at the first match, so one answer is
 * printed at most; arguments it does not know are passed over without an error.
 */
#include "app/AppOptions.h"

#include <ostream>
#include <string_view>

#include "MyrvexVersion.h"

std::string AppOptions::Usage() {
    return "Usage: myrvex [OPTION]...\n"
           "Opens the Myrvex workbench for ant colony optimisation on the travelling-salesman problem:\n"
           "place 10 to 100 cities on a map, choose one of six ant algorithms, set the parameters and run\n"
           "a colony of ten ants epoch by epoch while the map, the charts and the start-cities histogram\n"
           "show what happens.\n"
           "\n"
           "Options:\n"
           "  --help       this text\n"
           "  --version    print the program's version\n"
           "\n"
           "The options every Qt program takes, such as -platform NAME and -style NAME, work as well.\n";
}

std::string AppOptions::Version() {
    return std::string("myrvex ") + MyrvexVersion + "\n";
}

std::optional<int> AppOptions::Answer(int argc, const char* const* argv, std::ostream& out) {
    // Index 0 is the program's name. With `--version --help` the version is printed and the help
    // is not.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            out << Usage();
            return 0;
        }
        if (a == "--version") {
            out << Version();
            return 0;
        }
    }
    return std::nullopt;
}
