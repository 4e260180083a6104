#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/Attributes.h"
#include "files/FileResult.h"

/** Files above this size are refused before they are parsed. */
inline constexpr std::uintmax_t kMaxXmlFileSize = std::uintmax_t{100} * 1024 * 1024;

/** The most cities a file may bring. A graph of n cities has n * (n - 1) edges, so a small file
 *  naming a huge city count must not make a reader allocate for it. */
inline constexpr int32_t kMaxFileCities = 1000;

/** The namespace declarations of every root element. */
namespace XmlNs {
inline constexpr const char* Xsi = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* Xsd = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char* Default = "http://www.myrvex.org/schemas/Network.xsd";
} // namespace XmlNs

// ---- writing ----

/** Starts a document: the declaration, then the root element with its three namespace attributes. */
pugi::xml_node StartXmlDocument(pugi::xml_document& doc, const char* rootName);
/** Appends a child of the root; it carries the empty namespace declaration as its first attribute. */
pugi::xml_node AppendRootChild(pugi::xml_node root, const char* name);

/** The shortest text that reads back to the same value. */
std::string FormatFloat(float value);
std::string FormatDouble(double value);

void SetIntAttr(pugi::xml_node node, const char* name, int32_t value);
void SetUIntAttr(pugi::xml_node node, const char* name, uint32_t value);
void SetByteAttr(pugi::xml_node node, const char* name, uint8_t value);
void SetFloatAttr(pugi::xml_node node, const char* name, float value);
void SetDoubleAttr(pugi::xml_node node, const char* name, double value);
void SetBoolAttr(pugi::xml_node node, const char* name, bool value);
void SetTextAttr(pugi::xml_node node, const char* name, const std::string& value);
/** One entry of a parameter list, typed as the list holds it. */
void SetAttrValue(pugi::xml_node node, const std::string& name, const AttrValue& value);
/** One attribute per list entry, in list order. */
void SetAttrList(pugi::xml_node node, const AttrList& list);

/** Writes the document, indented with tabs. Throws std::runtime_error when the stream fails. */
void SaveXml(const pugi::xml_document& doc, std::ostream& out);

/**
 * Writes a document one child of the root at a time, so that a large file never exists in memory
 * as one tree; the bytes are those SaveXml writes for the whole tree. Child() ends the previous
 * child (writing it out) and starts the next, with its empty namespace declaration; Finish()
 * writes the last child and the end of the root. Throws std::runtime_error when the stream fails.
 */
class CXmlChunkWriter {
public:
    CXmlChunkWriter(std::ostream& out, const char* rootName);
    CXmlChunkWriter(const CXmlChunkWriter&) = delete;
    CXmlChunkWriter& operator=(const CXmlChunkWriter&) = delete;

    pugi::xml_node Child(const char* name);
    void Finish();

private:
    void Flush();

    std::ostream& m_out;
    std::string m_rootName;
    pugi::xml_document m_doc;
    bool m_any = false;
};

/** Writes a file through write(stream) safely: a temporary file beside path is renamed over path
 *  only when write succeeded and everything was flushed, so a failure leaves the old file intact.
 *  A failure to save gives FC_SAVE_FAILED without a message to show. */
FileResult WriteXmlFile(const std::filesystem::path& path, const std::function<FileResult(std::ostream&)>& write);

// ---- reading ----

/** Reads a whole stream or file into bytes, refusing more than kMaxXmlFileSize. A failure gives
 *  FC_LOAD_FAILED with loadMessage (or the size message) in an error box. */
FileResult ReadStreamBytes(std::istream& in, std::string& bytes, const char* loadMessage);
FileResult ReadFileBytes(const std::filesystem::path& path, std::string& bytes, const char* loadMessage);

/** Parses a document from memory: no entities beyond the predefined and numeric ones, nothing
 *  external, whitespace-only text dropped. Same failures as ReadStreamBytes. */
FileResult LoadXml(pugi::xml_document& doc, std::string_view data, const char* loadMessage);

/** The element's name without any prefix. */
std::string_view LocalName(pugi::xml_node node);
/** Item index of the node's child list (elements and text), or a null node. */
pugi::xml_node ChildAt(pugi::xml_node node, size_t index);
size_t ChildCount(pugi::xml_node node);
/** Whether the node has an attribute list at all (elements have one, text nodes do not). */
bool HasAttributeList(pugi::xml_node node);
/** All elements named exactly name below node, in document order (node itself excluded). */
std::vector<pugi::xml_node> ElementsByName(pugi::xml_node node, const char* name);

// ---- typed values ----

bool ParseXmlInt(std::string_view text, int32_t& value);
bool ParseXmlUInt(std::string_view text, uint32_t& value);
bool ParseXmlByte(std::string_view text, uint8_t& value);
/** Finite values only: "nan" and "inf" do not convert. */
bool ParseXmlFloat(std::string_view text, float& value);
bool ParseXmlDouble(std::string_view text, double& value);
/** "true" and "false" in any letter case, or an integer (nonzero is true). */
bool ParseXmlBool(std::string_view text, bool& value);

/** Reads a buffer from a stream or a file, then hands it to readBuffer. */
FileResult ReadStreamThen(std::istream& in, const char* loadMessage,
                          const std::function<FileResult(std::string_view)>& readBuffer);
FileResult ReadFileThen(const std::filesystem::path& path, const char* loadMessage,
                        const std::function<FileResult(std::string_view)>& readBuffer);
