/*
 * Writes the cities, the colony graph with its companions, the configuration, the ants and the
 * charts to files the user picks. Each Run asks for a path, gives up quietly when the dialog is
 * cancelled, passes the data in the context to a writer and returns true only when that reports
 * success. Apart from the cities save, the commands hold the colony lock from before the dialog
 * until the writing ends, so the worker cannot change the colony in between.
 */
#include "commands/CSaveCommands.h"

#include "controls/chart/CChartContainer.h"
#include "files/CCitiesFile.h"
#include "files/CColonyAntsFile.h"
#include "files/CConfigGraphFile.h"
#include "files/CGraphCompanions.h"
#include "res/MyrvexDlgRes.h"
#include "stats/CStartCitiesData.h"
#include "views/CCitiesChart.h"

#include <filesystem>

namespace {

std::filesystem::path ToPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// ---------------------------------------------------------------------------------------------

CSaveCitiesCommand::CSaveCitiesCommand(CFileCommandContext& context)
    : CFileCommand(context, FileCommandTable::MenuCommand(ID_OPTIONS_SAVECITIES)) {}

// An empty table is refused before the dialog opens. A wrong extension and a failed write both end
// in the same closing message, but only the write first shows the writer's own result.
bool CSaveCitiesCommand::Run() {
    if (m_ctx.Cities->empty()) {
        Message(QMessageBox::NoIcon, Q(MsgNoCities));
        return false;
    }
    const QString path = AskPath();
    if (path.isEmpty()) {
        return false;
    }
    if (HasXmlExtension(path)) {
        const FileResult r = CCitiesFile::WriteFile(ToPath(path), *m_ctx.Cities, *m_ctx.CitiesExtent);
        if (r.Ok()) {
            return true;
        }
        ShowResult(r);
    }
    Message(QMessageBox::Critical, FailedText());
    return false;
}

// ---------------------------------------------------------------------------------------------

CSaveGraphCommand::CSaveGraphCommand(CFileCommandContext& context)
    : CFileCommand(context, FileCommandTable::MenuCommand(ID_OPTIONS_SAVEGRAPH)) {}

bool CSaveGraphCommand::Run() {
    // Called at a pause of the worker or with none; a direct call waits for the epoch to end.
    std::unique_lock<std::recursive_mutex> lock = Lock();
    // Three vertices are the least accepted: a graph of 2 is refused, one of 3 goes on to the
    // dialog.
    if (m_ctx.Colony->Graph.VertexCount() < 3) {
        Message(QMessageBox::NoIcon, Q(MsgNotEnoughVertices));
        return false;
    }
    // Read under the same lock as the save, so the epoch reported to GraphSaved is the one that
    // was written.
    const int32_t epoch = m_ctx.Colony->Curr_Epoch;
    const QString path = AskPath();
    if (path.isEmpty()) {
        return false;
    }
    if (!HasXmlExtension(path)) {
        Message(QMessageBox::Critical, FailedText());
        return false;
    }
    if (!SaveTo(path)) {
        return false;
    }
    // Reached only after a successful save, so a cancelled or failed one never counts as saved.
    // The callback may be unset.
    if (m_ctx.GraphSaved) {
        m_ctx.GraphSaved(epoch);
    }
    return true;
}

// Takes the lock itself because it can be called without Run. Coming from Run this is a second
// lock on the same thread, which the recursive mutex allows.
bool CSaveGraphCommand::SaveTo(const QString& path) {
    std::unique_lock<std::recursive_mutex> lock = Lock();
    // The start-cities chart as drawn: its offsets and bars.
    CStartCitiesData citiesChart;
    citiesChart.SetOffsets(m_ctx.CitiesChart->OffsetX(), m_ctx.CitiesChart->OffsetY());
    citiesChart.Replace(m_ctx.CitiesChart->GetBars());
    // The algorithm is passed as a plain pointer; the context's unique_ptr keeps ownership.
    const CGraphCompanions::SaveOutcome out =
        CGraphCompanions::Save(ToPath(path), *m_ctx.Colony, m_ctx.Algorithm->get(), m_ctx.Charts->Data(), citiesChart);
    // Failure also serves as the status: when it is Ok, there was none.
    if (out.Failure.Ok()) {
        return true;
    }
    ShowResult(out.Failure);
    Message(QMessageBox::Critical, FailedText());
    return false;
}

// ---------------------------------------------------------------------------------------------

CSaveConfigCommand::CSaveConfigCommand(CFileCommandContext& context)
    : CFileCommand(context, FileCommandTable::MenuCommand(ID_OPTIONS_SAVECONFIG)) {}

bool CSaveConfigCommand::Run() {
    std::unique_lock<std::recursive_mutex> lock = Lock();
    const QString path = AskPath();
    // A name without the extension writes nothing and says nothing.
    if (path.isEmpty() || !HasXmlExtension(path)) {
        return false;
    }
    const FileResult r = CConfigGraphFile::WriteFile(ToPath(path), m_ctx.Colony->Graph);
    if (r.Ok()) {
        return true;
    }
    // A writer without a message of its own (a folder that cannot be written) gets the command's:
    // a failed save is never silent.
    if (!ShowResult(r)) {
        Message(QMessageBox::Critical, FailedText());
    }
    return false;
}

// ---------------------------------------------------------------------------------------------

CSaveAntsCommand::CSaveAntsCommand(CFileCommandContext& context)
    : CFileCommand(context, FileCommandTable::MenuCommand(ID_OPTIONS_SAVECOLANTS)) {}

// The writer gets the colony and the current algorithm together under one lock, so both belong to
// the same moment of the run.
bool CSaveAntsCommand::Run() {
    std::unique_lock<std::recursive_mutex> lock = Lock();
    const QString path = AskPath();
    if (path.isEmpty()) {
        return false;
    }
    if (HasXmlExtension(path)) {
        const FileResult r = CColonyAntsFile::WriteFile(ToPath(path), *m_ctx.Colony, m_ctx.Algorithm->get());
        if (r.Ok()) {
            return true;
        }
        ShowResult(r);
    }
    Message(QMessageBox::Critical, FailedText());
    return false;
}

// ---------------------------------------------------------------------------------------------

CSaveChartsCommand::CSaveChartsCommand(CFileCommandContext& context)
    : CFileCommand(context, FileCommandTable::MenuCommand(ID_OPTIONS_SAVECHARTS)) {}

// Run does not repeat this check, so it has to be made before Run is called.
bool CSaveChartsCommand::HasEnoughData() const {
    std::unique_lock<std::recursive_mutex> lock = Lock();
    // Counts epochs since Init_Epoch, not from zero: with Init_Epoch 10, epoch 12 gives 2 and is
    // refused, while epoch 13 gives 3 and passes.
    if (m_ctx.Colony->Curr_Epoch - m_ctx.Colony->Init_Epoch < 3) {
        Message(QMessageBox::NoIcon, Q(MsgNotEnoughData));
        return false;
    }
    return true;
}

bool CSaveChartsCommand::Run() {
    std::unique_lock<std::recursive_mutex> lock = Lock();
    const QString path = AskPath();
    if (path.isEmpty()) {
        return false;
    }
    // The container writes nothing to a name without ".xml" and calls that done; nothing saved
    // is a failure to the person who asked for the file.
    const bool written = path.contains(QStringLiteral(".xml")) && m_ctx.Charts->SaveCharts(path, true) == 0;
    // SaveCharts returns 0 on success; any other value ends here, as does a name it was never
    // called for.
    if (!written) {
        Message(QMessageBox::Critical, FailedText());
    }
    return written;
}
