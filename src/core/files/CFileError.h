#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "files/FileResult.h"

/** The error text a reader or writer raises inside its work; the operation's top level turns it
 *  into its FileResult. */
class CFileError : public std::runtime_error {
public:
    CFileError(const std::string& message, FileMessageKind kind, int32_t code = FC_FAILED)
        : std::runtime_error(message), m_kind(kind), m_code(code) {}

    FileMessageKind Kind() const {
        return m_kind;
    }
    int32_t Code() const {
        return m_code;
    }
    FileResult Result() const {
        return FileResult::Failure(m_code, what(), m_kind);
    }

private:
    FileMessageKind m_kind;
    int32_t m_code;
};
