#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

/** How the owner of a file operation is to show its message. */
enum class FileMessageKind {
    None,       ///< nothing to show
    ErrorBox,   ///< a message box with the error icon
    PlainBox,   ///< a message box without an icon
    StdErrLine, ///< one line on the standard error stream
};

/** Result codes of the readers and writers; 0 is success, everything else a failure. */
enum FileCode : int32_t {
    FC_OK = 0,
    FC_FAILED = 1,           ///< the read or write failed; the message says why
    FC_INVALID_ARGUMENT = 2, ///< a writer refused its data before touching the file
    FC_LOAD_FAILED = 3,      ///< the document could not be loaded (missing, unreadable, not XML, too large)
    FC_SAVE_FAILED = 4,      ///< the document could not be saved to its path; the old file is intact
};

/**
 * What a reader or writer did: the code, the message text and how it is to be shown. Readers and
 * writers never show anything themselves; the desktop program and the command-line runner do.
 */
struct FileResult {
    int32_t Code = FC_OK;
    std::string Message;
    FileMessageKind Kind = FileMessageKind::None;

    bool Ok() const {
        return Code == FC_OK;
    }

    static FileResult Success() {
        return {};
    }
    static FileResult Failure(int32_t code, std::string message, FileMessageKind kind) {
        return FileResult{code, std::move(message), kind};
    }
};

/** The message texts every file kind shares. */
namespace FileMsg {
inline constexpr const char* CantLoad = "Can't load file ";
inline constexpr const char* CantLoadChart = "Can't load chart file ";
inline constexpr const char* TooLarge = "The file is too large: files above 100 MB are not read";
inline constexpr const char* TooDense = "The file is too dense: its elements would take too much memory";
inline constexpr const char* NoDocumentElement = "Can't get document element";
inline constexpr const char* CantReadValue = "Can't read attribute value";
inline constexpr const char* CantReadText = "Can_t read attribute value";
inline constexpr const char* ExceptionOccured = "Exception occured...";
inline constexpr const char* ExceptionRaised = "Exception raised: ";

/** A message whose first line is its fixed headline and whose next line says what exactly is
 *  wrong; without a detail, the headline alone. */
inline std::string WithDetail(std::string_view headline, std::string_view detail) {
    std::string s(headline);
    if (!detail.empty()) {
        s += '\n';
        s += detail;
    }
    return s;
}
} // namespace FileMsg
