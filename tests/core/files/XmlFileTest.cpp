/*
 * Checks how values and whole XML documents are written and read back. Numbers must survive a
 * round trip through text, and the chunk writer must give the same bytes as saving a whole tree.
 * Many of the later tests hand a reader input that it must refuse, then check the result code, the
 * exact message with its position, and that the caller's data was left alone. Tests that need real
 * files make them in a temporary directory, and two run their input through each entry of
 * ReaderRuns.
 */
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "FileReaderRuns.h"
#include "FileTestUtil.h"
#include "files/CCitiesFile.h"
#include "files/CColonyGraphFile.h"
#include "files/FileKindTable.h"
#include "files/XmlFile.h"

namespace {

// EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit is compared separately. The list reaches
// both ends of the range, where too few digits or a flush to zero would show.
TEST(XmlFileValues, RealsReadBackBitForBit) {
    const double doubles[] = {0.1,
                              1.0 / 3.0,
                              8.988465674311579e307,
                              2.2250738585072014e-307,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min(),
                              -0.0,
                              123456789.125,
                              5e-324};
    for (double d : doubles) {
        double back = 0.0;
        ASSERT_TRUE(ParseXmlDouble(FormatDouble(d), back)) << FormatDouble(d);
        EXPECT_EQ(std::signbit(d), std::signbit(back));
        EXPECT_EQ(d, back) << FormatDouble(d);
    }
    const float floats[] = {
        0.1f,      1.0f / 3.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
        99.99999f, 1e-30f};
    for (float f : floats) {
        float back = 0.0f;
        ASSERT_TRUE(ParseXmlFloat(FormatFloat(f), back)) << FormatFloat(f);
        EXPECT_EQ(f, back) << FormatFloat(f);
    }
    // Seventeen digits would also read back, but as 0.10000000000000001; these two lines ask for
    // the short text.
    EXPECT_EQ("0.1", FormatDouble(0.1));
    EXPECT_EQ("0.1", FormatFloat(0.1f));
}

TEST(XmlFileValues, ConversionsAcceptWhatWritersWriteAndRefuseTheRest) {
    struct Case {
        const char* text;
        bool intOk, uintOk, byteOk, doubleOk, boolOk;
    };
    // 255 fits a byte and 256 does not; 4294967295 is the largest uint32_t and too large for
    // int32_t. In this table a bool is accepted wherever an int is, so 256 passes and 4294967295
    // does not, and also as the word true or false in upper or mixed case. Blanks around a number
    // and one leading plus are accepted; trailing letters, a second sign, infinities and an
    // overflowing double such as 1e400 are refused.
    const Case cases[] = {
        {"0", true, true, true, true, true},
        {"-1", true, false, false, true, true},
        {"255", true, true, true, true, true},
        {"256", true, true, false, true, true},
        {"4294967295", false, true, false, true, false},
        {"4294967296", false, false, false, true, false},
        {" 12 ", true, true, true, true, true},
        {"+7", true, true, true, true, true},
        {"1.5", false, false, false, true, false},
        {"nan", false, false, false, false, false},
        {"inf", false, false, false, false, false},
        {"-infinity", false, false, false, false, false},
        {"1e400", false, false, false, false, false},
        {"", false, false, false, false, false},
        {"abc", false, false, false, false, false},
        {"12abc", false, false, false, false, false},
        {"TRUE", false, false, false, false, true},
        {"False", false, false, false, false, true},
        {"+-1", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t i = 0;
        uint32_t u = 0;
        uint8_t b = 0;
        double d = 0;
        bool t = false;
        EXPECT_EQ(c.intOk, ParseXmlInt(c.text, i));
        EXPECT_EQ(c.uintOk, ParseXmlUInt(c.text, u));
        EXPECT_EQ(c.byteOk, ParseXmlByte(c.text, b));
        EXPECT_EQ(c.doubleOk, ParseXmlDouble(c.text, d));
        EXPECT_EQ(c.boolOk, ParseXmlBool(c.text, t));
    }
    bool t = false;
    ASSERT_TRUE(ParseXmlBool("tRuE", t));
    EXPECT_TRUE(t);
    ASSERT_TRUE(ParseXmlBool("0", t));
    EXPECT_FALSE(t);
}

// The root sets a default namespace, which its children would inherit. The empty xmlns on a root
// child takes that child and its descendants out of it again, so City needs no declaration of its
// own.
TEST(XmlFileDocument, RootCarriesNamespacesAndChildrenTheEmptyDeclaration) {
    pugi::xml_document doc;
    pugi::xml_node root = StartXmlDocument(doc, "Ant_Cities");
    AppendRootChild(root, "Cities").append_child("City");
    std::ostringstream out;
    SaveXml(doc, out);
    const std::string text = out.str();
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\"?>"));
    EXPECT_NE(std::string::npos, text.find("<Ant_Cities xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns=\""));
    EXPECT_NE(std::string::npos, text.find("<Cities xmlns=\"\">"));
    EXPECT_NE(std::string::npos, text.find("<City />"));
}

TEST(XmlFileDocument, ChunkWriterWritesTheBytesOfTheWholeTree) {
    // The same children, built as one tree and one root child at a time.
    auto fill = [](pugi::xml_node a, pugi::xml_node b) {
        SetTextAttr(a, "Name", "x & <y> \"z\"\t\xE2\x82\xAC");
        SetIntAttr(a, "ID", -3);
        pugi::xml_node edges = b.append_child("Edges");
        SetDoubleAttr(edges.append_child("Edge"), "Dist", 0.1);
        edges.append_child("Edge").append_child("Ant_LastIterBest");
    };
    pugi::xml_document doc;
    pugi::xml_node root = StartXmlDocument(doc, "City_Graph");
    const pugi::xml_node colony = AppendRootChild(root, "Colony");
    fill(colony, AppendRootChild(root, "Vertex"));
    AppendRootChild(root, "Stat");
    std::ostringstream whole;
    SaveXml(doc, whole);

    std::ostringstream chunked;
    CXmlChunkWriter w(chunked, "City_Graph");
    // The steps of fill are repeated by hand because it takes both nodes at once. The chunk writer
    // works on one root child at a time: Colony is complete before Child is called for Vertex, and
    // is not touched afterwards.
    pugi::xml_node a = w.Child("Colony");
    SetTextAttr(a, "Name", "x & <y> \"z\"\t\xE2\x82\xAC");
    SetIntAttr(a, "ID", -3);
    pugi::xml_node b = w.Child("Vertex");
    pugi::xml_node edges = b.append_child("Edges");
    SetDoubleAttr(edges.append_child("Edge"), "Dist", 0.1);
    edges.append_child("Edge").append_child("Ant_LastIterBest");
    w.Child("Stat");
    w.Finish();
    EXPECT_EQ(whole.str(), chunked.str());

    pugi::xml_document empty;
    StartXmlDocument(empty, "Charts");
    std::ostringstream emptyWhole;
    SaveXml(empty, emptyWhole);
    std::ostringstream emptyChunked;
    CXmlChunkWriter e(emptyChunked, "Charts");
    e.Finish();
    EXPECT_EQ(emptyWhole.str(), emptyChunked.str());
}

TEST(XmlFileDocument, LocalNameIgnoresAnyPrefix) {
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXml(doc, "<p:Ant_Cities xmlns:p='x'/>", FileMsg::CantLoad).Ok());
    EXPECT_EQ("Ant_Cities", LocalName(doc.document_element()));
}

// A walk that called itself for each level would need 200000 nested calls here. One City lies at
// the bottom and one follows the deep branch, so a count of 2 shows that the walk got down and
// also climbed back to the root's next child.
TEST(XmlFileDocument, ElementsByNameWalksDeepNestingWithoutRecursion) {
    std::string deep;
    const int depth = 200000;
    for (int i = 0; i < depth; ++i) {
        deep += "<a>";
    }
    deep += "<City/>";
    for (int i = 0; i < depth; ++i) {
        deep += "</a>";
    }
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXml(doc, "<r>" + deep + "<City/></r>", FileMsg::CantLoad).Ok());
    EXPECT_EQ(2u, ElementsByName(doc, "City").size());
}

// Each reader gets the deep file under each root name in the table, so a mere check of the root's
// name is not enough to pass. 300000 levels of 17 bytes make 5.1 million bytes, which stays under
// the 8 MB that the colony graph reader allows one element.
TEST(XmlFileDocument, EveryReaderRefusesDeepNestingWithItsMessage) {
    std::string deep;
    for (int i = 0; i < 300000; ++i) {
        deep += "<Vertex>";
    }
    for (int i = 0; i < 300000; ++i) {
        deep += "</Vertex>";
    }
    std::vector<std::string> roots;
    for (const FileKindDef& k : FileKinds::All()) {
        if (k.RootName != nullptr && k.Read != nullptr) {
            roots.emplace_back(k.RootName);
        }
    }
    for (const auto& [name, run] : filetest::ReaderRuns()) {
        SCOPED_TRACE(name);
        filetest::TempDir dir;
        for (const std::string& root : roots) {
            filetest::Spit(dir / "deep.xml", "<" + root + ">" + deep + "</" + root + ">");
            const filetest::ReaderRun r = run(dir / "deep.xml");
            EXPECT_FALSE(r.Result.Ok()) << root;
            EXPECT_TRUE(r.Unchanged) << root;
        }
    }
}

TEST(XmlFileDocument, BillionLaughsIsNeverExpanded) {
    // The doctype is skipped: custom entities are neither defined nor expanded, so nothing
    // grows, and the reference to an entity XML does not define refuses the file.
    std::string doctype = "<!DOCTYPE Ant_Cities [<!ENTITY lol \"lol\">";
    // Each level refers ten times to the one before it, so lol9 would expand to 10^9 copies of
    // three letters, about 3 GB from a text of some nine hundred bytes.
    for (int i = 1; i <= 9; ++i) {
        doctype += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) {
            doctype += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        }
        doctype += "\">";
    }
    doctype += "]>";
    const std::string file = "<?xml version='1.0'?>" + doctype +
                             "<Ant_Cities><Cities Number='3' CitiesExtent='1'>"
                             "<City ID='0' Name='&lol9;' X='0' Y='0'/><City ID='1' Name='b' X='1' Y='0'/>"
                             "<City ID='2' Name='c' X='0' Y='1'/></Cities></Ant_Cities>";
    CitiesTable cities;
    float extent = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    const FileResult r = CCitiesFile::Read(file, cities, extent);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The reference named is the first one in the doctype, not the &lol9; in the city's name.
    // Before it stand 21 characters of XML declaration, 22 up to the bracket, 19 for the entity
    // lol and 15 through the opening quote of lol1: 77 in all, hence column 78.
    EXPECT_EQ(FC_LOAD_FAILED, r.Code);
    EXPECT_EQ("Can't load file \nthe reference '&lol;' at line 1, column 78 is none that XML defines (no document "
              "type is read)",
              r.Message);
    EXPECT_TRUE(cities.empty());
}

TEST(XmlFileDocument, ExternalEntitiesAreNotResolved) {
    const std::string file = "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                             "<Ant_Cities><Cities Number='3' CitiesExtent='1'>"
                             "<City ID='0' Name='&x;' X='0' Y='0'/><City ID='1' Name='b' X='1' Y='0'/>"
                             "<City ID='2' Name='c' X='0' Y='1'/></Cities></Ant_Cities>";
    CitiesTable cities;
    float extent = 0.0f;
    EXPECT_EQ(FC_LOAD_FAILED, CCitiesFile::Read(file, cities, extent).Code);
    EXPECT_TRUE(cities.empty());
}

// The 101 chunks make 105906176 bytes of blanks inside a well-formed root, so nothing but the size
// is wrong. The limit must hold for a path and for an open stream alike.
TEST(XmlFileDocument, OversizedInputIsRefusedBeforeParsing) {
    filetest::TempDir dir;
    const auto path = dir / "big.xml";
    {
        std::ofstream out(path, std::ios::binary);
        out << "<Ant_Cities>";
        const std::string chunk(1 << 20, ' ');
        for (int i = 0; i < 101; ++i) {
            out << chunk;
        }
        out << "</Ant_Cities>";
    }
    // Filled beforehand, because empty values could not show that a refused read leaves the
    // caller's table and extent alone.
    CitiesTable cities{{0, CVertex{5, "keep", false, 1, 2}}};
    float extent = 7.0f;
    FileResult r = CCitiesFile::ReadFile(path, cities, extent);
    EXPECT_EQ(FC_LOAD_FAILED, r.Code);
    EXPECT_EQ(FileMsg::TooLarge, r.Message);
    EXPECT_EQ(FileMessageKind::ErrorBox, r.Kind);
    std::ifstream in(path, std::ios::binary);
    r = CCitiesFile::Read(in, cities, extent);
    EXPECT_EQ(FileMsg::TooLarge, r.Message);
    EXPECT_EQ(1u, cities.size());
    EXPECT_EQ("keep", cities[0].name);
    EXPECT_EQ(7.0f, extent);
}

} // namespace

namespace {

TEST(XmlFileDocument, WhatXmlToolsRefuseIsRefused) {
    struct Case {
        const char* name;
        std::string text;
        const char* detail;
    };
    // The expected columns follow from these lengths. The root tag takes 12 characters, the body
    // 150 and the end tag 13, so the second root opens at 176 and its name starts at 177. The
    // first city's name follows 12 + 36 + 18 characters and a quote, so it starts at 68. The byte
    // C3 opens a two-byte sequence there, which a parenthesis cannot continue.
    const std::string body = "<Cities Number='3' CitiesExtent='1'><City ID='0' Name='a' X='0' Y='0'/>"
                             "<City ID='1' Name='b' X='1' Y='0'/><City ID='2' Name='c' X='0' Y='1'/></Cities>";
    const Case cases[] = {
        {"second root element", "<Ant_Cities>" + body + "</Ant_Cities><Ant_Cities/>",
         "a second root element, 'Ant_Cities', at line 1, column 177"},
        {"undefined entity",
         "<Ant_Cities>" + std::string(body).replace(body.find("'a'"), 3, "'&nbsp;'") + "</Ant_Cities>",
         "the reference '&nbsp;' at line 1, column 68 is none that XML defines (no document type is read)"},
        {"name not UTF-8", "<Ant_Cities>" + std::string(body).replace(body.find("'a'"), 3, "'\xC3('") + "</Ant_Cities>",
         "a byte that is not UTF-8 (\\xc3) at line 1, column 68"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CitiesTable cities;
        float extent = 0.0f;
        const FileResult r = CCitiesFile::Read(c.text, cities, extent);
        EXPECT_EQ(FC_LOAD_FAILED, r.Code);
        EXPECT_EQ(std::string("Can't load file \n") + c.detail, r.Message);
        EXPECT_TRUE(cities.empty());
    }
    // Defined references still read.
    CitiesTable cities;
    float extent = 0.0f;
    // One reference of each kind that stays allowed: a predefined entity, a decimal code (65 is A)
    // and a hexadecimal one (42 is B).
    const std::string ok =
        "<Ant_Cities>" + std::string(body).replace(body.find("'a'"), 3, "'&amp;&#65;&#x42;'") + "</Ant_Cities>";
    ASSERT_TRUE(CCitiesFile::Read(ok, cities, extent).Ok());
    EXPECT_EQ("&AB", cities[0].name);
}

// After the 8 bytes of the root tag, 2097150 elements of 4 bytes each bring the text to 8 MiB. A
// tree node takes many times the 4 bytes it is read from, so a modest file could claim a very
// large tree. The refusal must also leave the document empty.
TEST(XmlFileDocument, ATreeMayCostOnlyABoundedMultipleOfItsFile) {
    std::string tiny = "<Charts>";
    while (tiny.size() < (size_t{8} << 20)) {
        tiny += "<a/>";
    }
    tiny += "</Charts>";
    pugi::xml_document doc;
    const FileResult r = LoadXml(doc, tiny, FileMsg::CantLoadChart);
    EXPECT_EQ(FC_LOAD_FAILED, r.Code);
    EXPECT_EQ(FileMsg::TooDense, r.Message);
    EXPECT_FALSE(doc.first_child());
}

} // namespace

namespace {

// For a missing file, a folder or a denied permission the reason is the system's own error text;
// the FIFO gets a sentence that says what it is. The reasons are the same for each reader, and
// only the charts reader has another headline.
TEST(XmlFileDocument, EveryReaderSaysWhyAFileCannotBeRead) {
    // Refused before it is opened: a FIFO would make the read wait for a writer for ever.
    filetest::TempDir dir;
    std::filesystem::create_directory(dir / "folder.xml");
    ASSERT_EQ(0, mkfifo((dir / "fifo.xml").c_str(), 0600));
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"none.xml", "No such file or directory"},
        {"folder.xml", "Is a directory"},
        {"fifo.xml", "it is a FIFO (a named pipe), not a regular file"},
        {"none/inside.xml", "No such file or directory"},
    };
    for (const auto& [name, run] : filetest::ReaderRuns()) {
        SCOPED_TRACE(name);
        const std::string headline = name == "charts" ? "Can't load chart file " : "Can't load file ";
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file);
            const filetest::ReaderRun r = run(dir / c.file);
            EXPECT_EQ(FC_LOAD_FAILED, r.Result.Code);
            EXPECT_EQ(headline + "\n" + c.reason, r.Result.Message);
            EXPECT_EQ(FileMessageKind::ErrorBox, r.Result.Kind);
            EXPECT_TRUE(r.Unchanged);
        }
        // Without the permission to read it (which the superuser has anyway).
        filetest::Spit(dir / "locked.xml", "<Charts/>");
        std::filesystem::permissions(dir / "locked.xml", std::filesystem::perms::none);
        if (geteuid() != 0) {
            EXPECT_EQ(headline + "\nPermission denied", run(dir / "locked.xml").Result.Message);
        }
        // The next reader writes this file anew, and the one left here without permissions could
        // not be opened for writing by an ordinary user.
        std::filesystem::remove(dir / "locked.xml");
    }
}

TEST(XmlFileDocument, TheColonyGraphReaderSaysWhatIsBrokenAndWhere) {
    // Read one root child at a time, its reasons come from the chunks it reads.
    const std::string colony = "<City_Graph>\n\t<Colony Alg='Ant System'/>\n\t<Vertex ID='0' Name='";
    const struct {
        const char* name;
        std::string file;
        const char* detail;
    } cases[] = {
        {"empty", "", "the file is empty"},
        {"two roots", "<City_Graph/>\n<City_Graph/>", "a second root element, 'City_Graph', at line 2"},
        {"text after the root", "<City_Graph/>\nx", "text after the end of the root element at line 2"},
        {"not UTF-8", colony + "\xff'/>\n</City_Graph>", "a byte that is not UTF-8 at line 3"},
        {"cut off", colony + "a'>", "the element 'Vertex' at line 3 is not closed: the file ends first"},
        {"element over 8 MB", colony + std::string(size_t{9} << 20, 'a') + "'/>\n</City_Graph>",
         "the element 'Vertex' at line 3 is larger than 8 MB, the most one element may take"},
        {"children over 8 MB", colony + "a'><Edges>" + std::string(size_t{9} << 20, ' ') + "</Edges></Vertex>",
         "the element 'Vertex' at line 3 is larger than 8 MB, the most one element may take"},
        {"tags that do not match", colony + "a'></Edge></City_Graph>",
         "not well-formed XML in the element 'Vertex' (Start-end tags mismatch) at line 3"},
        {"root closed by another name", "<City_Graph>\n</Config_Graph>",
         "the end tag '</Config_Graph>' does not close the root element 'City_Graph' at line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColonyGraphData data;
        const FileResult r = CColonyGraphFile::Read(c.file, data);
        EXPECT_EQ(FC_LOAD_FAILED, r.Code);
        EXPECT_EQ(std::string("Can't load file \n") + c.detail, r.Message);
    }
}

// The control bytes 1b, 07, 0a and 7f come out as two hexadecimal digits. The bytes c2 9b together
// are the control character U+009B and come out as one code, while c3 a9 is a letter and stays.
// The byte ff is not valid UTF-8 and is shown by itself.
TEST(XmlFileDocument, MessagesShowControlCharactersEscaped) {
    EXPECT_EQ("a\\x1b[31mb\\x07\\x0a\\x7f", EscapeForMessage("a\x1b[31mb\x07\n\x7f"));
    EXPECT_EQ("caf\xc3\xa9 \\u009b \\xff", EscapeForMessage("caf\xc3\xa9 \xc2\x9b \xff"));
    // Escaping again changes nothing: a backslash stays.
    EXPECT_EQ(EscapeForMessage("a\x1b"), EscapeForMessage(EscapeForMessage("a\x1b")));
}

} // namespace
