#pragma once

#include <functional>

struct CMainControls;
class CASTravelBase;
class CColony;
class CDlgEdges;
class CRunEngine;
class QWidget;

/**
 * The graph snapshots of the main window: the triggers dialog of "Graph Snapshot Settings", the
 * "Graph Snapshot" window that a fired trigger (or "View Edges Immediately") fills while the worker
 * waits, "View Graph Snapshot", and Apply's end of the window.
 */
class CSnapshots {
public:
    /** The main window's current algorithm (may be null). */
    using AlgorithmSource = std::function<const CASTravelBase*()>;

    CSnapshots(QWidget* window, const CMainControls& controls, const CColony& colony, CRunEngine& engine,
               AlgorithmSource algorithm);
    ~CSnapshots();
    CSnapshots(const CSnapshots&) = delete;
    CSnapshots& operator=(const CSnapshots&) = delete;

    /** "Graph Snapshot Settings": the triggers dialog, opened with its initial values; OK hands the
     *  choice to the run engine. Runs at once or at the worker's pause. */
    void ShowSettings();
    /** Takes and shows a snapshot of the colony; the worker waits or there is none. */
    void ShowSnapshot();
    /** "View Graph Snapshot": shows the hidden window again, pausing a running worker once. */
    void ViewSnapshot();
    /** Apply: the window and its edge view go. */
    void Destroy();

    /** The snapshot window, null until the first snapshot. */
    CDlgEdges* Window() const {
        return m_window;
    }

private:
    QWidget* m_parent;
    const CMainControls& m_c;
    const CColony& m_colony;
    CRunEngine& m_engine;
    AlgorithmSource m_algorithm;
    CDlgEdges* m_window = nullptr;
};
