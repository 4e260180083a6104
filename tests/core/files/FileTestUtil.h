/*
 * Shared helpers of the file tests: the fixture folder, set at compile time by a macro, and the
 * words for message kinds.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "files/FileResult.h"

namespace filetest {

inline std::filesystem::path DataDir() {
    return std::filesystem::path(MYRVEX_TEST_DATA);
}

using testsupport::Slurp;
using testsupport::Spit;
using testsupport::TempDir;

// Fixture files spell the expected kind with these words, so changing one breaks their comparison.
inline const char* KindName(FileMessageKind kind) {
    switch (kind) {
    case FileMessageKind::None:
        return "none";
    case FileMessageKind::ErrorBox:
        return "error";
    case FileMessageKind::PlainBox:
        return "plain";
    case FileMessageKind::StdErrLine:
        return "stderr";
    }
    return "?";
}

} // namespace filetest
