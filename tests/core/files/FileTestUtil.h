#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "files/FileResult.h"

namespace filetest {

inline std::filesystem::path DataDir() {
    return std::filesystem::path(MYRVEX_TEST_DATA);
}

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void Spit(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/** A fresh folder for one test, removed at its end. */
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() /
                 ("myrvex_files_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const {
        return m_path;
    }
    std::filesystem::path operator/(const std::string& name) const {
        return m_path / name;
    }

private:
    std::filesystem::path m_path;
};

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
