#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "files/FileResult.h"

/** How a reader reports the values it cannot read while it interprets a document. */
struct XmlReadStyle {
    FileMessageKind Kind;        ///< the box of the reader's interpretation messages
    const char* BadValueMessage; ///< the message for a value that does not convert to its type
};

/** Readers that show their messages with the error icon. */
inline constexpr XmlReadStyle kErrorBoxStyle{FileMessageKind::ErrorBox, FileMsg::CantReadValue};
/** The configuration and colony graph readers: plain boxes, and "Exception occured..." for values
 *  that do not convert. */
inline constexpr XmlReadStyle kPlainBoxStyle{FileMessageKind::PlainBox, FileMsg::ExceptionOccured};

/**
 * The attribute list of one element, read by exact attribute name with the type each attribute
 * has. Every failure throws CFileError: a missing number or boolean "Can't read attribute value",
 * a missing text "Can_t read attribute value", a value that does not convert the style's message;
 * each followed by a line naming the element, the attribute and (when there is one) its value.
 */
class CXmlAttrs {
public:
    CXmlAttrs(pugi::xml_node element, const XmlReadStyle& style) : m_node(element), m_style(style) {}

    int32_t Int(const char* name) const;
    uint32_t UInt(const char* name) const;
    uint8_t Byte(const char* name) const;
    float Float(const char* name) const;
    double Double(const char* name) const;
    bool Bool(const char* name) const;
    std::string Text(const char* name) const;
    /** A text attribute whose absence is reported as a missing value ("Can't read attribute value"). */
    std::string TextAsValue(const char* name) const;

    /** Numbers that must lie in a range a run can use; outside it they fail with OutOfRange. */
    int32_t IntIn(const char* name, int64_t lo, int64_t hi) const;
    double DoubleIn(const char* name, double lo, double hi) const;
    /** Above lo (not equal to it), up to hi. */
    double DoubleAbove(const char* name, double lo, double hi) const;
    float FloatIn(const char* name, float lo, float hi) const;

    /** Throws CFileError with message in the style's box. */
    [[noreturn]] void Fail(const char* message) const;
    /** Throws CFileError naming the element, the attribute, its value and what is allowed. */
    [[noreturn]] void OutOfRange(const char* name, const std::string& allowed) const;

private:
    const char* Value(const char* name, const char* missingMessage) const;
    /** what: the kind of value the attribute must hold ("a whole number", ...). */
    [[noreturn]] void BadValue(const char* name, const std::string& what) const;
    std::string ElementName() const;

    pugi::xml_node m_node;
    XmlReadStyle m_style;
};

/** Throws CFileError with message in the style's box. */
[[noreturn]] void FailRead(const XmlReadStyle& style, const char* message);
[[noreturn]] void FailRead(const XmlReadStyle& style, const std::string& message);

/** The document element when its local name is rootName; otherwise fails with "Can't get document
 *  element" or wrongRootMessage in the style's box. */
pugi::xml_node CheckedRoot(const pugi::xml_document& doc, std::string_view rootName, const char* wrongRootMessage,
                           const XmlReadStyle& style);
