#include "files/CSafeFileWriter.h"

#include <atomic>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::filesystem::path TempNameFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = target;
    temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    return temp;
}

// The data must be on disk before the rename makes them the file's content.
bool SyncFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

CSafeFileWriter::CSafeFileWriter(std::filesystem::path target) : m_target(std::move(target)) {}

CSafeFileWriter::~CSafeFileWriter() {
    Discard();
}

bool CSafeFileWriter::Open() {
    if (m_target.empty() || !m_target.has_filename()) {
        m_error = "no file name given";
        return false;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(m_target, ec)) {
        m_error = "'" + m_target.string() + "' is a folder";
        return false;
    }
    m_temp = TempNameFor(m_target);
    m_stream.open(m_temp, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!m_stream.is_open()) {
        m_error = "can't create '" + m_temp.string() + "'";
        m_temp.clear();
        return false;
    }
    m_open = true;
    return true;
}

bool CSafeFileWriter::Commit() {
    if (!m_open) {
        if (m_error.empty()) {
            m_error = "the file was not opened";
        }
        return false;
    }
    m_stream.flush();
    const bool written = static_cast<bool>(m_stream);
    m_stream.close();
    if (!written || m_stream.fail()) {
        m_error = "can't write '" + m_temp.string() + "'";
        Discard();
        return false;
    }
    if (!SyncFile(m_temp)) {
        m_error = "can't sync '" + m_temp.string() + "'";
        Discard();
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(m_temp, m_target, ec);
    if (ec) {
        m_error = "can't replace '" + m_target.string() + "': " + ec.message();
        Discard();
        return false;
    }
    m_open = false;
    m_temp.clear();
    return true;
}

void CSafeFileWriter::Discard() {
    if (m_stream.is_open()) {
        m_stream.close();
    }
    if (!m_temp.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_temp, ec);
        m_temp.clear();
    }
    m_open = false;
}
