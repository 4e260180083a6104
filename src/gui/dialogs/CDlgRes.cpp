/*
 * Shows one check button per row of the statistics table and a slider for the branch factor
 * threshold. Button i stands for table row i throughout, and that shared order is how LoadControls
 * turns the statistics mask into checked buttons and StoreControls turns them back into a mask.
 * Row 0 is always on: loading, storing and the click handler each enforce it.
 */
#include "dialogs/CDlgRes.h"
#include "context/AppContext.h"

#include "dialogs/DlgPictures.h"
#include "params/ProcessSettings.h"
#include "params/ParamTables.h"
#include "dialogs/DlgMessage.h"
#include "stats/StatisticTable.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>

#include <stdexcept>

namespace {

/** The dialog sits this far right of the owner's client origin, in dialog units. */
constexpr int kPlaceX = 350;
const QColor kFaceColour(240, 248, 255);

// Called while the base class is being initialised, so a wrong owner throws before any widget is
// made. The test goes by class name through Qt's meta-object, so derived classes pass too.
QWidget* RequireMainDialog(QWidget* owner) {
    if (owner == nullptr || !owner->inherits("CMyrvexDlg")) {
        throw std::invalid_argument("CDlgRes: the owner must be the main dialog");
    }
    return owner;
}

} // namespace

CDlgRes::CDlgRes(QWidget* owner)
    : CDlgParamBase(RequireMainDialog(owner), IDD, QStringLiteral("Statistics and Charts")) {
    auto* statGroup = new QGroupBox(QStringLiteral("Select Statistics"), this);
    auto* statLayout = new QVBoxLayout(statGroup);
    const QIcon pictures = StatCheckIcon();
    for (const StatisticDef& stat : Stats::Statistics()) {
        auto* button = new QPushButton(QString::fromUtf8(stat.Caption), statGroup);
        button->setObjectName(QString::fromUtf8(stat.Key));
        button->setProperty("ctrlId", stat.ButtonId);
        button->setCheckable(true);
        button->setToolTip(m_buttons.empty() ? QStringLiteral("Always collected and charted")
                                             : QStringLiteral("Collect and chart this statistic from the next Apply"));
        button->setIcon(pictures);
        button->setIconSize(QSize(20, 20));
        button->setFocusPolicy(Qt::StrongFocus);
        // A light face that shows the pictures well; autoDefault would steal Enter from OK.
        QPalette face = button->palette();
        face.setColor(QPalette::Button, kFaceColour);
        button->setPalette(face);
        button->setAutoDefault(false);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));
        statLayout->addWidget(button);
        m_buttons.push_back(button);
    }
    auto* trshGroup = new QGroupBox(QStringLiteral("Branch Factor Threshold"), this);
    trshGroup->setProperty("ctrlId", 1074);
    auto* trshLayout = new QVBoxLayout(trshGroup);
    m_pTrsh = MakeSlider(IDC_BRANCH_TRSH, Params::BranchTrsh);
    trshLayout->addWidget(m_pTrsh);

    // Uses clicked, which setChecked does not emit, so switching the button back on in code does
    // not call the handler again.
    connect(m_buttons[0], &QPushButton::clicked, this, &CDlgRes::OnBestClicked);

    Body()->addWidget(statGroup);
    Body()->addWidget(trshGroup);
}

void CDlgRes::LoadControls() {
    const ProcessSettings& s = Settings();
    if (QWidget* owner = parentWidget()) {
        // A horizontal dialog unit is a quarter of the average character width: at 8 pixels, 350 *
        // 8 / 4 gives 700. Multiplying first keeps the precision; at 7 pixels, 7 / 4 would be cut
        // to 1.
        move(owner->mapToGlobal(QPoint(kPlaceX * fontMetrics().averageCharWidth() / 4, 0)));
    }
    LoadSlider(m_pTrsh, Params::BranchTrsh, s.BranchTrsh);
    m_buttons[0]->setChecked(true);
    for (size_t i = 1; i < m_buttons.size(); ++i) {
        m_buttons[i]->setChecked((s.StatMask & Stats::Statistics()[i].Bit()) != 0);
    }
}

void CDlgRes::StoreControls() {
    ProcessSettings& s = Settings();
    s.BranchTrsh = m_pTrsh->GetValue();
    // The mask is built afresh from row 0's bit, so bits that belong to no row are dropped. If the
    // rows had bits 1, 2 and 4 and only the third button were checked, the result would be 5.
    int32_t mask = Stats::Statistics()[0].Bit();
    for (size_t i = 1; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->isChecked()) {
            mask |= Stats::Statistics()[i].Bit();
        }
    }
    s.StatMask = mask;
}

void CDlgRes::OnBestClicked(bool bChecked) {
    if (bChecked) {
        return;
    }
    ShowDlgMessage(this, QMessageBox::Information, QString::fromUtf8(MsgBestAlwaysOn));
    // A checkable button has already switched itself off when clicked arrives, so it has to be set
    // again.
    m_buttons[0]->setChecked(true);
}
