/*
 * Writes a colony's ants, their tours and the settings behind them as one XML document. Both
 * public methods end in the same function, which collects the parameter lists and graph
 * properties, appends the root's children in a fixed order and saves. The document is built in
 * memory first, so an exception before the save leaves the stream untouched and comes back as a
 * failure.
 */
#include "files/CColonyAntsFile.h"

#include <exception>
#include <ostream>

#include "engine/MutationReset.h"
#include "files/XmlFile.h"
#include "params/ParamTables.h"

namespace {

// The node is a pugixml handle, so attributes set through this by-value copy land in the document.
// Keys taken from Params follow the parameter tables: changing one there changes this element too.
void WriteGraphProps(pugi::xml_node node, const CGraphProps& p) {
    SetBoolAttr(node, "SymMut", p.SymMut);
    SetBoolAttr(node, "SymDist", p.SymDist);
    SetIntAttr(node, "GraphID", p.GraphID);
    SetIntAttr(node, "StartID", p.StartID);
    SetTextAttr(node, "GraphName", p.GraphName);
    SetDoubleAttr(node, "StartPher", p.StartPher);
    SetDoubleAttr(node, Params::Alpha.Key, p.Alpha);
    SetDoubleAttr(node, Params::Beta.Key, p.Beta);
    SetDoubleAttr(node, Params::Evap.Key, p.Evap);
    SetFloatAttr(node, Params::CitiesExtent.Key, p.CitiesExtent);
}

FileResult WriteTo(std::ostream& out, const CColony& colony, const CASTravelBase* alg) {
    try {
        // The lists and props are taken before the document is built.
        AttrList algParams;
        // Without an algorithm the list stays empty, and Alg_Params is still appended but carries
        // no parameters.
        if (alg != nullptr) {
            alg->WriteParams(colony.Context->Settings, algParams);
        }
        AttrList mutations;
        WriteMutationSettings(colony.Context->Settings, mutations, colony.MutRstCnt);
        AttrList reset;
        WriteResetSettings(colony.Context->Settings, reset);
        const CGraphProps props = colony.Graph.Props();
        const int32_t epoch = colony.Curr_Epoch;

        pugi::xml_document doc;
        pugi::xml_node root = StartXmlDocument(doc, CColonyAntsFile::RootName);
        pugi::xml_node a = AppendRootChild(root, "Algorithm");
        // The name comes from the graph's properties and not from alg, so it is written even when
        // alg is null.
        SetTextAttr(a, "Alg", props.GraphName);
        SetIntAttr(a, "Epoch", epoch);
        WriteGraphProps(AppendRootChild(root, "Graph_Prop"), props);
        SetAttrList(AppendRootChild(root, "Alg_Params"), algParams);
        SetAttrList(AppendRootChild(root, "Mutations"), mutations);
        SetAttrList(AppendRootChild(root, "Reset"), reset);
        pugi::xml_node ants = AppendRootChild(root, "Ants");
        int32_t position = 0;
        // The name counts the ants written and ignores the key: keys 0, 1 and 3 get the names of
        // slots 0, 1 and 2. The ID is the ant's own.
        for (const auto& [key, ant] : colony.Ants) {
            pugi::xml_node an = ants.append_child("Ant");
            SetIntAttr(an, "ID", ant.AntID);
            SetTextAttr(an, "Name", AntSlotName(position++));
            SetUIntAttr(an, "StartCity", static_cast<uint32_t>(ant.StartCity));
            SetIntAttr(an, "Epoch", ant.Curr_Epoch);
            SetDoubleAttr(an, "Travel_Length", ant.TravelLength);
            pugi::xml_node path = an.append_child("Travel_Path");
            // Cities are written in the order walked. A closed tour ends on its start again, so
            // four cities give five City elements.
            for (size_t i = 0; i < ant.Travel_Path.size(); ++i) {
                const CVertex v = ant.Travel_Path.At(i);
                pugi::xml_node c = path.append_child("City");
                SetIntAttr(c, "ID", v.id);
                SetTextAttr(c, "Name", v.name);
                SetFloatAttr(c, "X", v.x);
                SetFloatAttr(c, "Y", v.y);
            }
        }
        SaveXml(doc, out);
        return FileResult::Success();
    } catch (const std::exception& e) {
        return FileResult::Failure(FC_FAILED, e.what(), FileMessageKind::ErrorBox);
    }
}

} // namespace

FileResult CColonyAntsFile::Write(std::ostream& out, const CColony& colony, const CASTravelBase* alg) {
    return WriteTo(out, colony, alg);
}

FileResult CColonyAntsFile::WriteFile(const std::filesystem::path& path, const CColony& colony,
                                      const CASTravelBase* alg) {
    // Returning WriteTo's result from the lambda lets WriteXmlFile see a failure to build or save
    // the document.
    return WriteXmlFile(path, [&](std::ostream& out) { return WriteTo(out, colony, alg); });
}
