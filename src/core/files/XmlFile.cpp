#include "files/XmlFile.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "files/CSafeFileWriter.h"

namespace {

std::string_view Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

template <class T> bool ParseInteger(std::string_view text, T& value) {
    std::string_view t = Trim(text);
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
    if (ec != std::errc() || ptr != t.data() + t.size()) {
        return false;
    }
    value = v;
    return true;
}

template <class T> bool ParseReal(std::string_view text, T& value) {
    std::string_view t = Trim(text);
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
    if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

template <class T> std::string FormatReal(T value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::ostream& out) : m_out(out) {}
    void write(const void* data, size_t size) override {
        m_out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    std::ostream& m_out;
};

FileResult LoadFailure(const char* message) {
    return FileResult::Failure(FC_LOAD_FAILED, message, FileMessageKind::ErrorBox);
}

} // namespace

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

void SetAttrValue(pugi::xml_node node, const std::string& name, const AttrValue& value) {
    if (const auto* d = std::get_if<double>(&value)) {
        SetDoubleAttr(node, name.c_str(), *d);
    } else if (const auto* i = std::get_if<int32_t>(&value)) {
        SetIntAttr(node, name.c_str(), *i);
    } else {
        SetTextAttr(node, name.c_str(), std::get<std::string>(value));
    }
}

void SetAttrList(pugi::xml_node node, const AttrList& list) {
    for (const auto& [name, value] : list) {
        SetAttrValue(node, name, value);
    }
}

void SaveXml(const pugi::xml_document& doc, std::ostream& out) {
    StringWriter writer(out);
    doc.save(writer, "\t", pugi::format_indent, pugi::encoding_utf8);
    out.flush();
    if (!out) {
        throw std::runtime_error("can't write the document");
    }
}

CXmlChunkWriter::CXmlChunkWriter(std::ostream& out, const char* rootName) : m_out(out), m_rootName(rootName) {
    m_out << "<?xml version=\"1.0\"?>\n<" << m_rootName << " xmlns:xsi=\"" << XmlNs::Xsi << "\" xmlns:xsd=\""
          << XmlNs::Xsd << "\" xmlns=\"" << XmlNs::Default << "\"";
}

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

FileResult ReadStreamBytes(std::istream& in, std::string& bytes, const char* loadMessage) {
    bytes.clear();
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        const auto got = static_cast<size_t>(in.gcount());
        if (bytes.size() + got > kMaxXmlFileSize) {
            bytes.clear();
            return FileResult::Failure(FC_LOAD_FAILED, FileMsg::TooLarge, FileMessageKind::ErrorBox);
        }
        bytes.append(buf, got);
    }
    if (in.bad()) {
        bytes.clear();
        return LoadFailure(loadMessage);
    }
    return FileResult::Success();
}

FileResult ReadFileBytes(const std::filesystem::path& path, std::string& bytes, const char* loadMessage) {
    bytes.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return LoadFailure(loadMessage);
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        return LoadFailure(loadMessage);
    }
    if (size > kMaxXmlFileSize) {
        return FileResult::Failure(FC_LOAD_FAILED, FileMsg::TooLarge, FileMessageKind::ErrorBox);
    }
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        return LoadFailure(loadMessage);
    }
    return ReadStreamBytes(in, bytes, loadMessage);
}

FileResult LoadXml(pugi::xml_document& doc, std::string_view data, const char* loadMessage) {
    if (data.size() > kMaxXmlFileSize) {
        return FileResult::Failure(FC_LOAD_FAILED, FileMsg::TooLarge, FileMessageKind::ErrorBox);
    }
    // No doctype, so no entity of the file's own is ever defined or expanded; whitespace-only
    // text is dropped so that positional children are the elements.
    const unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol;
    const pugi::xml_parse_result parsed = doc.load_buffer(data.data(), data.size(), options, pugi::encoding_auto);
    if (!parsed) {
        doc.reset();
        return LoadFailure(loadMessage);
    }
    return FileResult::Success();
}

std::string_view LocalName(pugi::xml_node node) {
    std::string_view name = node.name();
    const auto colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node ChildAt(pugi::xml_node node, size_t index) {
    size_t i = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (i++ == index) {
            return child;
        }
    }
    return {};
}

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
    return ParseInteger(text, value);
}

bool ParseXmlUInt(std::string_view text, uint32_t& value) {
    return ParseInteger(text, value);
}

bool ParseXmlByte(std::string_view text, uint8_t& value) {
    return ParseInteger(text, value);
}

bool ParseXmlFloat(std::string_view text, float& value) {
    return ParseReal(text, value);
}

bool ParseXmlDouble(std::string_view text, double& value) {
    return ParseReal(text, value);
}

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

FileResult ReadStreamThen(std::istream& in, const char* loadMessage,
                          const std::function<FileResult(std::string_view)>& readBuffer) {
    std::string bytes;
    FileResult r = ReadStreamBytes(in, bytes, loadMessage);
    if (!r.Ok()) {
        return r;
    }
    return readBuffer(bytes);
}

FileResult ReadFileThen(const std::filesystem::path& path, const char* loadMessage,
                        const std::function<FileResult(std::string_view)>& readBuffer) {
    std::string bytes;
    FileResult r = ReadFileBytes(path, bytes, loadMessage);
    if (!r.Ok()) {
        return r;
    }
    return readBuffer(bytes);
}
