#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/CASTravelBase.h"
#include "engine/CAntPath.h"
#include "engine/CColony.h"
#include "engine/CColonyGraph.h"
#include "engine/CVertex.h"
#include "run/CRunNotifySink.h"
#include "run/CRunView.h"
#include "stats/CStatistics.h"

class QAction;
class QComboBox;
class QLabel;
class QLayout;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QWidget;
class CChartContainer;
class CCitiesChart;
class CDlgCharts;
class CDlgMut;
class CDlgPlacement;
class CDlgRes;
class CDlgRst;
class CStCities;
class CStRes;
class CRunEngine;

namespace SliderGdi {
class CSliderGdiCtrl;
}

/**
 * The main window: the settings, the algorithm and cities lists, the city map, the charts with the
 * start-cities chart over them, the record list, the run buttons and the status bar. It owns the
 * cities, the city graph, the colony, the current algorithm, the statistics and the run's worker.
 *
 * Every message box goes through MessageBox, which tests can replace. No exception leaves a
 * handler: an error is shown and the window keeps working.
 */
class CMyrvexDlg : public QDialog, public CRunView, public CRunNotifySink {
    Q_OBJECT

public:
    /** Shows a message and returns the button pressed (QMessageBox::StandardButton). */
    using MessageHandler = std::function<int(QMessageBox::Icon icon, const QString& text)>;

    explicit CMyrvexDlg(QWidget* parent = nullptr);
    ~CMyrvexDlg() override;

    /** Every box of the window: with a handler installed the handler answers instead. */
    int MessageBox(QMessageBox::Icon icon, const QString& text);
    void SetMessageHandler(MessageHandler handler) {
        m_messageHandler = std::move(handler);
    }
    /** How long each record of the slide show stays (5000 ms). */
    void SetSlideShowInterval(int ms);

    int GetRunState() const;
    const CColony& Colony() const {
        return m_colony;
    }
    const CitiesTable& Cities() const {
        return m_cities;
    }
    bool HasWorker() const;

    // Texts of the window.
    static constexpr const char* Caption = "Ant Colony Algorithm";
    static constexpr const char* MsgBegin = "To begin select settings and click 'Apply'";
    static constexpr const char* MsgApplied = "Change selection or run/step";
    static constexpr const char* MsgRepeat = "Change selections and/or repeat 'Run'/'Step'";
    static constexpr const char* MsgRunEndedOnReset = "Run ended on rst. Run again/change selections'";
    static constexpr const char* MsgRunning = "Running...";
    static constexpr const char* MsgStepping = "Applying one step";
    static constexpr const char* MsgStepDone = "Resume Run/Make Step or Cancel Run";
    static constexpr const char* MsgStopped = "Stopped by user";
    static constexpr const char* MsgGraphReset = "Graph reset. Continue running...";
    static constexpr const char* MsgSlideShow = "Slide Show";
    static constexpr const char* MsgCanceled = "Run is canceled by user";
    static constexpr const char* MsgPlacement =
        "To move a city drag it in the place with a mouse.\nContinue until all are in place and click OK";
    static constexpr const char* MsgNotEnoughChartData = "Not enough data to save charts.\nNeed at least 3 data points";
    static constexpr const char* MsgNoReportData = "Has no data: Run algorithm first";
    static constexpr const char* MsgEventsFailed = "Can't create events for thread synchronization";

    /** The record line of an ant: epoch, id and travel length. */
    static QString RecordText(int32_t epoch, int32_t id, double travelLength);

    /** Called by the worker: queues the notification to the window's thread, in posting order. */
    void PostRunNotify(int32_t code, int32_t index) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    // Building the window.
    void CreateControls();
    void CreateOptionsMenu();
    QAction* MenuAction(int command) const;
    void InitDialog();

    // Enabling.
    void EnableControls(int state);
    void EnableSettings(bool allButCitySize, bool citySize);
    void SetRunState(int state);

    // Commands.
    void OnApply();
    void DoApply();
    void OnRun();
    void OnStep();
    void OnStopToggled(bool checked);
    void OnCancelRun();
    void OnRunNotify(int32_t code, int32_t index);
    void ShutdownRun();
    void OnEditOptions();
    void OnAlgChanged(int index);
    void OnGenChanged(int index);
    void OnRecordChanged(int index);
    void OnOptionsCommand(int command);
    void OnMapDoubleClicked(QPointF point);
    void OnClockTimer();
    void OnSlideShowTimer();
    void OnAbout();

    // Parts of the commands.
    void StartManualPlacement();
    void EndManualPlacement();
    void EndPlacementMode();
    void ReselectGenType();
    void ShowRecord(int k, bool repaintMap = true);
    void SlideShowStep();
    void SetStatus(int part, const QString& text);

    // What the run engine asks of the window.
    void SetStatusText(int32_t part, const std::string& text) override;
    void SetStopBox(bool checked, const std::string& caption) override;
    void ShowMessage(const std::string& text, BoxKind kind) override;
    void SetProgressRange(int32_t lo, int32_t hi) override;
    void SetProgressPos(int32_t pos) override;
    void StartClockTimer() override;
    void StopClockTimer() override;
    void OnRunStarting(bool stepping) override;
    void OnWorkerEnded(bool symMut) override;
    void EnableCitiesGeneration(bool enable) override;
    void ShowBestOfIteration() override;
    void ChartsRefreshed() override;
    void RunPendingAction(int32_t action) override;
    void EnableControlsForState(int32_t state) override;

    // The option windows: each is made on first use and kept.
    CDlgRst& ResetDialog();
    void ShowSettingsSummary();
    void ResetQuestion();
    void ShowResetDialog();
    void ShowMutationsDialog();
    void ShowStatisticsDialog();
    void ShowChartsWindow();

    // Commands whose windows come from elsewhere: one function each, so each is replaced alone.
    void ShowSnapshotSettings();
    void ShowSnapshot();
    void ViewSnapshot();
    void SaveCities();
    void SaveGraph();
    void SaveConfiguration();
    void SaveColonyAnts();
    void SaveCharts();
    void PrintReport();
    bool LoadCities();
    bool LoadConfiguration();
    bool LoadGraph();
    void NotYet(const QString& what);

    /** Runs a handler; an error it raises is shown instead of reaching the event loop. */
    template <typename F> void Guard(F&& f);

    // Controls.
    SliderGdi::CSliderGdiCtrl* m_sldAlpha = nullptr;
    SliderGdi::CSliderGdiCtrl* m_sldBeta = nullptr;
    SliderGdi::CSliderGdiCtrl* m_sldEvap = nullptr;
    SliderGdi::CSliderGdiCtrl* m_sldExtent = nullptr;
    SliderGdi::CSliderGdiCtrl* m_sldCitiesNum = nullptr;
    SliderGdi::CSliderGdiCtrl* m_sldMaxTests = nullptr;
    QComboBox* m_cmbAlg = nullptr;
    QComboBox* m_cmbGen = nullptr;
    QComboBox* m_cmbRecord = nullptr;
    QWidget* m_mapHolder = nullptr;
    QLayout* m_rightLayout = nullptr;
    CStCities* m_map = nullptr;
    QWidget* m_chartArea = nullptr;
    CChartContainer* m_charts = nullptr;
    CCitiesChart* m_citiesChart = nullptr;
    CStRes* m_resRecord = nullptr;
    CStRes* m_resAlg = nullptr;
    QPushButton* m_btnEdit = nullptr;
    QPushButton* m_btnApply = nullptr;
    QPushButton* m_btnRun = nullptr;
    QPushButton* m_btnStep = nullptr;
    QPushButton* m_btnStop = nullptr;
    QPushButton* m_btnCancelRun = nullptr;
    QPushButton* m_btnOptions = nullptr;
    QMenu* m_optionsMenu = nullptr;
    QProgressBar* m_progress = nullptr;
    QStatusBar* m_statusBar = nullptr;
    std::array<QLabel*, 4> m_statusParts{};
    CDlgPlacement* m_dlgPlacement = nullptr;
    CDlgMut* m_pDlgMut = nullptr;
    CDlgRst* m_pDlgRst = nullptr;
    CDlgRes* m_pDlgRes = nullptr;
    CDlgCharts* m_pDlgCharts = nullptr;
    QTimer m_clockTimer;
    QTimer m_slideTimer;
    QTimer m_chartsRedraw;
    int m_slideInterval = 5000;
    int m_progressPos = 0;
    MessageHandler m_messageHandler;

    // The colony and what it is built from.
    CitiesTable m_cities;
    CColonyGraph m_cityGraph;
    CColony m_colony;
    std::unique_ptr<CASTravelBase> m_alg;
    CStatistics m_stats;
    int32_t m_citiesNum = 0;
    float m_extent = 1.0f;
    float m_mapExtent = 0.0f;
    double m_startPher = 0.5;
    int32_t m_genType = 1;
    bool m_bChartsNew = true;
    int m_prevAlg = 0;

    int m_slideCounter = 0;

    // The run: created once the charts exist, shut down before anything it uses goes.
    std::unique_ptr<CRunEngine> m_engine;
};
