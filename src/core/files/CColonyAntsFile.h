#pragma once

#include <filesystem>
#include <iosfwd>

#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "files/FileResult.h"

/** The colony ants file (root "Colony_Ants"): the fifteen ants with their tours, with the
 *  algorithm, its parameters, the settings and the graph properties they were made with. It is
 *  written for inspection and exchange; nothing reads it back. */
class CColonyAntsFile {
public:
    static constexpr const char* RootName = "Colony_Ants";

    /** Writes the colony's ants in key order, named by position; alg may be null (no parameters). */
    static FileResult Write(std::ostream& out, const CColony& colony, const CASTravelBase* alg);
    static FileResult WriteFile(const std::filesystem::path& path, const CColony& colony, const CASTravelBase* alg);
};
