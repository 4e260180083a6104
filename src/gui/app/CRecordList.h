#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <mutex>

struct CMainControls;
class CColony;

/**
 * The record list under the charts: shows the chosen ant's record line and tour on the map, and the
 * slide show that walks through all fifteen records and returns to "BestForIter".
 */
class CRecordList : public QObject {
public:
    /** Holds off the worker while a record is read. */
    using ColonyLock = std::function<std::unique_lock<std::recursive_mutex>()>;

    CRecordList(const CMainControls& controls, const CColony& colony, ColonyLock lock, std::function<float()> extent,
                std::function<void(const QString&)> status, std::function<void(const QString&)> report);

    /** The record line of an ant: epoch, id and travel length. */
    static QString RecordText(int32_t epoch, int32_t id, double travelLength);

    /** How long each record of the slide show stays (5000 ms). */
    void SetSlideShowInterval(int ms);
    /** The list's selection changed: a record, or the slide show. */
    void OnSelectionChanged(int index);
    /** Shows record k (0..14) in the record line and its tour on the map. */
    void Show(int k, bool repaintMap = true);
    /** Selects "BestForIter" and shows it; the map is repainted by the caller. */
    void ShowBestOfIteration();
    /** Ends a slide show (Apply, Run, Step, the window closes). */
    void StopSlideShow();

private:
    void SlideShowStep();
    void SelectQuietly(int index);

    const CMainControls& m_c;
    const CColony& m_colony;
    ColonyLock m_lock;
    std::function<float()> m_extent;
    std::function<void(const QString&)> m_status;
    std::function<void(const QString&)> m_report;
    QTimer m_slideTimer;
    int m_slideInterval = 5000;
    int m_slideCounter = 0;
};
