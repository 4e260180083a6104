/*
 * Imports TSPLIB instances as the city graph, exports the best tour, and shows in the status bar
 * how far that tour is above the known optimum. An import reads the file, builds a graph, makes it
 * the existing map in the generation selector and calls Apply, which builds the colony. Follow
 * ties the window to this state: while an instance is in use it fixes the two sliders and runs the
 * timer that refreshes the excess text. Colony data are read under LockColony, because the worker
 * changes them between epochs.
 */
#include "commands/CTsplibCommands.h"

#include "controls/label/CElidedLabel.h"
#include "commands/CFileCommand.h"
#include "controls/slider/CSliderGdiCtrl.h"
#include "engine/ColonyApply.h"
#include "files/FileKindTable.h"
#include "files/CTsplibColony.h"
#include "files/CTsplibFile.h"
#include "params/ParamTables.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>
#include <QStatusBar>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace {

// A function-local static is created on first use, so the hook can be set at any time, and all
// objects of the class share it. While it is empty, the platform's dialog is used.
CTsplibCommands::DialogHook& Hook() {
    static CTsplibCommands::DialogHook hook;
    return hook;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Seventeen significant digits are enough to read back the same double. Whole values stay short,
// so 7542 gives "7542", but 0.1 gives "0.10000000000000001".
std::string Format17(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

} // namespace

void CTsplibCommands::SetDialogHook(DialogHook hook) {
    Hook() = std::move(hook);
}

// Watches the two sliders, follows the selector and prepares the label and the timer. The timer is
// only configured here; Follow or UpdateExcess starts it.
CTsplibCommands::CTsplibCommands(Context context) : m_ctx(std::move(context)) {
    const WindowControls& c = m_ctx.Controls;
    c.sldCitiesNum->installEventFilter(this);
    c.sldExtent->installEventFilter(this);
    connect(c.cmbGen, &QComboBox::currentIndexChanged, this, [this](int) { Follow(); });
    m_excess = new CElidedLabel(c.statusBar);
    m_excess->setObjectName(QStringLiteral("lblExcess"));
    c.statusBar->addPermanentWidget(m_excess);
    m_excess->hide();
    // The worker changes the best tour between epochs; a glance four times a second is enough.
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, [this] { UpdateExcess(); });
}

// Takes the request by value because the folder is filled in here. A cancelled dialog gives an
// empty path and leaves the remembered folder as it was.
QString CTsplibCommands::AskPath(DialogRequest request) const {
    // Instances and tours share a folder of their own. Without one the platform's dialog would
    // start wherever the last dialog of any kind was, such as the charts' folder.
    const char* folder = FileKinds::Of(request.Save ? FileKind::TsplibTour : FileKind::TsplibInstance).Folder;
    request.Folder = CFileCommand::LastFolder(folder);
    if (request.Folder.isEmpty()) {
        request.Folder = QDir::homePath();
    }
    QString path;
    if (Hook()) {
        path = Hook()(request);
    } else {
        path = CFileCommand::RunFileDialog(m_ctx.Parent, request.Save, request.Title, request.Folder, request.Filter,
                                           request.DefaultSuffix);
    }
    if (!path.isEmpty()) {
        CFileCommand::RememberFolder(folder, path);
    }
    return path;
}

bool CTsplibCommands::Import() {
    const QString path =
        AskPath({false, QString::fromUtf8(ImportTitle),
                 QStringLiteral("TSPLIB Instances (*.tsp *.atsp);;All Files (*)"), QString(), QString()});
    return !path.isEmpty() && ImportFile(path);
}

// Everything that can refuse the file comes before the context is touched, so a bad instance
// leaves the current map alone. An unknown optimum does not stop the import; its warning is kept
// until the end.
bool CTsplibCommands::ImportFile(const QString& path) {
    const std::string file = path.toStdString();
    TsplibInstance instance;
    const FileResult read = CTsplibFile::ReadInstanceFile(file, instance);
    const QString name = QFileInfo(path).fileName();
    if (!read.Ok()) {
        m_ctx.Message(QMessageBox::Critical, name + QStringLiteral(": ") + Q(read.Message));
        return false;
    }
    TsplibColonySettings settings;
    std::string optimumWarning;
    settings.Optimum = CTsplibColony::FindOptimum(instance, file, nullptr, &optimumWarning);
    CColonyGraph graph;
    try {
        graph = CTsplibColony::BuildGraph(instance, settings);
    } catch (const std::invalid_argument& e) {
        m_ctx.Message(QMessageBox::Critical, name + QStringLiteral(": ") + Q(e.what()));
        return false;
    }
    // Apply then builds the colony on the existing map, which is now the instance's.
    *m_ctx.Cities = CTsplibColony::Cities(instance);
    *m_ctx.CityGraph = std::move(graph);
    QComboBox* gen = m_ctx.Controls.cmbGen;
    {
        // Blocked so that selecting the item does not run Follow or other listeners halfway
        // through; Follow is called explicitly below.
        QSignalBlocker block(gen);
        // Added once, and it lands at index GEN_EXISTING only if the entries before it are all
        // present. Were GEN_EXISTING 4, a list of 4 entries would gain index 4, and the next
        // import would find 5 and add nothing.
        if (gen->count() <= GEN_EXISTING) {
            gen->addItem(m_ctx.ExistingItem);
        }
        gen->setCurrentIndex(GEN_EXISTING);
    }
    Follow();
    m_ctx.Apply();
    // Called again because Apply may have changed the controls, and because the excess is read
    // from the colony, not from the city graph.
    Follow();
    m_importedFile = QFileInfo(path).absoluteFilePath();
    m_importedName = instance.Name;
    // The instance is in use; only the optimum stays unknown, and the user is told why.
    if (!optimumWarning.empty()) {
        m_ctx.Message(QMessageBox::Warning, Q(optimumWarning));
    }
    return true;
}

QString CTsplibCommands::InstanceFile() const {
    // A graph file of an instance loaded since brings the instance without its file.
    const InstanceInfo* info = m_ctx.CityGraph->Instance();
    // The path is given only while the graph in use still bears the imported instance's name;
    // otherwise the result is empty.
    if (!InstanceInUse() || info == nullptr || info->Name != m_importedName) {
        return {};
    }
    return m_importedFile;
}

bool CTsplibCommands::Export() {
    const QString path = AskPath({true, QString::fromUtf8(ExportTitle), QStringLiteral("TSPLIB Tours (*.tour)"),
                                  QStringLiteral("tour"), QString()});
    return !path.isEmpty() && ExportFile(path);
}

// Copies the tour and its comments under the lock, then writes the file after releasing it, so a
// slow disk does not hold up the worker.
bool CTsplibCommands::ExportFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    TsplibTour tour;
    {
        const auto lock = m_ctx.LockColony();
        const CColony& colony = *m_ctx.Colony;
        const auto it = colony.Ants.find(Ant_BestToDate);
        const int32_t n = colony.Graph.VertexCount();
        // A complete tour has one entry more than there are vertices: 5 vertices need a path of 6.
        // The negated comparison refuses kNoTourLength and above, and also NaN, for which every
        // less-than test is false.
        if (it == colony.Ants.end() || n == 0 || it->second.Travel_Path.size() != static_cast<size_t>(n) + 1 ||
            !(it->second.TravelLength < kNoTourLength)) {
            m_ctx.Message(QMessageBox::Information, QString::fromUtf8(MsgNoTour));
            return false;
        }
        const CAnt& best = it->second;
        tour = CTsplibColony::TourOf(best, name.toStdString());
        tour.Comments.push_back("Length = " + Format17(best.TravelLength));
        std::string found =
            "Best-to-date tour of " + m_ctx.AlgName() + ", found in epoch " + std::to_string(best.Curr_Epoch);
        if (const InstanceInfo* instance = colony.Graph.Instance()) {
            found += " on " + instance->Name;
        }
        tour.Comments.push_back(found);
    }
    const FileResult written = CTsplibFile::WriteTourFile(path.toStdString(), tour);
    if (!written.Ok()) {
        m_ctx.Message(QMessageBox::Critical,
                      QStringLiteral("Operation 'Export Best Tour' Failed") +
                          (written.Message.empty() ? QString() : QStringLiteral("\n") + Q(written.Message)));
        return false;
    }
    return true;
}

// Both are needed: the graph keeps its instance when the user picks another source, and the
// existing map may be one without an instance.
bool CTsplibCommands::InstanceInUse() const {
    return m_ctx.CityGraph->Instance() != nullptr && m_ctx.Controls.cmbGen->currentIndex() == GEN_EXISTING;
}

void CTsplibCommands::Follow() {
    SliderGdi::CSliderGdiCtrl* cities = m_ctx.Controls.sldCitiesNum;
    const ParamDef& def = Params::CitiesNum;
    if (InstanceInUse()) {
        const int32_t n = m_ctx.CityGraph->VertexCount();
        // The upper limit grows when the instance is larger than the slider normally allows. Were
        // def.Hi 100, an instance of 280 vertices would give a range up to 280, and one of 50
        // would keep 100.
        cities->SetRange(def.Precision, def.Lo, std::max(def.Hi, static_cast<double>(n)), n);
        cities->setEnabled(false);
        m_ctx.Controls.sldExtent->setEnabled(false);
        m_timer.start();
    } else {
        // Undoes only a widened range and clamps the value into the normal one. Enabling the
        // sliders again is left to the run states.
        if (cities->Maximum() > def.Hi) {
            cities->SetRange(def.Precision, def.Lo, def.Hi, std::min(cities->GetValue(), def.Hi));
        }
        m_timer.stop();
    }
    UpdateExcess();
}

bool CTsplibCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        auto* w = qobject_cast<QWidget*>(watched);
        // The run states enable the sliders; an instance brings its own size and Q.
        if (w != nullptr && w->isEnabled() && InstanceInUse()) {
            // This sends another EnabledChange to the same filter, but the widget is then
            // disabled, so the recursion ends there. The event itself is passed on as usual.
            w->setEnabled(false);
        }
    }
    return QObject::eventFilter(watched, event);
}

// Gives an empty text unless the colony's graph has an instance with a known optimum and a best
// tour with a real length exists.
QString CTsplibCommands::ExcessText() const {
    const auto lock = m_ctx.LockColony();
    const CColony& colony = *m_ctx.Colony;
    const InstanceInfo* instance = colony.Graph.Instance();
    const auto it = colony.Ants.find(Ant_BestToDate);
    if (instance == nullptr || !instance->Optimum || it == colony.Ants.end() ||
        !(it->second.TravelLength < kNoTourLength)) {
        return {};
    }
    const double length = it->second.TravelLength;
    return QStringLiteral("Best %1: %2% over the optimum %3")
        .arg(Q(Format17(length)), QString::number(ExcessPercent(length, *instance->Optimum), 'f', 2),
             Q(Format17(*instance->Optimum)));
}

void CTsplibCommands::UpdateExcess() {
    const QString text = ExcessText();
    m_excess->SetText(text);
    m_excess->setVisible(!text.isEmpty());
    // Follow may have just stopped the timer because the selector moved, while the colony still
    // runs on the instance. As long as there is text to show, the refresh goes on.
    if (!text.isEmpty() && !m_timer.isActive()) {
        m_timer.start();
    }
}
