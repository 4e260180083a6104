/*
 * Puts one record of the colony into the record line and onto the map, either on request or from a
 * repeating timer that walks through the records. A user's selection goes through
 * OnSelectionChanged, which shows a record and ends a slide show, or takes the next slide show
 * step. The timer and the counter together hold the slide show's state, so they are reset
 * together.
 */
#include "app/CRecordList.h"

#include "app/Guard.h"
#include "app/MainLayout.h"
#include "engine/CColony.h"
#include "views/CStCities.h"
#include "views/CStRes.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace {
constexpr const char* MsgSlideShow = "Slide Show";
constexpr const char* MsgRepeat = "Change selections and/or repeat 'Run'/'Step'";
constexpr int kLastRecord = 14;
} // namespace

CRecordList::CRecordList(const CMainControls& controls, const CColony& colony, ColonyLock lock,
                         std::function<float()> extent, std::function<void(const QString&)> status,
                         std::function<void(const QString&)> report)
    : m_c(controls), m_colony(colony), m_lock(std::move(lock)), m_extent(std::move(extent)),
      m_status(std::move(status)), m_report(std::move(report)) {
    m_slideTimer.setSingleShot(false);
    connect(&m_slideTimer, &QTimer::timeout, this, [this] { GuardCall(m_report, [this] { SlideShowStep(); }); });
}

QString CRecordList::RecordText(int32_t epoch, int32_t id, double travelLength) {
    std::ostringstream os;
    // With no fixed format set, the precision counts significant digits: 123.456 reads 123.5 and
    // 12345.6 reads 1.235e+04.
    os << "Epoch " << std::setw(4) << epoch << std::setw(0) << ", Ant " << id << ", Travel  " << std::setprecision(4)
       << (travelLength == kNoTourLength ? 0.0 : travelLength) << '\n';
    return QString::fromStdString(os.str());
}

void CRecordList::SetSlideShowInterval(int ms) {
    // An interval of 0 would make the timer fire whenever the event loop is idle.
    m_slideInterval = std::max(1, ms);
}

void CRecordList::Show(int k, bool repaintMap) {
    if (k < 0 || k > kLastRecord) {
        return;
    }
    // The worker may be inside an epoch: hold it off while the record is read.
    std::unique_lock<std::recursive_mutex> lock = m_lock();
    const auto it = m_colony.Ants.find(k);
    // An index the colony has no ant for is shown as a default-constructed ant.
    static const CAnt absent;
    const CAnt& shown = it != m_colony.Ants.end() ? it->second : absent;
    m_c.resRecord->SetText(RecordText(shown.Curr_Epoch, shown.AntID, shown.TravelLength));
    m_c.map->SetPath(m_extent(), shown.Travel_Path);
    // shown may refer into the colony, so the lock is held until its last use.
    lock.unlock();
    m_c.resRecord->update();
    if (repaintMap) {
        m_c.map->update();
    }
}

void CRecordList::OnSelectionChanged(int index) {
    if (index == MainLayout::kSlideShowItem) {
        m_status(QString::fromUtf8(MsgSlideShow));
        SlideShowStep();
    } else {
        StopSlideShow();
        Show(index);
    }
}

void CRecordList::ShowBestOfIteration() {
    SelectQuietly(MainLayout::kBestForIterItem);
    Show(MainLayout::kBestForIterItem, false);
}

void CRecordList::StopSlideShow() {
    m_slideTimer.stop();
    m_slideCounter = 0;
}

void CRecordList::SelectQuietly(int index) {
    // An emitted change could reach OnSelectionChanged, which would stop the slide show in the
    // middle of its own step.
    QSignalBlocker block(m_c.cmbRecord);
    m_c.cmbRecord->setCurrentIndex(index);
}

void CRecordList::SlideShowStep() {
    // Steps 0 to 14 each show a record; the next one finds 15 and goes back to the best ant.
    if (m_slideCounter > kLastRecord) {
        m_slideTimer.stop();
        SelectQuietly(MainLayout::kBestForIterItem);
        Show(MainLayout::kBestForIterItem);
        m_slideCounter = 0;
        m_status(QString::fromUtf8(MsgRepeat));
        return;
    }
    SelectQuietly(m_slideCounter);
    Show(m_slideCounter);
    // The timer repeats by itself, so only the first step starts it.
    if (m_slideCounter == 0) {
        m_slideTimer.start(m_slideInterval);
    }
    ++m_slideCounter;
}
