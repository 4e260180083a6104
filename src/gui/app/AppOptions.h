#pragma once

#include <iosfwd>
#include <optional>
#include <string>

/**
 * The desktop program's own options. They are answered before the application object exists, so
 * that `myrvex --help` and `myrvex --version` work without a display (the manual page is made from
 * them); every other argument is left to Qt.
 */
class AppOptions {
public:
    static std::string Usage();
    static std::string Version();

    /** Prints the answer to --help or --version and returns the exit code; nullopt when neither is given. */
    static std::optional<int> Answer(int argc, const char* const* argv, std::ostream& out);
};
