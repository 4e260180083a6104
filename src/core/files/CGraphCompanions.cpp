/*
 * Saves, loads and summarises a colony graph file together with the chart files named after it.
 * Save first writes each due file through its own CSafeFileWriter and starts committing only when
 * all of them are finished, the graph before its companions. Load expects the graph to be in
 * colony already, since it holds the companions against that colony's epoch and city count. It
 * reads them into local objects and hands these over only once the charts are accepted. Summarize
 * applies the same two match checks but changes no colony.
 */
#include "files/CGraphCompanions.h"

#include <functional>
#include <system_error>

#include "chart/CChartContainerData.h"
#include "engine/CMMASTravel.h"
#include "engine/LocalSearch.h"
#include "params/ProcessSettings.h"
#include "files/CChartsFile.h"
#include "files/CColonyGraphFile.h"
#include "files/CSafeFileWriter.h"
#include "files/CStartCitiesFile.h"
#include "files/FileKindTable.h"
#include "files/XmlFile.h"
#include "params/ParamTables.h"
#include "stats/CStartCitiesData.h"
#include "stats/CTStatBase.h"

namespace {

// Load tests this bit twice: first to decide whether the start-cities file is read, then to decide
// whether its bars are used.
constexpr int32_t kStartCitiesBit = StatBit(STAT_CITIES);

std::filesystem::path WithSuffix(const std::filesystem::path& graphPath, const char* suffix) {
    std::filesystem::path p = graphPath.parent_path();
    // stem() drops only the last extension, and the suffix brings its own: "runs/a.b.xml" becomes
    // "runs/a.b_Charts.xml". A bare file name has an empty parent path and stays relative.
    return p / (graphPath.stem().string() + suffix);
}

FileResult Mismatch(const std::string& message) {
    // The ErrorBox kind matters to Load, which passes on only results whose kind is not None.
    return FileResult::Failure(FC_FAILED, message, FileMessageKind::ErrorBox);
}

std::string ParamsText(const AttrList& list) {
    std::string s;
    for (const auto& [key, value] : list) {
        // An empty s marks the first entry, which gets no comma before it: two entries read "a =
        // 1, b = 2". Keys and values are escaped because they come from a file.
        s += (s.empty() ? "" : ", ") + EscapeForMessage(key) + " = " + EscapeForMessage(AttrToText(value));
    }
    return s.empty() ? "none" : s;
}

/** A message on one line: its headline and detail joined by ": ". */
std::string OneLine(const std::string& message) {
    std::string s = EscapeLinesForMessage(message);
    for (size_t nl = s.find('\n'); nl != std::string::npos; nl = s.find('\n', nl)) {
        size_t from = nl;
        // Spaces before the break are swallowed with it, so that none is left in front of the
        // colon: "Not read", two spaces, a break and "bad tag" become "Not read: bad tag".
        while (from > 0 && s[from - 1] == ' ') {
            --from;
        }
        s.replace(from, nl + 1 - from, ": ");
    }
    return s;
}

/** A companion: its name, and why a load would ignore it. */
std::string CompanionLine(const std::filesystem::path& file, const FileResult& r) {
    return file.filename().string() + (r.Ok() ? std::string() : " (ignored by a load: " + OneLine(r.Message) + ")");
}

/** The research options, as the file's optional element stores them; nothing when it has none. */
std::string ResearchLine(const ColonyGraphData& d) {
    const ProcessSettings defaults;
    // The defaults come from a fresh ProcessSettings, so this test follows them when they change.
    // One differing option is enough to print all four.
    if (d.Candidates == defaults.Candidates && d.LocalSearch == defaults.LocalSearch &&
        d.LsNeighbours == defaults.LsNeighbours && d.MmasTrails == defaults.MmasTrails) {
        return {};
    }
    return "\nresearch: " + std::string(Params::Candidates.Key) + " = " + std::to_string(d.Candidates) + ", " +
           Params::LocalSearch.Key + " = " + LocalSearchName(d.LocalSearch) + ", " + Params::LsNeighbours.Key + " = " +
           std::to_string(d.LsNeighbours) + ", " + Params::MmasTrails.Key + " = " +
           CMMASTravel::TrailsName(d.MmasTrails);
}

} // namespace

FileResult CGraphCompanions::ChartsMatch(const CChartContainerData& charts, const CColony& colony) {
    // The run numbers its next epoch one after the last point of each chart.
    for (const auto& [index, chart] : charts.GetCharts()) {
        // For a colony at epoch 40 a chart ending at 40 passes and goes on with 41, while one
        // ending at 38 or 45 is refused. Charts without points have no epoch to compare and pass.
        // The first mismatch ends the check.
        if (chart.HasPoints() && chart.GetPoints().back().x != static_cast<double>(colony.Curr_Epoch)) {
            return Mismatch(std::string(MsgChartsOfAnotherRun) + ": its chart '" + EscapeForMessage(chart.GetName()) +
                            "' ends at epoch " + FormatDouble(chart.GetPoints().back().x) + ", the colony at epoch " +
                            std::to_string(colony.Curr_Epoch));
        }
    }
    return FileResult::Success();
}

FileResult CGraphCompanions::CitiesChartMatches(const std::vector<StartCityBar>& bars, int32_t cities) {
    // The chart has a bar per city.
    if (bars.size() != static_cast<size_t>(cities)) {
        // Judged by number alone: 50 bars fit a colony of 50 cities, whichever cities they were
        // drawn for.
        return Mismatch(std::string(MsgCitiesChartOfAnotherRun) + ": it has " + std::to_string(bars.size()) +
                        " bars, the colony " + std::to_string(cities) + " cities");
    }
    return FileResult::Success();
}

std::filesystem::path CGraphCompanions::ChartsPath(const std::filesystem::path& graphPath) {
    return WithSuffix(graphPath, ChartsSuffix);
}

std::filesystem::path CGraphCompanions::CitiesChartPath(const std::filesystem::path& graphPath) {
    return WithSuffix(graphPath, CitiesChartSuffix);
}

bool CGraphCompanions::HasXmlExtension(const std::filesystem::path& path) {
    // "a.XML" fails, and so does a file named just ".xml", which counts as a name without an
    // extension.
    return path.extension() == ".xml";
}

CGraphCompanions::SaveOutcome CGraphCompanions::Save(const std::filesystem::path& graphPath, const CColony& colony,
                                                     const CASTravelBase* alg, const CChartContainerData& charts,
                                                     const CStartCitiesData& citiesChart) {
    SaveOutcome out;
    // Stands before the writers are created, so a refused save opens no file.
    if (colony.Graph.VertexCount() < 3) {
        out.Failure = FileResult::Failure(FC_INVALID_ARGUMENT, "'" + graphPath.string() + "': not enough cities",
                                          FileMessageKind::None);
        out.FailedFile = graphPath;
        return out;
    }
    const auto chartsPath = ChartsPath(graphPath);
    const auto citiesPath = CitiesChartPath(graphPath);
    const auto& all = charts.GetCharts();
    // The first chart speaks for the whole container; the empty test must come first, as begin()
    // of an empty container can't be dereferenced.
    const bool chartsDue = !all.empty() && all.begin()->second.HasPoints();
    // Tied to chartsDue because Load gives up as soon as the charts companion is missing: a
    // start-cities file alone would not be read.
    const bool citiesDue = chartsDue && citiesChart.Bars().size() == static_cast<size_t>(colony.Graph.VertexCount());

    // Every file is made ready beside its target before any target is touched.
    CSafeFileWriter graphFile(graphPath);
    CSafeFileWriter chartsFile(chartsPath);
    CSafeFileWriter citiesFile(citiesPath);
    // Opens, writes and finishes one file, leaving the target to commit below. The first failing
    // step decides the result, and Finish is skipped when the content could not be written.
    auto stage = [&out](CSafeFileWriter& file, const std::filesystem::path& path,
                        const std::function<FileResult(std::ostream&)>& write) {
        if (!file.Open()) {
            out.Failure = FileResult::Failure(FC_SAVE_FAILED, file.Error(), FileMessageKind::None);
            out.FailedFile = path;
            return false;
        }
        FileResult r = write(file.Stream());
        if (r.Ok() && !file.Finish()) {
            r = FileResult::Failure(FC_SAVE_FAILED, file.Error(), FileMessageKind::None);
        }
        if (!r.Ok()) {
            file.Discard();
            // Makes the message name the file without naming it twice: "disk full" becomes
            // "'a.xml': disk full", while a text that already has the path stays as it is.
            if (r.Message.empty()) {
                r.Message = "can't write '" + path.string() + "'";
            } else if (r.Message.find(path.string()) == std::string::npos) {
                r.Message = "'" + path.string() + "': " + r.Message;
            }
            out.Failure = r;
            out.FailedFile = path;
            return false;
        }
        return true;
    };
    // Each failed stage returns at once, and no commit has run by then. Keep all staging above the
    // first commit.
    if (!stage(graphFile, graphPath, [&](std::ostream& s) { return CColonyGraphFile::Write(s, colony, alg); })) {
        return out;
    }
    if (chartsDue && !stage(chartsFile, chartsPath, [&](std::ostream& s) {
            return CChartsFile::Write(s, charts, charts.GetChartName(charts.GetSelectedIdx()), true);
        })) {
        return out;
    }
    if (citiesDue && !stage(citiesFile, citiesPath, [&](std::ostream& s) {
            return CStartCitiesFile::Write(s, colony.Graph, citiesChart.OffsetX(), citiesChart.OffsetY(),
                                           citiesChart.Bars());
        })) {
        return out;
    }

    // The set is complete: the renames replace the old files, each one atomically.
    auto commit = [&out](CSafeFileWriter& file, const std::filesystem::path& path) {
        if (file.Commit()) {
            return true;
        }
        out.Failure = FileResult::Failure(FC_SAVE_FAILED, file.Error(), FileMessageKind::None);
        out.FailedFile = path;
        return false;
    };
    // The graph goes first because the companions mean nothing without it; if it can't be
    // replaced, the old companions are neither replaced nor removed.
    if (!commit(graphFile, graphPath)) {
        return out;
    }
    out.GraphWritten = true;
    std::error_code ec;
    if (chartsDue) {
        if (!commit(chartsFile, chartsPath)) {
            return out;
        }
        out.ChartsWritten = true;
    } else {
        // The error_code form does not throw, and a companion that was not there is no error. One
        // left behind could be taken up by the next Load if its epochs happened to fit.
        std::filesystem::remove(chartsPath, ec);
    }
    if (citiesDue) {
        out.CitiesChartWritten = commit(citiesFile, citiesPath);
    } else {
        std::filesystem::remove(citiesPath, ec);
    }
    return out;
}

CGraphCompanions::LoadOutcome CGraphCompanions::Load(const std::filesystem::path& graphPath, CColony& colony,
                                                     int32_t& statMask, CChartContainerData& charts,
                                                     CStartCitiesData& citiesChart) {
    LoadOutcome out;
    // At epoch 0 there is nothing to continue, so companion files are not even looked for;
    // statMask, the charts and Init_Epoch stay as they are.
    if (colony.Curr_Epoch == 0) {
        citiesChart.Clear();
        return out;
    }
    const auto chartsPath = ChartsPath(graphPath);
    std::error_code ec;
    // A failing existence test gives false here and counts as no charts companion.
    if (!std::filesystem::exists(chartsPath, ec)) {
        colony.Init_Epoch = colony.Curr_Epoch;
        return out;
    }

    float offsX = 0.0f;
    float offsY = 0.0f;
    std::vector<StartCityBar> bars;
    // Read ahead of the charts, but only into the locals above: the bars wait until the charts are
    // accepted, while the statistics bit is settled here.
    if ((statMask & kStartCitiesBit) != 0) {
        const auto citiesPath = CitiesChartPath(graphPath);
        bool read = false;
        if (std::filesystem::exists(citiesPath, ec)) {
            FileResult r = CStartCitiesFile::ReadFile(citiesPath, offsX, offsY, bars);
            if (r.Ok()) {
                r = CitiesChartMatches(bars, colony.Graph.VertexCount());
            }
            read = r.Ok();
            // A result of kind None is passed over silently; the bit is still cleared below.
            if (!read && r.Kind != FileMessageKind::None) {
                out.Messages.push_back(r);
                out.MessageFiles.push_back(citiesPath);
            }
        }
        if (!read) {
            // Clears this one bit and leaves the other statistics alone. It also steers the end of
            // the function, which then empties the start-cities chart instead of filling it.
            statMask &= ~kStartCitiesBit;
            citiesChart.Clear();
        }
    }

    // A scratch container, so that the caller's charts survive a file that can't be read or
    // belongs to another run.
    CChartContainerData loaded;
    FileResult r = CChartsFile::ReadFile(chartsPath, loaded);
    if (r.Ok()) {
        r = ChartsMatch(loaded, colony);
    }
    if (!r.Ok()) {
        if (r.Kind != FileMessageKind::None) {
            out.Messages.push_back(r);
            out.MessageFiles.push_back(chartsPath);
        }
        // Set whether or not a message was added, so the caller learns of the ignored file even
        // when the reader had nothing to show.
        out.IgnoredFile = chartsPath;
        // The charts start again at the loaded epoch, so that their points carry their epochs.
        colony.Init_Epoch = colony.Curr_Epoch;
        return out;
    }
    charts.CopyFrom(loaded);
    colony.Init_Epoch = colony.Curr_Epoch;
    out.ChartsLoaded = true;
    // The bit still being set means that the start-cities file was read and has one bar per city,
    // so offsX, offsY and bars hold its content.
    if ((statMask & kStartCitiesBit) != 0) {
        citiesChart.SetOffsets(offsX, offsY);
        citiesChart.Replace(std::move(bars));
        out.CitiesChartLoaded = true;
    } else {
        citiesChart.Clear();
    }
    return out;
}

FileResult CGraphCompanions::Summarize(const std::filesystem::path& graphPath, FileSummary& summary) {
    ColonyGraphData d;
    FileResult r = CColonyGraphFile::ReadFile(graphPath, d);
    if (!r.Ok()) {
        return r;
    }
    // The companions as a load would take them.
    const auto chartsPath = ChartsPath(graphPath);
    const auto citiesPath = CitiesChartPath(graphPath);
    std::string chartsLine = "none";
    if (std::filesystem::exists(chartsPath)) {
        CChartContainerData charts;
        FileResult cr = CChartsFile::ReadFile(chartsPath, charts);
        // Keeps the reader's own error when the file could not be read; the match check runs only
        // on charts that were.
        cr = cr.Ok() ? ChartsMatch(charts, d.Colony) : cr;
        chartsLine = CompanionLine(chartsPath, cr);
    }
    std::string citiesLine = "none";
    if (std::filesystem::exists(citiesPath)) {
        float x = 0.0f;
        float y = 0.0f;
        std::vector<StartCityBar> bars;
        FileResult sr = CStartCitiesFile::ReadFile(citiesPath, x, y, bars);
        sr = sr.Ok() ? CitiesChartMatches(bars, d.Graph.VertexCount()) : sr;
        citiesLine = CompanionLine(citiesPath, sr);
    }
    summary.Out << "cities: " << d.Graph.VertexCount() << "\nalgorithm: " << d.AlgName
                << "\nparameters: " << ParamsText(d.AlgParams) << "\nmutations: " << ParamsText(d.Mutations)
                << "\nreset: " << ParamsText(d.Reset) << "\nepochs: " << d.Colony.Curr_Epoch << " (max run "
                << d.Colony.MaxRun << ", charts from " << d.Colony.Init_Epoch << ")\nstatistics mask: " << d.StatMask
                << ResearchLine(d) << "\ncharts: " << chartsLine << "\nstart-cities chart: " << citiesLine << "\n";
    // Still the result of reading the graph file: a bad companion shows up in its line of the
    // summary but does not fail the command.
    return r;
}
