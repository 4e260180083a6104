#pragma once

#include "params/Attributes.h"
#include "engine/CColony.h"

#include <QDialog>
#include <QString>

#include <functional>

class CASTravelBase;
class CDlgEdgeView;
class CStEdges;
class CStLegend;
class QLabel;
class QListWidget;
class QPushButton;

/**
 * "Graph Snapshot": a complete copy of the colony taken when a trigger fired, its ants in a list,
 * the selected ant's graph (or the colony's, "Updated Colony") in the snapshot graph view with its
 * legend, the algorithm's settings and the ant's data. The run may go on while the person studies
 * the copy. Closing only hides the window; it keeps its snapshot until the next one.
 */
class CDlgEdges : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 159;
    static constexpr int IDC_VIEW = 1081;
    static constexpr int IDC_LIST = 1084;
    static constexpr int IDC_ALG_TEXT = 1085;
    static constexpr int IDC_INFO_TEXT = 1086;
    static constexpr int IDC_ANT_TEXT = 1121;
    static constexpr int IDC_LEGEND = 1122;
    static constexpr int IDC_VIEW_ANT_GRAPH = 1123;

    static constexpr const char* MsgSaveFailed = "Operation 'Save Ant Graph' Failed";

    /** Asks for the file to save to: (parent, title, folder, filter) -> path, empty on Cancel. */
    using SaveFileChooser =
        std::function<QString(QWidget* parent, const QString& title, const QString& folder, const QString& filter)>;
    /** The current algorithm of the main window (may be null). */
    using AlgorithmSource = std::function<const CASTravelBase*()>;

    explicit CDlgEdges(QWidget* parent, AlgorithmSource algorithm = {});

    /** Moves the hidden window, keeping its size, to (7/8 of the owner's client width + 10, 200),
     *  then back onto the screen if it reaches past it. */
    void PlaceBeside(const QWidget* owner);
    /** Copies the live colony and refreshes the list, the graph view and the texts. */
    void TakeSnapshot(const CColony& live);
    /** "View Ant Graph". */
    void ViewAntGraph();
    /** "View Graph Snapshot" of the main window: shows the hidden window again. */
    void ShowAgain();
    /** The save request of the edge view: an ant graph file of the selected entry. */
    void Save();
    /** "Close Window" and the close box: labels cleared, the window hidden. */
    void CloseWindow();

    void SetSaveFileChooser(SaveFileChooser chooser) {
        m_chooseFile = std::move(chooser);
    }
    /** The folder the save dialog proposes: "AntGraphs" below the program's data folder, or empty. */
    static QString AntGraphsFolder(const QString& executableDir);

    const CColony& Snapshot() const {
        return m_snapshot;
    }
    /** The item data of the selected entry, -1 when none. */
    int32_t SelectedItem() const;
    bool EdgeViewOpened() const {
        return m_edgeViewOpened;
    }
    const AttrList& AlgParams() const {
        return m_algParams;
    }
    CStEdges* GraphView() const {
        return m_view;
    }
    /** The edge view, null until "View Ant Graph" and after it was ended. */
    CDlgEdgeView* EdgeView() const {
        return m_edgeView;
    }

    void reject() override;

signals:
    /** The window was closed: "View Graph Snapshot" may be offered again. */
    void windowClosed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnSelectionChanged();
    void OnViewClicked();
    void ShowSelected(bool afterSnapshot);
    void KeepParams();
    /** Makes the edge view and places it at the work area's top right. */
    void CreateEdgeView();
    void DestroyEdgeView();
    /** Refreshes the edge view with the selected entry. */
    void RefreshEdgeView();
    void LayOutNow();

    AlgorithmSource m_algorithm;
    SaveFileChooser m_chooseFile;
    bool m_edgeViewOpened = false;
    CColony m_snapshot;
    AttrList m_algParams;

    QListWidget* m_list = nullptr;
    QLabel* m_algText = nullptr;
    QLabel* m_antText = nullptr;
    QLabel* m_infoText = nullptr;
    CStEdges* m_view = nullptr;
    CDlgEdgeView* m_edgeView = nullptr;
    CStLegend* m_legend = nullptr;
    QPushButton* m_btnViewAntGraph = nullptr;
    QPushButton* m_btnClose = nullptr;
};
