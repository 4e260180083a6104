#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "engine/CColonyGraph.h"
#include "commands/FileCommandTable.h"
#include "engine/CVertex.h"
#include "files/FileResult.h"

class QAction;
class QComboBox;
class QWidget;
class CChartContainer;
class CCitiesChart;
class CStRes;

namespace SliderGdi {
class CSliderGdiCtrl;
}

/** What a save or open dialog is asked to show. */
struct FileDialogRequest {
    bool Save = true;
    QString Title;
    QString Folder; ///< where the dialog starts
    QString Filter; ///< e.g. "Xml Files (*.xml)"
    QString DefaultSuffix = QStringLiteral("xml");
};

/** Stands in for the file dialogs: returns the chosen path, empty for Cancel. */
using FileDialogHook = std::function<QString(const FileDialogRequest&)>;

/**
 * What the save and load commands work on: the main window's data and the controls a load sets.
 * The window fills it once; the commands keep a reference.
 */
struct CFileCommandContext {
    QWidget* Parent = nullptr; ///< parent of the file dialogs
    /** Every box of the commands (the window's own MessageBox). */
    std::function<int(QMessageBox::Icon icon, const QString& text)> Message;
    /** Holds the worker off between epochs while a command reads or replaces the colony. */
    std::function<std::unique_lock<std::recursive_mutex>()> LockColony;

    CitiesTable* Cities = nullptr;
    float* CitiesExtent = nullptr; ///< the extent of the last Apply (or the one a cities file brought)
    CColonyGraph* CityGraph = nullptr;
    CColony* Colony = nullptr;
    std::unique_ptr<CASTravelBase>* Algorithm = nullptr;
    CChartContainer* Charts = nullptr;
    CCitiesChart* CitiesChart = nullptr;
    bool* ChartsNew = nullptr; ///< false: the next Apply keeps the charts a loaded colony brought

    SliderGdi::CSliderGdiCtrl* SldAlpha = nullptr;
    SliderGdi::CSliderGdiCtrl* SldBeta = nullptr;
    SliderGdi::CSliderGdiCtrl* SldEvap = nullptr;
    SliderGdi::CSliderGdiCtrl* SldExtent = nullptr;
    SliderGdi::CSliderGdiCtrl* SldCitiesNum = nullptr;
    SliderGdi::CSliderGdiCtrl* SldMaxTests = nullptr;
    QComboBox* AlgList = nullptr;
    QComboBox* Records = nullptr;
    CStRes* Results = nullptr;
    QAction* Symmetric = nullptr;
    QAction* ViewCharts = nullptr;
    /** A loaded colony brought its own algorithm object: the window follows it. */
    std::function<void()> AlgorithmReplaced;
    /** "Save Graph" wrote the colony as it stood at this epoch. */
    std::function<void(int32_t epoch)> GraphSaved;
};

/**
 * The shared part of every save and load command: the folder its dialog starts in, the dialog (or
 * the hook that stands in for it), the extension check, and showing a reader's or writer's message.
 * What tells one command's dialog from another's is its row of the command table.
 */
class CFileCommand {
public:
    virtual ~CFileCommand() = default;
    CFileCommand(const CFileCommand&) = delete;
    CFileCommand& operator=(const CFileCommand&) = delete;

    /** Replaces every file dialog of the commands (tests); an empty hook brings the dialogs back. */
    static void SetDialogHook(FileDialogHook hook);
    /** The executable whose path the folder rule reads (default: the running program). */
    static void SetExecutablePath(const QString& path);

    /** Where this command's dialog starts: the folder the rule proposes when it exists, else the
     *  folder last used for its kind of file, else the home folder. */
    QString StartFolder() const;

    /** The folder last used for the kinds of file of a data folder (kept in the program's
     *  settings), when it still exists; empty otherwise. Where the kinds' commands kept folders of
     *  their own, those still count while the shared one is missing. */
    static QString LastFolder(const char* folder);
    /** Remembers the folder of a chosen file as the last one of the kinds of a data folder. */
    static void RememberFolder(const char* folder, const QString& chosenFile);
    /** The platform's file dialog for a save or an open; the chosen path, empty for Cancel. */
    static QString RunFileDialog(QWidget* parent, bool save, const QString& title, const QString& folder,
                                 const QString& filter, const QString& defaultSuffix);

    /** The extension check of the dialogs: exactly "xml", letter case included. */
    static bool HasXmlExtension(const QString& path);

protected:
    CFileCommand(CFileCommandContext& context, const FileCommandDef& def) : m_ctx(context), m_def(def) {}
    /** The failure line of the command's kind ("Operation 'Save Cities' Failed"). */
    QString FailedText() const {
        return QString::fromUtf8(m_def.Kind.SaveFailed);
    }

    /** Shows the dialog; the chosen path, or empty when the user cancelled. */
    QString AskPath() const;
    int Message(QMessageBox::Icon icon, const QString& text) const;
    /** Shows the reader's or writer's own message the way it asks to be shown; false when it asked
     *  for no box. */
    bool ShowResult(const FileResult& result) const;
    std::unique_lock<std::recursive_mutex> Lock() const;

    CFileCommandContext& m_ctx;

private:
    const FileCommandDef& m_def;
};
