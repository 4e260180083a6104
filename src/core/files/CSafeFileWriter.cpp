#include "files/CSafeFileWriter.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <streambuf>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

/** An output buffer over a file descriptor; a failed write makes the stream bad. */
class CSafeFileWriter::FdBuf : public std::streambuf {
public:
    explicit FdBuf(int fd) : m_fd(fd) {
        setp(m_buf.data(), m_buf.data() + m_buf.size());
    }
    int Errno() const {
        return m_errno;
    }

protected:
    int_type overflow(int_type ch) override {
        if (!Drain()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override {
        return Drain() ? 0 : -1;
    }

private:
    bool Drain() {
        const char* p = pbase();
        const char* end = pptr();
        while (p < end) {
            const ssize_t n = ::write(m_fd, p, static_cast<size_t>(end - p));
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                m_errno = errno;
                return false;
            }
            p += n;
        }
        setp(m_buf.data(), m_buf.data() + m_buf.size());
        return true;
    }

    int m_fd;
    int m_errno = 0;
    std::array<char, 65536> m_buf{};
};

namespace {

constexpr int kMaxLinks = 40;

// A new file gets the permissions the user's file-creation mask leaves; reading the mask from
// the process status avoids changing it, which would race with other threads creating files.
mode_t NewFileMode() {
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    }
    return static_cast<mode_t>(0666 & ~mask);
}

// Whether following the link at path is what the kernel refuses under fs.protected_symlinks: a
// link in a sticky, world-writable folder (such as /tmp) that belongs neither to the caller nor to
// the folder's owner may have been planted by another user to redirect the data. The rename onto
// the followed name would never give the kernel a chance to refuse it, so the rule is applied
// here, whether or not the kernel's switch is on.
bool IsPlantedLink(const std::filesystem::path& path, const struct stat& link) {
    if (link.st_uid == ::geteuid()) {
        return false;
    }
    const std::filesystem::path folder = path.parent_path();
    struct stat dir {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &dir) != 0) {
        return true; // a folder that can't be examined can't vouch for the link
    }
    const mode_t shared = S_ISVTX | S_IWOTH;
    return (dir.st_mode & shared) == shared && dir.st_uid != link.st_uid;
}

// Follows the chain of symbolic links at the end of path (not those of its folders, which the
// rename follows anyway, under the kernel's own checks). A dangling link gives the file it would
// create. Returns 0, ELOOP for a chain too long or unreadable, or EACCES with the offending link
// in planted.
int FollowLinks(const std::filesystem::path& path, std::filesystem::path& real, std::filesystem::path& planted) {
    real = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(real.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return 0;
        }
        if (IsPlantedLink(real, st)) {
            planted = real;
            return EACCES;
        }
        std::error_code ec;
        const std::filesystem::path link = std::filesystem::read_symlink(real, ec);
        if (ec) {
            return ELOOP;
        }
        real = link.is_absolute() ? link : real.parent_path() / link;
    }
    return ELOOP;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

CSafeFileWriter::CSafeFileWriter(std::filesystem::path target) : m_target(std::move(target)) {}

CSafeFileWriter::~CSafeFileWriter() {
    Discard();
}

bool CSafeFileWriter::Fail(const std::string& what, int err) {
    m_error = what + " '" + m_target.string() + "'";
    if (err != 0) {
        m_error += ": " + std::string(std::strerror(err));
    }
    return false;
}

bool CSafeFileWriter::Open() {
    Discard();
    m_error.clear();
    if (m_target.empty() || !m_target.has_filename()) {
        m_error = "no file name given";
        return false;
    }
    std::filesystem::path planted;
    const int linkErr = FollowLinks(m_target, m_real, planted);
    if (linkErr == EACCES) {
        m_error =
            "won't follow the link '" + planted.string() + "': another user owns it in a sticky, world-writable folder";
        if (planted != m_target) {
            m_error += " (on the way to '" + m_target.string() + "')";
        }
        return false;
    }
    if (linkErr != 0) {
        return Fail("can't follow the links of", linkErr);
    }
    struct stat st {};
    if (::stat(m_real.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            m_error = "'" + m_target.string() + "' is a folder";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            return Fail("not a regular file:", 0);
        }
        // The permission bits count even for a user who could override them: a file without any
        // write bit is protected on purpose.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(m_real.c_str(), W_OK) != 0) {
            return Fail("write-protected:", 0);
        }
        m_keepMode = true;
        m_mode = st.st_mode & 07777;
        m_uid = st.st_uid;
        m_gid = st.st_gid;
    } else {
        m_keepMode = false;
        m_mode = NewFileMode();
    }

    const std::filesystem::path folder = m_real.parent_path();
    const std::string name = "." + m_real.filename().string() + ".XXXXXX";
    std::string pattern = (folder.empty() ? std::filesystem::path(name) : folder / name).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkostemp creates the file exclusively (O_CREAT | O_EXCL), so it never follows a link.
    m_fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (m_fd < 0) {
        return Fail("can't create a temporary file beside", errno);
    }
    m_temp = std::filesystem::path(buf.data());
    m_buf = std::make_unique<FdBuf>(m_fd);
    m_stream.rdbuf(m_buf.get());
    m_stream.clear();
    m_finished = false;
    return true;
}

bool CSafeFileWriter::Finish() {
    if (m_finished) {
        return true;
    }
    if (m_fd < 0) {
        if (m_error.empty()) {
            m_error = "the file was not opened";
        }
        return false;
    }
    m_stream.flush();
    if (!m_stream) {
        const int err = m_buf ? m_buf->Errno() : 0;
        Discard();
        return Fail("can't write", err);
    }
    if (m_keepMode) {
        // Ownership is kept where the user may give it (a file of the user's own, or root);
        // otherwise the new file is the user's, with the old permissions.
        const bool owned = ::fchown(m_fd, m_uid, m_gid) == 0;
        static_cast<void>(owned);
    }
    if (::fchmod(m_fd, m_mode) != 0) {
        const int err = errno;
        Discard();
        return Fail("can't set the permissions of", err);
    }
    if (::fsync(m_fd) != 0) {
        const int err = errno;
        Discard();
        return Fail("can't sync", err);
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        Discard();
        return Fail("can't write", err);
    }
    m_finished = true;
    return true;
}

bool CSafeFileWriter::Commit() {
    if (!Finish()) {
        return false;
    }
    if (::rename(m_temp.c_str(), m_real.c_str()) != 0) {
        const int err = errno;
        Discard();
        return Fail("can't replace", err);
    }
    m_temp.clear();
    m_finished = false;
    SyncFolder(m_real.parent_path());
    return true;
}

void CSafeFileWriter::Discard() {
    m_stream.rdbuf(nullptr);
    m_buf.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
    m_finished = false;
}
