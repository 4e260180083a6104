/*
 * Shows a separate, enlarged copy of another container's charts and keeps related charts visible
 * together. ViewCharts takes the copy and fits the value range; later visibility notifications
 * pass through the family rule and then refit the range. A non-empty Y history marks a range set
 * by the user, and fitting is skipped while there is one. Closing the window keeps the copy,
 * whereas ClearCharts removes it.
 */
#include "dialogs/CDlgCharts.h"

#include "dialogs/DlgPictures.h"
#include "controls/chart/CChartContainer.h"
#include "stats/CStatistics.h"
#include "stats/StatisticTable.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>

namespace {

/** The window's size in dialog units. */
constexpr int kWidthDlu = 542;
constexpr int kHeightDlu = 226;
constexpr int kPlaceY = 150;
/** The largest window leaves this much of the work area free each way. */
constexpr int kWorkAreaMargin = 3;

} // namespace

CDlgCharts::CDlgCharts(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Charts"));
    setWindowIcon(ChartsWindowIcon());
    setModal(false);
    setSizeGripEnabled(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    m_pCharts = new CChartContainer(this);
    m_pCharts->setObjectName(QStringLiteral("chartContainer"));
    m_pCharts->setProperty("ctrlId", IDC_CHARTS);
    connect(m_pCharts, &CChartContainer::chartNotify, this, &CDlgCharts::OnChartNotify);

    // The limits are set before the first resize, so that the initial size is already held within
    // the work area.
    LimitSize();
    const QFontMetrics fm = fontMetrics();
    // A horizontal dialog unit is a quarter of the average character width and a vertical one an
    // eighth of the character height. With a 6 by 13 font this gives 542 * 6 / 4 = 813 by 226 * 13
    // / 8 = 367.
    resize(std::max(MinWidth, kWidthDlu * fm.averageCharWidth() / 4),
           std::max(MinHeight, kHeightDlu * fm.height() / 8));
    const int ownerWidth = owner != nullptr ? owner->width() : 0;
    move(ownerWidth * 7 / 8 - 10, kPlaceY);
}

void CDlgCharts::LimitSize() {
    setMinimumSize(MinWidth, MinHeight);
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QSize work = screen->availableGeometry().size();
        // On a very small screen the minimum wins, so the maximum cannot drop below it.
        setMaximumSize(std::max(MinWidth, work.width() - kWorkAreaMargin),
                       std::max(MinHeight, work.height() - kWorkAreaMargin));
    }
}

// An empty source copies nothing, so charts from an earlier call stay and are shown again. The
// test looks at the source's history, not at this window's.
void CDlgCharts::ViewCharts(const CChartContainer& source) {
    if (isHidden()) {
        show();
    }
    const bool bCopied = !source.Data().IsEmpty();
    if (bCopied) {
        m_pCharts->CopyFrom(source.Data());
        m_pCharts->Data().SetPrecisionX(5);
    }
    m_pCharts->Data().ShowAllCharts(false);
    if (bCopied && source.Data().GetHistoryY().empty()) {
        // The copy brings the value range of the charts shown there; here every chart is shown.
        // A range the user zoomed or moved there is kept as it came.
        FitValueRange();
    }
    m_pCharts->update();
    raise();
}

void CDlgCharts::ClearCharts() {
    m_pCharts->CloseChildWindows();
    m_pCharts->Data().RemoveAllCharts(false);
    m_pCharts->update();
    if (isVisible()) {
        hide();
    }
}

// QDialog also routes the close box through here. The charts are kept for the next ViewCharts.
void CDlgCharts::reject() {
    m_pCharts->CloseChildWindows();
    QDialog::reject();
}

void CDlgCharts::showEvent(QShowEvent* event) {
    // The work area is known for sure only once the window is on a screen.
    LimitSize();
    QDialog::showEvent(event);
}

void CDlgCharts::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The container is sized by hand because the dialog has no layout; the size of a minimized
    // window is ignored.
    if (!isMinimized()) {
        m_pCharts->setGeometry(rect());
    }
}

// Built once, on the first call. Only statistics with exactly three series qualify, since
// ApplyFamilyRule uses the positions 0 (average), 1 and 2 (its bands).
const std::vector<std::vector<std::string>>& CDlgCharts::Families() {
    static const std::vector<std::vector<std::string>> families = [] {
        std::vector<std::vector<std::string>> result;
        for (const StatisticDef& stat : Stats::Statistics()) {
            if (stat.Charted && stat.SeriesCount() == 3) {
                result.push_back(stat.Names());
            }
        }
        return result;
    }();
    return families;
}

void CDlgCharts::OnChartNotify(const CChartNotification& notification) {
    if (notification.code == CN_VISIBILITY) {
        // The rule goes first, so that the fitted range takes in the bands it has just shown or
        // hidden.
        ApplyFamilyRule(notification.index, notification.flag);
        // Unless the user has zoomed or moved it, the value range follows the charts shown.
        if (m_pCharts->Data().GetHistoryY().empty()) {
            FitValueRange();
        }
    }
}

void CDlgCharts::FitValueRange() {
    // When there is no range to fit, the present one stays.
    if (const std::optional<CStatistics::Ranges> r = CStatistics::FittedRanges(m_pCharts->Data())) {
        m_pCharts->Data().SetRangeY(r->y);
        m_pCharts->update();
    }
}

// Position 0 affects the bands only when it is hidden; showing the average alone leaves them
// hidden. Hiding the band at position 1 also hides the one at 2 but leaves the average, while
// showing it brings back both others. Names outside the families change no other chart.
void CDlgCharts::ApplyFamilyRule(int32_t index, bool bVisible) {
    CChartContainerData& charts = m_pCharts->Data();
    const std::string name = charts.GetChartName(index);
    if (name.empty()) {
        return;
    }
    for (const std::vector<std::string>& family : Families()) {
        const auto at = std::find(family.begin(), family.end(), name);
        if (at == family.end()) {
            continue;
        }
        const size_t pos = static_cast<size_t>(at - family.begin());
        // Hiding the average takes its band along; showing a band brings back the whole family.
        auto want = [&charts](const std::string& member, bool bShow) {
            const int32_t idx = charts.GetChartIdx(member);
            const CChart* chart = charts.FindChart(idx);
            // Charts that are absent or already in the wanted state are left alone.
            if (chart != nullptr && chart->IsVisible() != bShow) {
                charts.ShowChart(idx, bShow, false);
            }
        };
        if (pos == 0) {
            if (!bVisible) {
                want(family[1], false);
                want(family[2], false);
            }
        } else {
            const std::string& other = family[pos == 1 ? 2 : 1];
            want(other, bVisible);
            if (bVisible) {
                want(family[0], true);
            }
        }
        break;
    }
    m_pCharts->update();
}
