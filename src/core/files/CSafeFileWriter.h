#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <sys/types.h>

/**
 * Writes a file so that a failure never damages the file it replaces: the data go to a temporary
 * file in the target's folder, which is flushed, synced and renamed over the target only by
 * Commit. A writer destroyed without a successful Commit removes its temporary file.
 *
 * The temporary file gets an unpredictable name and is created exclusively, so a link planted in
 * the folder can never redirect the data. A target that is a symbolic link is written through to
 * the file it points to, except a link in a sticky, world-writable folder that belongs neither to
 * the caller nor to the folder's owner (the link the kernel's protected_symlinks refuses to
 * follow); a replaced file keeps its permissions; a write-protected target, one that is not a
 * regular file or such a foreign link is refused at Open.
 */
class CSafeFileWriter {
public:
    explicit CSafeFileWriter(std::filesystem::path target);
    ~CSafeFileWriter();
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    /** Creates the temporary file; false (with Error()) when it cannot be created. */
    bool Open();
    /** The stream to write to; valid after a successful Open. */
    std::ostream& Stream() {
        return m_stream;
    }
    /** Flushes, syncs and closes the temporary file without touching the target, so that several
     *  files can be made ready before any of them replaces its target. False (with Error()) when
     *  the stream failed at any point; the temporary file is then removed. */
    bool Finish();
    /** Finishes (when not done yet) and renames the temporary file over the target. False (with
     *  Error()) when the stream failed at any point or the rename failed; the target is then
     *  unchanged and the temporary file removed. */
    bool Commit();
    /** Drops the temporary file; the target stays as it was. */
    void Discard();

    /** What went wrong, naming the target (never the temporary file). */
    const std::string& Error() const {
        return m_error;
    }
    const std::filesystem::path& TempPath() const {
        return m_temp;
    }

private:
    class FdBuf;

    bool Fail(const std::string& what, int err);

    std::filesystem::path m_target;
    std::filesystem::path m_real; ///< the target with its symbolic links followed
    std::filesystem::path m_temp;
    std::unique_ptr<FdBuf> m_buf;
    std::ostream m_stream{nullptr};
    std::string m_error;
    int m_fd = -1;
    bool m_finished = false;
    bool m_keepMode = false;
    mode_t m_mode = 0;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};
