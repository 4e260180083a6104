/*
 * Turns a city table and the map's extent into an XML document and back. Both write methods end in
 * one function that checks the number of cities, builds the document and saves it. The stream and
 * file readers only fetch the bytes and hand them to the string_view Read, which does the parsing
 * and the checks. Bad content is raised as CFileError inside that method and returned to the
 * caller as a FileResult.
 */
#include "files/CCitiesFile.h"

#include <set>

#include <exception>
#include <ostream>

#include "files/CFileError.h"
#include "files/CXmlAttrs.h"
#include "files/FileKindTable.h"
#include "files/XmlFile.h"
#include "params/ParamTables.h"

namespace {

FileResult WriteTo(std::ostream& out, const CitiesTable& cities, float extent) {
    if (cities.size() < 3) {
        return FileResult::Failure(FC_INVALID_ARGUMENT, {}, FileMessageKind::None);
    }
    // A writer never writes what its reader refuses.
    if (cities.size() > static_cast<size_t>(kMaxFileCities)) {
        return FileResult::Failure(FC_INVALID_ARGUMENT,
                                   std::string(CCitiesFile::MsgCantSave) + "\n" + std::to_string(cities.size()) +
                                       " cities: the file takes 3 to " + std::to_string(kMaxFileCities),
                                   FileMessageKind::ErrorBox);
    }
    try {
        pugi::xml_document doc;
        pugi::xml_node root = StartXmlDocument(doc, CCitiesFile::RootName);
        pugi::xml_node list = AppendRootChild(root, "Cities");
        // Read takes its loop count from this attribute, so it must equal the City elements
        // appended below: a larger number makes the read fail, a smaller one drops the last
        // cities.
        SetUIntAttr(list, "Number", static_cast<uint32_t>(cities.size()));
        SetFloatAttr(list, Params::CitiesExtent.Key, extent);
        // The table's key is not stored, only the order: keys 2, 5 and 9 come back from Read as 0,
        // 1 and 2.
        for (const auto& [key, city] : cities) {
            pugi::xml_node c = list.append_child("City");
            SetIntAttr(c, "ID", city.id);
            SetTextAttr(c, "Name", city.name);
            SetFloatAttr(c, "X", city.x);
            SetFloatAttr(c, "Y", city.y);
        }
        SaveXml(doc, out);
        return FileResult::Success();
    } catch (const std::exception& e) {
        return FileResult::Failure(FC_FAILED, std::string(FileMsg::ExceptionRaised) + e.what(),
                                   FileMessageKind::StdErrLine);
    }
}

} // namespace

FileResult CCitiesFile::Write(std::ostream& out, const CitiesTable& cities, float extent) {
    return WriteTo(out, cities, extent);
}

FileResult CCitiesFile::WriteFile(const std::filesystem::path& path, const CitiesTable& cities, float extent) {
    // Repeats WriteTo's check so that a table that is too small is refused before WriteXmlFile is
    // given the path.
    if (cities.size() < 3) {
        return FileResult::Failure(FC_INVALID_ARGUMENT, {}, FileMessageKind::None);
    }
    return WriteXmlFile(path, [&](std::ostream& out) { return WriteTo(out, cities, extent); });
}

FileResult CCitiesFile::Read(std::string_view data, CitiesTable& cities, float& extent) {
    pugi::xml_document doc;
    FileResult loaded = LoadXml(doc, data, FileMsg::CantLoad);
    if (!loaded.Ok()) {
        return loaded;
    }
    const XmlReadStyle& style = kErrorBoxStyle;
    try {
        const pugi::xml_node root = CheckedRoot(doc, RootName, MsgWrongRoot, style);
        // The list element is taken by its position under the root; its name is not compared.
        const pugi::xml_node head = ChildAt(root, 0);
        if (!head) {
            // A root without children is refused without a message.
            return FileResult::Failure(FC_FAILED, {}, FileMessageKind::None);
        }
        if (!HasAttributeList(head)) {
            FailRead(style, MsgNoNumber);
        }
        const CXmlAttrs headAttrs(head, style);
        const uint32_t number = headAttrs.UInt("Number");
        const float newExtent = headAttrs.Float(Params::CitiesExtent.Key);
        if (number < 3) {
            FailRead(style, MsgNotEnough);
        }
        if (number > static_cast<uint32_t>(kMaxFileCities)) {
            FailRead(style, MsgTooMany);
        }
        const std::vector<pugi::xml_node> list = ElementsByName(doc, "City");
        CitiesTable table;
        std::set<int32_t> ids;
        for (uint32_t i = 0; i < number; ++i) {
            // With Number 5 and four City elements this fails at i = 4; with six elements the
            // sixth is ignored.
            if (i >= list.size()) {
                FailRead(style, MsgCantReadCities);
            }
            const pugi::xml_node c = list[i];
            if (!HasAttributeList(c)) {
                FailRead(style, MsgCityNode);
            }
            const CXmlAttrs a(c, style);
            CVertex v;
            v.id = a.Int("ID");
            // insert gives false for an id already in the set, such as the second of two cities
            // with ID 7.
            if (!ids.insert(v.id).second) {
                a.OutOfRange("ID", "an id no other city has");
            }
            v.name = a.Text("Name");
            // Cities lie on the map; a run refuses any beyond it.
            v.x = a.FloatIn("X", 0.0f, kMaxFileCoordinate);
            v.y = a.FloatIn("Y", 0.0f, kMaxFileCoordinate);
            v.visited = false;
            // The key is the position and the file's ID stays in the vertex: IDs 10, 20 and 30 get
            // keys 0, 1 and 2.
            table[static_cast<int32_t>(i)] = std::move(v);
        }
        if (table.size() < 3) {
            FailRead(style, MsgNotEnough);
        }
        // Both outputs are set only here, after the last check, so a caller can't end up with a
        // new extent beside an old table.
        extent = newExtent;
        cities.swap(table);
        return FileResult::Success();
    } catch (const CFileError& e) {
        return e.Result();
    } catch (const std::bad_alloc&) {
        // Running out of memory while the table is built is reported as a load failure.
        return FileResult::Failure(FC_FAILED, FileMsg::CantLoad, style.Kind);
    }
}

FileResult CCitiesFile::Read(std::istream& in, CitiesTable& cities, float& extent) {
    // The lambda's argument is a string_view, which selects the parsing overload and not this one
    // again.
    return ReadStreamThen(in, FileMsg::CantLoad, [&](std::string_view d) { return Read(d, cities, extent); });
}

FileResult CCitiesFile::ReadFile(const std::filesystem::path& path, CitiesTable& cities, float& extent) {
    return ReadFileThen(path, FileMsg::CantLoad, [&](std::string_view d) { return Read(d, cities, extent); });
}

// Reads into local variables, so the summary gets its text only when the whole file has passed the
// checks.
FileResult CCitiesFile::Summarize(const std::filesystem::path& path, FileSummary& summary) {
    CitiesTable cities;
    float extent = 0.0f;
    FileResult r = ReadFile(path, cities, extent);
    if (r.Ok()) {
        summary.Out << "cities: " << cities.size() << "\nextent: " << extent << "\n";
    }
    return r;
}
