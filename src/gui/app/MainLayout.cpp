/*
 * Builds the main window's controls, arranges them and gives them their first contents. Build
 * creates the widgets and the menu and returns pointers to them in a CMainControls, while Qt's
 * parent objects own them. InitContents works on that result, setting ranges, list entries and the
 * first menu state. FitMap shares the width between the square map and the column at its right,
 * and Room and StartSize limit the window to its screen.
 */
#include "app/MainLayout.h"

#include "controls/label/CElidedLabel.h"
#include "app/RunStateTable.h"
#include "commands/FileCommandTable.h"
#include "controls/chart/CChartContainer.h"
#include "controls/slider/CSliderGdiCtrlT.h"
#include "params/ParamTables.h"
#include "res/MyrvexDlgRes.h"
#include "run/CRunEngine.h"
#include "views/CCitiesChart.h"
#include "views/CStCities.h"
#include "views/CStRes.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using SliderGdi::CSliderGdiCtrl;
using SliderGdi::CSliderGdiCtrlT;

namespace {

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

/** Keeps its one child square, as large as fits, at the top left. It asks for the side the window
 *  gives the map but may be squeezed down to its minimum: the window can always get narrower. */
class CSquareHolder : public QWidget {
public:
    explicit CSquareHolder(QWidget* parent) : QWidget(parent) {}
    void SetChild(QWidget* child) {
        m_child = child;
    }
    void SetSide(int side) {
        // FitMap may pass the same side again and again; updateGeometry asks for a new layout
        // pass, so it is called only for a real change.
        if (side != m_side) {
            m_side = side;
            setMaximumWidth(side);
            updateGeometry();
        }
    }
    QSize sizeHint() const override {
        return {m_side, m_side};
    }
    // The layout may squeeze the holder from its preferred side down to the minimum set in Build,
    // 300 by 300.
    QSize minimumSizeHint() const override {
        return minimumSize();
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (m_child != nullptr) {
            // The square stands at the left edge, centred vertically: in a holder of 500 by 700
            // the side is 500 and the child's top is at 100.
            const int side = std::min(width(), height());
            m_child->setGeometry(0, (height() - side) / 2, side, side);
        }
    }

private:
    QWidget* m_child = nullptr;
    // The preferred side until FitMap sets another one; it equals the minimum size.
    int m_side = 300;
};

/** Lays every child over the whole area: the start-cities chart lies exactly on the charts. */
class CStackedArea : public QWidget {
public:
    explicit CStackedArea(QWidget* parent) : QWidget(parent) {}

protected:
    void resizeEvent(QResizeEvent*) override {
        // No layout manages this area, so children get their place only when it is resized.
        // Children that are not widgets are passed over.
        for (QObject* o : children()) {
            if (auto* w = qobject_cast<QWidget*>(o)) {
                w->setGeometry(rect());
            }
        }
    }
};

// The position in this list is the record number that CRecordList::Show takes: 0 to 9 are the
// ants, 10 is BestForIter and 14 is WorstToDate. The last entry, at 15, is no record but starts
// the slide show. Reordering the texts would pair them with the wrong records.
const char* const kRecordItems[] = {
    "Ant 0", "Ant 1", "Ant 2",       "Ant 3",      "Ant 4",      "Ant 5",        "Ant 6",       "Ant 7",
    "Ant 8", "Ant 9", "BestForIter", "BestToDate", "Best (Rst)", "WorstForIter", "WorstToDate", "Slide Show"};

/** The "Options..." menu in its order; each action carries its command number. An entry of a
 *  group stands for the file commands of that group, in the order of their table. */
struct MenuItem {
    int command;
    const char* text;
    // For a group, the separator goes before its first file command only.
    bool separatorBefore;
    FileMenuGroup group = FileMenuGroup::None;
};
// A group's row has command 0 and no text, since both come from the file command table. In the
// texts "&&" shows one ampersand, a single one marks the access key, and what follows the tab is
// only displayed in the shortcut column.
const MenuItem kMenuItems[] = {
    {ID_OPTIONS_SYMMETRICAL, "Symmetrical Paths", false},
    {0, nullptr, true, FileMenuGroup::Save},
    {ID_OPTIONS_PRINTREPORT, "Print Report", false},
    {0, nullptr, true, FileMenuGroup::Exchange},
    {ID_OPTIONS_RESET, "Reset", true},
    {ID_OPTIONS_MUTATIONS, "Mutations", false},
    {ID_OPTIONS_SETSTATISTICS, "Set Statistics && Charts", true},
    {ID_OPTIONS_VIEWCHARTS, "View Charts", false},
    {ID_OPTIONS_SNAPSHOTSETTINGS, "Graph Snapshot Settings", true},
    {ID_OPTIONS_VIEWSNAPSHOT, "View Graph Snapshot", false},
    {ID_OPTIONS_RANDOMSEED, "Random Seed...", true},
    {ID_OPTIONS_RUNSPEED, "Run Speed...", false},
    {ID_OPTIONS_RESEARCH, "Research Options...", false},
    {ID_OPTIONS_COPYCMDLINE, "Copy Command Line", false},
    {ID_OPTIONS_SAVEMAPIMAGE, "Save Map As Image...", false},
    // F1 opens it too (a shortcut of the window).
    {IDM_ABOUTBOX, "&About Myrvex...\tF1", true},
};

QMenu* BuildOptionsMenu(QDialog* window) {
    auto* menu = new QMenu(QStringLiteral("Options"), window);
    menu->setObjectName(QStringLiteral("menuOptions"));
    auto add = [menu](int command, const char* text, bool separatorBefore) {
        if (separatorBefore) {
            menu->addSeparator();
        }
        QAction* a = menu->addAction(Q(text));
        // MenuAction finds an action by this number, whatever its text or place in the menu.
        a->setData(command);
        a->setObjectName(QStringLiteral("action%1").arg(command));
        if (command == ID_OPTIONS_SYMMETRICAL) {
            a->setCheckable(true);
        }
    };
    for (const MenuItem& item : kMenuItems) {
        if (item.group == FileMenuGroup::None) {
            add(item.command, item.text, item.separatorBefore);
            continue;
        }
        // Cleared only when a file command has been added, so the separator lands before the first
        // match even if other groups come earlier in the table, and a group without commands
        // leaves no separator behind.
        bool first = true;
        for (const FileCommandDef& file : FileCommandTable::All()) {
            if (file.Group == item.group) {
                add(file.Command, file.Text, first && item.separatorBefore);
                first = false;
            }
        }
    }
    return menu;
}

} // namespace

// The order is that of the generation list, which InitContents fills from here by index.
const char* const MainLayout::kGenItems[kGenItemCount] = {
    "Automatic placement",          "Random placement",     "Manual placement", "Load Cities From File",
    "Load Configuration From File", "Load Graph From File", "Use existing map"};

QAction* CMainControls::MenuAction(int command) const {
    for (QAction* a : optionsMenu->actions()) {
        // A separator carries no data, and an empty QVariant reads as 0, so separators are passed
        // over explicitly. An unknown number gives null.
        if (!a->isSeparator() && a->data().toInt() == command) {
            return a;
        }
    }
    return nullptr;
}

// Each number must belong to a command in the menu, since the action found is used directly.
void CMainControls::EnableMenu(std::initializer_list<int> commands, bool enable) const {
    for (int c : commands) {
        MenuAction(c)->setEnabled(enable);
    }
}

void CMainControls::SetStatus(int part, const QString& text) const {
    QString line = text;
    // A line break left at the end would give the label a second, empty line.
    while (line.endsWith(QLatin1Char('\n'))) {
        line.chop(1);
    }
    // part must lie in 0 to 3; CRunViewAdapter::SetStatusText checks this before it calls.
    QLabel* label = statusParts[static_cast<size_t>(part)];
    label->setText(line);
    // A text longer than its part is cut at the part's edge; all of it shows on hovering.
    const bool cut = label->fontMetrics().horizontalAdvance(line) > label->contentsRect().width();
    // The empty string also removes the tooltip that an earlier, longer text left behind.
    label->setToolTip(cut ? line : QString());
}

CMainControls MainLayout::Build(QDialog* window) {
    CMainControls c;
    // The sliders differ in their value type: double for alpha, beta and evaporation, float for
    // the extent, int for the two counts. The common steps need only the base class, so one lambda
    // serves them all.
    auto makeSlider = [](CSliderGdiCtrl* s, int id, const char* name, const ParamDef& p) {
        s->setObjectName(QString::fromLatin1(name));
        s->SetCtrlID(id);
        s->SetCaption(Q(p.Caption));
        s->setMinimumSize(150, 34);
        // With a fixed height the sliders leave any extra height of the column to the chart area.
        s->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return s;
    };
    c.sldAlpha = makeSlider(new CSliderGdiCtrlT<double>(window), IDC_SLIDER_ALPHA, "sliderAlpha", Params::Alpha);
    c.sldBeta = makeSlider(new CSliderGdiCtrlT<double>(window), IDC_SLIDER_BETA, "sliderBeta", Params::Beta);
    c.sldEvap = makeSlider(new CSliderGdiCtrlT<double>(window), IDC_SLIDER_EVAP, "sliderEvap", Params::Evap);
    c.sldExtent =
        makeSlider(new CSliderGdiCtrlT<float>(window), IDC_SLIDER_EXTENT, "sliderExtent", Params::CitiesExtent);
    c.sldCitiesNum =
        makeSlider(new CSliderGdiCtrlT<int>(window), IDC_SLIDER_CITIES_NUM, "sliderCitiesNum", Params::CitiesNum);
    c.sldMaxTests =
        makeSlider(new CSliderGdiCtrlT<int>(window), IDC_SLIDER_MAX_TESTS, "sliderMaxTests", Params::MaxTests);

    c.cmbAlg = new QComboBox(window);
    c.cmbAlg->setObjectName(QStringLiteral("comboAlg"));
    c.cmbGen = new QComboBox(window);
    c.cmbGen->setObjectName(QStringLiteral("comboCitiesGen"));
    c.cmbRecord = new QComboBox(window);
    c.cmbRecord->setObjectName(QStringLiteral("comboRecord"));
    c.cmbRecord->setMinimumWidth(130);

    auto makeButton = [window](const char* text, const char* name) {
        auto* b = new QPushButton(Q(text), window);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default, so Enter could press one of them; switching
        // this off keeps Enter from setting off a command.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    c.btnEdit = makeButton("Edit Ant Options", "btnEditOptions");
    c.btnApply = makeButton("Apply", "btnApply");
    c.btnRun = makeButton("Run", "btnRun");
    c.btnStep = makeButton("Step", "btnStep");
    c.btnStop = makeButton("Stop", "checkStop");
    // The checked state means stopped, which is why MainKeys tests it to tell a stop from a
    // resume.
    c.btnStop->setCheckable(true);
    c.btnCancelRun = makeButton("Cancel Run", "btnCancelRun");
    c.btnOptions = makeButton("Options...", "btnOptions");
    c.btnOptions->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(240, 248, 255); }"));

    auto* mapHolder = new CSquareHolder(window);
    mapHolder->setObjectName(QStringLiteral("mapHolder"));
    c.mapHolder = mapHolder;
    c.map = new CStCities(mapHolder);
    c.map->setObjectName(QStringLiteral("stCities"));
    mapHolder->SetChild(c.map);
    mapHolder->setMinimumSize(300, 300);
    // The holder's size hint is its greatest width, so spare width goes to the right column.
    mapHolder->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);

    auto* chartArea = new CStackedArea(window);
    chartArea->setObjectName(QStringLiteral("chartArea"));
    c.chartArea = chartArea;
    c.charts = new CChartContainer(chartArea);
    // CWindowMemory looks the charts up by this name; under another name the axis values switch
    // would no longer be kept.
    c.charts->setObjectName(QStringLiteral("chartContainer"));
    c.charts->OfferCsvExport(true);
    c.charts->OfferAxisValues(true);
    // Created after the charts in the same parent, so it lies above them in the stack.
    c.citiesChart = new CCitiesChart(chartArea);
    c.citiesChart->setObjectName(QStringLiteral("citiesChart"));
    // The lambda copies the chart's pointer because c is local to this function. The bars are read
    // when the lambda is called, not now.
    c.charts->OfferStartCitiesCsv([chart = c.citiesChart] {
        std::vector<int64_t> counts;
        for (const CCitiesChart::Bar& bar : chart->GetBars()) {
            // Bar heights are floating-point numbers; rounding gives the whole counts the export
            // takes.
            counts.push_back(std::llround(bar.second));
        }
        return counts;
    });
    chartArea->setMinimumSize(360, 220);
    chartArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    c.resRecord = new CStRes(window);
    c.resRecord->setObjectName(QStringLiteral("stRecord"));
    c.resRecord->setFixedHeight(24);
    c.resAlg = new CStRes(window);
    c.resAlg->setObjectName(QStringLiteral("stAlgStatus"));
    c.resAlg->setFixedHeight(24);

    c.progress = new QProgressBar(window);
    c.progress->setObjectName(QStringLiteral("progress"));
    c.progress->setTextVisible(false);
    c.progress->setMaximumHeight(14);

    c.statusBar = new QStatusBar(window);
    c.statusBar->setObjectName(QStringLiteral("statusBar"));
    c.statusBar->setSizeGripEnabled(false);
    c.statusBar->setStyleSheet(QStringLiteral("QStatusBar { background-color: rgb(240, 248, 255); }"
                                              "QStatusBar::item { border: 1px solid rgb(160, 160, 160); }"));
    // Parts 0 to 2 keep their widths whatever they show, so a long text never moves the others: the
    // classic widths, or wider where this platform's font needs it for the texts they show.
    const int widths[4] = {260, 140, 130, 0};
    // One long text for each fixed part, used to measure the font. The last part has no fixed
    // width and takes the space left over.
    const char* const widest[4] = {CRunEngine::StatusResetEnd, "Mutations not enabled", "Restart enabled", ""};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(c.statusBar);
        label->setObjectName(QStringLiteral("status%1").arg(i));
        label->setContentsMargins(4, 0, 4, 0);
        if (widths[i] > 0) {
            // The left and right margins use 8 of the 16 extra pixels. A text 250 wide needs 266,
            // so the first part becomes 266 wide instead of 260.
            const int needed = label->fontMetrics().horizontalAdvance(Q(widest[i])) + 16;
            label->setFixedWidth(std::max(widths[i], needed));
            c.statusBar->addWidget(label);
        } else {
            c.statusBar->addWidget(label, 1);
        }
        c.statusParts[static_cast<size_t>(i)] = label;
    }
    c.statusSeed = new QLabel(c.statusBar);
    c.statusSeed->setObjectName(QStringLiteral("statusSeed"));
    c.statusSeed->setContentsMargins(4, 0, 4, 0);
    // A permanent widget sits at the right end, where the status bar's temporary messages do not
    // cover it.
    c.statusBar->addPermanentWidget(c.statusSeed);
    // Shown only while research options are in use.
    c.statusResearch = new CElidedLabel(c.statusBar);
    c.statusResearch->setObjectName(QStringLiteral("statusResearch"));
    c.statusResearch->setContentsMargins(4, 0, 4, 0);
    c.statusResearch->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
    c.statusResearch->hide();
    c.statusBar->addPermanentWidget(c.statusResearch);

    // Settings: the six sliders in two rows.
    auto* sliders = new QGridLayout;
    sliders->setHorizontalSpacing(8);
    sliders->setVerticalSpacing(4);
    sliders->addWidget(c.sldAlpha, 0, 0);
    sliders->addWidget(c.sldBeta, 0, 1);
    sliders->addWidget(c.sldEvap, 0, 2);
    sliders->addWidget(c.sldExtent, 1, 0);
    sliders->addWidget(c.sldCitiesNum, 1, 1);
    sliders->addWidget(c.sldMaxTests, 1, 2);

    auto* algGroup = new QGroupBox(QStringLiteral("Algorithm"), window);
    algGroup->setObjectName(QStringLiteral("groupAlgorithm"));
    auto* algLayout = new QHBoxLayout(algGroup);
    algLayout->addWidget(c.cmbAlg, 1);
    algLayout->addWidget(c.btnEdit);
    auto* citiesGroup = new QGroupBox(QStringLiteral("Cities"), window);
    citiesGroup->setObjectName(QStringLiteral("groupCities"));
    auto* citiesLayout = new QHBoxLayout(citiesGroup);
    auto* genLabel = new QLabel(QStringLiteral("Method of Genetation"), citiesGroup);
    citiesLayout->addWidget(genLabel);
    citiesLayout->addWidget(c.cmbGen, 1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(algGroup, 1);
    lists->addWidget(citiesGroup, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(c.btnApply);
    buttons->addWidget(c.btnRun);
    buttons->addWidget(c.btnStep);
    buttons->addWidget(c.btnStop);
    buttons->addWidget(c.btnCancelRun);
    buttons->addStretch(1);
    buttons->addWidget(c.btnOptions);

    auto* record = new QHBoxLayout;
    record->addWidget(c.cmbRecord);
    record->addWidget(c.resRecord, 1);

    auto* right = new QVBoxLayout;
    right->addLayout(sliders);
    right->addLayout(lists);
    right->addWidget(c.resAlg);
    // The only stretch in this column, so the charts take the height the other rows leave.
    right->addWidget(chartArea, 1);
    right->addLayout(record);
    right->addLayout(buttons);
    right->addWidget(c.progress);
    // FitMap reads this layout's minimum width to learn how much the map may take.
    c.rightLayout = right;

    auto* top = new QHBoxLayout;
    top->addWidget(mapHolder);
    top->addLayout(right, 1);

    auto* root = new QVBoxLayout(window);
    root->setContentsMargins(8, 8, 8, 0);
    root->addLayout(top, 1);
    root->addWidget(c.statusBar);

    c.optionsMenu = BuildOptionsMenu(window);
    // The button keeps the command picked; the window's handler acts on it.
    c.btnOptions->setMenu(c.optionsMenu);
    return c;
}

void MainLayout::InitContents(const CMainControls& c) {
    QSignalBlocker blockStop(c.btnStop);
    c.btnStop->setChecked(false);

    const std::pair<CSliderGdiCtrl*, const ParamDef*> sliders[] = {
        {c.sldAlpha, &Params::Alpha},         {c.sldBeta, &Params::Beta},           {c.sldEvap, &Params::Evap},
        {c.sldExtent, &Params::CitiesExtent}, {c.sldCitiesNum, &Params::CitiesNum}, {c.sldMaxTests, &Params::MaxTests},
    };
    for (const auto& [slider, p] : sliders) {
        // The same ParamDef gives the limits, the precision and the default value.
        slider->SetRange(p->Precision, p->Lo, p->Hi, Params::Default(*p));
    }

    {
        // The first item added to an empty combo box moves its index from -1 to 0 and emits a
        // signal; no handler should see a list that is half filled.
        QSignalBlocker blockGen(c.cmbGen);
        QSignalBlocker blockRecord(c.cmbRecord);
        // Stops before the last entry, so "Use existing map" is not offered at start-up.
        for (int i = 0; i < kGenItemCount - 1; ++i) {
            c.cmbGen->addItem(Q(kGenItems[i]));
        }
        // Index 1 is "Random placement".
        c.cmbGen->setCurrentIndex(1);
        for (const char* item : kRecordItems) {
            c.cmbRecord->addItem(Q(item));
        }
        c.cmbRecord->setCurrentIndex(kBestForIterItem);
    }
    // There is no record to choose before a run; CRunViewAdapter::OnRunStarting enables the list.
    c.cmbRecord->setEnabled(false);

    c.MenuAction(ID_OPTIONS_SYMMETRICAL)->setChecked(false);
    RunStateTable::ApplyMenuMoment(c, RunStateTable::MenuMoment::StartUp);
}

// CWindowMemory limits a restored window by the same rule. A work area of 1920 by 1040 leaves 1904
// by 1000; one no more than 16 wide or 40 high gives an empty size, which callers have to expect.
QSize MainLayout::Room(const QRect& work) {
    return QSize(work.width() - 16, work.height() - 40);
}

// Width and height are limited separately: a work area of 1366 by 728 gives a window of 1350 by
// 688.
QSize MainLayout::StartSize(const QRect& work) {
    // The whole window stays on a small screen.
    return QSize(1400, 820).boundedTo(Room(work));
}

void MainLayout::FitMap(const CMainControls& c, int windowWidth) {
    // This is the height from the last layout pass, so the holder must have been laid out for the
    // result to fit.
    const int available = c.mapHolder->height();
    const int room = windowWidth - c.rightLayout->minimumSize().width() - 30;
    // The map takes the smaller of height and free width, but at least 300 and at most 60 percent
    // of the window. With a window 1400 wide, a column minimum of 700 and a height of 760, the
    // room is 670 and so is the side. In a window 450 wide 60 percent is only 270; the inner max
    // raises that limit to 300, as std::clamp needs an upper bound no lower than the lower one.
    const int side = std::clamp(std::min(available, room), 300, std::max(300, windowWidth * 60 / 100));
    // The cast holds because Build makes mapHolder a CSquareHolder.
    static_cast<CSquareHolder*>(c.mapHolder)->SetSide(side);
}
