#include "app/CMyrvexDlg.h"

#include "app/CDlgPlacement.h"
#include "dialogs/CDlgCharts.h"
#include "dialogs/CDlgRes.h"
#include "controls/chart/CChartContainer.h"
#include "controls/slider/CSliderGdiCtrlT.h"
#include "engine/CAlgRegistry.h"
#include "engine/CityPlacement.h"
#include "engine/ColonyApply.h"
#include "engine/MutationReset.h"
#include "engine/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "dialogs/CDlgMut.h"
#include "dialogs/CDlgRst.h"
#include "dialogs/EditParamsHook.h"
#include "dialogs/ResetQuestion.h"
#include "run/CRunEngine.h"
#include "res/MyrvexDlgRes.h"
#include "stats/StatRegistry.h"
#include "views/CCitiesChart.h"
#include "views/CStCities.h"
#include "views/CStRes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <stdexcept>

using SliderGdi::CSliderGdiCtrl;
using SliderGdi::CSliderGdiCtrlT;

namespace {

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

/** Keeps its one child square, as large as fits, at the top left. */
class CSquareHolder : public QWidget {
public:
    explicit CSquareHolder(QWidget* parent) : QWidget(parent) {}
    void SetChild(QWidget* child) {
        m_child = child;
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (m_child != nullptr) {
            const int side = std::min(width(), height());
            m_child->setGeometry(0, (height() - side) / 2, side, side);
        }
    }

private:
    QWidget* m_child = nullptr;
};

/** Lays every child over the whole area: the start-cities chart lies exactly on the charts. */
class CStackedArea : public QWidget {
public:
    explicit CStackedArea(QWidget* parent) : QWidget(parent) {}

protected:
    void resizeEvent(QResizeEvent*) override {
        for (QObject* o : children()) {
            if (auto* w = qobject_cast<QWidget*>(o)) {
                w->setGeometry(rect());
            }
        }
    }
};

/** Which buttons a run state enables: Apply, Edit Ant Options, Run, Cancel Run, Step, Stop. */
struct ButtonStates {
    bool apply, edit, run, cancel, step, stop;
};

ButtonStates ButtonsFor(int state) {
    switch (state) {
    case RS_IDLE:
    case RS_READY:
        return {true, true, true, false, true, false};
    case RS_CONFIG:
    case RS_PLACING:
        return {true, true, false, false, false, false};
    case RS_RUNNING:
        return {false, false, false, true, false, true};
    case RS_STOPPED:
    case RS_STEP_DONE:
        return {false, false, false, true, true, true};
    default: // RS_STEPPING
        return {false, false, false, false, false, false};
    }
}

const char* const kGenItems[] = {
    "Automatic placement",          "Random placement",     "Manual placement", "Load Cities From File",
    "Load Configuration From File", "Load Graph From File", "Use existing map"};

const char* const kRecordItems[] = {
    "Ant 0", "Ant 1", "Ant 2",       "Ant 3",      "Ant 4",      "Ant 5",        "Ant 6",       "Ant 7",
    "Ant 8", "Ant 9", "BestForIter", "BestToDate", "Best (Rst)", "WorstForIter", "WorstToDate", "Slide Show"};

/** Moves a top-level window that reaches past its screen's work area back onto it. */
void KeepOnScreen(QWidget* w) {
    const QScreen* screen = w->screen() != nullptr ? w->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect work = screen->availableGeometry();
    const QRect r = w->frameGeometry();
    const int x = std::max(work.left(), std::min(r.x(), work.right() + 1 - r.width()));
    const int y = std::max(work.top(), std::min(r.y(), work.bottom() + 1 - r.height()));
    if (x != r.x() || y != r.y()) {
        w->move(x, y);
    }
}

constexpr int kSlideShowItem = 15;
constexpr int kBestForIterItem = 10;

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

CMyrvexDlg::CMyrvexDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CMyrvexDlg"));
    setWindowTitle(Q(Caption));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    CreateControls();
    m_engine = std::make_unique<CRunEngine>(m_colony, m_stats, m_charts->Data(), *this, *this);
    InitDialog();
}

CMyrvexDlg::~CMyrvexDlg() {
    ShutdownRun();
    m_stats.Release();
    RemoveEditParamsHook();
}

template <typename F> void CMyrvexDlg::Guard(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        MessageBox(QMessageBox::Critical, Q(e.what()));
    } catch (...) {
        MessageBox(QMessageBox::Critical, QStringLiteral("Unknown error"));
    }
}

int CMyrvexDlg::MessageBox(QMessageBox::Icon icon, const QString& text) {
    if (m_messageHandler) {
        return m_messageHandler(icon, text);
    }
    QMessageBox box(icon, QStringLiteral("Myrvex"), text, QMessageBox::Ok, this);
    return box.exec();
}

void CMyrvexDlg::SetSlideShowInterval(int ms) {
    m_slideInterval = std::max(1, ms);
}

int CMyrvexDlg::GetRunState() const {
    return m_engine->GetRunState();
}

bool CMyrvexDlg::HasWorker() const {
    return m_engine->HasWorker();
}

void CMyrvexDlg::CreateControls() {
    auto makeSlider = [](CSliderGdiCtrl* s, int id, const char* name, const char* caption) {
        s->setObjectName(QString::fromLatin1(name));
        s->SetCtrlID(id);
        s->SetCaption(Q(caption));
        s->setMinimumSize(150, 34);
        s->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return s;
    };
    m_sldAlpha = makeSlider(new CSliderGdiCtrlT<double>(this), IDC_SLIDER_ALPHA, "sliderAlpha", "ALPHA");
    m_sldBeta = makeSlider(new CSliderGdiCtrlT<double>(this), IDC_SLIDER_BETA, "sliderBeta", "BETA");
    m_sldEvap = makeSlider(new CSliderGdiCtrlT<double>(this), IDC_SLIDER_EVAP, "sliderEvap", "EVAPORATION");
    m_sldExtent = makeSlider(new CSliderGdiCtrlT<float>(this), IDC_SLIDER_EXTENT, "sliderExtent", "CITIES EXTENT");
    m_sldCitiesNum =
        makeSlider(new CSliderGdiCtrlT<int>(this), IDC_SLIDER_CITIES_NUM, "sliderCitiesNum", "NUMBER OF CITIES");
    m_sldMaxTests = makeSlider(new CSliderGdiCtrlT<int>(this), IDC_SLIDER_MAX_TESTS, "sliderMaxTests", "MAX TESTS");

    m_cmbAlg = new QComboBox(this);
    m_cmbAlg->setObjectName(QStringLiteral("comboAlg"));
    m_cmbGen = new QComboBox(this);
    m_cmbGen->setObjectName(QStringLiteral("comboCitiesGen"));
    m_cmbRecord = new QComboBox(this);
    m_cmbRecord->setObjectName(QStringLiteral("comboRecord"));
    m_cmbRecord->setMinimumWidth(130);

    m_btnEdit = new QPushButton(QStringLiteral("Edit Ant Options"), this);
    m_btnEdit->setObjectName(QStringLiteral("btnEditOptions"));
    m_btnApply = new QPushButton(QStringLiteral("Apply"), this);
    m_btnApply->setObjectName(QStringLiteral("btnApply"));
    m_btnRun = new QPushButton(QStringLiteral("Run"), this);
    m_btnRun->setObjectName(QStringLiteral("btnRun"));
    m_btnStep = new QPushButton(QStringLiteral("Step"), this);
    m_btnStep->setObjectName(QStringLiteral("btnStep"));
    m_btnStop = new QPushButton(QStringLiteral("Stop"), this);
    m_btnStop->setObjectName(QStringLiteral("checkStop"));
    m_btnStop->setCheckable(true);
    m_btnCancelRun = new QPushButton(QStringLiteral("Cancel Run"), this);
    m_btnCancelRun->setObjectName(QStringLiteral("btnCancelRun"));
    m_btnOptions = new QPushButton(QStringLiteral("Options..."), this);
    m_btnOptions->setObjectName(QStringLiteral("btnOptions"));
    m_btnOptions->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(240, 248, 255); }"));
    for (QPushButton* b : {m_btnEdit, m_btnApply, m_btnRun, m_btnStep, m_btnStop, m_btnCancelRun, m_btnOptions}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* mapHolder = new CSquareHolder(this);
    mapHolder->setObjectName(QStringLiteral("mapHolder"));
    m_mapHolder = mapHolder;
    m_map = new CStCities(mapHolder);
    m_map->setObjectName(QStringLiteral("stCities"));
    mapHolder->SetChild(m_map);
    mapHolder->setMinimumSize(300, 300);
    mapHolder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* chartArea = new CStackedArea(this);
    chartArea->setObjectName(QStringLiteral("chartArea"));
    m_chartArea = chartArea;
    m_charts = new CChartContainer(chartArea);
    m_charts->setObjectName(QStringLiteral("chartContainer"));
    m_citiesChart = new CCitiesChart(chartArea);
    m_citiesChart->setObjectName(QStringLiteral("citiesChart"));
    chartArea->setMinimumSize(360, 220);
    chartArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_resRecord = new CStRes(this);
    m_resRecord->setObjectName(QStringLiteral("stRecord"));
    m_resRecord->setFixedHeight(24);
    m_resAlg = new CStRes(this);
    m_resAlg->setObjectName(QStringLiteral("stAlgStatus"));
    m_resAlg->setFixedHeight(24);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(14);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setStyleSheet(QStringLiteral("QStatusBar { background-color: rgb(240, 248, 255); }"
                                              "QStatusBar::item { border: 1px solid rgb(160, 160, 160); }"));
    const int widths[4] = {260, 140, 130, 0};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(m_statusBar);
        label->setObjectName(QStringLiteral("status%1").arg(i));
        label->setContentsMargins(4, 0, 4, 0);
        if (widths[i] > 0) {
            // At least the classic widths; wider where this platform's font needs it.
            label->setMinimumWidth(widths[i]);
            m_statusBar->addWidget(label);
        } else {
            m_statusBar->addWidget(label, 1);
        }
        m_statusParts[static_cast<size_t>(i)] = label;
    }

    // Settings: the six sliders in two rows.
    auto* sliders = new QGridLayout;
    sliders->setHorizontalSpacing(8);
    sliders->setVerticalSpacing(4);
    sliders->addWidget(m_sldAlpha, 0, 0);
    sliders->addWidget(m_sldBeta, 0, 1);
    sliders->addWidget(m_sldEvap, 0, 2);
    sliders->addWidget(m_sldExtent, 1, 0);
    sliders->addWidget(m_sldCitiesNum, 1, 1);
    sliders->addWidget(m_sldMaxTests, 1, 2);

    auto* algGroup = new QGroupBox(QStringLiteral("Algorithm"), this);
    algGroup->setObjectName(QStringLiteral("groupAlgorithm"));
    auto* algLayout = new QHBoxLayout(algGroup);
    algLayout->addWidget(m_cmbAlg, 1);
    algLayout->addWidget(m_btnEdit);
    auto* citiesGroup = new QGroupBox(QStringLiteral("Cities"), this);
    citiesGroup->setObjectName(QStringLiteral("groupCities"));
    auto* citiesLayout = new QHBoxLayout(citiesGroup);
    auto* genLabel = new QLabel(QStringLiteral("Method of Genetation"), citiesGroup);
    citiesLayout->addWidget(genLabel);
    citiesLayout->addWidget(m_cmbGen, 1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(algGroup, 1);
    lists->addWidget(citiesGroup, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnApply);
    buttons->addWidget(m_btnRun);
    buttons->addWidget(m_btnStep);
    buttons->addWidget(m_btnStop);
    buttons->addWidget(m_btnCancelRun);
    buttons->addStretch(1);
    buttons->addWidget(m_btnOptions);

    auto* record = new QHBoxLayout;
    record->addWidget(m_cmbRecord);
    record->addWidget(m_resRecord, 1);

    auto* right = new QVBoxLayout;
    right->addLayout(sliders);
    right->addLayout(lists);
    right->addWidget(m_resAlg);
    right->addWidget(chartArea, 1);
    right->addLayout(record);
    right->addLayout(buttons);
    right->addWidget(m_progress);
    m_rightLayout = right;

    auto* top = new QHBoxLayout;
    top->addWidget(mapHolder);
    top->addLayout(right, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 0);
    root->addLayout(top, 1);
    root->addWidget(m_statusBar);

    CreateOptionsMenu();
    m_dlgPlacement = new CDlgPlacement(this);

    connect(m_btnApply, &QPushButton::clicked, this, [this] { Guard([this] { OnApply(); }); });
    connect(m_btnRun, &QPushButton::clicked, this, [this] { Guard([this] { OnRun(); }); });
    connect(m_btnStep, &QPushButton::clicked, this, [this] { Guard([this] { OnStep(); }); });
    connect(m_btnStop, &QPushButton::toggled, this, [this](bool checked) { Guard([&] { OnStopToggled(checked); }); });
    connect(m_btnCancelRun, &QPushButton::clicked, this, [this] { Guard([this] { OnCancelRun(); }); });
    connect(m_btnEdit, &QPushButton::clicked, this, [this] { Guard([this] { OnEditOptions(); }); });
    connect(m_cmbAlg, &QComboBox::currentIndexChanged, this, [this](int i) { Guard([&] { OnAlgChanged(i); }); });
    connect(m_cmbGen, &QComboBox::currentIndexChanged, this, [this](int i) { Guard([&] { OnGenChanged(i); }); });
    connect(m_cmbRecord, &QComboBox::currentIndexChanged, this, [this](int i) { Guard([&] { OnRecordChanged(i); }); });
    connect(m_map, &CStCities::mapDoubleClicked, this, [this](QPointF p) { Guard([&] { OnMapDoubleClicked(p); }); });
    connect(m_map, &CStCities::statusText, this, [this](const QString& text) { SetStatus(0, text); });
    connect(m_map, &CStCities::errorRaised, this,
            [this](const QString& text) { MessageBox(QMessageBox::Critical, text); });
    m_charts->SetMessageHandler([this](QMessageBox::Icon icon, const QString& text) { MessageBox(icon, text); });

    m_chartsRedraw.setSingleShot(true);
    m_chartsRedraw.setInterval(100);
    connect(&m_chartsRedraw, &QTimer::timeout, this, [this] {
        m_charts->RequestRedraw();
        m_citiesChart->update();
        m_map->update();
        m_progress->setValue(m_progressPos);
    });
    m_clockTimer.setInterval(1000);
    connect(&m_clockTimer, &QTimer::timeout, this, [this] { Guard([this] { OnClockTimer(); }); });
    m_slideTimer.setSingleShot(false);
    connect(&m_slideTimer, &QTimer::timeout, this, [this] { Guard([this] { OnSlideShowTimer(); }); });

    auto* about = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(about, &QShortcut::activated, this, [this] { OnAbout(); });

    resize(1400, 820);
}

void CMyrvexDlg::CreateOptionsMenu() {
    m_optionsMenu = new QMenu(QStringLiteral("Options"), this);
    m_optionsMenu->setObjectName(QStringLiteral("menuOptions"));
    struct Item {
        int command;
        const char* text;
        bool separatorBefore;
    };
    const Item items[] = {
        {ID_OPTIONS_SYMMETRICAL, "Symmetrical Paths", false},
        {ID_OPTIONS_SAVECITIES, "Save Cities", true},
        {ID_OPTIONS_SAVEGRAPH, "Save Graph", false},
        {ID_OPTIONS_SAVECONFIG, "Save Configuration", false},
        {ID_OPTIONS_SAVECOLANTS, "Save Col. Ants", false},
        {ID_OPTIONS_SAVECHARTS, "Save Charts", false},
        {ID_OPTIONS_PRINTREPORT, "Print Report", false},
        {ID_OPTIONS_RESET, "Reset", true},
        {ID_OPTIONS_MUTATIONS, "Mutations", false},
        {ID_OPTIONS_SETSTATISTICS, "Set Statistics && Charts", true},
        {ID_OPTIONS_VIEWCHARTS, "View Charts", false},
        {ID_OPTIONS_SNAPSHOTSETTINGS, "Graph Snapshot Settings", true},
        {ID_OPTIONS_VIEWSNAPSHOT, "View Graph Snapshot", false},
    };
    for (const Item& item : items) {
        if (item.separatorBefore) {
            m_optionsMenu->addSeparator();
        }
        QAction* a = m_optionsMenu->addAction(Q(item.text));
        a->setData(item.command);
        a->setObjectName(QStringLiteral("action%1").arg(item.command));
        if (item.command == ID_OPTIONS_SYMMETRICAL) {
            a->setCheckable(true);
        }
    }
    // The button keeps the command picked; its handler acts on it.
    connect(m_optionsMenu, &QMenu::triggered, this,
            [this](QAction* a) { Guard([&] { OnOptionsCommand(a->data().toInt()); }); });
    m_btnOptions->setMenu(m_optionsMenu);
}

QAction* CMyrvexDlg::MenuAction(int command) const {
    for (QAction* a : m_optionsMenu->actions()) {
        if (!a->isSeparator() && a->data().toInt() == command) {
            return a;
        }
    }
    return nullptr;
}

void CMyrvexDlg::InitDialog() {
    QSignalBlocker blockStop(m_btnStop);
    m_btnStop->setChecked(false);

    m_sldAlpha->SetRange(3, 0.2, 5.0, 1.0);
    m_sldBeta->SetRange(3, 0.2, 5.0, 1.0);
    m_sldEvap->SetRange(3, 0.0, 0.8, 0.1);
    m_sldExtent->SetRange(1, 1.0, 100.0, 1.0);
    m_sldCitiesNum->SetRange(0, 10, 100, 20);
    m_sldMaxTests->SetRange(-2, 1000, 10000, 1000);

    {
        QSignalBlocker blockGen(m_cmbGen);
        QSignalBlocker blockRecord(m_cmbRecord);
        for (int i = 0; i < 6; ++i) {
            m_cmbGen->addItem(Q(kGenItems[i]));
        }
        m_cmbGen->setCurrentIndex(1);
        for (const char* item : kRecordItems) {
            m_cmbRecord->addItem(Q(item));
        }
        m_cmbRecord->setCurrentIndex(kBestForIterItem);
    }
    m_cmbRecord->setEnabled(false);

    MenuAction(ID_OPTIONS_SYMMETRICAL)->setEnabled(true);
    MenuAction(ID_OPTIONS_SYMMETRICAL)->setChecked(false);
    for (int c : {ID_OPTIONS_SAVECITIES, ID_OPTIONS_SAVECONFIG, ID_OPTIONS_SAVEGRAPH, ID_OPTIONS_SAVECOLANTS,
                  ID_OPTIONS_SAVECHARTS, ID_OPTIONS_VIEWCHARTS, ID_OPTIONS_SNAPSHOTSETTINGS, ID_OPTIONS_VIEWSNAPSHOT}) {
        MenuAction(c)->setEnabled(false);
    }
    for (int c : {ID_OPTIONS_PRINTREPORT, ID_OPTIONS_RESET, ID_OPTIONS_MUTATIONS, ID_OPTIONS_SETSTATISTICS}) {
        MenuAction(c)->setEnabled(true);
    }

    CAlgRegistry& registry = CAlgRegistry::Instance();
    registry.RegisterAll();
    m_alg = registry.Create("Ant System");
    {
        QSignalBlocker blockAlg(m_cmbAlg);
        const std::vector<std::string>& names = registry.Names();
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            m_cmbAlg->addItem(Q(*it));
        }
        m_cmbAlg->setCurrentIndex(0);
        m_prevAlg = 0;
    }
    m_resAlg->SetText(Q(m_alg->GetStatusText()));
    InstallEditParamsHook(this);

    StatRegistry::Instance().RegisterAll();
    SeedEnginesFromClock();

    // The events are members of the run engine: they exist with it.
    m_engine->SetAlgorithm(m_alg.get());
    m_engine->SetRunState(RS_CONFIG);

    SetStatus(0, Q(MsgBegin));
    SetStatus(1, QStringLiteral("Mutations not enabled"));
    SetStatus(2, QStringLiteral("Reset not enabled"));
    SetStatus(3, QStringLiteral("00:00"));

    m_charts->Data().SetNameX("Epoch");
    m_charts->Data().SetPrecisionX(5);
    m_citiesChart->raise();
    m_citiesChart->SetAnchorMapper([this](double x, double y) -> std::optional<QPointF> {
        const CChartTransform t = m_charts->CurrentTransform();
        if (!t.IsValid()) {
            return std::nullopt;
        }
        const QPoint origin =
            m_charts->mapTo(m_chartArea, QPoint(0, 0)) - m_citiesChart->mapTo(m_chartArea, QPoint(0, 0));
        return QPointF(t.ToDeviceX(x) + origin.x(), t.ToDeviceY(y) + origin.y());
    });
    m_stats.SetStartCitiesTarget(m_citiesChart);

    EnableControls(RS_CONFIG);
}

// ---------------------------------------------------------------------------------------------
// Enabling

void CMyrvexDlg::EnableSettings(bool allButCitySize, bool citySize) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_cmbAlg, m_cmbGen, m_sldAlpha, m_sldBeta, m_sldEvap, m_sldMaxTests}) {
        w->setEnabled(allButCitySize);
    }
    m_sldExtent->setEnabled(citySize);
    m_sldCitiesNum->setEnabled(citySize);
}

void CMyrvexDlg::EnableControls(int state) {
    const ButtonStates b = ButtonsFor(state);
    m_btnApply->setEnabled(b.apply);
    m_btnEdit->setEnabled(b.edit);
    m_btnRun->setEnabled(b.run);
    m_btnCancelRun->setEnabled(b.cancel);
    m_btnStep->setEnabled(b.step);
    m_btnStop->setEnabled(b.stop);
    switch (state) {
    case RS_IDLE:
    case RS_CONFIG:
    case RS_READY:
        EnableSettings(true, true);
        break;
    case RS_PLACING:
        EnableSettings(true, false);
        break;
    case RS_RUNNING:
    case RS_STOPPED:
    case RS_STEP_DONE:
        EnableSettings(false, false);
        break;
    default: // Step disables them itself
        break;
    }
}

void CMyrvexDlg::SetRunState(int state) {
    m_engine->SetRunState(state);
    EnableControls(state);
}

void CMyrvexDlg::SetStatus(int part, const QString& text) {
    // The summaries end with a line break; a status part shows one line.
    QString line = text;
    while (line.endsWith(QLatin1Char('\n'))) {
        line.chop(1);
    }
    m_statusParts[static_cast<size_t>(part)]->setText(line);
}

// ---------------------------------------------------------------------------------------------
// Apply

void CMyrvexDlg::OnApply() {
    if (GetRunState() == RS_PLACING && m_map->m_placementMode == 1) {
        // The dragged positions are what the user sees: take them, as the map's OK button does.
        EndManualPlacement();
        return;
    }
    DoApply();
}

void CMyrvexDlg::DoApply() {
    if (HasWorker()) {
        throw std::invalid_argument("Apply while a run exists");
    }
    m_slideTimer.stop();
    m_slideCounter = 0;
    if (m_cmbGen->count() < 7) {
        QSignalBlocker block(m_cmbGen);
        m_cmbGen->addItem(Q(kGenItems[GEN_EXISTING]));
    }
    const int type = m_cmbGen->currentIndex();
    m_genType = type;

    if (m_alg == nullptr) {
        throw std::invalid_argument("Apply without an algorithm");
    }
    ColonyApplySettings s;
    s.GenType = type;
    s.CitiesNum = static_cast<int32_t>(m_sldCitiesNum->GetValue());
    s.Extent = static_cast<float>(m_sldExtent->GetValue());
    s.MaxTests = static_cast<int32_t>(m_sldMaxTests->GetValue());
    s.Symmetric = MenuAction(ID_OPTIONS_SYMMETRICAL)->isChecked();
    s.Alpha = CSliderGdiCtrl::RoundTo(3, m_sldAlpha->GetValue());
    s.Beta = CSliderGdiCtrl::RoundTo(3, m_sldBeta->GetValue());
    s.Evap = CSliderGdiCtrl::RoundTo(3, m_sldEvap->GetValue());
    s.AlgName = m_alg->GetName();
    s.LastCitiesNum = m_citiesNum;
    s.LastExtent = m_extent;
    s.FileExtent = m_extent;
    if (type != GEN_EXISTING && type != GEN_MANUAL) {
        m_map->m_labels.clear();
    }
    // A failed build leaves the colony unusable: no run until the next good Apply.
    SetRunState(RS_CONFIG);
    const ColonyApplyResult r = ApplyColony(s, m_cities, m_cityGraph, m_colony);
    m_citiesNum = r.CitiesNum;
    m_extent = r.Extent;
    m_startPher = r.StartPher;
    m_sldCitiesNum->SetValue(m_citiesNum);
    m_sldExtent->SetValue(m_extent);
    if (type >= GEN_MANUAL && type <= GEN_LOAD_GRAPH) {
        QSignalBlocker block(m_cmbGen);
        m_cmbGen->setCurrentIndex(GEN_EXISTING);
        m_genType = GEN_EXISTING;
    }

    if (Settings().StatMask & StatBit(STAT_RST) && !Settings().RstAllowed) {
        ResetQuestion();
    }
    m_stats.Create(Settings().StatMask);
    if (m_pDlgCharts != nullptr) {
        m_pDlgCharts->ClearCharts();
    }
    m_stats.SetStartCitiesTarget(m_citiesChart);
    if (m_bChartsNew) {
        m_stats.CreateCharts(m_charts->Data());
        m_citiesChart->ClearBars();
    }

    m_progress->setRange(0, std::max(1, m_colony.MaxRun));
    m_progress->setValue(0);
    SetStatus(0, Q(MsgApplied));
    ShowSettingsSummary();

    SetRunState(RS_READY);

    if (m_colony.Curr_Epoch == 0) {
        m_resRecord->ClearText();
    }
    m_cmbRecord->setEnabled(m_colony.Curr_Epoch != 0);

    m_engine->SetTriggers(TRIG_NONE, -1, true, false);

    for (int c : {ID_OPTIONS_SAVECITIES, ID_OPTIONS_SAVECONFIG, ID_OPTIONS_SAVEGRAPH, ID_OPTIONS_SAVECOLANTS,
                  ID_OPTIONS_SAVECHARTS, ID_OPTIONS_SNAPSHOTSETTINGS}) {
        MenuAction(c)->setEnabled(true);
    }
    MenuAction(ID_OPTIONS_VIEWSNAPSHOT)->setEnabled(false);
    MenuAction(ID_OPTIONS_VIEWCHARTS)->setEnabled(!m_bChartsNew);

    m_map->m_state = CStCities::StateLayout;
    m_map->SetCities(m_extent, m_cities);
    m_mapExtent = m_extent;
    m_map->update();
    m_charts->update();
    m_citiesChart->update();

    m_bChartsNew = true;
}

// ---------------------------------------------------------------------------------------------
// Lists

void CMyrvexDlg::OnAlgChanged(int index) {
    if (index < 0) {
        return;
    }
    const std::string name = m_cmbAlg->itemText(index).toStdString();
    try {
        std::unique_ptr<CASTravelBase> alg = CAlgRegistry::Instance().Create(name);
        m_alg = std::move(alg);
        m_prevAlg = index;
        SetRunState(RS_CONFIG);
    } catch (const std::exception& e) {
        MessageBox(QMessageBox::Critical, Q(e.what()));
        QSignalBlocker block(m_cmbAlg);
        m_cmbAlg->setCurrentIndex(m_prevAlg);
    }
    m_resAlg->SetText(m_alg ? Q(m_alg->GetStatusText()) : QString());
    EnableControls(GetRunState());
}

void CMyrvexDlg::ReselectGenType() {
    QSignalBlocker block(m_cmbGen);
    m_cmbGen->setCurrentIndex(std::min(m_genType, m_cmbGen->count() - 1));
}

void CMyrvexDlg::EndPlacementMode() {
    if (m_map->m_placementMode == 1) {
        m_map->releaseMouse();
        m_map->ClearSelection();
        m_map->m_placementMode = 0;
        m_map->m_state = CStCities::StateLaidOut;
        m_map->update();
    }
}

void CMyrvexDlg::OnGenChanged(int index) {
    switch (index) {
    case GEN_AUTOMATIC:
    case GEN_RANDOM:
    case GEN_EXISTING:
        EndPlacementMode();
        m_genType = index;
        MenuAction(ID_OPTIONS_SYMMETRICAL)->setEnabled(true);
        MenuAction(ID_OPTIONS_SYMMETRICAL)->setChecked(false);
        SetRunState(RS_CONFIG);
        break;
    case GEN_MANUAL:
        StartManualPlacement();
        break;
    case GEN_LOAD_CITIES:
    case GEN_LOAD_CONFIG:
    case GEN_LOAD_GRAPH: {
        const bool loaded = index == GEN_LOAD_CITIES   ? LoadCities()
                            : index == GEN_LOAD_CONFIG ? LoadConfiguration()
                                                       : LoadGraph();
        if (loaded) {
            EndPlacementMode();
            m_genType = index;
            if (index == GEN_LOAD_CITIES) {
                MenuAction(ID_OPTIONS_SYMMETRICAL)->setEnabled(true);
                MenuAction(ID_OPTIONS_SYMMETRICAL)->setChecked(false);
            }
            DoApply();
        } else {
            ReselectGenType();
            SetRunState(RS_CONFIG);
        }
        break;
    }
    default:
        break;
    }
}

void CMyrvexDlg::StartManualPlacement() {
    m_dlgPlacement->SetCitiesExist(!m_cities.empty());
    if (m_dlgPlacement->exec() != QDialog::Accepted) {
        ReselectGenType();
        return;
    }
    const int choice = m_dlgPlacement->GetChoice();
    m_genType = GEN_MANUAL;
    SetRunState(RS_PLACING);

    const int32_t n =
        choice == CDlgPlacement::UseExisting ? m_citiesNum : static_cast<int32_t>(m_sldCitiesNum->GetValue());
    const auto e = static_cast<float>(m_sldExtent->GetValue());
    float extent = e;
    if (choice == CDlgPlacement::UseExisting) {
        extent = std::max(e, m_extent);
        if (static_cast<float>(m_sldExtent->GetValue()) != extent) {
            m_sldExtent->SetValue(extent);
        }
        if (e > m_extent) {
            m_map->m_labels.clear();
        }
    } else {
        m_map->m_labels.clear();
    }
    bool kept = false;
    if (choice == CDlgPlacement::Automatic) {
        AutomaticPlacement(m_cities, n, extent);
    } else if (choice == CDlgPlacement::Random) {
        RandomPlacement(m_cities, n, extent);
    } else {
        for (auto& [key, city] : m_cities) {
            city.visited = false;
        }
        kept = true;
    }
    if (!(kept && m_mapExtent == extent)) {
        m_map->m_state = CStCities::StateLayout;
    }
    m_map->SetCities(extent, m_cities);
    m_mapExtent = extent;
    m_map->m_placementMode = 1;
    m_map->update();

    MessageBox(QMessageBox::NoIcon, Q(MsgPlacement));

    MenuAction(ID_OPTIONS_SYMMETRICAL)->setEnabled(true);
    MenuAction(ID_OPTIONS_SYMMETRICAL)->setChecked(false);
    EnableControls(RS_PLACING);
}

void CMyrvexDlg::OnMapDoubleClicked(QPointF point) {
    if (m_genType == GEN_MANUAL && m_map->m_placementMode == 1 && m_map->m_okRect.contains(point)) {
        EndManualPlacement();
    }
}

void CMyrvexDlg::EndManualPlacement() {
    CitiesTable placed;
    m_map->ReadBackCities(placed);
    m_cities = std::move(placed);
    m_map->releaseMouse();
    m_map->ClearSelection();
    m_map->m_state = CStCities::StateLaidOut;
    m_map->m_placementMode = 0;
    {
        QSignalBlocker block(m_cmbGen);
        m_cmbGen->setCurrentIndex(GEN_MANUAL);
    }
    DoApply();
}

// ---------------------------------------------------------------------------------------------
// Records and the slide show

QString CMyrvexDlg::RecordText(int32_t epoch, int32_t id, double travelLength) {
    std::ostringstream os;
    os << "Epoch " << std::setw(4) << epoch << std::setw(0) << ", Ant " << id << ", Travel  " << std::setprecision(4)
       << (travelLength == kNoTourLength ? 0.0 : travelLength) << '\n';
    return Q(os.str());
}

void CMyrvexDlg::ShowRecord(int k, bool repaintMap) {
    if (k < 0 || k > 14) {
        return;
    }
    // The worker may be inside an epoch: hold it off while the record is read.
    std::unique_lock<std::recursive_mutex> lock = m_engine->LockColony();
    const auto it = m_colony.Ants.find(k);
    static const CAnt absent;
    const CAnt& shown = it != m_colony.Ants.end() ? it->second : absent;
    m_resRecord->SetText(RecordText(shown.Curr_Epoch, shown.AntID, shown.TravelLength));
    m_map->SetPath(m_extent, shown.Travel_Path);
    lock.unlock();
    m_resRecord->update();
    if (repaintMap) {
        m_map->update();
    }
}

void CMyrvexDlg::OnRecordChanged(int index) {
    if (index == kSlideShowItem) {
        SetStatus(0, Q(MsgSlideShow));
        SlideShowStep();
    } else {
        m_slideTimer.stop();
        m_slideCounter = 0;
        ShowRecord(index);
    }
}

void CMyrvexDlg::SlideShowStep() {
    if (m_slideCounter > 14) {
        m_slideTimer.stop();
        {
            QSignalBlocker block(m_cmbRecord);
            m_cmbRecord->setCurrentIndex(kBestForIterItem);
        }
        ShowRecord(kBestForIterItem);
        m_slideCounter = 0;
        SetStatus(0, Q(MsgRepeat));
        return;
    }
    {
        QSignalBlocker block(m_cmbRecord);
        m_cmbRecord->setCurrentIndex(m_slideCounter);
    }
    ShowRecord(m_slideCounter);
    if (m_slideCounter == 0) {
        m_slideTimer.start(m_slideInterval);
    }
    ++m_slideCounter;
}

void CMyrvexDlg::OnSlideShowTimer() {
    SlideShowStep();
}

// ---------------------------------------------------------------------------------------------
// Run, Step, Stop, Cancel Run

void CMyrvexDlg::OnRun() {
    m_slideTimer.stop();
    m_slideCounter = 0;
    m_engine->SetAlgorithm(m_alg.get());
    m_engine->Run();
}

void CMyrvexDlg::OnStep() {
    m_slideTimer.stop();
    m_slideCounter = 0;
    m_engine->SetAlgorithm(m_alg.get());
    m_engine->Step();
}

void CMyrvexDlg::OnStopToggled(bool checked) {
    m_engine->OnStopBox(checked);
}

void CMyrvexDlg::OnCancelRun() {
    m_engine->CancelRun();
}

void CMyrvexDlg::PostRunNotify(int32_t code, int32_t index) {
    QMetaObject::invokeMethod(
        this, [this, code, index] { Guard([&] { OnRunNotify(code, index); }); }, Qt::QueuedConnection);
}

void CMyrvexDlg::OnRunNotify(int32_t code, int32_t index) {
    m_engine->OnRunNotify(code, index);
}

void CMyrvexDlg::ShutdownRun() {
    if (m_engine) {
        m_engine->Shutdown();
    }
    m_clockTimer.stop();
    m_slideTimer.stop();
}

void CMyrvexDlg::OnClockTimer() {
    m_engine->OnClockTick();
}

// ---------------------------------------------------------------------------------------------
// What the run engine asks of the window

void CMyrvexDlg::SetStatusText(int32_t part, const std::string& text) {
    if (part >= 0 && part < 4) {
        SetStatus(part, Q(text));
    }
}

void CMyrvexDlg::SetStopBox(bool checked, const std::string& caption) {
    QSignalBlocker block(m_btnStop);
    m_btnStop->setChecked(checked);
    m_btnStop->setText(Q(caption));
}

void CMyrvexDlg::ShowMessage(const std::string& text, BoxKind kind) {
    const QMessageBox::Icon icon = kind == BoxKind::Error         ? QMessageBox::Critical
                                   : kind == BoxKind::Information ? QMessageBox::Information
                                                                  : QMessageBox::NoIcon;
    MessageBox(icon, Q(text));
}

void CMyrvexDlg::SetProgressRange(int32_t lo, int32_t hi) {
    m_progress->setRange(lo, std::max(lo + 1, hi));
}

void CMyrvexDlg::SetProgressPos(int32_t pos) {
    // The bar paints itself at once when its value changes; during a run that would keep the
    // waiting worker waiting, so it follows with the charts.
    m_progressPos = pos;
    if (GetRunState() == RS_RUNNING) {
        if (!m_chartsRedraw.isActive()) {
            m_chartsRedraw.start();
        }
    } else {
        m_progress->setValue(pos);
    }
}

void CMyrvexDlg::StartClockTimer() {
    m_clockTimer.start();
}

void CMyrvexDlg::StopClockTimer() {
    m_clockTimer.stop();
}

void CMyrvexDlg::OnRunStarting(bool stepping) {
    m_cmbRecord->setEnabled(true);
    for (int c : {ID_OPTIONS_SYMMETRICAL, ID_OPTIONS_MUTATIONS, ID_OPTIONS_RESET, ID_OPTIONS_SETSTATISTICS}) {
        MenuAction(c)->setEnabled(false);
    }
    for (int c : {ID_OPTIONS_SAVECITIES, ID_OPTIONS_SAVEGRAPH, ID_OPTIONS_SAVECOLANTS, ID_OPTIONS_SAVECHARTS,
                  ID_OPTIONS_VIEWCHARTS}) {
        MenuAction(c)->setEnabled(true);
    }
    if (stepping) {
        EnableSettings(false, false);
    }
}

void CMyrvexDlg::OnWorkerEnded(bool symMut) {
    MenuAction(ID_OPTIONS_MUTATIONS)->setEnabled(true);
    MenuAction(ID_OPTIONS_RESET)->setEnabled(true);
    MenuAction(ID_OPTIONS_SETSTATISTICS)->setEnabled(true);
    if (symMut) {
        MenuAction(ID_OPTIONS_SYMMETRICAL)->setEnabled(true);
    }
}

void CMyrvexDlg::EnableCitiesGeneration(bool enable) {
    m_cmbGen->setEnabled(enable);
}

void CMyrvexDlg::ShowBestOfIteration() {
    {
        QSignalBlocker block(m_cmbRecord);
        m_cmbRecord->setCurrentIndex(kBestForIterItem);
    }
    ShowRecord(kBestForIterItem, false);
    // The map is drawn with the charts, at most every 100 ms: a pause of the worker must never
    // wait behind a paint.
    if (!m_chartsRedraw.isActive()) {
        m_chartsRedraw.start();
    }
}

void CMyrvexDlg::ChartsRefreshed() {
    // A run refreshes far more often than anyone can watch; the worker must not wait behind
    // paints of long charts, so they are drawn at most every 100 ms.
    if (!m_chartsRedraw.isActive()) {
        m_chartsRedraw.start();
    }
}

void CMyrvexDlg::RunPendingAction(int32_t action) {
    switch (action) {
    case PA_VIEW_CHARTS:
        ShowChartsWindow();
        break;
    case PA_SAVE_CHARTS:
        SaveCharts();
        break;
    case PA_SAVE_ANTS:
        SaveColonyAnts();
        break;
    case PA_SAVE_GRAPH:
        SaveGraph();
        break;
    case PA_SAVE_CONFIG:
        SaveConfiguration();
        break;
    case PA_SNAPSHOT_SETTINGS:
        ShowSnapshotSettings();
        break;
    case PA_SNAPSHOT:
        ShowSnapshot();
        break;
    case PA_PRINT_REPORT:
        PrintReport();
        break;
    default:
        break;
    }
}

void CMyrvexDlg::EnableControlsForState(int32_t state) {
    EnableControls(state);
}

// ---------------------------------------------------------------------------------------------
// Options menu

void CMyrvexDlg::OnEditOptions() {
    if (m_alg == nullptr) {
        throw std::invalid_argument("Edit Ant Options without an algorithm");
    }
    if (m_alg->EditParams() == kDialogOk) {
        m_resAlg->SetText(Q(m_alg->GetStatusText()));
    }
}

void CMyrvexDlg::OnOptionsCommand(int command) {
    switch (command) {
    case ID_OPTIONS_SYMMETRICAL:
        break; // the action toggles its own check mark
    case ID_OPTIONS_SAVECITIES:
        SaveCities();
        break;
    case ID_OPTIONS_SAVEGRAPH:
        m_engine->DeferOrRun(PA_SAVE_GRAPH);
        break;
    case ID_OPTIONS_SAVECONFIG:
        m_engine->DeferOrRun(PA_SAVE_CONFIG);
        break;
    case ID_OPTIONS_SAVECOLANTS:
        m_engine->DeferOrRun(PA_SAVE_ANTS);
        break;
    case ID_OPTIONS_SAVECHARTS:
        if (m_colony.Curr_Epoch - m_colony.Init_Epoch < 3) {
            MessageBox(QMessageBox::NoIcon, Q(MsgNotEnoughChartData));
            break;
        }
        m_engine->DeferOrRun(PA_SAVE_CHARTS);
        break;
    case ID_OPTIONS_PRINTREPORT:
        if (m_colony.Curr_Epoch < 1) {
            MessageBox(QMessageBox::Critical, Q(MsgNoReportData));
            break;
        }
        m_engine->DeferOrRun(PA_PRINT_REPORT);
        break;
    case ID_OPTIONS_RESET:
        ShowResetDialog();
        break;
    case ID_OPTIONS_MUTATIONS:
        ShowMutationsDialog();
        break;
    case ID_OPTIONS_SETSTATISTICS:
        ShowStatisticsDialog();
        break;
    case ID_OPTIONS_VIEWCHARTS:
        m_engine->DeferOrRun(PA_VIEW_CHARTS);
        break;
    case ID_OPTIONS_SNAPSHOTSETTINGS:
        m_engine->DeferOrRun(PA_SNAPSHOT_SETTINGS);
        break;
    case ID_OPTIONS_VIEWSNAPSHOT:
        ViewSnapshot();
        break;
    default:
        break;
    }
}

void CMyrvexDlg::NotYet(const QString& what) {
    MessageBox(QMessageBox::Information, what + QStringLiteral(" comes in a later version of Myrvex."));
}

CDlgRst& CMyrvexDlg::ResetDialog() {
    if (m_pDlgRst == nullptr) {
        // The threshold is bounded by the cities the next Apply builds, read at every opening.
        m_pDlgRst = new CDlgRst(this, [this] { return static_cast<int32_t>(m_sldCitiesNum->GetValue()); });
        m_pDlgRst->setObjectName(QStringLiteral("dlgRst"));
    }
    return *m_pDlgRst;
}

void CMyrvexDlg::ShowSettingsSummary() {
    SetStatus(1, Q(MutationText(true)));
    SetStatus(2, Q(ResetText(true)));
}

void CMyrvexDlg::ResetQuestion() {
    AskForReset(this, ResetDialog());
}

void CMyrvexDlg::ShowResetDialog() {
    // The worker reads these settings without a lock: they change only while no run exists.
    if (HasWorker()) {
        return;
    }
    if (ResetDialog().DoModal() == kDialogOk) {
        ShowSettingsSummary();
    }
}

void CMyrvexDlg::ShowMutationsDialog() {
    if (HasWorker()) {
        return;
    }
    if (m_pDlgMut == nullptr) {
        m_pDlgMut = new CDlgMut(this);
        m_pDlgMut->setObjectName(QStringLiteral("dlgMut"));
    }
    if (m_pDlgMut->DoModal() == kDialogOk) {
        ShowSettingsSummary();
    }
}

void CMyrvexDlg::ShowStatisticsDialog() {
    if (HasWorker()) {
        return;
    }
    if (m_pDlgRes == nullptr) {
        m_pDlgRes = new CDlgRes(this);
        m_pDlgRes->setObjectName(QStringLiteral("dlgRes"));
    }
    // The new mask and threshold take effect with the next Apply.
    m_pDlgRes->DoModal();
}

void CMyrvexDlg::ShowChartsWindow() {
    if (m_pDlgCharts == nullptr) {
        m_pDlgCharts = new CDlgCharts(this);
        m_pDlgCharts->setObjectName(QStringLiteral("dlgCharts"));
        m_pDlgCharts->Container()->SetMessageHandler(
            [this](QMessageBox::Icon icon, const QString& text) { MessageBox(icon, text); });
        m_pDlgCharts->ViewCharts(*m_charts);
        // Its place right of a wide main window may lie past the screen's edge.
        KeepOnScreen(m_pDlgCharts);
        return;
    }
    m_pDlgCharts->ViewCharts(*m_charts);
}

void CMyrvexDlg::ShowSnapshotSettings() {
    NotYet(QStringLiteral("The graph snapshot settings"));
}

void CMyrvexDlg::ShowSnapshot() {
    NotYet(QStringLiteral("The graph snapshot"));
}

void CMyrvexDlg::ViewSnapshot() {
    NotYet(QStringLiteral("The graph snapshot window"));
}

void CMyrvexDlg::SaveCities() {
    NotYet(QStringLiteral("Saving cities"));
}

void CMyrvexDlg::SaveGraph() {
    NotYet(QStringLiteral("Saving the graph"));
}

void CMyrvexDlg::SaveConfiguration() {
    NotYet(QStringLiteral("Saving the configuration"));
}

void CMyrvexDlg::SaveColonyAnts() {
    NotYet(QStringLiteral("Saving the colony ants"));
}

void CMyrvexDlg::SaveCharts() {
    NotYet(QStringLiteral("Saving the charts"));
}

void CMyrvexDlg::PrintReport() {
    NotYet(QStringLiteral("Printing the report"));
}

bool CMyrvexDlg::LoadCities() {
    NotYet(QStringLiteral("Loading cities"));
    return false;
}

bool CMyrvexDlg::LoadConfiguration() {
    NotYet(QStringLiteral("Loading a configuration"));
    return false;
}

bool CMyrvexDlg::LoadGraph() {
    NotYet(QStringLiteral("Loading a graph"));
    return false;
}

// ---------------------------------------------------------------------------------------------
// Window

void CMyrvexDlg::OnAbout() {
    QMessageBox::about(this, QStringLiteral("About Myrvex"), QStringLiteral("Myrvex, Version 1.0.0"));
}

void CMyrvexDlg::contextMenuEvent(QContextMenuEvent* event) {
    // Stands in for the system menu's "About" entry.
    QMenu menu(this);
    QAction* about = menu.addAction(QStringLiteral("&About Myrvex..."));
    if (menu.exec(event->globalPos()) == about) {
        OnAbout();
    }
}

void CMyrvexDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The map is as tall as the window allows and square; the charts take the rest of the width.
    const int available = m_mapHolder->height();
    const int room = width() - m_rightLayout->minimumSize().width() - 30;
    const int side = std::clamp(std::min(available, room), 300, std::max(300, width() * 60 / 100));
    if (m_mapHolder->width() != side) {
        m_mapHolder->setFixedWidth(side);
    }
}

void CMyrvexDlg::closeEvent(QCloseEvent* event) {
    ShutdownRun();
    QDialog::closeEvent(event);
}

void CMyrvexDlg::done(int result) {
    ShutdownRun();
    m_stats.Release();
    QDialog::done(result);
}
