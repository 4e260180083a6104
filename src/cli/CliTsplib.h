#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "engine/CColony.h"
#include "files/CTsplibFile.h"

/** The TSPLIB files of the command-line runner: instances in, tours out. */
class CliTsplib {
public:
    /** Reads an instance; throws CliFileError with the reader's message. */
    static TsplibInstance LoadInstance(const std::string& path);

    /** Writes the best-to-date tour of the colony with its length in the COMMENT; the message of a
     *  failed write goes to err. Returns false when it failed. */
    static bool SaveTour(const std::string& path, const CColony& colony, const std::string& algName, std::ostream& err);

    /** ", optimum: L, excess: P%" for the summary line, or empty without an optimum. */
    static std::string ExcessText(double length, std::optional<double> optimum);
};
