/*
 * Saves the charts of a container as XML and loads them back. Writing first asks Writable whether
 * the request has anything to show and where to start, then WriteChart adds one element per chart.
 * Reading parses into a temporary container, checks the values on the way, and copies it to the
 * target only when the whole document was accepted. The CChartsFileIO functions wrap this for
 * callers that want a plain code and a message text. The order of the elements inside a chart is
 * shared between WriteChart and ReadCharts and has to change in both together.
 */
#include "files/CChartsFile.h"

#include "files/CSafeFileWriter.h"

#include <cmath>
#include <exception>
#include <ostream>
#include <vector>

#include "chart/CChartContainerData.h"
#include "files/CFileError.h"
#include "files/CXmlAttrs.h"
#include "files/FileKindTable.h"
#include "files/XmlFile.h"

namespace {

// A failure of kind None: the code says that nothing was written, but there is no text to show,
// and CChartsFileIO turns it into an empty message.
FileResult NothingToWrite() {
    return FileResult::Failure(FC_FAILED, {}, FileMessageKind::None);
}

// Decides whether a request yields a file and sets first to the key where writing starts: the
// named chart, or the first one when no name is given. With allCharts, hidden and empty charts
// count too; otherwise the named chart must be visible and have points, or, without a name, the
// container must report visible data. An empty container or an unknown name gives false.
bool Writable(const CChartContainerData& c, const std::string& chartName, bool allCharts, int32_t& first) {
    const auto& charts = c.GetCharts();
    if (charts.empty()) {
        return false;
    }
    first = charts.begin()->first;
    if (!chartName.empty()) {
        first = c.GetChartIdx(chartName);
        if (first < 0) {
            return false;
        }
    }
    if (allCharts) {
        return true;
    }
    if (!chartName.empty()) {
        const CChart* chart = c.FindChart(first);
        return chart->IsVisible() && chart->HasPoints();
    }
    return c.HasVisibleData();
}

void WriteChart(pugi::xml_node root, const CChartContainerData& c, const CChart& chart) {
    pugi::xml_node ch = AppendRootChild(root, "Chart");
    const bool hasPoints = chart.HasPoints();
    // With allCharts a chart without points can get here, and front() on an empty list is
    // undefined, so fixed numbers provide the sample texts.
    const double sampleX = hasPoints ? chart.GetPoints().front().x : 1.1234567;
    const double sampleY = hasPoints ? chart.GetPoints().front().y : 1.123456;
    SetTextAttr(ch, "Name", chart.GetName());
    SetIntAttr(ch, "Precision_Y", chart.GetPrecisionY());
    SetTextAttr(ch, "Sample_X_Val", c.FormatX(sampleX));
    SetTextAttr(ch, "Name_Y", chart.GetNameY());
    SetTextAttr(ch, "Sample_Y_Val", chart.FormatY(sampleY));

    const uint32_t argb = chart.GetColour();
    pugi::xml_node col = ch.append_child("Chart_Colors");
    // The casts keep the low 8 bits after each shift: 0xFF8040C0 gives Alpha 255, Red 128, Green
    // 64 and Blue 192. ReadCharts joins them again with the same shifts.
    SetByteAttr(col, "Alpha", static_cast<uint8_t>(argb >> 24));
    SetByteAttr(col, "Red", static_cast<uint8_t>(argb >> 16));
    SetByteAttr(col, "Green", static_cast<uint8_t>(argb >> 8));
    SetByteAttr(col, "Blue", static_cast<uint8_t>(argb));

    // ReadCharts finds the colours, visuals and data of a chart by position and not by element
    // name, so these three children must stay in this order with nothing between them.
    pugi::xml_node vis = ch.append_child("Chart_Visuals");
    SetBoolAttr(vis, "Visibility", chart.IsVisible());
    SetIntAttr(vis, "DashStyle", chart.GetDashStyle());
    SetFloatAttr(vis, "PenWidth", chart.GetPenWidth());
    SetFloatAttr(vis, "Tension", chart.GetTension());

    pugi::xml_node data = ch.append_child("Chart_Data");
    SetUIntAttr(data, "DataPnts_Nmb", static_cast<uint32_t>(chart.GetPointCount()));
    SetDoubleAttr(data, "MinX", chart.GetMinX());
    SetDoubleAttr(data, "MaxX", chart.GetMaxX());
    SetDoubleAttr(data, "MinY", chart.GetMinY());
    SetDoubleAttr(data, "MaxY", chart.GetMaxY());
    // Idx is informative: reading takes the points in document order and ignores it.
    uint32_t idx = 0;
    for (const CChartPoint& p : chart.GetPoints()) {
        pugi::xml_node pnt = data.append_child("Pnt");
        SetUIntAttr(pnt, "Idx", idx++);
        SetDoubleAttr(pnt, "X", p.x);
        SetDoubleAttr(pnt, "Y", p.y);
    }
}

FileResult WriteTo(std::ostream& out, const CChartContainerData& c, const std::string& chartName, bool allCharts) {
    int32_t first = 0;
    if (!Writable(c, chartName, allCharts, first)) {
        return NothingToWrite();
    }
    try {
        pugi::xml_document doc;
        pugi::xml_node root = StartXmlDocument(doc, CChartsFile::RootName);
        pugi::xml_node cont = AppendRootChild(root, "Container");
        SetTextAttr(cont, "Cont_Name", c.GetContainerName());
        SetTextAttr(cont, "Name_X", c.GetNameX());
        SetIntAttr(cont, "Precision_X", c.GetPrecisionX());
        int32_t written = 0;
        const auto& charts = c.GetCharts();
        // Starts at the key Writable chose. A named chart is written alone, even a hidden one when
        // allCharts is set; without a name the loop runs to the end of the container.
        for (auto it = charts.find(first); it != charts.end(); ++it) {
            // Visibility alone is tested here, so a visible chart without points is still written
            // as long as Writable accepted the container.
            if (!allCharts && !it->second.IsVisible()) {
                continue;
            }
            WriteChart(root, c, it->second);
            ++written;
            if (!chartName.empty()) {
                break;
            }
        }
        // The total follows the charts because skipped ones are known only after the loop.
        SetIntAttr(AppendRootChild(root, "ChartNmb"), "Total", written);
        SaveXml(doc, out);
        return FileResult::Success();
    } catch (const std::exception& e) {
        return FileResult::Failure(FC_FAILED, e.what(), FileMessageKind::ErrorBox);
    }
}

bool PrecisionOk(int32_t precision) {
    return precision >= 0 && precision <= CChartsFile::MaxPrecision;
}

// Fills c from the document and reports a bad value through FailRead, which has to leave by
// exception: the code after each check relies on the checked value. Charts added before a failure
// stay in c, so the caller passes a temporary container.
void ReadCharts(const pugi::xml_document& doc, CChartContainerData& c, const XmlReadStyle& style) {
    CheckedRoot(doc, CChartsFile::RootName, CChartsFile::MsgWrongRoot, style);
    const auto containers = ElementsByName(doc, "Container");
    if (containers.empty()) {
        FailRead(style, CChartsFile::MsgContainer);
    }
    const CXmlAttrs ca(containers.front(), style);
    const std::string contName = ca.Text("Cont_Name");
    const std::string nameX = ca.Text("Name_X");
    const int32_t precisionX = ca.Int("Precision_X");
    // A precision turns into that many decimals of every text shown.
    if (!PrecisionOk(precisionX)) {
        FailRead(style, CChartsFile::MsgContainer);
    }

    const auto charts = ElementsByName(doc, "Chart");
    if (charts.empty()) {
        FailRead(style, CChartsFile::MsgNoCharts);
    }
    for (const pugi::xml_node chart : charts) {
        const CXmlAttrs a(chart, style);
        const std::string name = a.Text("Name");
        const std::string nameY = a.Text("Name_Y");
        const int32_t precisionY = a.Int("Precision_Y");
        if (!PrecisionOk(precisionY)) {
            FailRead(style, CChartsFile::MsgChartName);
        }
        // Name and precision are read before this point, so a chart without children can still
        // fail the whole read through them.
        const pugi::xml_node colors = ChildAt(chart, 0);
        if (!colors) {
            continue; // a chart without children is skipped
        }
        if (!HasAttributeList(colors)) {
            FailRead(style, CChartsFile::MsgChartColor);
        }
        const CXmlAttrs cl(colors, style);
        const uint32_t argb = static_cast<uint32_t>(cl.Byte("Alpha")) << 24 |
                              static_cast<uint32_t>(cl.Byte("Red")) << 16 |
                              static_cast<uint32_t>(cl.Byte("Green")) << 8 | static_cast<uint32_t>(cl.Byte("Blue"));

        const pugi::xml_node visuals = colors.next_sibling();
        if (!visuals || !HasAttributeList(visuals)) {
            FailRead(style, CChartsFile::MsgChartVisuals);
        }
        const CXmlAttrs va(visuals, style);
        // Any text other than "false" makes the chart visible.
        const bool visible = va.TextAsValue("Visibility") != "false";
        const int32_t dash = va.Int("DashStyle");
        const float penWidth = va.Float("PenWidth");
        const float tension = va.Float("Tension");
        // The renderer knows six dash styles and strokes the pen as given.
        if (dash < 0 || dash > CChart::DashNoLine || penWidth < 0.0f || penWidth > CChartsFile::MaxPenWidth) {
            FailRead(style, CChartsFile::MsgChartVisuals);
        }

        const pugi::xml_node data = visuals.next_sibling();
        if (!data) {
            FailRead(style, CChartsFile::MsgDataPoint);
        }
        // One slot per child of the data element, filled by position.
        std::vector<CChartPoint> points(ChildCount(data));
        size_t i = 0;
        for (pugi::xml_node pnt = data.first_child(); pnt; pnt = pnt.next_sibling(), ++i) {
            // An element without attributes fails the read when it is the last child. Earlier ones
            // are passed over, but i still advances: of three children with a bare second one,
            // slots 0 and 2 are filled and slot 1 keeps its initial value.
            if (!HasAttributeList(pnt)) {
                if (!pnt.next_sibling()) {
                    FailRead(style, CChartsFile::MsgDataPoint);
                }
                continue;
            }
            const CXmlAttrs pa(pnt, style);
            points[i].x = pa.Double("X");
            points[i].y = pa.Double("Y");
        }
        c.AddChart(visible, true, name, nameY, precisionY, dash, penWidth, tension, argb, std::move(points), false);
    }
    c.SetContainerName(contName);
    c.SetNameX(nameX);
    c.SetPrecisionX(precisionX);
}

} // namespace

FileResult CChartsFile::Write(std::ostream& out, const CChartContainerData& container, const std::string& chartName,
                              bool allCharts) {
    return WriteTo(out, container, chartName, allCharts);
}

FileResult CChartsFile::WriteFile(const std::filesystem::path& path, const CChartContainerData& container,
                                  const std::string& chartName, bool allCharts) {
    int32_t first = 0;
    // Checked before WriteXmlFile is called, so a request with nothing to write never gets as far
    // as the path. WriteTo repeats the check because Write calls it directly.
    if (!Writable(container, chartName, allCharts, first)) {
        return NothingToWrite();
    }
    return WriteXmlFile(path, [&](std::ostream& out) { return WriteTo(out, container, chartName, allCharts); });
}

FileResult CChartsFile::Read(std::string_view data, CChartContainerData& target) {
    pugi::xml_document doc;
    FileResult loaded = LoadXml(doc, data, FileMsg::CantLoadChart);
    if (!loaded.Ok()) {
        return loaded;
    }
    const XmlReadStyle& style = kErrorBoxStyle;
    try {
        // Reading into a local container keeps the target as it was when the document is refused
        // halfway.
        CChartContainerData read;
        ReadCharts(doc, read, style);
        target.CopyFrom(read);
        return FileResult::Success();
    } catch (const CFileError& e) {
        return e.Result();
    } catch (const std::bad_alloc&) {
        return FileResult::Failure(FC_FAILED, FileMsg::CantLoadChart, style.Kind);
    }
}

FileResult CChartsFile::Read(std::istream& in, CChartContainerData& target) {
    // d is a string_view, so this call selects the overload above and does not recurse.
    return ReadStreamThen(in, FileMsg::CantLoadChart, [&](std::string_view d) { return Read(d, target); });
}

FileResult CChartsFile::ReadFile(const std::filesystem::path& path, CChartContainerData& target) {
    return ReadFileThen(path, FileMsg::CantLoadChart, [&](std::string_view d) { return Read(d, target); });
}

// Loads the file completely, with the same checks as a normal read, and writes to the summary only
// on success. A hidden chart named Best with 120 points gives the line "Best: 120 points, hidden",
// indented by two spaces.
FileResult CChartsFile::Summarize(const std::filesystem::path& path, FileSummary& summary) {
    CChartContainerData charts;
    FileResult r = ReadFile(path, charts);
    if (r.Ok()) {
        summary.Out << "charts: " << charts.GetChartCount() << "\n";
        for (const auto& [index, chart] : charts.GetCharts()) {
            summary.Out << "  " << EscapeForMessage(chart.GetName()) << ": " << chart.GetPointCount() << " points"
                        << (chart.IsVisible() ? "" : ", hidden") << "\n";
        }
    }
    return r;
}

int CChartsFileIO::WriteCharts(const std::string& path, const CChartContainerData& container,
                               const std::string& chartName, bool bAllCharts, std::string& message) {
    const FileResult r = CChartsFile::WriteFile(path, container, chartName, bAllCharts);
    // With kind None the message is cleared, so a caller can meet a failure code with an empty
    // text and should test the code, not the message.
    message = r.Kind == FileMessageKind::None ? std::string() : r.Message;
    return r.Code;
}

int CChartsFileIO::ReadCharts(const std::string& path, CChartContainerData& target, std::string& message) {
    const FileResult r = CChartsFile::ReadFile(path, target);
    message = r.Kind == FileMessageKind::None ? std::string() : r.Message;
    return r.Code;
}

// Returns an empty string on success and the writer's error otherwise. Commit comes after the
// callback, so if write throws, the commit is never reached and the exception goes on to the
// caller.
std::string CChartsFileIO::WriteText(const std::string& path, const std::function<void(std::ostream&)>& write) {
    CSafeFileWriter writer(path);
    if (!writer.Open()) {
        return writer.Error();
    }
    write(writer.Stream());
    if (!writer.Commit()) {
        return writer.Error();
    }
    return {};
}
