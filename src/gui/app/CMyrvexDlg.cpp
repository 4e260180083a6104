/*
 * Runs the main window: it builds the controls and the helper objects, connects them, and turns
 * user input into calls on them. An Apply collects the control values, seeds, builds the colony,
 * creates the statistics and leaves the window ready to run; the engine then runs epochs on that
 * colony. Commands that need the colony go through the engine and come back through
 * RunPendingAction. The helpers share the dialog's cities, colony, algorithm and extent by
 * reference, pointer or callback, so these members must outlive them, and the run must be shut
 * down before the statistics are released.
 */
#include "app/CMyrvexDlg.h"

#include "controls/label/CElidedLabel.h"
#include "app/COptionWindows.h"
#include "app/CPlacementController.h"
#include "app/CRecordList.h"
#include "app/CExportCommands.h"
#include "app/CRunSeed.h"
#include "app/CRunViewAdapter.h"
#include "app/CommandLine.h"
#include "app/MainKeys.h"
#include "app/RunSpeed.h"
#include "dialogs/CDlgResearch.h"
#include "app/CSnapshots.h"
#include "app/Guard.h"
#include "app/RunStateTable.h"
#include "commands/CFileCommands.h"
#include "commands/CTsplibCommands.h"
#include "commands/FileCommandTable.h"
#include "controls/chart/CChartContainer.h"
#include "controls/slider/CSliderGdiCtrl.h"
#include "dialogs/EditParamsHook.h"
#include "engine/CAlgRegistry.h"
#include "files/CCitiesFile.h"
#include "engine/ColonyApply.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "MyrvexVersion.h"
#include "context/AppContext.h"
#include "engine/AlgorithmTable.h"
#include "params/ParamTables.h"
#include "res/MyrvexDlgRes.h"
#include "res/MyrvexIcon.h"
#include "run/CRunEngine.h"
#include "stats/StatRegistry.h"
#include "views/CCitiesChart.h"
#include "views/CPrnReport.h"
#include "views/CStCities.h"
#include "views/CStRes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QLabel>
#include <QShortcut>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>
#include <stdexcept>

using SliderGdi::CSliderGdiCtrl;

namespace {

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

CMyrvexDlg::CMyrvexDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CMyrvexDlg"));
    setWindowTitle(Q(Caption));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setWindowIcon(MyrvexIcon());
    m_colony.Context = AppContext();

    // The controls come first because the helpers below copy or keep their pointers.
    m_c = MainLayout::Build(this);
    m_c.charts->SetFileIO(&m_chartsIO);
    auto message = [this](QMessageBox::Icon icon, const QString& text) { MessageBox(icon, text); };
    auto report = [this](const QString& text) { MessageBox(QMessageBox::Critical, text); };
    m_placement = std::make_unique<CPlacementController>(m_c, m_cities, this);
    m_options =
        std::make_unique<COptionWindows>(this, m_c, COptionWindows::Hooks{[this] { return HasWorker(); }, message});
    // These callbacks look up m_engine when they are called, so the record list can be made before
    // the engine. None of them may be called until the engine exists.
    m_records = std::make_unique<CRecordList>(
        m_c, m_colony, [this] { return m_engine->LockColony(); }, [this] { return m_extent; },
        [this](const QString& text) { SetStatus(0, text); }, report);
    m_runView = std::make_unique<CRunViewAdapter>(
        m_c, *m_records, CRunViewAdapter::Hooks{message, [this](int32_t action) { RunPendingAction(action); }});
    m_engine = std::make_unique<CRunEngine>(m_colony, m_stats, m_c.charts->Data(), *m_runView, *m_runView);
    // The engine takes the view adapter in its constructor, so the adapter can learn of the engine
    // only afterwards.
    m_runView->Attach(m_engine.get());
    m_snapshots = std::make_unique<CSnapshots>(this, m_c, m_colony, *m_engine, [this] { return m_alg.get(); });
    const CTsplibCommands::WindowControls tsplibControls{m_c.sldCitiesNum, m_c.sldExtent, m_c.cmbGen, m_c.statusBar};
    m_tsplib = std::make_unique<CTsplibCommands>(
        CTsplibCommands::Context{this, tsplibControls, Q(MainLayout::kGenItems[GEN_EXISTING]),
                                 [this](QMessageBox::Icon icon, const QString& text) { return MessageBox(icon, text); },
                                 [this] { return m_engine->LockColony(); }, &m_cities, &m_cityGraph, &m_colony,
                                 [this] { DoApply(); }, [this] { return m_alg ? m_alg->GetName() : std::string(); }});
    m_seed = std::make_unique<CRunSeed>(m_c.statusSeed);
    m_exports = std::make_unique<CExportCommands>(this, message);

    CFileCommandContext files;
    files.Parent = this;
    files.Message = [this](QMessageBox::Icon icon, const QString& text) { return MessageBox(icon, text); };
    files.LockColony = [this] { return m_engine->LockColony(); };
    files.Cities = &m_cities;
    files.CitiesExtent = &m_extent;
    files.CityGraph = &m_cityGraph;
    files.Colony = &m_colony;
    // The address of the owning pointer is handed over, so a load can exchange the algorithm
    // object itself. AlgorithmReplaced must then run, because the engine was given a raw pointer
    // to the previous object.
    files.Algorithm = &m_alg;
    files.Charts = m_c.charts;
    files.CitiesChart = m_c.citiesChart;
    files.ChartsNew = &m_bChartsNew;
    files.SldAlpha = m_c.sldAlpha;
    files.SldBeta = m_c.sldBeta;
    files.SldEvap = m_c.sldEvap;
    files.SldExtent = m_c.sldExtent;
    files.SldCitiesNum = m_c.sldCitiesNum;
    files.SldMaxTests = m_c.sldMaxTests;
    files.AlgList = m_c.cmbAlg;
    files.Records = m_c.cmbRecord;
    files.Results = m_c.resRecord;
    files.Symmetric = m_c.MenuAction(ID_OPTIONS_SYMMETRICAL);
    files.ViewCharts = m_c.MenuAction(ID_OPTIONS_VIEWCHARTS);
    files.AlgorithmReplaced = [this] {
        // The index is read back from the list, so the list must already show the new algorithm
        // when this is called.
        m_prevAlg = m_c.cmbAlg->currentIndex();
        m_c.resAlg->SetText(m_alg ? Q(m_alg->GetStatusText(Settings())) : QString());
        m_engine->SetAlgorithm(m_alg.get());
    };
    // The colony is held while it is saved (a pause, no worker, or closing).
    files.GraphSaved = [this](int32_t epoch) { m_savedEpoch = epoch; };
    m_files = std::make_unique<CFileCommands>(files);

    // The signals are connected before InitDialog fills the algorithm list, which is why the
    // filling there blocks them.
    ConnectControls();
    if (const QScreen* where = screen(); where != nullptr) {
        resize(MainLayout::StartSize(where->availableGeometry()));
    } else {
        resize(1400, 820);
    }
    InitDialog();
}

CMyrvexDlg::~CMyrvexDlg() {
    // The dialog can be destroyed without having been closed, so the run is ended here as well,
    // before the statistics and the other members go.
    ShutdownRun();
    m_stats.Release();
}

// Runs f and reports a failure in a critical message box. Handlers of Qt signals go through it
// because an exception must not escape into Qt's event loop.
template <typename F> void CMyrvexDlg::Guard(F&& f) {
    GuardCall([this](const QString& text) { MessageBox(QMessageBox::Critical, text); }, std::forward<F>(f));
}

int CMyrvexDlg::MessageBox(QMessageBox::Icon icon, const QString& text) {
    // An installed handler replaces the box, and its return value stands for the button pressed.
    if (m_messageHandler) {
        return m_messageHandler(icon, text);
    }
    QMessageBox box(icon, QStringLiteral("Myrvex"), text, QMessageBox::Ok, this);
    return box.exec();
}

void CMyrvexDlg::SetSlideShowInterval(int ms) {
    m_records->SetSlideShowInterval(ms);
}

int CMyrvexDlg::GetRunState() const {
    return m_engine->GetRunState();
}

bool CMyrvexDlg::HasWorker() const {
    return m_engine->HasWorker();
}

int32_t CMyrvexDlg::ColonyEpoch() const {
    return m_engine->ColonyEpochs().Current;
}

QString CMyrvexDlg::RecordText(int32_t epoch, int32_t id, double travelLength) {
    return CRecordList::RecordText(epoch, id, travelLength);
}

void CMyrvexDlg::ConnectControls() {
    connect(m_c.btnApply, &QPushButton::clicked, this, [this] { Guard([this] { OnApply(); }); });
    connect(m_c.btnRun, &QPushButton::clicked, this, [this] { Guard([this] { OnRun(); }); });
    connect(m_c.btnStep, &QPushButton::clicked, this, [this] { Guard([this] { OnStep(); }); });
    // toggled also fires when the button is checked from code, unlike clicked, so the engine hears
    // of both kinds of change.
    connect(m_c.btnStop, &QPushButton::toggled, this,
            [this](bool checked) { Guard([&] { m_engine->OnStopBox(checked); }); });
    connect(m_c.btnCancelRun, &QPushButton::clicked, this, [this] { Guard([this] { m_engine->CancelRun(); }); });
    connect(m_c.btnEdit, &QPushButton::clicked, this, [this] { Guard([this] { OnEditOptions(); }); });
    connect(m_c.cmbAlg, &QComboBox::currentIndexChanged, this, [this](int i) { Guard([&] { OnAlgChanged(i); }); });
    connect(m_c.cmbGen, &QComboBox::currentIndexChanged, this, [this](int i) { Guard([&] { OnGenChanged(i); }); });
    connect(m_c.cmbRecord, &QComboBox::currentIndexChanged, this,
            [this](int i) { Guard([&] { m_records->OnSelectionChanged(i); }); });
    connect(m_c.map, &CStCities::mapDoubleClicked, this, [this](QPointF p) { Guard([&] { OnMapDoubleClicked(p); }); });
    connect(m_c.map, &CStCities::statusText, this, [this](const QString& text) { SetStatus(0, text); });
    connect(m_c.map, &CStCities::errorRaised, this,
            [this](const QString& text) { MessageBox(QMessageBox::Critical, text); });
    m_c.charts->SetMessageHandler([this](QMessageBox::Icon icon, const QString& text) { MessageBox(icon, text); });
    connect(m_c.optionsMenu, &QMenu::triggered, this,
            [this](QAction* a) { Guard([&] { OnOptionsCommand(a->data().toInt()); }); });

    auto* about = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(about, &QShortcut::activated, this, [this] { OnAbout(); });
    MainKeys::Install(this, m_c);
}

void CMyrvexDlg::InitDialog() {
    MainLayout::InitContents(m_c);

    const CAlgRegistry& registry = CAlgRegistry::Instance();
    // This must be the algorithm that the list shows at index 0, the one registered last;
    // otherwise the selector and m_alg would disagree from the start.
    m_alg = registry.Create(Params::Algorithm(AlgKind::AS).Name);
    {
        // The first item added to an empty combo box becomes current and raises
        // currentIndexChanged, which would run OnAlgChanged during set-up.
        QSignalBlocker blockAlg(m_c.cmbAlg);
        const std::vector<std::string>& names = registry.Names();
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            m_c.cmbAlg->addItem(Q(*it));
        }
        m_c.cmbAlg->setCurrentIndex(0);
        m_prevAlg = 0;
    }
    m_c.resAlg->SetText(Q(m_alg->GetStatusText(Settings())));
    m_editParams = MakeEditParamsHook(this);
    m_seed->SeedAtStartUp();

    m_engine->SetAlgorithm(m_alg.get());
    m_engine->SetRunState(RS_CONFIG);

    SetStatus(0, Q(MsgBegin));
    SetStatus(1, QStringLiteral("Mutations not enabled"));
    SetStatus(2, QStringLiteral("Reset not enabled"));
    SetStatus(3, QStringLiteral("00:00"));

    m_c.charts->Data().SetNameX("Epoch");
    m_c.charts->Data().SetPrecisionX(5);
    m_c.citiesChart->raise();
    // Converts a chart value into pixels of the cities chart. Both widgets' origins are mapped
    // into the common chart area and subtracted: with the charts at (10, 20) and the cities chart
    // at (30, 50) the offset is (-20, -30), so device point (100, 100) becomes (80, 70). An
    // invalid transform gives no anchor.
    m_c.citiesChart->SetAnchorMapper([this](double x, double y) -> std::optional<QPointF> {
        const CChartTransform t = m_c.charts->CurrentTransform();
        if (!t.IsValid()) {
            return std::nullopt;
        }
        const QPoint origin =
            m_c.charts->mapTo(m_c.chartArea, QPoint(0, 0)) - m_c.citiesChart->mapTo(m_c.chartArea, QPoint(0, 0));
        return QPointF(t.ToDeviceX(x) + origin.x(), t.ToDeviceY(y) + origin.y());
    });
    m_stats.SetStartCitiesTarget(m_c.citiesChart);
    // A chart shown or hidden by the user: the value range fits the charts shown now, unless the
    // user has zoomed or moved it.
    connect(m_c.charts, &CChartContainer::chartNotify, this, [this](const CChartNotification& n) {
        CChartContainerData& charts = m_c.charts->Data();
        if (n.code != CN_VISIBILITY || !charts.GetHistoryY().empty()) {
            return;
        }
        if (const std::optional<CStatistics::Ranges> r = CStatistics::FittedRanges(charts)) {
            charts.SetRangeY(r->y, true);
            // The anchors depend on the chart transform, so a new value range calls for a repaint
            // of this chart too.
            m_c.citiesChart->update();
        }
    });

    EnableControls(RS_CONFIG);
}

// ---------------------------------------------------------------------------------------------
// State and status

void CMyrvexDlg::EnableControls(int state) {
    RunStateTable::EnableControls(m_c, state);
}

// Changes the engine's state and the enabled controls in one step, so that the buttons match what
// the engine will accept.
void CMyrvexDlg::SetRunState(int state) {
    m_engine->SetRunState(state);
    EnableControls(state);
    // A loaded graph file may bring research options.
    UpdateResearchMark();
}

void CMyrvexDlg::SetStatus(int part, const QString& text) {
    m_c.SetStatus(part, text);
}

// ---------------------------------------------------------------------------------------------
// Apply

void CMyrvexDlg::OnApply() {
    if (GetRunState() == RS_PLACING && m_placement->IsPlacing()) {
        // The dragged positions are what the user sees: take them, as the map's OK button does.
        EndManualPlacement();
        return;
    }
    DoApply();
}

// Builds a colony from the present control values. The settings are read before TakeApplied writes
// the results back into the sliders, the statistics are made once the colony exists, and
// ReadyToRun comes after both because it lets the user start a run.
void CMyrvexDlg::DoApply() {
    if (HasWorker()) {
        throw std::invalid_argument("Apply while a run exists");
    }
    m_records->StopSlideShow();
    m_snapshots->Destroy();
    // The entry for existing cities joins the list at the first Apply. The blocker keeps this
    // change from being taken for a choice by the user.
    if (m_c.cmbGen->count() < MainLayout::kGenItemCount) {
        QSignalBlocker block(m_c.cmbGen);
        m_c.cmbGen->addItem(Q(MainLayout::kGenItems[GEN_EXISTING]));
    }
    const int type = m_c.cmbGen->currentIndex();
    m_genType = type;
    const ColonyApplySettings s = ApplySettings(type);
    // Existing and hand-placed cities keep their labels; for the other types the old labels would
    // belong to different cities.
    if (type != GEN_EXISTING && type != GEN_MANUAL) {
        m_c.map->ClearLabels();
    }
    // A failed build leaves the colony unusable: no run until the next good Apply.
    SetRunState(RS_CONFIG);
    // Seeding precedes the build so that the random draws made there follow from the seed.
    m_seed->SeedForApply();
    // The build finishes before TakeApplied is entered, so if it throws, the remembered settings,
    // city count and extent are still those of the last good Apply.
    TakeApplied(s, ApplyCitiesStep(s, m_cities, m_cityGraph, m_colony));
    CreateStatistics();
    ReadyToRun();
    ShowApplied(type);
    // The next Apply makes new charts unless a loaded colony brings its own again.
    m_bChartsNew = true;
}

// Gathers the inputs of an Apply without changing the dialog. It throws without an algorithm,
// because the settings must carry an algorithm name.
ColonyApplySettings CMyrvexDlg::ApplySettings(int type) const {
    if (m_alg == nullptr) {
        throw std::invalid_argument("Apply without an algorithm");
    }
    ColonyApplySettings s;
    s.GenType = type;
    s.CitiesNum = static_cast<int32_t>(m_c.sldCitiesNum->GetValue());
    s.Extent = static_cast<float>(m_c.sldExtent->GetValue());
    s.MaxTests = static_cast<int32_t>(m_c.sldMaxTests->GetValue());
    s.Symmetric = m_c.MenuAction(ID_OPTIONS_SYMMETRICAL)->isChecked();
    // The three parameters are rounded to their declared precision, so finer digits of a slider
    // position do not reach the colony.
    s.Alpha = CSliderGdiCtrl::RoundTo(Params::Alpha.Precision, m_c.sldAlpha->GetValue());
    s.Beta = CSliderGdiCtrl::RoundTo(Params::Beta.Precision, m_c.sldBeta->GetValue());
    s.Evap = CSliderGdiCtrl::RoundTo(Params::Evap.Precision, m_c.sldEvap->GetValue());
    s.AlgName = m_alg->GetName();
    // These are the count and extent of the last applied colony, not the slider positions read
    // above.
    s.LastCitiesNum = m_citiesNum;
    s.LastExtent = m_extent;
    // File commands hold the address of m_extent, so after a load it can already carry the file's
    // extent.
    s.FileExtent = m_extent;
    return s;
}

// Makes a successful build the dialog's current colony. The settings are kept for CopyCommandLine,
// which describes what was applied even if the sliders have moved since.
void CMyrvexDlg::TakeApplied(const ColonyApplySettings& s, const ColonyApplyResult& r) {
    m_lastApply = s;
    m_applied = true;
    // A loaded graph's epochs are on disk; a new colony has none.
    m_savedEpoch = m_colony.Curr_Epoch;
    m_citiesNum = r.CitiesNum;
    m_extent = r.Extent;
    m_startPher = r.StartPher;
    // The build may settle on other values than the sliders asked for, as with loaded cities, so
    // they are set from the result.
    m_c.sldCitiesNum->SetValue(m_citiesNum);
    m_c.sldExtent->SetValue(m_extent);
    // Placed or loaded cities are now in memory, so the selector moves to the existing ones and
    // the next Apply uses them instead of placing or loading again. The range test relies on the
    // load types lying between these two enumerators. m_lastApply keeps the original type.
    if (s.GenType >= GEN_MANUAL && s.GenType <= GEN_LOAD_GRAPH) {
        QSignalBlocker block(m_c.cmbGen);
        m_c.cmbGen->setCurrentIndex(GEN_EXISTING);
        m_genType = GEN_EXISTING;
    }
}

void CMyrvexDlg::CreateStatistics() {
    // The question comes before Create because a refusal clears the reset bit in StatMask, and
    // Create must get the final mask. The & binds tighter than &&, so the bit test is evaluated
    // first.
    if (Settings().StatMask & StatBit(STAT_RST) && !Settings().RstAllowed) {
        m_options->AskForReset();
    }
    m_stats.Create(Settings().StatMask, Settings());
    m_options->ClearChartsWindow();
    m_stats.SetStartCitiesTarget(m_c.citiesChart);
    if (m_bChartsNew) {
        m_stats.CreateCharts(m_c.charts->Data());
        m_c.citiesChart->ClearBars();
    } else {
        // A loaded colony brought its charts: the statistics go on appending to them.
        m_stats.TakeOverCharts(m_c.charts->Data());
    }
}

// Prepares the display and the engine for the first epoch of the applied colony. A colony loaded
// with epochs already done keeps its result text and its record list.
void CMyrvexDlg::ReadyToRun() {
    // A range of 0 to 0 would turn a QProgressBar into a busy indicator, so a MaxRun of 0 gives
    // the range 0 to 1.
    m_c.progress->setRange(0, std::max(1, m_colony.MaxRun));
    m_c.progress->setValue(0);
    SetStatus(0, Q(MsgApplied));
    m_options->ShowSettingsSummary();

    SetRunState(RS_READY);

    if (m_colony.Curr_Epoch == 0) {
        m_c.resRecord->ClearText();
    }
    m_c.cmbRecord->setEnabled(m_colony.Curr_Epoch != 0);

    m_engine->SetTriggers(TRIG_NONE, -1, true, false);
}

// Brings the menu, map and charts in line with the new colony. It needs the type the Apply started
// with, because TakeApplied has by now changed m_genType to GEN_EXISTING for placed and loaded
// cities.
void CMyrvexDlg::ShowApplied(int type) {
    if (type == GEN_LOAD_CONFIG || type == GEN_LOAD_GRAPH) {
        const CGraphProps& props = m_cityGraph.Props();
        m_c.MenuAction(ID_OPTIONS_SYMMETRICAL)->setEnabled(props.SymMut);
        // Symmetric distances are ticked only where the loaded graph also lets the choice change:
        // SymMut false with SymDist true leaves the entry disabled and unticked.
        m_c.MenuAction(ID_OPTIONS_SYMMETRICAL)->setChecked(props.SymMut && props.SymDist);
    }
    RunStateTable::ApplyMenuMoment(m_c, RunStateTable::MenuMoment::Applied);
    // m_bChartsNew still describes this Apply here; DoApply sets it back to true only after this
    // call.
    m_c.MenuAction(ID_OPTIONS_VIEWCHARTS)->setEnabled(!m_bChartsNew);

    m_c.map->SetCitiesAnew(m_extent, m_cities);
    m_placement->SetMapExtent(m_extent);
    if (type == GEN_LOAD_GRAPH && m_colony.Curr_Epoch != 0) {
        m_records->ShowBestOfIteration();
    }
    m_c.map->update();
    m_c.charts->update();
    m_c.citiesChart->update();
    m_tsplib->Follow();
}

// ---------------------------------------------------------------------------------------------
// Lists

void CMyrvexDlg::OnAlgChanged(int index) {
    // A combo box reports index -1 when nothing is selected.
    if (index < 0) {
        return;
    }
    const std::string name = m_c.cmbAlg->itemText(index).toStdString();
    try {
        // The new object is offered to the engine while m_alg still owns the old one. If the
        // engine refuses by throwing, the new object is destroyed and the old one stays in use; if
        // it accepts, the old one is destroyed after the engine has its replacement.
        std::unique_ptr<CASTravelBase> alg = CAlgRegistry::Instance().Create(name);
        // The worker runs the current one: the engine refuses a change while it exists.
        m_engine->SetAlgorithm(alg.get());
        m_alg = std::move(alg);
        m_prevAlg = index;
        SetRunState(RS_CONFIG);
    } catch (const std::exception& e) {
        MessageBox(QMessageBox::Critical, Q(e.what()));
        // Without the blocker, putting the old selection back would call this handler again.
        QSignalBlocker block(m_c.cmbAlg);
        m_c.cmbAlg->setCurrentIndex(m_prevAlg);
    }
    m_c.resAlg->SetText(m_alg ? Q(m_alg->GetStatusText(Settings())) : QString());
    EnableControls(GetRunState());
}

// Puts the selector back on the type in force after a cancelled or failed choice. The index is
// limited to the entries present: with 5 entries and a type of 6 it selects 4.
void CMyrvexDlg::ReselectGenType() {
    QSignalBlocker block(m_c.cmbGen);
    m_c.cmbGen->setCurrentIndex(std::min(m_genType, m_c.cmbGen->count() - 1));
}

void CMyrvexDlg::OnGenChanged(int index) {
    switch (index) {
    case GEN_AUTOMATIC:
    case GEN_RANDOM:
    case GEN_EXISTING:
        // Choosing one of these types while cities are being placed gives up the placement.
        m_placement->Leave();
        m_genType = index;
        RunStateTable::OfferSymmetricalPaths(m_c);
        SetRunState(RS_CONFIG);
        break;
    case GEN_MANUAL:
        StartManualPlacement();
        break;
    default:
        // The entries that load a file.
        if (FileCommandTable::ForGenType(index) != nullptr && !LoadAndApply(index)) {
            // False means that the load ended without new data, so the old type is shown again. A
            // failure while applying arrives as an exception, after LoadAndApply has restored the
            // selector itself.
            ReselectGenType();
            SetRunState(RS_CONFIG);
        }
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Manual placement

void CMyrvexDlg::StartManualPlacement() {
    if (!m_placement->Ask()) {
        ReselectGenType();
        return;
    }
    m_genType = GEN_MANUAL;
    SetRunState(RS_PLACING);
    // The layout starts from the count and extent of the last applied colony, not from the slider
    // positions.
    m_placement->LayOut(m_citiesNum, m_extent);
    MessageBox(QMessageBox::NoIcon, Q(MsgPlacement));
    RunStateTable::OfferSymmetricalPaths(m_c);
    // The call above changes what the menu offers, so the table for the placing state is applied
    // once more.
    EnableControls(RS_PLACING);
}

void CMyrvexDlg::OnMapDoubleClicked(QPointF point) {
    // The OK button is part of the map, so it is found by testing the clicked point, and it counts
    // only in manual mode.
    if (m_genType == GEN_MANUAL && m_placement->IsOkButton(point)) {
        EndManualPlacement();
    }
}

void CMyrvexDlg::EndManualPlacement() {
    m_placement->TakePlacedCities();
    {
        QSignalBlocker block(m_c.cmbGen);
        // DoApply takes the type from the selector, so it must show GEN_MANUAL by then. An
        // unblocked change could start a new placement instead.
        m_c.cmbGen->setCurrentIndex(GEN_MANUAL);
    }
    DoApply();
}

// ---------------------------------------------------------------------------------------------
// Run and Step (Stop and Cancel Run go to the engine directly)

void CMyrvexDlg::OnRun() {
    m_records->StopSlideShow();
    m_engine->SetAlgorithm(m_alg.get());
    m_engine->Run();
}

void CMyrvexDlg::OnStep() {
    m_records->StopSlideShow();
    m_engine->SetAlgorithm(m_alg.get());
    m_engine->Step();
}

// Ends the run and whatever still drives the display. Closing the window can come through here
// several times, from closeEvent, done and the destructor, so repeated calls must be harmless.
void CMyrvexDlg::ShutdownRun() {
    if (m_engine) {
        m_engine->Shutdown();
    }
    m_runView->StopTimers();
    m_records->StopSlideShow();
}

// ---------------------------------------------------------------------------------------------
// Commands

void CMyrvexDlg::OnEditOptions() {
    if (m_alg == nullptr) {
        throw std::invalid_argument("Edit Ant Options without an algorithm");
    }
    if (m_alg->EditParams(m_editParams) == kDialogOk) {
        // The status text is refreshed after OK; a cancelled dialog leaves the shown text as it
        // was.
        m_c.resAlg->SetText(Q(m_alg->GetStatusText(Settings())));
    }
}

void CMyrvexDlg::OnOptionsCommand(int command) {
    // A command runs at once, or through the engine when it needs the colony (deferred to the
    // worker's next pause during a run); some need data first and say so instead.
    using Action = void (*)(CMyrvexDlg&);
    using Check = bool (*)(CMyrvexDlg&);
    // A row with a direct function runs it at once and has 0 as its deferred action; a row without
    // one names the action for the engine. A null ready means that there is no condition.
    struct Row {
        int command;
        Action direct;
        int32_t deferred;
        Check ready;
    };
    // File commands have a table of their own and are looked up first, so their identifiers need
    // no row below.
    if (const FileCommandDef* file = FileCommandTable::ForCommand(command)) {
        FileCommandTargets targets{*m_files, *m_tsplib};
        if (file->Ready != nullptr && !file->Ready(targets)) {
            return;
        }
        if (file->Deferred != 0) {
            m_engine->DeferOrRun(file->Deferred);
        } else {
            file->Run(targets);
        }
        return;
    }
    static const Row rows[] = {
        // "Symmetrical Paths" toggles its own check mark; Apply reads it.
        {ID_OPTIONS_PRINTREPORT, nullptr, PA_PRINT_REPORT,
         [](CMyrvexDlg& d) {
             if (d.m_engine->ColonyEpochs().Current < 1) {
                 d.MessageBox(QMessageBox::Critical, Q(MsgNoReportData));
                 return false;
             }
             return true;
         }},
        {ID_OPTIONS_RESET, [](CMyrvexDlg& d) { d.m_options->ShowResetDialog(); }, 0, nullptr},
        {ID_OPTIONS_MUTATIONS, [](CMyrvexDlg& d) { d.m_options->ShowMutationsDialog(); }, 0, nullptr},
        {ID_OPTIONS_SETSTATISTICS, [](CMyrvexDlg& d) { d.m_options->ShowStatisticsDialog(); }, 0, nullptr},
        {ID_OPTIONS_VIEWCHARTS, nullptr, PA_VIEW_CHARTS, nullptr},
        {ID_OPTIONS_SNAPSHOTSETTINGS, nullptr, PA_SNAPSHOT_SETTINGS, nullptr},
        {ID_OPTIONS_VIEWSNAPSHOT, [](CMyrvexDlg& d) { d.ViewSnapshot(); }, 0, nullptr},
        {IDM_ABOUTBOX, [](CMyrvexDlg& d) { d.OnAbout(); }, 0, nullptr},
        {ID_OPTIONS_RANDOMSEED, [](CMyrvexDlg& d) { d.m_seed->ShowDialog(&d, !d.HasWorker()); }, 0, nullptr},
        {ID_OPTIONS_RUNSPEED, [](CMyrvexDlg& d) { RunSpeed::Ask(&d, *d.m_engine); }, 0, nullptr},
        {ID_OPTIONS_RESEARCH, [](CMyrvexDlg& d) { d.ShowResearchOptions(); }, 0, nullptr},
        {ID_OPTIONS_COPYCMDLINE, [](CMyrvexDlg& d) { d.CopyCommandLine(); }, 0, nullptr},
        {ID_OPTIONS_SAVEMAPIMAGE, [](CMyrvexDlg& d) { d.SaveMapImage(); }, 0, nullptr},
    };
    const auto* row =
        std::find_if(std::begin(rows), std::end(rows), [command](const Row& r) { return r.command == command; });
    // A command without a row is ignored, which is what happens to "Symmetrical Paths" here. A row
    // whose check fails has shown its own message.
    if (row == std::end(rows) || (row->ready != nullptr && !row->ready(*this))) {
        return;
    }
    if (row->direct != nullptr) {
        row->direct(*this);
    } else {
        // For example, ID_OPTIONS_VIEWCHARTS passes PA_VIEW_CHARTS to the engine, which hands it
        // back to RunPendingAction, where its row opens the charts window.
        m_engine->DeferOrRun(row->deferred);
    }
}

// Second half of the deferred commands: the view adapter's hook calls it with the action that the
// engine was given. An action found in neither table does nothing.
void CMyrvexDlg::RunPendingAction(int32_t action) {
    if (const FileCommandDef* file = FileCommandTable::ForPending(action)) {
        FileCommandTargets targets{*m_files, *m_tsplib};
        // The Ready test belongs to OnOptionsCommand; the command is carried out here without
        // asking again.
        file->Run(targets);
        return;
    }
    using Action = void (*)(CMyrvexDlg&);
    struct Row {
        int32_t action;
        Action run;
    };
    static const Row rows[] = {
        {PA_VIEW_CHARTS, [](CMyrvexDlg& d) { d.m_options->ShowChartsWindow(); }},
        {PA_SNAPSHOT_SETTINGS, [](CMyrvexDlg& d) { d.ShowSnapshotSettings(); }},
        {PA_SNAPSHOT, [](CMyrvexDlg& d) { d.ShowSnapshot(); }},
        {PA_PRINT_REPORT, [](CMyrvexDlg& d) { d.PrintReport(); }},
    };
    for (const Row& row : rows) {
        if (row.action == action) {
            row.run(*this);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Commands whose windows come from elsewhere

void CMyrvexDlg::CopyCommandLine() {
    // Before the first successful Apply there are no settings from which a command could be built.
    if (!m_applied || m_alg == nullptr) {
        return;
    }
    CommandLineInput input;
    if (m_tsplib->InstanceInUse()) {
        // A cities file would lose the instance's own distances: the command names the instance's
        // file, and without one it says so rather than copy a command that gives another run.
        input.TspFile = m_tsplib->InstanceFile().toStdString();
        if (input.TspFile.empty()) {
            MessageBox(QMessageBox::Information, Q(CExportCommands::MsgInstance));
            return;
        }
    }
    input.AlgName = m_alg->GetName();
    input.Apply = m_lastApply;
    input.Settings = Settings();
    input.Seed = m_seed->CurrentSeed();
    m_exports->CopyCommandLine(input, m_seed->ColonyRepeatsFromSeed(), [this](const QString& path) {
        // The cities come from memory, so the file holds the positions in use, whether or not they
        // were ever loaded or saved.
        const FileResult r = CCitiesFile::WriteFile(path.toStdString(), m_cities, m_extent);
        return r.Ok() ? QString() : Q(r.Message);
    });
}

void CMyrvexDlg::SetEpochsPerSecond(double perSecond) {
    m_engine->SetEpochsPerSecond(perSecond);
}

void CMyrvexDlg::ShowResearchOptions() {
    // The research options belong to the settings a run works with, so they stay closed while a
    // worker exists.
    if (HasWorker()) {
        return;
    }
    // The dialog is made on first use and kept for later calls; as a child of this window it is
    // deleted with it.
    if (m_dlgResearch == nullptr) {
        m_dlgResearch = new CDlgResearch(this);
        m_dlgResearch->setObjectName(QStringLiteral("dlgResearch"));
    }
    m_dlgResearch->DoModal();
    UpdateResearchMark();
}

void CMyrvexDlg::UpdateResearchMark() {
    const QString mark = CDlgResearch::MarkText(Settings());
    m_c.statusResearch->SetText(mark);
    // An empty mark hides the field, so it takes no room in the status bar while there is nothing
    // to show.
    m_c.statusResearch->setVisible(!mark.isEmpty());
}

void CMyrvexDlg::SaveMapImage() {
    m_exports->SaveMapImage(m_c.map);
}

void CMyrvexDlg::NotYet(const QString& what) {
    MessageBox(QMessageBox::Information, what + QStringLiteral(" comes in a later version of Myrvex."));
}

void CMyrvexDlg::ShowSnapshotSettings() {
    m_snapshots->ShowSettings();
}

void CMyrvexDlg::ShowSnapshot() {
    m_snapshots->ShowSnapshot();
}

void CMyrvexDlg::ViewSnapshot() {
    m_snapshots->ViewSnapshot();
}

void CMyrvexDlg::PrintReport() {
    if (m_alg == nullptr) {
        throw std::invalid_argument("Print Report without an algorithm");
    }
    CPrnReport::Run(this, CPrnReport::Collect(m_colony, *m_alg, m_extent), *m_c.map);
}

// Loads a file and applies it as one step. False means that nothing was loaded and true that the
// new colony is in place; if the Apply fails, the load is undone and the exception goes on to the
// caller.
bool CMyrvexDlg::LoadAndApply(int genType) {
    CLoadCommand& load = FileCommandTable::SelectorEntry(genType).Load(*m_files);
    if (!load.Run()) {
        return false;
    }
    m_placement->Leave();
    // Kept because DoApply overwrites m_genType before the build can fail.
    const int32_t previous = m_genType;
    m_genType = genType;
    if (genType == GEN_LOAD_CITIES) {
        RunStateTable::OfferSymmetricalPaths(m_c);
    }
    try {
        DoApply();
    } catch (...) {
        // What cannot be applied is not kept: the previous colony comes back whole.
        load.Undo();
        // The type must be restored first, since ReselectGenType selects whatever m_genType holds.
        m_genType = previous;
        ReselectGenType();
        SetRunState(RS_CONFIG);
        // Passing the exception on lets the caller's Guard report it, once the old data is back.
        throw;
    }
    // Undo must remain possible until the Apply has succeeded, so the kept data is dropped at this
    // point.
    load.Forget();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Window

void CMyrvexDlg::OnAbout() {
    QMessageBox::about(this, QStringLiteral("About Myrvex"),
                       QStringLiteral("Myrvex, Version ") + QString::fromLatin1(MyrvexVersion));
}

void CMyrvexDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The base class handles the event first, then the map is fitted to the new width.
    MainLayout::FitMap(m_c, width());
}

void CMyrvexDlg::keyPressEvent(QKeyEvent* event) {
    // One key must never throw the colony away: Escape does nothing here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Returns true when the window may close. It asks when a worker exists or when the colony's epoch
// differs from the saved one: saved at 40 and run on to 55 asks, while a colony just applied has
// equal values and closes at once.
bool CMyrvexDlg::ConfirmClose() {
    const bool active = HasWorker();
    if (!active && m_engine->ColonyEpochs().Current == m_savedEpoch) {
        return true;
    }
    int answer = QMessageBox::Cancel;
    const QString text = Q(active ? MsgCloseRunning : MsgCloseUnsaved);
    if (m_messageHandler) {
        answer = m_messageHandler(QMessageBox::Question, text);
    } else {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Myrvex"), text, QMessageBox::NoButton, this);
        QPushButton* save = box.addButton(QStringLiteral("Save Graph"), QMessageBox::AcceptRole);
        QPushButton* quit = box.addButton(QStringLiteral("Quit"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(save);
        // Escape and the box's close button count as Cancel, so leaving the question open-ended
        // keeps the window.
        box.setEscapeButton(cancel);
        box.exec();
        // Buttons with custom texts are recognised by their pointers and translated into standard
        // values, so the box and an installed handler give the same kind of answer.
        answer = box.clickedButton() == save   ? QMessageBox::Save
                 : box.clickedButton() == quit ? QMessageBox::Discard
                                               : QMessageBox::Cancel;
    }
    if (answer == QMessageBox::Cancel) {
        return false;
    }
    if (answer == QMessageBox::Save) {
        // This stays false when the save is cancelled or throws, since Guard reports the error and
        // returns; the window then remains open and the colony is kept.
        bool saved = false;
        // A running worker waits at its next epoch while the graph is written.
        std::unique_lock<std::recursive_mutex> lock = m_engine->LockColony();
        Guard([&] { saved = m_files->SaveGraph.Run(); });
        return saved;
    }
    return true;
}

void CMyrvexDlg::closeEvent(QCloseEvent* event) {
    if (!ConfirmClose()) {
        event->ignore();
        return;
    }
    // QDialog::closeEvent goes on to reject and so to done, which shuts down again and finds the
    // run already ended.
    ShutdownRun();
    QDialog::closeEvent(event);
}

// Every way of ending the dialog through accept or reject passes here, even without a close event.
// The worker is stopped before the statistics are released, and both happen before exec returns to
// the application.
void CMyrvexDlg::done(int result) {
    ShutdownRun();
    m_stats.Release();
    QDialog::done(result);
}
