/*
 * Moves data between XML files and pugixml trees, and between text and numbers. Reading takes
 * bytes up to a size limit, estimates the memory of their tree, parses them, and then checks what
 * the parser lets pass, such as undefined references and bytes that are not UTF-8. CXmlChunkReader
 * instead hands out one root child at a time from a sliding buffer: Start comes first, then Next
 * until it stops returning Ok. Writing saves a whole tree or, with CXmlChunkWriter, child by
 * child. Readers report failures as results or statuses, while the stream writers throw.
 */
#include "files/XmlFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <type_traits>
#include <cmath>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "files/CSafeFileWriter.h"

namespace {

// Returns a view into s, so it must not outlive the text behind it. Text of nothing but whitespace
// gives an empty view.
std::string_view Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Numbers as the files store them: an optional '+', no surrounding text; reals must be finite.
template <class T> bool ParseNumber(std::string_view text, T& value) {
    std::string_view t = Trim(text);
    // std::from_chars takes no leading '+', so one is removed here. It does take '-' for signed
    // types, so "+-5" has to be refused by hand; "++5" fails by itself, because the second '+'
    // stays.
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') {
            return false;
        }
    }
    if (t.empty()) {
        return false;
    }
    T v{};
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be used up: "12px" stops at 'p' and is refused. So is a value outside
    // the range of T, such as 300 for a uint8_t.
    if (ec != std::errc() || ptr != t.data() + t.size()) {
        return false;
    }
    // std::from_chars reads "inf" and "nan" as valid floating-point values, so they are sorted out
    // here.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    // The output is set only at this point; refused text leaves the caller's value as it was.
    value = v;
    return true;
}

// Without a format or precision, std::to_chars gives the shortest text that reads back as exactly
// the same value of type T. That text is far shorter than the 64 bytes of the buffer, so the error
// code is not looked at.
template <class T> std::string FormatReal(T value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// Lets pugixml print into a standard stream. It reports no errors itself; whoever uses it must
// test the stream afterwards. It holds a reference, so the stream must outlive it.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::ostream& out) : m_out(out) {}
    void write(const void* data, size_t size) override {
        m_out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    std::ostream& m_out;
};

FileResult LoadFailure(const char* message, std::string_view detail) {
    return FileResult::Failure(FC_LOAD_FAILED, FileMsg::WithDetail(message, detail), FileMessageKind::ErrorBox);
}

// Reads a stream to its end in blocks of 64 KiB. On failure bytes is left empty, so no half-read
// data can be taken for a file.
FileResult ReadAll(std::istream& in, std::string& bytes, const char* loadMessage, bool file) {
    bytes.clear();
    char buf[65536];
    // The stream itself does not say why a read failed. Clearing errno first makes a value found
    // after the loop belong to these reads, not to an earlier call.
    errno = 0;
    while (in) {
        in.read(buf, sizeof buf);
        // The last block is usually short: read then sets the end and fail bits, but gcount still
        // tells how many bytes arrived, and they are appended before the loop tests the stream.
        const auto got = static_cast<size_t>(in.gcount());
        // Tested before appending, so bytes never grows past the limit, even when the length of
        // the stream is not known beforehand.
        if (bytes.size() + got > kMaxXmlFileSize) {
            bytes.clear();
            return FileResult::Failure(FC_LOAD_FAILED, FileMsg::TooLarge, FileMessageKind::ErrorBox);
        }
        bytes.append(buf, got);
    }
    // Reaching the end sets eof and fail but not bad; bad means a real read error. Only for a file
    // is errno used as the reason, since another kind of stream need not set it.
    if (in.bad()) {
        const int error = errno;
        bytes.clear();
        return LoadFailure(loadMessage, "it could not be read to its end: " +
                                            (file ? SystemReason(error, "a read error") : std::string("a read error")));
    }
    return FileResult::Success();
}

} // namespace

// The returned root belongs to doc and is usable only as long as doc is. Children meant to have no
// namespace are added with AppendRootChild.
pugi::xml_node StartXmlDocument(pugi::xml_document& doc, const char* rootName) {
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    pugi::xml_node root = doc.append_child(rootName);
    root.append_attribute("xmlns:xsi") = XmlNs::Xsi;
    root.append_attribute("xmlns:xsd") = XmlNs::Xsd;
    root.append_attribute("xmlns") = XmlNs::Default;
    return root;
}

pugi::xml_node AppendRootChild(pugi::xml_node root, const char* name) {
    pugi::xml_node child = root.append_child(name);
    // The root declares a default namespace; its children step back into none.
    child.append_attribute("xmlns") = "";
    return child;
}

// Formats as float, not as a widened double: 0.1f gives "0.1", while the same value converted to
// double would give "0.10000000149011612".
std::string FormatFloat(float value) {
    return FormatReal(value);
}

std::string FormatDouble(double value) {
    return FormatReal(value);
}

void SetIntAttr(pugi::xml_node node, const char* name, int32_t value) {
    node.append_attribute(name) = std::to_string(value).c_str();
}

void SetUIntAttr(pugi::xml_node node, const char* name, uint32_t value) {
    node.append_attribute(name) = std::to_string(value).c_str();
}

void SetByteAttr(pugi::xml_node node, const char* name, uint8_t value) {
    node.append_attribute(name) = std::to_string(static_cast<unsigned>(value)).c_str();
}

void SetFloatAttr(pugi::xml_node node, const char* name, float value) {
    node.append_attribute(name) = FormatFloat(value).c_str();
}

void SetDoubleAttr(pugi::xml_node node, const char* name, double value) {
    node.append_attribute(name) = FormatDouble(value).c_str();
}

void SetBoolAttr(pugi::xml_node node, const char* name, bool value) {
    node.append_attribute(name) = value ? "true" : "false";
}

void SetTextAttr(pugi::xml_node node, const char* name, const std::string& value) {
    node.append_attribute(name).set_value(value.c_str(), value.size());
}

// The type held by the value picks the format, so a double and an int32_t are written by the same
// functions as single attributes. Anything else is taken as a string, and std::get throws if it is
// not one.
void SetAttrValue(pugi::xml_node node, const std::string& name, const AttrValue& value) {
    if (const auto* d = std::get_if<double>(&value)) {
        SetDoubleAttr(node, name.c_str(), *d);
    } else if (const auto* i = std::get_if<int32_t>(&value)) {
        SetIntAttr(node, name.c_str(), *i);
    } else {
        SetTextAttr(node, name.c_str(), std::get<std::string>(value));
    }
}

// Attributes are appended in list order, and a name that occurs twice in the list is written
// twice.
void SetAttrList(pugi::xml_node node, const AttrList& list) {
    for (const auto& [name, value] : list) {
        SetAttrValue(node, name, value);
    }
}

void SaveXml(const pugi::xml_document& doc, std::ostream& out) {
    StringWriter writer(out);
    doc.save(writer, "\t", pugi::format_indent, pugi::encoding_utf8);
    // pugixml's save returns nothing, so the stream state is the only sign of failure. The flush
    // comes before the test because buffered bytes may fail only when they are pushed out.
    out.flush();
    if (!out) {
        throw std::runtime_error("can't write the document");
    }
}

// Leaves the root's start tag open, without its '>'. Child closes it before the first child, and
// Finish turns it into an empty element if none came. The attributes and their order are those of
// StartXmlDocument.
CXmlChunkWriter::CXmlChunkWriter(std::ostream& out, const char* rootName) : m_out(out), m_rootName(rootName) {
    m_out << "<?xml version=\"1.0\"?>\n<" << m_rootName << " xmlns:xsi=\"" << XmlNs::Xsi << "\" xmlns:xsd=\""
          << XmlNs::Xsd << "\" xmlns=\"" << XmlNs::Default << "\"";
}

// Prints the child held in m_doc, indented one level as a child of the root, and frees it, so that
// at most one child is in memory. Without a child it only tests the stream.
void CXmlChunkWriter::Flush() {
    pugi::xml_node child = m_doc.first_child();
    if (child) {
        StringWriter writer(m_out);
        child.print(writer, "\t", pugi::format_indent, pugi::encoding_utf8, 1);
        m_doc.reset();
    }
    if (!m_out) {
        throw std::runtime_error("can't write the document");
    }
}

// Writes out the previous child before starting the next. A node returned earlier is therefore
// invalid after this call, and must be filled before it.
pugi::xml_node CXmlChunkWriter::Child(const char* name) {
    if (!m_any) {
        m_out << ">\n";
        m_any = true;
    }
    Flush();
    pugi::xml_node child = m_doc.append_child(name);
    child.append_attribute("xmlns") = "";
    return child;
}

// Must be the last call: the child added last is still in memory until now, and the root has no
// end yet. A root without children ends as " />".
void CXmlChunkWriter::Finish() {
    if (m_any) {
        Flush();
        m_out << "</" << m_rootName << ">\n";
    } else {
        m_out << " />\n";
    }
    m_out.flush();
    if (!m_out) {
        throw std::runtime_error("can't write the document");
    }
}

// The callback fills the stream of a CSafeFileWriter, and Commit is reached only when it reports
// success; otherwise the output is discarded and the callback's own result returned. An exception
// from the callback, such as the one SaveXml throws, passes through to the caller.
FileResult WriteXmlFile(const std::filesystem::path& path, const std::function<FileResult(std::ostream&)>& write) {
    CSafeFileWriter file(path);
    if (!file.Open()) {
        return FileResult::Failure(FC_SAVE_FAILED, file.Error(), FileMessageKind::None);
    }
    FileResult result = write(file.Stream());
    if (!result.Ok()) {
        file.Discard();
        return result;
    }
    if (!file.Commit()) {
        return FileResult::Failure(FC_SAVE_FAILED, file.Error(), FileMessageKind::None);
    }
    return result;
}

// Makes text from a file printable on one line: control characters and bytes that are not UTF-8
// become escapes, and valid characters stay. A tab becomes \x09 and a lone byte FF becomes \xFF.
std::string EscapeForMessage(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    auto hex = [](std::string& out, const char* prefix, unsigned value) {
        out += prefix;
        out += kHex[(value >> 4) & 0xFu];
        out += kHex[value & 0xFu];
    };
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            hex(out, "\\x", c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Four bytes are enough for the longest character. The slice may cut the character after
        // this one, so a fault counts only when it lies within the first len bytes.
        const size_t bad = FirstNonUtf8(text.substr(i, 4));
        const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (bad != std::string_view::npos && bad < len) {
            hex(out, "\\x", c); // not UTF-8: the byte alone
            ++i;
            continue;
        }
        if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            hex(out, "\\u00", static_cast<unsigned char>(text[i + 1])); // a C1 control
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

// Escapes line by line and puts the newlines back, so a message of several lines keeps its shape;
// EscapeForMessage alone would turn each newline into \x0A.
std::string EscapeLinesForMessage(std::string_view text) {
    std::string out;
    size_t from = 0;
    for (;;) {
        const size_t nl = text.find('\n', from);
        out += EscapeForMessage(text.substr(from, nl == std::string_view::npos ? nl : nl - from));
        if (nl == std::string_view::npos) {
            return out;
        }
        out += '\n';
        from = nl + 1;
    }
}

// An error of 0 means that no call left a reason, and the generic message for 0 would read like
// success.
std::string SystemReason(int error, const char* fallback) {
    return error == 0 ? std::string(fallback) : std::generic_category().message(error);
}

// An empty result means that path is a regular file, not that it may be opened: permissions show
// only on opening. std::filesystem::status follows symbolic links, so a link to a regular file
// passes.
std::string UnreadableReason(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    switch (st.type()) {
    case std::filesystem::file_type::regular:
        return {};
    // Whether ec is set for a missing file depends on the standard library, so a message of the
    // same meaning stands by.
    case std::filesystem::file_type::not_found:
        return ec ? ec.message() : std::make_error_code(std::errc::no_such_file_or_directory).message();
    case std::filesystem::file_type::directory:
        return std::make_error_code(std::errc::is_a_directory).message();
    case std::filesystem::file_type::fifo:
        return "it is a FIFO (a named pipe), not a regular file";
    case std::filesystem::file_type::socket:
        return "it is a socket, not a regular file";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
        return "it is a device, not a regular file";
    default:
        return ec ? ec.message() : std::string("it is not a regular file");
    }
}

FileResult ReadStreamBytes(std::istream& in, std::string& bytes, const char* loadMessage) {
    return ReadAll(in, bytes, loadMessage, false);
}

// Each step gives a more exact reason than the next could: first the kind of file, then its size,
// then the opening, then the reading.
FileResult ReadFileBytes(const std::filesystem::path& path, std::string& bytes, const char* loadMessage) {
    bytes.clear();
    // Only a regular file is opened: opening a FIFO would wait for a writer.
    if (const std::string why = UnreadableReason(path); !why.empty()) {
        return LoadFailure(loadMessage, why);
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        return LoadFailure(loadMessage, ec.message());
    }
    // Refuses a large file before any of it is read. ReadAll still counts, because the file may
    // grow after this moment.
    if (size > kMaxXmlFileSize) {
        return FileResult::Failure(FC_LOAD_FAILED, FileMsg::TooLarge, FileMessageKind::ErrorBox);
    }
    errno = 0;
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        return LoadFailure(loadMessage, SystemReason(errno, "it can't be opened"));
    }
    return ReadAll(in, bytes, loadMessage, true);
}

// Estimates the tree from the raw bytes, before the parser allocates it. Many tiny elements cost
// far more as nodes than as text: "<a/>" is 4 bytes but counts 64. The signs are counted wherever
// they stand, even in comments and text.
bool XmlDomCostAcceptable(std::string_view data) {
    // Every '<' but an end tag's may start a node and every '=' an attribute; what they cost in the
    // tree is known.
    constexpr std::uintmax_t kNodeBytes = 64;
    constexpr std::uintmax_t kAttrBytes = 40;
    std::uintmax_t cost = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '<') {
            cost += i + 1 < data.size() && data[i + 1] == '/' ? 0 : kNodeBytes; // an end tag makes no node
        } else if (c == '=') {
            cost += kAttrBytes;
        }
    }
    // The limit grows with the size of the data, and the fixed allowance keeps small documents
    // from being refused for their density alone.
    return cost <= kMaxDomBytesPerFileByte * data.size() + kDomBytesAllowance;
}

namespace {

// Empty text is no number, which is what refuses "&#;" and "&#x;".
bool IsDigits(std::string_view s, bool hex) {
    if (s.empty()) {
        return false;
    }
    for (const char c : s) {
        const bool digit = c >= '0' && c <= '9';
        const bool hexLetter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(hex && hexLetter)) {
            return false;
        }
    }
    return true;
}

// Skips from pos (at "<") past the end of a comment, CDATA section or processing instruction;
// npos when unterminated, pos itself when none starts there.
size_t SkipMarkup(std::string_view d, size_t pos) {
    // Finds end from a position behind the opening characters, so that these cannot serve as part
    // of the end: in "<!-->" the "-->" does not count.
    auto past = [&](size_t from, std::string_view end) {
        const size_t e = d.find(end, from);
        return e == std::string_view::npos ? std::string_view::npos : e + end.size();
    };
    if (d.compare(pos, 4, "<!--") == 0) {
        return past(pos + 4, "-->");
    }
    if (d.compare(pos, 9, "<![CDATA[") == 0) {
        return past(pos + 9, "]]>");
    }
    if (d.compare(pos, 2, "<?") == 0) {
        return past(pos + 2, "?>");
    }
    return pos;
}

} // namespace

bool XmlReferencesDefined(std::string_view d) {
    return FirstUndefinedReference(d) == std::string_view::npos;
}

// Returns the offset of the first '&' that starts neither one of XML's five named references nor a
// numeric one, or npos. Comments, CDATA sections and processing instructions are skipped, since an
// '&' there is plain text. Tags are walked through like text, so attribute values are checked too.
size_t FirstUndefinedReference(std::string_view d) {
    size_t i = 0;
    while (i < d.size()) {
        const char c = d[i];
        if (c == '<') {
            const size_t next = SkipMarkup(d, i);
            if (next == std::string_view::npos) {
                return std::string_view::npos; // unterminated: the parser refuses it
            }
            i = next == i ? i + 1 : next;
            continue;
        }
        if (c != '&') {
            ++i;
            continue;
        }
        const size_t semi = d.find(';', i + 1);
        // The ';' must come at most 12 characters after the '&'. The longest names and code points
        // fit: in "&#x10FFFF;" the distance is 9. A stray '&' is thus reported itself, not paired
        // with some distant ';'.
        if (semi == std::string_view::npos || semi - i > 12) {
            return i;
        }
        const std::string_view name = d.substr(i + 1, semi - i - 1);
        const bool named = name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
        const bool numeric = (name.size() > 1 && name[0] == '#' && name[1] == 'x' && IsDigits(name.substr(2), true)) ||
                             (!name.empty() && name[0] == '#' && IsDigits(name.substr(1), false));
        if (!named && !numeric) {
            return i;
        }
        i = semi + 1;
    }
    return std::string_view::npos;
}

bool IsUtf8(std::string_view s) {
    return FirstNonUtf8(s) == std::string_view::npos;
}

std::string XmlPlace(std::string_view data, size_t offset) {
    offset = std::min(offset, data.size());
    const std::string_view before = data.substr(0, offset);
    const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n');
    const size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Returns the offset of the first byte of the first faulty sequence, or npos. A sequence that
// breaks off or has a wrong later byte is reported at its lead byte, which EscapeForMessage relies
// on.
size_t FirstNonUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        unsigned cp = 0;
        // C0 and C1 are left out because they could only start overlong forms, and F5 and above
        // because they lie beyond Unicode. A byte from 80 to BF cannot start a character, so it
        // ends in the last branch.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07u;
        } else {
            return i;
        }
        if (i + len > n) {
            return i;
        }
        for (size_t k = 1; k < len; ++k) {
            const unsigned cc = p[i + k];
            if ((cc & 0xC0u) != 0x80u) {
                return i;
            }
            // Each later byte adds six bits: E2 82 AC gives 2, then 82, then 20AC (hexadecimal),
            // the euro sign.
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return i;
        }
        i += len;
    }
    return std::string_view::npos;
}

// Walks the subtree of top in document order without recursion, so deep nesting cannot exhaust the
// stack.
bool XmlTreeIsSound(const pugi::xml_node top) {
    // Every name and value must be UTF-8, so that whatever is written back is XML again.
    pugi::xml_node cur = top;
    while (cur) {
        if (!IsUtf8(cur.name()) || !IsUtf8(cur.value())) {
            return false;
        }
        for (const pugi::xml_attribute a : cur.attributes()) {
            if (!IsUtf8(a.name()) || !IsUtf8(a.value())) {
                return false;
            }
        }
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        // Climbs until a node has a next sibling. Stopping at top keeps the walk from moving on to
        // the siblings of top itself.
        while (cur && cur != top && !cur.next_sibling()) {
            cur = cur.parent();
        }
        if (!cur || cur == top) {
            break;
        }
        cur = cur.next_sibling();
    }
    return true;
}

// Comments and processing instructions are not asked for, so they never become nodes. Whole files
// and single chunks are parsed with the same options, which gives their elements the same shape.
unsigned XmlParseOptions() {
    // No doctype, so no entity of the file's own is ever defined or expanded; whitespace-only
    // text is dropped so that positional children are the elements.
    return pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol;
}

// The order matters: size and memory are tested before the parser allocates anything, and the
// remaining checks need its result. Each refusal after parsing empties doc, so a caller never gets
// part of a tree.
FileResult LoadXml(pugi::xml_document& doc, std::string_view data, const char* loadMessage) {
    if (data.size() > kMaxXmlFileSize) {
        return FileResult::Failure(FC_LOAD_FAILED, FileMsg::TooLarge, FileMessageKind::ErrorBox);
    }
    if (!XmlDomCostAcceptable(data)) {
        return FileResult::Failure(FC_LOAD_FAILED, FileMsg::TooDense, FileMessageKind::ErrorBox);
    }
    const pugi::xml_parse_result parsed =
        doc.load_buffer(data.data(), data.size(), XmlParseOptions(), pugi::encoding_auto);
    // The raw checks read ASCII-compatible text; a UTF-16 or UTF-32 file is converted by the parser.
    const bool asciiCompatible = data.size() < 2 || (data.substr(0, 4).find('\0') == std::string_view::npos &&
                                                     static_cast<unsigned char>(data[0]) < 0xFE);
    // Offsets refer to the bytes of data only when the parser did not have to convert them, so
    // converted files get a message without a place. A negative offset means the parser knows
    // none.
    auto place = [&](ptrdiff_t offset) {
        return asciiCompatible && offset >= 0 ? " at " + XmlPlace(data, static_cast<size_t>(offset)) : std::string();
    };
    auto refuse = [&](const std::string& why) {
        doc.reset();
        return LoadFailure(loadMessage, why);
    };
    if (data.empty()) {
        return refuse("the file is empty");
    }
    if (!parsed) {
        return refuse(std::string("not well-formed XML") + place(parsed.offset) + ": " + parsed.description());
    }
    // One root element and nothing but markup beside it; every reference one that XML defines.
    size_t elements = 0;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        // The parser accepts several elements at the top level, so the second is caught here.
        if (n.type() == pugi::node_element && ++elements == 2) {
            return refuse("a second root element, '" + EscapeForMessage(n.name()) + "'," + place(n.offset_debug()));
        }
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            return refuse("text outside the root element" + place(n.offset_debug()));
        }
    }
    if (elements == 0) {
        return refuse("the file has no root element");
    }
    // pugixml leaves a reference it does not know in the text as it stands, so the tree would not
    // show it; only the raw bytes can be searched.
    if (asciiCompatible) {
        if (const size_t at = FirstUndefinedReference(data); at != std::string_view::npos) {
            const size_t semi = data.find(';', at);
            // Shows the reference with its ';', but at most 14 characters, in case the ';' is
            // missing or far away.
            const std::string_view ref =
                data.substr(at, std::min<size_t>(semi == std::string_view::npos ? 14 : semi - at + 1, 14));
            return refuse("the reference '" + EscapeForMessage(ref) + "'" + place(static_cast<ptrdiff_t>(at)) +
                          " is none that XML defines (no document type is read)");
        }
    }
    if (!XmlTreeIsSound(doc)) {
        // The raw bytes may all be UTF-8 although the tree is not: "&#xD800;" is a numeric
        // reference, but the surrogate it decodes to is refused. The message then has no place.
        const size_t at = asciiCompatible ? FirstNonUtf8(data) : std::string_view::npos;
        return refuse(at == std::string_view::npos
                          ? std::string("a name or value that is not UTF-8")
                          : "a byte that is not UTF-8 (" + EscapeForMessage(data.substr(at, 1)) + ")" +
                                place(static_cast<ptrdiff_t>(at)));
    }
    return FileResult::Success();
}

// Nothing is pulled until Start. maxChild is the limit in bytes for one child element, and also
// bounds the search for the end of a tag, comment or text.
CXmlChunkReader::CXmlChunkReader(XmlPull pull, size_t maxChild) : m_pull(std::move(pull)), m_maxChild(maxChild) {}

// Makes byte i of the buffer available, pulling blocks of up to 1 MiB until it is there, and
// returns false when the input ends first. A pull may deliver less than asked. Zero ends the
// input, and a negative count also sets m_failed; after either, m_pull is not called again.
bool CXmlChunkReader::Ensure(size_t i) {
    while (i >= m_buf.size() && !m_eof) {
        constexpr size_t kBlock = size_t{1} << 20;
        const size_t old = m_buf.size();
        m_buf.resize(old + kBlock);
        const std::ptrdiff_t got = m_pull(m_buf.data() + old, kBlock);
        if (got <= 0) {
            m_failed = got < 0;
            m_eof = true;
            m_buf.resize(old);
        } else {
            m_buf.resize(old + static_cast<size_t>(got));
        }
    }
    return i < m_buf.size();
}

// Searches from an index, reading on as needed. npos means that the input ended or that the size
// limit was reached; m_sizeStop tells the two apart, and Short turns it into the right message.
size_t CXmlChunkReader::Find(size_t from, std::string_view what) {
    size_t searched = from;
    for (;;) {
        const size_t f = std::string_view(m_buf).find(what, searched);
        if (f != std::string_view::npos) {
            return f;
        }
        // Resumes so that a match split between two blocks is still found, without searching the
        // old bytes again: looking for "-->" in 100 bytes, the next search starts at 98.
        searched = m_buf.size() >= what.size() ? std::max(from, m_buf.size() - what.size() + 1) : from;
        if (m_buf.size() - m_pos > m_maxChild + 16) {
            m_sizeStop = true;
            return std::string_view::npos;
        }
        // Asking for the byte just past the buffer forces one more pull.
        if (!Ensure(m_buf.size())) {
            return std::string_view::npos;
        }
    }
}

// The counterpart of SkipMarkup for a buffer that is still filling: it returns i itself when no
// such markup starts there, and npos when its end is not found. Nine bytes are requested first
// because "<![CDATA[" is that long; at the end of the input there may be fewer.
size_t CXmlChunkReader::SkipMarkupAt(size_t i) {
    Ensure(i + 9);
    const std::string_view b(m_buf);
    std::string_view end;
    size_t from = i;
    if (b.compare(i, 4, "<!--") == 0) {
        end = "-->";
        from = i + 4;
    } else if (b.compare(i, 9, "<![CDATA[") == 0) {
        end = "]]>";
        from = i + 9;
    } else if (b.compare(i, 2, "<?") == 0) {
        end = "?>";
        from = i + 2;
    } else {
        return i;
    }
    const size_t f = Find(from, end);
    return f == std::string_view::npos ? std::string_view::npos : f + end.size();
}

size_t CXmlChunkReader::TagEnd(size_t i) {
    // i is at "<" of a start or end tag; the result is just past its ">", honouring quotes.
    char quote = 0;
    for (size_t k = i + 1;; ++k) {
        if (k - m_pos > m_maxChild) {
            m_sizeStop = true;
            // The limit counts from m_pos, the start of the whole child, so a tag deep inside one
            // shares the limit with all that precedes it.
            return std::string_view::npos;
        }
        if (!Ensure(k)) {
            return std::string_view::npos;
        }
        const char c = m_buf[k];
        // Inside quotes only the same quote character counts, so the first '>' in <a b=">"> does
        // not end the tag, and an apostrophe inside double quotes is plain text.
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return k + 1;
        } else if (c == '<') {
            // Recorded apart from a missing end, so that Short can name the broken tag instead of
            // reporting that the file ended.
            m_tagBroken = true;
            return std::string_view::npos;
        }
    }
}

// Drops what has been consumed once it exceeds 1 MiB, so the bytes are not moved for each small
// child. Indexes into the buffer shift, so it may be called only while none but m_pos is in use.
// Newlines are counted before they go, which keeps Place right.
void CXmlChunkReader::Compact() {
    if (m_pos > (size_t{1} << 20)) {
        m_lineBase +=
            static_cast<uint64_t>(std::count(m_buf.begin(), m_buf.begin() + static_cast<ptrdiff_t>(m_pos), '\n'));
        m_buf.erase(0, m_pos);
        m_pos = 0;
    }
}

std::string CXmlChunkReader::Place(size_t at) const {
    at = std::min(at, m_buf.size());
    const uint64_t line =
        m_lineBase + static_cast<uint64_t>(std::count(m_buf.begin(), m_buf.begin() + static_cast<ptrdiff_t>(at), '\n'));
    return "line " + std::to_string(line);
}

// For messages only: it takes at most 64 bytes of the name, escaped, and accepts an end tag as
// well, skipping its '/'.
std::string CXmlChunkReader::NameAt(size_t at) const {
    // The name of the tag that starts at "<" at, or empty.
    const std::string_view b(m_buf);
    if (at >= b.size() || b[at] != '<') {
        return {};
    }
    const size_t from = at + (at + 1 < b.size() && b[at + 1] == '/' ? 2 : 1);
    const size_t end = std::min(b.find_first_of(" \t\r\n/>", from), from + 64);
    return EscapeForMessage(b.substr(from, std::min(end, b.size()) - from));
}

CXmlChunkReader::Status CXmlChunkReader::Fail(Status status, size_t at, const std::string& what) {
    if (m_failed) {
        m_error = "it could not be read to its end";
        return Status::Broken;
    }
    if (status == Status::TooLarge) {
        const std::string name = NameAt(at);
        m_error = "the element " + (name.empty() ? std::string() : "'" + name + "' ") + "at " + Place(at) +
                  " is larger than " + std::to_string(m_maxChild >> 20) + " MB, the most one element may take";
        return Status::TooLarge;
    }
    // The place goes where what marks it, or at its end.
    const size_t mark = what.find("{where}");
    m_error =
        mark == std::string::npos ? what + " at " + Place(at) : std::string(what).replace(mark, 7, "at " + Place(at));
    return Status::Broken;
}

// Here at is where the search began, and element is the start of the element whose size is to
// blame, so a message about size names the element, not the tag inside it.
CXmlChunkReader::Status CXmlChunkReader::Short(size_t at, size_t element, const std::string& what) {
    // A helper found no end: a tag that breaks off, the end of the file, or the size limit.
    if (m_tagBroken) {
        return Fail(Status::Broken, at, "a tag holds a '<' where its '>' should be");
    }
    return m_sizeStop ? Fail(Status::TooLarge, element, {}) : Fail(Status::Broken, at, what);
}

// Reads up to and including the root's start tag, and must succeed before Next. Unsupported means
// a form that this reader does not handle, such as another encoding or a document type; it is
// returned without a message.
CXmlChunkReader::Status CXmlChunkReader::Start() {
    // Index 3 asks for four bytes, the length of the shortest document, "<a/>".
    if (!Ensure(3)) {
        if (m_failed) {
            return Fail(Status::Broken, 0, {});
        }
        m_error = m_buf.empty() ? "the file is empty" : "the file has no root element";
        return Status::Broken;
    }
    const auto byte = [this](size_t k) { return static_cast<unsigned char>(m_buf[k]); };
    if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        m_pos = 3;
    } else if (byte(0) == 0 || byte(1) == 0 || byte(0) >= 0xFE) {
        return Status::Unsupported;
    }
    for (;;) {
        if (!Ensure(m_pos)) {
            if (m_failed) {
                return Fail(Status::Broken, m_pos, {});
            }
            m_error = "the file has no root element";
            return Status::Broken;
        }
        const char c = m_buf[m_pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++m_pos;
            continue;
        }
        if (c != '<') {
            return Status::Unsupported;
        }
        Ensure(m_pos + 9);
        const std::string_view b(m_buf);
        if (b.compare(m_pos, 5, "<?xml") == 0) {
            const size_t end = SkipMarkupAt(m_pos);
            if (end == std::string_view::npos) {
                return Short(m_pos, m_pos, "the XML declaration is not closed");
            }
            std::string decl(b.substr(m_pos, end - m_pos));
            // Lowercased because encoding names ignore letter case: "UTF-8" and "utf-8" both pass.
            // A declaration without an encoding passes too, since UTF-8 is XML's default.
            for (char& ch : decl) {
                ch = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
            }
            const size_t enc = decl.find("encoding");
            if (enc != std::string::npos && decl.find("utf-8", enc) == std::string::npos) {
                return Status::Unsupported;
            }
            m_pos = end;
            continue;
        }
        const size_t skipped = SkipMarkupAt(m_pos);
        if (skipped == std::string_view::npos) {
            return Short(m_pos, m_pos, "a comment, CDATA section or processing instruction is not closed");
        }
        if (skipped != m_pos) {
            m_pos = skipped;
            continue;
        }
        if (b.compare(m_pos, 2, "<!") == 0) {
            return Status::Unsupported; // a document type
        }
        break;
    }
    const size_t end = TagEnd(m_pos);
    if (end == std::string_view::npos) {
        return Short(m_pos, m_pos, "the start tag of the root element is not closed");
    }
    const std::string_view tag = std::string_view(m_buf).substr(m_pos, end - m_pos);
    const size_t nameEnd = tag.find_first_of(" \t\r\n/>", 1);
    m_rootName = std::string(tag.substr(1, nameEnd - 1));
    const bool empty = tag.size() >= 2 && tag[tag.size() - 2] == '/';
    // The start tag alone is checked by the parser, closed at once.
    pugi::xml_document check;
    // The real end tag may be far away, so one is added for the check: <A x="1"> is parsed as <A
    // x="1"></A>. An empty root is complete as it is.
    const std::string whole = std::string(tag) + (empty ? "" : "</" + m_rootName + ">");
    const pugi::xml_parse_result parsed =
        check.load_buffer(whole.data(), whole.size(), XmlParseOptions(), pugi::encoding_utf8);
    if (m_rootName.empty() || !parsed) {
        return Fail(Status::Broken, m_pos,
                    std::string("the start tag of the root element is not well-formed XML (") +
                        (parsed ? "no name" : parsed.description()) + ")");
    }
    if (const size_t at = FirstUndefinedReference(whole); at != std::string_view::npos) {
        return Fail(Status::Broken, m_pos, "the start tag of the root element has a reference XML does not define");
    }
    if (!XmlTreeIsSound(check)) {
        return Fail(Status::Broken, m_pos, "the start tag of the root element has bytes that are not UTF-8");
    }
    m_pos = end;
    // An empty root such as <A/> has no children, so the first Next goes straight to what follows
    // it.
    m_ended = empty;
    return Status::Ok;
}

// Checks the rest of the file after the root. Ended is returned only when the input is used up
// without a read failure, so Ended also vouches for the tail.
CXmlChunkReader::Status CXmlChunkReader::Trailer() {
    for (;;) {
        if (!Ensure(m_pos)) {
            return m_failed ? Fail(Status::Broken, m_pos, {}) : Status::Ended;
        }
        const char c = m_buf[m_pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++m_pos;
            continue;
        }
        // Only comments and processing instructions may follow the root.
        Ensure(m_pos + 9);
        // CDATA is tested by itself because SkipMarkupAt would pass over it like a comment,
        // although it is text.
        if (c != '<' || std::string_view(m_buf).compare(m_pos, 9, "<![CDATA[") == 0) {
            m_error = "text after the end of the root element at " + Place(m_pos);
            return Status::Broken;
        }
        const size_t next = SkipMarkupAt(m_pos);
        if (next == std::string_view::npos) {
            m_error = "a comment or processing instruction after the root element is not closed at " + Place(m_pos);
            return Status::Broken;
        }
        if (next == m_pos) {
            m_error = "a second root element, '" + NameAt(m_pos) + "', at " + Place(m_pos);
            return Status::Broken;
        }
        m_pos = next;
        Compact();
    }
}

// Puts the next child of the root into doc, or goes on to Trailer once the root is closed. The
// first loop passes over text and markup between children, the second finds where the child ends.
// doc is emptied at the start and holds a child only when Ok is returned.
CXmlChunkReader::Status CXmlChunkReader::Next(pugi::xml_document& doc) {
    doc.reset();
    if (m_ended) {
        return Trailer();
    }
    const std::string unclosedRoot = "the root element '" + EscapeForMessage(m_rootName) + "' is not closed";
    for (;;) {
        Compact();
        if (!Ensure(m_pos)) {
            return Fail(Status::Broken, m_pos, unclosedRoot + ": the file ends"); // the root never ends
        }
        if (m_buf[m_pos] != '<') {
            // Text between the root's children (whitespace, or text no reader looks at).
            const size_t lt = Find(m_pos, "<");
            if (lt == std::string_view::npos) {
                return Short(m_pos, m_pos, unclosedRoot + ": the file ends in text");
            }
            const std::string_view text = std::string_view(m_buf).substr(m_pos, lt - m_pos);
            // The parser never sees the text between children, so the checks LoadXml makes on a
            // whole file are made on it here.
            if (const size_t at = FirstUndefinedReference(text); at != std::string_view::npos) {
                return Fail(Status::Broken, m_pos + at, "a reference XML does not define");
            }
            if (const size_t at = FirstNonUtf8(text); at != std::string_view::npos) {
                return Fail(Status::Broken, m_pos + at, "a byte that is not UTF-8");
            }
            m_pos = lt;
            continue;
        }
        const size_t skipped = SkipMarkupAt(m_pos);
        if (skipped == std::string_view::npos) {
            return Short(m_pos, m_pos, "a comment, CDATA section or processing instruction is not closed");
        }
        if (skipped != m_pos) {
            if (const size_t at = FirstNonUtf8(std::string_view(m_buf).substr(m_pos, skipped - m_pos));
                at != std::string_view::npos) {
                return Fail(Status::Broken, m_pos + at, "a byte that is not UTF-8");
            }
            m_pos = skipped;
            continue;
        }
        Ensure(m_pos + 2);
        if (std::string_view(m_buf).compare(m_pos, 2, "</") == 0) {
            const size_t end = TagEnd(m_pos);
            if (end == std::string_view::npos) {
                return Short(m_pos, m_pos, "an end tag is not closed");
            }
            // Takes off "</" and ">", three characters in all: "</A >" gives "A ", and the loop
            // below removes the space that XML allows there.
            std::string_view name = std::string_view(m_buf).substr(m_pos + 2, end - m_pos - 3);
            while (!name.empty() &&
                   (name.back() == ' ' || name.back() == '\t' || name.back() == '\r' || name.back() == '\n')) {
                name.remove_suffix(1);
            }
            if (name != m_rootName) {
                return Fail(Status::Broken, m_pos,
                            "the end tag '</" + EscapeForMessage(name) + ">' does not close the root element '" +
                                EscapeForMessage(m_rootName) + "'");
            }
            m_pos = end;
            m_ended = true;
            return Trailer();
        }
        // Comments and CDATA sections also begin with "<!", but they have been skipped by now, so
        // only a declaration is left.
        if (std::string_view(m_buf).compare(m_pos, 2, "<!") == 0) {
            return Fail(Status::Broken, m_pos, "a document type declaration inside the root element");
        }
        break;
    }
    // One child element: its extent by its tags, then the parser on it alone.
    const std::string unclosed = "the element '" + NameAt(m_pos) + "' {where} is not closed";
    size_t i = m_pos;
    // Counts open elements without comparing names. For <c><d/>t</c> it goes to 1 at <c>, stays
    // there at <d/> and returns to 0 at </c>, where i is just past the child. Whether the names
    // match is left to the parser.
    int64_t depth = 0;
    for (;;) {
        if (i - m_pos > m_maxChild) {
            return Fail(Status::TooLarge, m_pos, {});
        }
        if (!Ensure(i)) {
            return Fail(Status::Broken, m_pos, unclosed + ": the file ends first");
        }
        if (m_buf[i] != '<') {
            const size_t lt = Find(i, "<");
            if (lt == std::string_view::npos) {
                return Short(m_pos, m_pos, unclosed + ": the file ends first");
            }
            i = lt;
            continue;
        }
        const size_t skipped = SkipMarkupAt(i);
        if (skipped == std::string_view::npos) {
            return Short(i, m_pos, "a comment, CDATA section or processing instruction is not closed");
        }
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const size_t end = TagEnd(i);
        if (end == std::string_view::npos) {
            return Short(i, m_pos, "the tag '" + NameAt(i) + "' {where} is not closed: the file ends first");
        }
        if (m_buf[i + 1] == '/') {
            --depth;
        } else if (m_buf[i + 1] == '!') {
            return Fail(Status::Broken, i, "a document type declaration inside the root element");
        } else if (m_buf[end - 2] != '/') {
            ++depth;
        }
        i = end;
        if (depth <= 0) {
            break;
        }
    }
    const size_t start = m_pos;
    const std::string_view child = std::string_view(m_buf).substr(start, i - start);
    // The loop tests the size before each step, so its last tag can still carry the child past the
    // limit.
    if (child.size() > m_maxChild) {
        return Fail(Status::TooLarge, start, {});
    }
    // Estimated for this child alone, before its tree is built, because only one child's tree is
    // held at a time.
    if (!XmlDomCostAcceptable(child)) {
        m_error = "the element '" + NameAt(start) + "' at " + Place(start) +
                  " holds so many small elements that its tree would take too much memory";
        return Status::TooLarge;
    }
    // The encoding is given, not guessed: a chunk has no declaration of its own, and Start let
    // only UTF-8 through.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(child.data(), child.size(), XmlParseOptions(), pugi::encoding_utf8);
    if (!parsed || !doc.first_child() || doc.first_child().next_sibling()) {
        doc.reset();
        // The parser counts from the start of the child; adding start turns its offset into an
        // index into the buffer, which Place needs.
        const size_t at = parsed ? 0 : static_cast<size_t>(std::max<ptrdiff_t>(parsed.offset, 0));
        return Fail(Status::Broken, start + at,
                    std::string("not well-formed XML in the element '") + NameAt(start) + "' (" +
                        (parsed ? "the tags do not nest" : parsed.description()) + ")");
    }
    if (const size_t at = FirstUndefinedReference(child); at != std::string_view::npos) {
        doc.reset();
        return Fail(Status::Broken, start + at, "a reference XML does not define");
    }
    if (!XmlTreeIsSound(doc)) {
        doc.reset();
        const size_t at = FirstNonUtf8(child);
        return Fail(Status::Broken, start + (at == std::string_view::npos ? 0 : at), "a byte that is not UTF-8");
    }
    // Consumed only after all checks have passed. The buffer is not compacted until the next call,
    // so start and child stay valid up to here.
    m_pos = i;
    return Status::Ok;
}

// Drops a namespace prefix: "x:Cities" gives "Cities". The view points into the node's name, so it
// lasts only as long as the node.
std::string_view LocalName(pugi::xml_node node) {
    std::string_view name = node.name();
    const auto colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Counts nodes of any type from 0, text that is not blank included, and returns an empty node when
// index is too large. It walks from the first child each time, so calling it for every index takes
// quadratic time.
pugi::xml_node ChildAt(pugi::xml_node node, size_t index) {
    size_t i = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (i++ == index) {
            return child;
        }
    }
    return {};
}

// Counts the same nodes as ChildAt, so the valid indexes run from 0 to one less than this. It
// walks all of them on each call.
size_t ChildCount(pugi::xml_node node) {
    size_t n = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        ++n;
    }
    return n;
}

bool HasAttributeList(pugi::xml_node node) {
    return node.type() == pugi::node_element;
}

// Collects matching descendants in document order, at any depth and also inside other matches, but
// not node itself. The name must be equal with its prefix; LocalName is not applied.
std::vector<pugi::xml_node> ElementsByName(pugi::xml_node node, const char* name) {
    // Iterative walk: a deeply nested file must not exhaust the stack.
    std::vector<pugi::xml_node> found;
    const std::string_view wanted = name;
    pugi::xml_node cur = node.first_child();
    while (cur) {
        if (cur.type() == pugi::node_element && wanted == cur.name()) {
            found.push_back(cur);
        }
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        // Goes back up to the nearest node with a sibling still to visit. Reaching node means that
        // its whole subtree has been seen, and the siblings of node are not entered.
        while (cur && cur != node && !cur.next_sibling()) {
            cur = cur.parent();
        }
        if (!cur || cur == node) {
            break;
        }
        cur = cur.next_sibling();
    }
    return found;
}

bool ParseXmlInt(std::string_view text, int32_t& value) {
    return ParseNumber(text, value);
}

bool ParseXmlUInt(std::string_view text, uint32_t& value) {
    return ParseNumber(text, value);
}

bool ParseXmlByte(std::string_view text, uint8_t& value) {
    return ParseNumber(text, value);
}

bool ParseXmlFloat(std::string_view text, float& value) {
    return ParseNumber(text, value);
}

bool ParseXmlDouble(std::string_view text, double& value) {
    return ParseNumber(text, value);
}

// Takes "true" and "false" in any letter case, or a whole number where 0 is false and the rest
// true: "1" and "-3" are true, "yes" and "1.5" are refused. A refusal leaves value unchanged.
bool ParseXmlBool(std::string_view text, bool& value) {
    const std::string_view t = Trim(text);
    auto equalsNoCase = [t](std::string_view word) {
        if (t.size() != word.size()) {
            return false;
        }
        for (size_t i = 0; i < t.size(); ++i) {
            char c = t[i];
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            if (c != word[i]) {
                return false;
            }
        }
        return true;
    };
    if (equalsNoCase("true")) {
        value = true;
        return true;
    }
    if (equalsNoCase("false")) {
        value = false;
        return true;
    }
    int32_t n = 0;
    if (ParseXmlInt(t, n)) {
        value = n != 0;
        return true;
    }
    return false;
}

// The bytes live only during the call of readBuffer, so it must not keep the view, or anything
// pointing into it, afterwards.
FileResult ReadStreamThen(std::istream& in, const char* loadMessage,
                          const std::function<FileResult(std::string_view)>& readBuffer) {
    std::string bytes;
    FileResult r = ReadStreamBytes(in, bytes, loadMessage);
    if (!r.Ok()) {
        return r;
    }
    return readBuffer(bytes);
}

// The same for a path. readBuffer is not called when reading fails, so it does not have to handle
// a missing file.
FileResult ReadFileThen(const std::filesystem::path& path, const char* loadMessage,
                        const std::function<FileResult(std::string_view)>& readBuffer) {
    std::string bytes;
    FileResult r = ReadFileBytes(path, bytes, loadMessage);
    if (!r.Ok()) {
        return r;
    }
    return readBuffer(bytes);
}
