/*
 * Turns the attributes of one XML element into typed values, or throws CFileError with a message
 * for the user. A number or boolean getter fetches the raw text through Value, which reports a
 * missing attribute, then has a ParseXml function convert it and calls BadValue when that returns
 * false. The ranged getters call the plain ones first and add a check that ends in OutOfRange. The
 * style given at construction supplies the box kind for the failures thrown here.
 */
#include "files/CXmlAttrs.h"

#include "files/CFileError.h"
#include "files/XmlFile.h"

void FailRead(const XmlReadStyle& style, const char* message) {
    throw CFileError(message, style.Kind);
}

void FailRead(const XmlReadStyle& style, const std::string& message) {
    throw CFileError(message, style.Kind);
}

// The missing element is tested first: a null node has no name, so it would otherwise be reported
// as a wrong root.
pugi::xml_node CheckedRoot(const pugi::xml_document& doc, std::string_view rootName, const char* wrongRootMessage,
                           const XmlReadStyle& style) {
    const pugi::xml_node root = doc.document_element();
    if (!root) {
        FailRead(style, FileMsg::NoDocumentElement);
    }
    if (LocalName(root) != rootName) {
        FailRead(style, wrongRootMessage);
    }
    return root;
}

void CXmlAttrs::Fail(const char* message) const {
    FailRead(m_style, message);
}

std::string CXmlAttrs::ElementName() const {
    return EscapeForMessage(m_node.name());
}

// Reads the raw text from the node again to quote it, so it is meant for an attribute that Value
// has already found.
void CXmlAttrs::BadValue(const char* name, const std::string& what) const {
    FailRead(m_style, FileMsg::WithDetail(m_style.BadValueMessage,
                                          "'" + ElementName() + "' attribute '" + name + "' = \"" +
                                              EscapeForMessage(m_node.attribute(name).value()) + "\" is not " + what));
}

// Tests the attribute handle, not its text, so an attribute written as \"\" counts as present and
// returns an empty string. The pointer refers to text held by the pugixml document and must not
// outlive it.
const char* CXmlAttrs::Value(const char* name, const char* missingMessage) const {
    const pugi::xml_attribute a = m_node.attribute(name);
    if (!a) {
        FailRead(m_style,
                 FileMsg::WithDetail(missingMessage, "'" + ElementName() + "' has no attribute '" + name + "'"));
    }
    return a.value();
}

// BadValue does not return, so the initial 0 never reaches the caller as a result; the other
// parsing getters work the same way.
int32_t CXmlAttrs::Int(const char* name) const {
    int32_t v = 0;
    if (!ParseXmlInt(Value(name, FileMsg::CantReadValue), v)) {
        BadValue(name, "a whole number from -2147483648 to 2147483647");
    }
    return v;
}

uint32_t CXmlAttrs::UInt(const char* name) const {
    uint32_t v = 0;
    if (!ParseXmlUInt(Value(name, FileMsg::CantReadValue), v)) {
        BadValue(name, "a whole number from 0 to 4294967295");
    }
    return v;
}

uint8_t CXmlAttrs::Byte(const char* name) const {
    uint8_t v = 0;
    if (!ParseXmlByte(Value(name, FileMsg::CantReadValue), v)) {
        BadValue(name, "a whole number from 0 to 255");
    }
    return v;
}

float CXmlAttrs::Float(const char* name) const {
    float v = 0.0f;
    if (!ParseXmlFloat(Value(name, FileMsg::CantReadValue), v)) {
        BadValue(name, "a finite number of single precision");
    }
    return v;
}

double CXmlAttrs::Double(const char* name) const {
    double v = 0.0;
    if (!ParseXmlDouble(Value(name, FileMsg::CantReadValue), v)) {
        BadValue(name, "a finite number");
    }
    return v;
}

bool CXmlAttrs::Bool(const char* name) const {
    bool v = false;
    if (!ParseXmlBool(Value(name, FileMsg::CantReadValue), v)) {
        BadValue(name, "\"true\" or \"false\"");
    }
    return v;
}

// The conversion to std::string copies the text, so the result stays valid after the document is
// gone.
std::string CXmlAttrs::Text(const char* name) const {
    return Value(name, FileMsg::CantReadText);
}

std::string CXmlAttrs::TextAsValue(const char* name) const {
    return Value(name, FileMsg::CantReadValue);
}

namespace {

std::string Number(double v) {
    return FormatDouble(v);
}

} // namespace

// Takes only the box kind from the style: the sentence built here is the whole message, without
// BadValueMessage in front.
void CXmlAttrs::OutOfRange(const char* name, const std::string& allowed) const {
    const std::string message = "'" + ElementName() + "' attribute '" + name + "' = \"" +
                                EscapeForMessage(m_node.attribute(name).value()) + "\" is not allowed: " + allowed;
    throw CFileError(message, m_style.Kind);
}

// The bounds are 64-bit, so v is widened for the comparison and a limit beyond int32_t, such as
// 4294967295, is compared correctly.
int32_t CXmlAttrs::IntIn(const char* name, int64_t lo, int64_t hi) const {
    const int32_t v = Int(name);
    if (v < lo || v > hi) {
        OutOfRange(name, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    return v;
}

double CXmlAttrs::DoubleIn(const char* name, double lo, double hi) const {
    const double v = Double(name);
    // Written as a negated \"inside\" test so that a NaN, for which both comparisons are false,
    // would be refused too. With 0 to 1, the value 1 passes and 1.5 fails.
    if (!(v >= lo && v <= hi)) {
        OutOfRange(name, "a number from " + Number(lo) + " to " + Number(hi));
    }
    return v;
}

double CXmlAttrs::DoubleAbove(const char* name, double lo, double hi) const {
    const double v = Double(name);
    // The lower bound is exclusive: with lo 0 and hi 1, the value 0 fails while 0.001 and 1 pass.
    if (!(v > lo && v <= hi)) {
        OutOfRange(name, "a number above " + Number(lo) + " up to " + Number(hi));
    }
    return v;
}

float CXmlAttrs::FloatIn(const char* name, float lo, float hi) const {
    const float v = Float(name);
    if (!(v >= lo && v <= hi)) {
        OutOfRange(name, "a number from " + Number(lo) + " to " + Number(hi));
    }
    return v;
}
