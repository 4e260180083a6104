/*
 * Reads cities, configuration and colony graph files and puts their contents into the objects that
 * the shared context points to. A load drops the previous undo state, asks for a path, checks the
 * extension, and reads into local objects under the lock, so a refused or unreadable file never
 * reaches the cities, graph or colony in use. Only after a good read are the old objects set aside
 * in m_saved and the new ones moved in. The caller then applies the data and finishes with Undo or
 * Forget. Cities and configuration loads save through Remember; the graph load fills the state
 * itself, because it also replaces the algorithm, charts and bars.
 */
#include "commands/CLoadCommands.h"
#include "context/AppContext.h"

#include "controls/chart/CChartContainer.h"
#include "controls/slider/CSliderGdiCtrl.h"
#include "engine/ColonyApply.h"
#include "files/CCitiesFile.h"
#include "files/CColonyGraphFile.h"
#include "files/CConfigGraphFile.h"
#include "files/CGraphCompanions.h"
#include "stats/CStartCitiesData.h"
#include "views/CCitiesChart.h"
#include "views/CStRes.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>

#include <filesystem>

using SliderGdi::CSliderGdiCtrl;

namespace {

std::filesystem::path ToPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

} // namespace

// ---------------------------------------------------------------------------------------------

void CLoadCommand::Remember() {
    // emplace destroys any state kept before, so one load at most can be undone. The callers
    // already hold the lock here, and have a successfully read file in hand.
    Saved& s = m_saved.emplace();
    // Copied rather than moved, because a configuration load replaces only the city graph and the
    // table must stay usable for the Apply that follows.
    s.Cities = *m_ctx.Cities;
    s.CitiesExtent = *m_ctx.CitiesExtent;
    // Apply rebuilds the graph and the colony from scratch: the old ones are moved aside, not
    // copied, so that a large colony is never held twice. What survives a new colony stays.
    s.CityGraph = std::move(*m_ctx.CityGraph);
    s.Colony = std::move(*m_ctx.Colony);
    *m_ctx.CityGraph = CColonyGraph();
    *m_ctx.Colony = CColony();
    // Read from the saved colony, since the one in the context has just been replaced by an empty
    // one.
    m_ctx.Colony->Context = s.Colony.Context;
    m_ctx.Colony->StagnationCount = s.Colony.StagnationCount;
    m_ctx.Colony->MutRstCnt = s.Colony.MutRstCnt;
    s.Settings = Settings();
}

// Moves the saved objects back under the lock, then drops the state, so a second call does
// nothing. The moves empty the saved copies, which is why the state cannot be used twice.
void CLoadCommand::Undo() {
    if (!m_saved) {
        return;
    }
    std::unique_lock<std::recursive_mutex> lock = Lock();
    Saved& s = *m_saved;
    *m_ctx.Cities = std::move(s.Cities);
    *m_ctx.CitiesExtent = s.CitiesExtent;
    *m_ctx.CityGraph = std::move(s.CityGraph);
    *m_ctx.Colony = std::move(s.Colony);
    Settings() = s.Settings;
    // Set only by the graph load. After a cities or configuration load these fields hold just
    // their defaults, and putting them back would wipe the algorithm and the charts.
    if (s.HasAlgorithm) {
        *m_ctx.Algorithm = std::move(s.Algorithm);
        m_ctx.Charts->CopyFrom(s.Charts);
        m_ctx.CitiesChart->SetBars(std::move(s.Bars));
        m_ctx.CitiesChart->SetOffsets(s.OffsetX, s.OffsetY);
        *m_ctx.ChartsNew = s.ChartsNew;
        m_ctx.ViewCharts->setEnabled(s.ViewChartsEnabled);
        if (*m_ctx.Algorithm != nullptr) {
            // The selection only follows the algorithm already put back, so its change signal is
            // held. Listeners learn of the change through AlgorithmReplaced below.
            QSignalBlocker block(m_ctx.AlgList);
            m_ctx.AlgList->setCurrentIndex(
                m_ctx.AlgList->findText(QString::fromStdString((*m_ctx.Algorithm)->GetName())));
        }
        if (m_ctx.AlgorithmReplaced) {
            m_ctx.AlgorithmReplaced();
        }
    }
    m_saved.reset();
}

// ---------------------------------------------------------------------------------------------

CLoadCitiesCommand::CLoadCitiesCommand(CFileCommandContext& context)
    : CLoadCommand(context, FileCommandTable::SelectorEntry(GEN_LOAD_CITIES)) {}

bool CLoadCitiesCommand::Run() {
    // Cleared before the dialog, so that after a cancelled or failed load Undo cannot bring back
    // what some earlier load replaced.
    m_saved.reset();
    const QString path = AskPath();
    if (path.isEmpty()) {
        return false;
    }
    if (!HasXmlExtension(path)) {
        Message(QMessageBox::Critical, QString::fromUtf8(MsgFailed));
        return false;
    }
    std::unique_lock<std::recursive_mutex> lock = Lock();
    CitiesTable cities;
    // Starts from the current extent, so a reader that leaves it untouched changes nothing when it
    // is written back below.
    float extent = *m_ctx.CitiesExtent;
    const FileResult r = CCitiesFile::ReadFile(ToPath(path), cities, extent);
    if (!r.Ok()) {
        ShowResult(r);
        return false;
    }
    Remember();
    *m_ctx.Cities = std::move(cities);
    *m_ctx.CitiesExtent = extent;
    return true;
}

// ---------------------------------------------------------------------------------------------

CLoadConfigCommand::CLoadConfigCommand(CFileCommandContext& context)
    : CLoadCommand(context, FileCommandTable::SelectorEntry(GEN_LOAD_CONFIG)) {}

bool CLoadConfigCommand::Run() {
    m_saved.reset();
    const QString path = AskPath();
    if (path.isEmpty()) {
        return false;
    }
    const QString failed = QString::fromUtf8(MsgFailedStart) + path + QString::fromUtf8(MsgFailedEnd);
    if (!HasXmlExtension(path)) {
        Message(QMessageBox::Critical, failed);
        return false;
    }
    std::unique_lock<std::recursive_mutex> lock = Lock();
    CColonyGraph loaded;
    const FileResult r = CConfigGraphFile::ReadFile(ToPath(path), loaded);
    if (!r.Ok()) {
        ShowResult(r);
        Message(QMessageBox::Critical, failed);
        return false;
    }
    Remember();
    // The properties are changed in a copy and set back as a whole. Alpha, beta and evaporation
    // from the file give way to the slider values.
    CGraphProps props = loaded.Props();
    props.Alpha = CSliderGdiCtrl::RoundTo(3, m_ctx.SldAlpha->GetValue());
    props.Beta = CSliderGdiCtrl::RoundTo(3, m_ctx.SldBeta->GetValue());
    props.Evap = CSliderGdiCtrl::RoundTo(3, m_ctx.SldEvap->GetValue());
    // With no current algorithm the graph keeps the name that came with the file.
    if (*m_ctx.Algorithm != nullptr) {
        props.GraphName = (*m_ctx.Algorithm)->GetName();
    }
    loaded.SetProps(props);
    *m_ctx.CityGraph = std::move(loaded);
    return true;
}

// ---------------------------------------------------------------------------------------------

CLoadGraphCommand::CLoadGraphCommand(CFileCommandContext& context)
    : CLoadCommand(context, FileCommandTable::SelectorEntry(GEN_LOAD_GRAPH)) {}

bool CLoadGraphCommand::Run() {
    m_saved.reset();
    const QString path = AskPath();
    if (path.isEmpty()) {
        return false;
    }
    if (!HasXmlExtension(path)) {
        Message(QMessageBox::Critical, QString::fromUtf8(MsgFailed) + path);
        return false;
    }
    return LoadFrom(path);
}

// Reads and commits into locals, swaps them with the context's objects, then sets the controls and
// loads the companions. Failing to read or commit returns false with m_saved empty; a companion
// problem is only reported and the result is still true.
bool CLoadGraphCommand::LoadFrom(const QString& path) {
    m_saved.reset();
    std::unique_lock<std::recursive_mutex> lock = Lock();
    const std::filesystem::path file = ToPath(path);
    ColonyGraphData data;
    FileResult r = CColonyGraphFile::ReadFile(file, data);
    // Committed into fresh objects first; the window's change only by the swaps below.
    CColonyGraph cityGraph;
    CitiesTable cities;
    std::unique_ptr<CASTravelBase> alg;
    CColony colony;
    colony.Context = m_ctx.Colony->Context;
    // What the file does not bring stays with the colony as Commit would leave it.
    colony.StagnationCount = m_ctx.Colony->StagnationCount;
    colony.MutRstCnt = m_ctx.Colony->MutRstCnt;
    // Taken before Commit, so Undo returns to these settings even if committing the file changes
    // them.
    const ProcessSettings before = Settings();
    // One result carries both steps: Commit runs only after a good read, and the check below
    // catches a failure of either.
    if (r.Ok()) {
        r = CColonyGraphFile::Commit(std::move(data), ColonyGraphTargets{cityGraph, cities, alg, colony});
    }
    if (!r.Ok()) {
        ShowResult(r);
        Message(QMessageBox::Critical, QString::fromUtf8(MsgFailed) + path);
        return false;
    }
    // Remember is not used here: it would empty the context's graph and colony, while the swaps
    // below hand over the old objects without copying them.
    Saved& s = m_saved.emplace();
    s.Settings = before;
    s.CitiesExtent = *m_ctx.CitiesExtent;
    s.HasAlgorithm = true;
    s.Charts.CopyFrom(m_ctx.Charts->Data());
    s.Bars = m_ctx.CitiesChart->GetBars();
    s.OffsetX = m_ctx.CitiesChart->OffsetX();
    s.OffsetY = m_ctx.CitiesChart->OffsetY();
    s.ChartsNew = *m_ctx.ChartsNew;
    s.ViewChartsEnabled = m_ctx.ViewCharts->isEnabled();
    // After the four swaps the locals hold the old objects, which then move into the undo state.
    std::swap(*m_ctx.CityGraph, cityGraph);
    std::swap(*m_ctx.Cities, cities);
    std::swap(*m_ctx.Algorithm, alg);
    std::swap(*m_ctx.Colony, colony);
    s.CityGraph = std::move(cityGraph);
    s.Cities = std::move(cities);
    s.Algorithm = std::move(alg);
    s.Colony = std::move(colony);

    // Must follow the swaps, because it reads the graph, colony and algorithm through the context.
    SetControls();
    if (m_ctx.AlgorithmReplaced) {
        m_ctx.AlgorithmReplaced();
    }

    CColony& loaded = *m_ctx.Colony;
    if (loaded.Curr_Epoch == 0) {
        // Saved before its first epoch: no results, no records, no start cities yet.
        m_ctx.Results->ClearText();
        m_ctx.Results->update();
        m_ctx.Records->setEnabled(false);
        m_ctx.CitiesChart->ClearBars();
        m_ctx.CitiesChart->update();
        return true;
    }
    // Seeded with the bars and offsets now on the chart, so setting the bars afterwards keeps the
    // present ones wherever the companions bring no others.
    CStartCitiesData bars;
    bars.SetOffsets(m_ctx.CitiesChart->OffsetX(), m_ctx.CitiesChart->OffsetY());
    bars.Replace(m_ctx.CitiesChart->GetBars());
    CChartContainerData charts;
    const CGraphCompanions::LoadOutcome out = CGraphCompanions::Load(file, loaded, Settings().StatMask, charts, bars);
    // A companion that cannot be read, or is of another run, is named with its reader's message;
    // the colony is loaded all the same.
    for (size_t i = 0; i < out.Messages.size(); ++i) {
        FileResult shown = out.Messages[i];
        shown.Message = FileMsg::WithDetail(shown.Message, out.MessageFiles[i].string());
        ShowResult(shown);
    }
    m_ctx.CitiesChart->SetBars(bars.Bars());
    if (out.CitiesChartLoaded) {
        m_ctx.CitiesChart->SetOffsets(bars.OffsetX(), bars.OffsetY());
    }
    if (out.ChartsLoaded) {
        m_ctx.Charts->CopyFrom(charts);
        *m_ctx.ChartsNew = false;
        m_ctx.ViewCharts->setEnabled(true);
    }
    m_ctx.CitiesChart->update();
    return true;
}

// Shows the loaded values in the window. Signals are blocked for the algorithm list alone, since
// LoadFrom reports the new algorithm itself; findText gives -1 for a name not in the list, which
// leaves nothing selected.
void CLoadGraphCommand::SetControls() {
    const CColonyGraph& g = *m_ctx.CityGraph;
    if (*m_ctx.Algorithm != nullptr) {
        const int index = m_ctx.AlgList->findText(QString::fromStdString((*m_ctx.Algorithm)->GetName()));
        QSignalBlocker block(m_ctx.AlgList);
        m_ctx.AlgList->setCurrentIndex(index);
    }
    m_ctx.SldCitiesNum->SetValue(g.VertexCount());
    m_ctx.SldMaxTests->SetValue(m_ctx.Colony->MaxRun);
    m_ctx.SldAlpha->SetValue(g.Props().Alpha);
    m_ctx.SldBeta->SetValue(g.Props().Beta);
    m_ctx.SldEvap->SetValue(g.Props().Evap);
    m_ctx.SldExtent->SetValue(g.Props().CitiesExtent);
    m_ctx.Symmetric->setChecked(g.Props().SymDist);
    m_ctx.Symmetric->setEnabled(false);
}
