#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <mutex>
#include <string>

#include "engine/CColony.h"
#include "engine/CColonyGraph.h"
#include "engine/CVertex.h"

class CElidedLabel;
class QComboBox;
class QStatusBar;

namespace SliderGdi {
class CSliderGdiCtrl;
}

/**
 * The TSPLIB commands of the main window: "Import TSPLIB Instance..." sets the colony up from an
 * instance file as Apply does for generated cities, and "Export Best Tour..." writes the best
 * tour to date as a TSPLIB tour file. While an instance's colony is in use the cities slider
 * shows its size and stays disabled, and the status bar shows the excess of the best tour over
 * the instance's optimum when that is known.
 */
class CTsplibCommands : public QObject {
public:
    /** The main window's controls that the commands follow; the window owns them. */
    struct WindowControls {
        SliderGdi::CSliderGdiCtrl* sldCitiesNum = nullptr;
        SliderGdi::CSliderGdiCtrl* sldExtent = nullptr;
        QComboBox* cmbGen = nullptr;
        QStatusBar* statusBar = nullptr;
    };

    /** What the commands work on: the main window's data, its controls and its Apply. */
    struct Context {
        QWidget* Parent = nullptr;
        WindowControls Controls;
        /** The generation list's item GEN_EXISTING, which the first Apply adds to the list. */
        QString ExistingItem;
        std::function<int(QMessageBox::Icon icon, const QString& text)> Message;
        std::function<std::unique_lock<std::recursive_mutex>()> LockColony;
        CitiesTable* Cities = nullptr;
        CColonyGraph* CityGraph = nullptr;
        CColony* Colony = nullptr;
        /** The window's Apply, on the cities and city graph as the command leaves them. */
        std::function<void()> Apply;
        /** The current algorithm's name, for the tour's comment. */
        std::function<std::string()> AlgName;
    };

    /** What a file dialog is asked for. */
    struct DialogRequest {
        bool Save = false;
        QString Title;
        QString Filter;
        QString DefaultSuffix;
        QString Folder; ///< where it starts: the folder last used for TSPLIB files, else home
    };
    /** Stands in for the file dialogs (tests): returns the chosen path, empty for Cancel. */
    using DialogHook = std::function<QString(const DialogRequest&)>;
    static void SetDialogHook(DialogHook hook);

    static constexpr const char* ImportTitle = "Import TSPLIB Instance";
    static constexpr const char* ExportTitle = "Export Best Tour";
    static constexpr const char* MsgNoTour = "There is no best tour yet: run the colony first";

    explicit CTsplibCommands(Context context);

    /** "Import TSPLIB Instance...": false when cancelled or the file was refused (nothing changed). */
    bool Import();
    /** Import without the dialog. */
    bool ImportFile(const QString& path);
    /** "Export Best Tour...": false when cancelled, refused or the write failed. */
    bool Export();
    bool ExportFile(const QString& path);

    /** Whether the colony of an instance is what Apply builds now. */
    bool InstanceInUse() const;
    /** The file the instance in use was imported from; empty when it came another way. */
    QString InstanceFile() const;
    /** The status bar's excess text, empty when there is nothing to show. */
    QString ExcessText() const;
    /** The cities slider and the excess label follow the current colony (after every Apply). */
    void Follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /** Asks with the request's folder filled in, and remembers the folder of the chosen file. */
    QString AskPath(DialogRequest request) const;
    void UpdateExcess();

    Context m_ctx;
    QString m_importedFile;
    std::string m_importedName;
    CElidedLabel* m_excess = nullptr;
    QTimer m_timer;
};
