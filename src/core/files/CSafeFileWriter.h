#pragma once

#include <filesystem>
#include <fstream>
#include <string>

/**
 * Writes a file so that a failure never damages the file it replaces: the data go to a temporary
 * file in the target's folder, which is flushed, synced and renamed over the target only by
 * Commit. A writer destroyed without a successful Commit removes its temporary file.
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
    /** Flushes, closes and syncs the temporary file and renames it over the target. False (with
     *  Error()) when the stream failed at any point or the rename failed; the target is then
     *  unchanged and the temporary file removed. */
    bool Commit();
    /** Drops the temporary file; the target stays as it was. */
    void Discard();

    const std::string& Error() const {
        return m_error;
    }
    const std::filesystem::path& TempPath() const {
        return m_temp;
    }

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    std::ofstream m_stream;
    std::string m_error;
    bool m_open = false;
};
