#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "context/AppContext.h"
#include "app/MainLayout.h"
#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "engine/CColonyGraph.h"
#include "engine/CVertex.h"
#include "engine/ColonyApply.h"
#include "files/CChartsFile.h"
#include "stats/CStatistics.h"

class CFileCommands;
class COptionWindows;
class CRunSeed;
class CDlgResearch;
class CExportCommands;
class CPlacementController;
class CRecordList;
class CRunEngine;
class CRunViewAdapter;
class CSnapshots;
class CTsplibCommands;

/**
 * The main window: it owns the cities, the city graph, the colony, the current algorithm, the
 * statistics and the run engine, and dispatches the controls' commands to the pieces that do the
 * work: MainLayout builds the controls, RunStateTable says what each run state enables,
 * CPlacementController does manual placement, CRecordList the record list and slide show,
 * CRunViewAdapter what the run engine asks of the window, COptionWindows the option windows,
 * CSnapshots the graph snapshots.
 *
 * A command that needs the colony goes through the run engine's DeferOrRun, which runs it at once
 * or at the worker's next pause; its entry point is one function here (SaveGraph, PrintReport...).
 *
 * Every message box goes through MessageBox, which tests can replace. No exception leaves a
 * handler: an error is shown and the window keeps working.
 */
class CMyrvexDlg : public QDialog {
    Q_OBJECT

public:
    /** Shows a message and returns the button pressed (QMessageBox::StandardButton). */
    using MessageHandler = std::function<int(QMessageBox::Icon icon, const QString& text)>;

    explicit CMyrvexDlg(QWidget* parent = nullptr);
    ~CMyrvexDlg() override;

    /** Every box of the window: with a handler installed the handler answers instead. The question
     *  before closing answers Save (Save Graph), Cancel, or anything else for Quit. */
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
    CStatistics& Statistics() {
        return m_stats;
    }
    const CitiesTable& Cities() const {
        return m_cities;
    }
    bool HasWorker() const;
    /** The TSPLIB import and export (tests reach them here). */
    CTsplibCommands& TsplibCommands() {
        return *m_tsplib;
    }
    /** The export commands (tests replace their file dialog). */
    CExportCommands& Exports() const {
        return *m_exports;
    }
    CRunSeed& Seed() const {
        return *m_seed;
    }
    /** Options > "Run Speed..." without its dialog (0: full speed). */
    void SetEpochsPerSecond(double perSecond);
    /** The colony's current epoch, read under the colony lock (the worker writes it). */
    int32_t ColonyEpoch() const;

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
    static constexpr const char* MsgCloseRunning = "A run is in progress: quitting ends it.\nSave the graph first?";
    static constexpr const char* MsgCloseUnsaved = "The colony has epochs that are not saved.\nSave the graph first?";

    /** The record line of an ant: epoch, id and travel length. */
    static QString RecordText(int32_t epoch, int32_t id, double travelLength);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void ConnectControls();
    void InitDialog();

    void EnableControls(int state);
    void SetRunState(int state);
    void SetStatus(int part, const QString& text);

    // Handlers of the controls.
    void OnApply();
    void DoApply();
    // The steps of Apply.
    /** What Apply builds the colony from, read from the sliders, the lists and the menu. */
    ColonyApplySettings ApplySettings(int type) const;
    /** Keeps what the colony was built from and shows the numbers the city step settled on. */
    void TakeApplied(const ColonyApplySettings& s, const ColonyApplyResult& r);
    /** The statistics of the mask, with new charts or the loaded colony's. */
    void CreateStatistics();
    /** The progress bar, the status, the record list and the triggers of a colony ready to run. */
    void ReadyToRun();
    /** The menu, the map and the charts of the applied colony. */
    void ShowApplied(int type);
    void OnRun();
    void OnStep();
    void OnAlgChanged(int index);
    void OnGenChanged(int index);
    void OnEditOptions();
    void OnOptionsCommand(int command);
    void OnMapDoubleClicked(QPointF point);
    void OnAbout();
    void ShutdownRun();
    /** Closing while a run is active or epochs are not saved asks first; true to close. */
    bool ConfirmClose();

    void StartManualPlacement();
    void EndManualPlacement();
    void ReselectGenType();

    /** Runs one deferred command (a PendingAction bit), at once or at the worker's pause. */
    void RunPendingAction(int32_t action);

    // Commands whose windows come from elsewhere: one function each, so each is replaced alone.
    void ShowSnapshotSettings();
    void ShowSnapshot();
    void ViewSnapshot();
    void PrintReport();
    /** The selector's load entries (3, 4, 5): load, then Apply at once; false when nothing changed. */
    bool LoadAndApply(int genType);
    void NotYet(const QString& what);
    /** Options > "Copy Command Line": the myrvex-cli command that repeats the current colony. */
    void CopyCommandLine();
    /** Options > "Save Map As Image...": the map as drawn, in an image format of the charts' export. */
    void SaveMapImage();
    /** Options > "Research Options...": not while a worker exists (it reads them without a lock). */
    void ShowResearchOptions();
    /** Shows or hides the status bar's mark of the research options in use. */
    void UpdateResearchMark();

    /** Runs a handler; an error it raises is shown instead of reaching the event loop. */
    template <typename F> void Guard(F&& f);

    CMainControls m_c;
    MessageHandler m_messageHandler;

    // The colony and what it is built from.
    CitiesTable m_cities;
    CColonyGraph m_cityGraph;
    CColony m_colony;
    std::unique_ptr<CASTravelBase> m_alg;
    CStatistics m_stats;
    /** How the chart windows save, load and export their charts. */
    CChartsFileIO m_chartsIO;
    /** How "Edit Ant Options" opens the algorithm's dialog. */
    CASTravelBase::EditHook m_editParams;
    int32_t m_citiesNum = 0;
    float m_extent = 1.0f;
    double m_startPher = 0.5;
    int32_t m_genType = 1;
    bool m_bChartsNew = true;
    int32_t m_savedEpoch = 0; // the colony's epoch on disk: after Apply of a file or Save Graph
    int m_prevAlg = 0;
    // The last good Apply, for the command line that repeats it.
    ColonyApplySettings m_lastApply;
    bool m_applied = false;

    // The pieces; the run engine goes first, before anything it uses.
    std::unique_ptr<CPlacementController> m_placement;
    std::unique_ptr<COptionWindows> m_options;
    std::unique_ptr<CRecordList> m_records;
    std::unique_ptr<CRunViewAdapter> m_runView;
    std::unique_ptr<CFileCommands> m_files;
    std::unique_ptr<CRunEngine> m_engine;
    std::unique_ptr<CSnapshots> m_snapshots;
    std::unique_ptr<CTsplibCommands> m_tsplib;
    std::unique_ptr<CRunSeed> m_seed;
    CDlgResearch* m_dlgResearch = nullptr; // made on first use, owned as a child
    std::unique_ptr<CExportCommands> m_exports;
};
