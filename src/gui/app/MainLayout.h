#pragma once

#include <array>
#include <initializer_list>

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QLayout;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QRect;
class QSize;
class QString;
class QWidget;
class CChartContainer;
class CElidedLabel;
class CCitiesChart;
class CStCities;
class CStRes;

namespace SliderGdi {
class CSliderGdiCtrl;
}

/** The controls of the main window, as the layout builder made them; the window owns them. */
struct CMainControls {
    SliderGdi::CSliderGdiCtrl* sldAlpha = nullptr;
    SliderGdi::CSliderGdiCtrl* sldBeta = nullptr;
    SliderGdi::CSliderGdiCtrl* sldEvap = nullptr;
    SliderGdi::CSliderGdiCtrl* sldExtent = nullptr;
    SliderGdi::CSliderGdiCtrl* sldCitiesNum = nullptr;
    SliderGdi::CSliderGdiCtrl* sldMaxTests = nullptr;
    QComboBox* cmbAlg = nullptr;
    QComboBox* cmbGen = nullptr;
    QComboBox* cmbRecord = nullptr;
    QWidget* mapHolder = nullptr;
    QLayout* rightLayout = nullptr;
    CStCities* map = nullptr;
    QWidget* chartArea = nullptr;
    CChartContainer* charts = nullptr;
    CCitiesChart* citiesChart = nullptr;
    CStRes* resRecord = nullptr;
    CStRes* resAlg = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnRun = nullptr;
    QPushButton* btnStep = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnCancelRun = nullptr;
    QPushButton* btnOptions = nullptr;
    QMenu* optionsMenu = nullptr;
    QProgressBar* progress = nullptr;
    QStatusBar* statusBar = nullptr;
    std::array<QLabel*, 4> statusParts{};
    /** The seed of the current colony, right of the four parts. */
    QLabel* statusSeed = nullptr;
    /** The mark that the colony runs with research options, right of the seed. */
    CElidedLabel* statusResearch = nullptr;

    /** The options menu's action of a command (ID_OPTIONS_...), or nullptr. */
    QAction* MenuAction(int command) const;
    /** Enables (or disables) the menu actions of the commands. */
    void EnableMenu(std::initializer_list<int> commands, bool enable) const;
    /** One line of a status bar part: the summaries end with a line break. */
    void SetStatus(int part, const QString& text) const;
};

/**
 * Builds the main window's controls and layout: the six sliders, the algorithm and cities lists,
 * the square map on the left, the charts with the start-cities chart over them, the record list,
 * the run buttons, the "Options..." menu and the status bar. Nothing here acts on a command.
 */
namespace MainLayout {

/** Creates every control as a child of the window and lays them out. */
CMainControls Build(QDialog* window);
/** The start-up contents: slider ranges and defaults, list items, the menu's start states. */
void InitContents(const CMainControls& c);
/** The largest window that stays whole on a work area, with room for the frame and title bar. */
QSize Room(const QRect& work);
/** The window's first size: 1400 x 820, or less on a screen whose work area is smaller. */
QSize StartSize(const QRect& work);
/** The map stays square and as tall as the window allows; the charts take the rest of the width. */
void FitMap(const CMainControls& c, int windowWidth);

/** The generation list's items; the last one is added by the first Apply. */
inline constexpr int kGenItemCount = 7;
extern const char* const kGenItems[kGenItemCount];
inline constexpr int kSlideShowItem = 15;
inline constexpr int kBestForIterItem = 10;

} // namespace MainLayout
