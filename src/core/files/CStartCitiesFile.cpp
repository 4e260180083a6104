/*
 * Turns a start-cities chart, two drawing offsets and a list of bars, into an XML document and
 * back. The writing overloads all end in WriteTo and the reading ones in the Read that takes a
 * string_view, so the rules of the format stand once for each direction. Bars and graph vertices
 * are paired by index alone: bar j belongs to vertex j. The city name is written from the graph
 * but not read back, so a caller must keep the order of the bars to know their cities. Failures
 * come back as a FileResult.
 */
#include "files/CStartCitiesFile.h"

#include <exception>
#include <ostream>

#include "files/CFileError.h"
#include "files/CXmlAttrs.h"
#include "files/FileKindTable.h"
#include "files/XmlFile.h"
#include "stats/CStartCitiesData.h"

namespace {

// Three vertices with three bars pass; two with two, or three with four, do not. The test n > 2
// comes first, so the cast to size_t never sees a negative count.
bool Writable(const CColonyGraph& graph, const std::vector<StartCityBar>& bars) {
    const int32_t n = graph.VertexCount();
    return n > 2 && bars.size() == static_cast<size_t>(n);
}

FileResult WriteTo(std::ostream& out, const CColonyGraph& graph, float offsX, float offsY,
                   const std::vector<StartCityBar>& bars) {
    // Write comes here without a check of its own, and the loop below indexes bars by vertex
    // number, so the counts must agree before it starts.
    if (!Writable(graph, bars)) {
        return FileResult::Failure(FC_FAILED, {}, FileMessageKind::None);
    }
    try {
        pugi::xml_document doc;
        pugi::xml_node root = StartXmlDocument(doc, CStartCitiesFile::RootName);
        pugi::xml_node d = AppendRootChild(root, "Drawing");
        SetFloatAttr(d, "Offs_X", offsX);
        SetFloatAttr(d, "Offs_Y", offsY);
        for (int32_t j = 0; j < graph.VertexCount(); ++j) {
            pugi::xml_node s = AppendRootChild(root, "Start_City");
            SetTextAttr(s, "Name", graph.Vertex(j).name);
            SetFloatAttr(s, "X", bars[static_cast<size_t>(j)].first);
            SetFloatAttr(s, "Nmb_of_Starts", bars[static_cast<size_t>(j)].second);
        }
        // The whole document is built in memory first, so an exception while building it leaves
        // the stream untouched.
        SaveXml(doc, out);
        return FileResult::Success();
    } catch (const std::exception& e) {
        return FileResult::Failure(FC_FAILED, e.what(), FileMessageKind::ErrorBox);
    }
}

} // namespace

FileResult CStartCitiesFile::Write(std::ostream& out, const CColonyGraph& graph, float offsX, float offsY,
                                   const std::vector<StartCityBar>& bars) {
    return WriteTo(out, graph, offsX, offsY, bars);
}

FileResult CStartCitiesFile::WriteFile(const std::filesystem::path& path, const CColonyGraph& graph, float offsX,
                                       float offsY, const std::vector<StartCityBar>& bars) {
    // Tested before WriteXmlFile is given the path, so a refused chart never starts any work on
    // the file; the same test in WriteTo would run only once the stream is there.
    if (!Writable(graph, bars)) {
        return FileResult::Failure(FC_FAILED, {}, FileMessageKind::None);
    }
    return WriteXmlFile(path, [&](std::ostream& out) { return WriteTo(out, graph, offsX, offsY, bars); });
}

FileResult CStartCitiesFile::WriteFile(const std::filesystem::path& path, const CColonyGraph& graph,
                                       const CStartCitiesData& chart) {
    return WriteFile(path, graph, chart.OffsetX(), chart.OffsetY(), chart.Bars());
}

FileResult CStartCitiesFile::Read(std::string_view data, float& offsX, float& offsY, std::vector<StartCityBar>& bars) {
    pugi::xml_document doc;
    FileResult loaded = LoadXml(doc, data, FileMsg::CantLoad);
    if (!loaded.Ok()) {
        return loaded;
    }
    const XmlReadStyle& style = kErrorBoxStyle;
    try {
        const pugi::xml_node root = CheckedRoot(doc, RootName, MsgWrongRoot, style);
        const size_t count = ChildCount(root);
        // The first child holds the offsets, so the number of cities is one less than the count.
        // Up to 2 children give the first message, exactly 3 (offsets and two cities) the second,
        // and 4 are the least that pass, matching the three vertices Writable demands.
        if (count < 3) {
            FailRead(style, MsgNotEnoughInGraph);
        }
        if (count < 4) {
            FailRead(style, MsgNotEnoughInColony);
        }
        pugi::xml_node child = root.first_child();
        // The offsets are found by position, not by element name, so they must stay the first
        // child when writing.
        if (!HasAttributeList(child)) {
            FailRead(style, MsgOffsets);
        }
        const CXmlAttrs da(child, style);
        const float x = da.Float("Offs_X");
        const float y = da.Float("Offs_Y");
        // Bars are gathered here rather than in the caller's vector, so an error at a later child
        // leaves the caller's bars as they were.
        std::vector<StartCityBar> read;
        bool lastSkipped = false;
        for (child = child.next_sibling(); child; child = child.next_sibling()) {
            // The flag tells only of the latest child. A child without attributes between two
            // cities is passed over, but as the last child it makes the read fail after the loop.
            lastSkipped = !HasAttributeList(child);
            if (lastSkipped) {
                continue;
            }
            const CXmlAttrs a(child, style);
            const float bx = a.Float("X");
            const float starts = a.Float("Nmb_of_Starts");
            read.emplace_back(bx, starts);
        }
        if (lastSkipped) {
            FailRead(style, MsgReading);
        }
        read.shrink_to_fit();
        offsX = x;
        offsY = y;
        // The bars are appended, not replaced: a vector that already holds 2 bars has 5 after a
        // file with 3. Callers who want only the file's bars must pass an empty vector.
        bars.insert(bars.end(), read.begin(), read.end());
        return FileResult::Success();
    } catch (const CFileError& e) {
        return e.Result();
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported like a file that can't be loaded; exceptions of other
        // types pass through to the caller.
        return FileResult::Failure(FC_FAILED, FileMsg::CantLoad, style.Kind);
    }
}

FileResult CStartCitiesFile::Read(std::istream& in, float& offsX, float& offsY, std::vector<StartCityBar>& bars) {
    // The lambda's argument is a string_view, which selects the parsing overload, so this does not
    // call itself.
    return ReadStreamThen(in, FileMsg::CantLoad, [&](std::string_view d) { return Read(d, offsX, offsY, bars); });
}

FileResult CStartCitiesFile::ReadFile(const std::filesystem::path& path, float& offsX, float& offsY,
                                      std::vector<StartCityBar>& bars) {
    return ReadFileThen(path, FileMsg::CantLoad, [&](std::string_view d) { return Read(d, offsX, offsY, bars); });
}

FileResult CStartCitiesFile::Summarize(const std::filesystem::path& path, FileSummary& summary) {
    float x = 0.0f;
    float y = 0.0f;
    std::vector<StartCityBar> bars;
    FileResult r = ReadFile(path, x, y, bars);
    // The vector started empty, so its size is the file's own number of cities. After a failed
    // read the summary gets no text.
    if (r.Ok()) {
        float starts = 0.0f;
        for (const auto& b : bars) {
            starts += b.second;
        }
        summary.Out << "cities: " << bars.size() << "\nstarts: " << starts << "\n";
    }
    return r;
}
