#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "params/Attributes.h"
#include "files/FileResult.h"

/** Files above this size are refused before they are parsed. */
inline constexpr std::uintmax_t kMaxXmlFileSize = std::uintmax_t{100} * 1024 * 1024;

/** The colony graph file of the most cities a file may bring is about 475 MB (up to some 620 MB
 *  with the longest numbers); it is read one root child at a time, each child at most this large
 *  (a vertex of 999 edges takes about 0.5 MB, an ant's tour of 1001 cities about 0.1 MB). */
inline constexpr std::uintmax_t kMaxColonyGraphFileSize = std::uintmax_t{1} << 30;
inline constexpr size_t kMaxColonyRootChild = size_t{8} << 20;

/** The longest run a file may ask for: the statistics make room for a whole run at its start. */
inline constexpr int32_t kMaxFileRunEpochs = 1000000;
/** Coordinates lie on the map, which is at most 100 wide. */
inline constexpr float kMaxFileCoordinate = 100.0f;
/** Distances a run can weigh: (extent / distance) ^ beta and a tour's sum stay finite. */
inline constexpr double kMinFileDistance = 1e-9;
inline constexpr double kMaxFileDistance = 1e9;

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

/** Text from a file as a message may show it: control characters (C0, DEL and C1) and bytes that
 *  are not UTF-8 become \xHH (C1 \u00HH) escapes, so that nothing a file holds can drive a
 *  terminal. Backslashes stay as they are, so escaping twice changes nothing more. */
std::string EscapeForMessage(std::string_view text);
/** EscapeForMessage line by line: the line breaks of a message stay. */
std::string EscapeLinesForMessage(std::string_view text);

/** Why path cannot be read as a file, in the system's words where it has them ("No such file or
 *  directory", "Permission denied", "Is a directory"); empty for a regular file. The path is not
 *  opened, so a FIFO or a device cannot block the caller. */
std::string UnreadableReason(const std::filesystem::path& path);
/** The system's text for an errno value, or fallback when there is none (0). */
std::string SystemReason(int error, const char* fallback);

/** Reads a whole stream or file into bytes, refusing more than kMaxXmlFileSize. A failure gives
 *  FC_LOAD_FAILED in an error box with loadMessage and, on its next line, the reason (or the size
 *  message). */
FileResult ReadStreamBytes(std::istream& in, std::string& bytes, const char* loadMessage);
FileResult ReadFileBytes(const std::filesystem::path& path, std::string& bytes, const char* loadMessage);

/** A tree costs at most this many bytes of memory per byte of its file, and this many more. The
 *  files the program writes cost at most about 6 (a chart's data points); a file of nothing but
 *  empty elements would cost 16. */
inline constexpr std::uintmax_t kMaxDomBytesPerFileByte = 10;
inline constexpr std::uintmax_t kDomBytesAllowance = std::uintmax_t{4} * 1024 * 1024;
/** Whether the tree of data stays within that bound (files of tiny elements do not). */
bool XmlDomCostAcceptable(std::string_view data);
/** Whether every entity or character reference of the document text is one XML defines (no
 *  document type is read, so no other can be defined). */
bool XmlReferencesDefined(std::string_view data);
/** The offset of the first reference that XML does not define, or npos. */
size_t FirstUndefinedReference(std::string_view data);
/** Whether bytes are well-formed UTF-8. */
bool IsUtf8(std::string_view bytes);
/** The offset of the first byte that is not part of well-formed UTF-8, or npos. */
size_t FirstNonUtf8(std::string_view bytes);
/** "line L, column C" of offset in data (both from 1; columns count bytes). */
std::string XmlPlace(std::string_view data, size_t offset);
/** Whether every name and value of the tree below and including top is UTF-8. */
bool XmlTreeIsSound(pugi::xml_node top);
/** The parser options every reader uses. */
unsigned XmlParseOptions();

/** Parses a document from memory: no entities beyond the predefined and numeric ones, nothing
 *  external, whitespace-only text dropped. Same failures as ReadStreamBytes; also refused with
 *  loadMessage and the reason on its next line (the parser's error and its place, a second root
 *  element or text beside the root, an undefined entity reference, bytes that are not UTF-8);
 *  with the density message a file whose tree would cost more memory than the bound above. */
FileResult LoadXml(pugi::xml_document& doc, std::string_view data, const char* loadMessage);

/** Pulls up to size bytes into buf: the count read, 0 at the end, or -1 when reading failed. */
using XmlPull = std::function<std::ptrdiff_t(char* buf, size_t size)>;

/**
 * Reads a document one child element of the root at a time, so that the memory a large file
 * costs is that of its largest root child rather than of the whole file. It checks at its level
 * what the parser checks for a whole document (the root's start and end tag, nothing but markup
 * after the root) and parses each child with the readers' options and checks (LoadXml); text,
 * comments, CDATA and processing instructions between the root's children are skipped, as they
 * are no element. Start() declines (Unsupported) what only the whole-document parser handles: a
 * byte-order mark or declaration of another encoding than UTF-8, or a document type; the caller
 * then parses the document as a whole.
 */
class CXmlChunkReader {
public:
    enum class Status { Ok, Unsupported, Broken, TooLarge, Ended };

    CXmlChunkReader(XmlPull pull, size_t maxChild);
    /** Reads up to and including the root's start tag. */
    Status Start();
    /** The root's name, after a successful Start. */
    const std::string& RootName() const {
        return m_rootName;
    }
    /** The next child element of the root, parsed into doc (Ok), or Ended after the root's end
     *  tag and whatever may follow it, or a failure. */
    Status Next(pugi::xml_document& doc);
    /** After Broken or TooLarge: what is wrong and where, as a message's detail line. */
    const std::string& Error() const {
        return m_error;
    }

private:
    bool Ensure(size_t i);
    size_t Find(size_t from, std::string_view what);
    size_t SkipMarkupAt(size_t i);
    size_t TagEnd(size_t i);
    Status Trailer();
    void Compact();
    /** Records why the document is refused at buffer offset at: a read error, an element beyond
     *  the size limit (TooLarge), or what, with the place of at where what has "{where}" (or at
     *  its end). */
    Status Fail(Status status, size_t at, const std::string& what);
    /** Fail after a helper found no end: a tag that broke off, the size limit (for the element at
     *  element), or the end of the file. */
    Status Short(size_t at, size_t element, const std::string& what);
    std::string Place(size_t at) const;
    std::string NameAt(size_t at) const;

    XmlPull m_pull;
    size_t m_maxChild;
    std::string m_buf;
    size_t m_pos = 0;
    bool m_eof = false;
    bool m_failed = false;
    bool m_ended = false;
    bool m_tagBroken = false; ///< TagEnd met a '<' inside a tag
    bool m_sizeStop = false;  ///< Find or TagEnd stopped at the size limit
    uint64_t m_lineBase = 1;  ///< the line of m_buf[0]
    std::string m_rootName;
    std::string m_error;
};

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
