#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

struct CMainControls;
class CDlgCharts;
class CDlgMut;
class CDlgRes;
class CDlgRst;
class QWidget;

/**
 * The option windows of the main window: "Reset", "Mutations", "Set Statistics && Charts" and the
 * charts window of "View Charts". Each is made on first use and kept. The worker reads the settings
 * the first three change without a lock, so none of them opens while a worker exists.
 */
class COptionWindows {
public:
    struct Hooks {
        std::function<bool()> hasWorker;
        std::function<void(QMessageBox::Icon, const QString&)> message;
    };

    COptionWindows(QWidget* parent, const CMainControls& controls, Hooks hooks);

    void ShowResetDialog();
    void ShowMutationsDialog();
    void ShowStatisticsDialog();
    /** Shows the charts window with a copy of the main charts. */
    void ShowChartsWindow();
    /** Apply empties the charts window and hides it. */
    void ClearChartsWindow();
    /** Apply with the reset statistic while resets are off: asks to enable them. */
    void AskForReset();
    /** The mutation and reset summaries in status bar parts 1 and 2. */
    void ShowSettingsSummary();

private:
    CDlgRst& ResetDialog();

    QWidget* m_parent;
    const CMainControls& m_c;
    Hooks m_hooks;
    CDlgMut* m_dlgMut = nullptr;
    CDlgRst* m_dlgRst = nullptr;
    CDlgRes* m_dlgRes = nullptr;
    CDlgCharts* m_dlgCharts = nullptr;
};
