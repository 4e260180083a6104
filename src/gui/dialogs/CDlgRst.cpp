/*
 * Edits the reset settings through a check box, two sliders and an action list. The constructor
 * builds the controls, LoadControls fills them from the process settings and StoreControls writes
 * them back. Toggling the check box or moving the threshold slider rewrites the result line in
 * between, without touching the settings.
 */
#include "dialogs/CDlgRst.h"
#include "context/AppContext.h"

#include "engine/MutationReset.h"
#include "params/ProcessSettings.h"
#include "params/ParamTables.h"
#include "views/CStRes.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>

#include <algorithm>
#include <sstream>

using SliderGdi::CSliderGdiCtrl;

namespace {} // namespace

CDlgRst::CDlgRst(QWidget* parent, CitiesNumSource citiesNum)
    : CDlgParamBase(parent, IDD, QStringLiteral("Restart Pheromones")), m_citiesNum(std::move(citiesNum)) {
    m_pAllow = new QCheckBox(QString::fromUtf8(Params::RstAllowed.Caption), this);
    m_pAllow->setObjectName(QString::fromUtf8(Params::RstAllowed.Key));
    m_pAllow->setToolTip(QString::fromUtf8(Params::RstAllowed.Help));
    Body()->addWidget(m_pAllow);

    // N is asked here for the slider's first range and again in LoadControls, because the source
    // may give another number by then.
    const int32_t n = CitiesNum();
    m_pSelTrsh = MakeSlider(IDC_SEL_TRSH, Params::RstTrsh, n);
    m_pRepTrsh = MakeSlider(IDC_REP_TRSH, Params::RstCntTrsh);
    Body()->addWidget(m_pSelTrsh);
    Body()->addWidget(m_pRepTrsh);

    m_pAction = new QComboBox(this);
    m_pAction->setObjectName(QString::fromUtf8(Params::RstAction.Key));
    m_pAction->setToolTip(QString::fromUtf8(Params::RstAction.Help));
    // Items are added in action order, so the list index is the action number that LoadControls
    // and StoreControls exchange with the settings.
    for (int action = 0; action < Params::RstAction.ChoiceCount; ++action) {
        m_pAction->addItem(QString::fromUtf8(ResetActionText(action)));
    }
    m_pAction->setCurrentIndex(static_cast<int>(Params::Default(Params::RstAction)));
    Body()->addWidget(m_pAction);

    m_pResult = new CStRes(this);
    m_pResult->setObjectName(QStringLiteral("resultLine"));
    m_pResult->setMinimumHeight(24);
    Body()->addWidget(m_pResult);

    connect(m_pAllow, &QCheckBox::toggled, this, [this](bool) {
        EnableControls();
        WriteResult();
    });
    connect(m_pSelTrsh, &CSliderGdiCtrl::sliderNotify, this, [this](CSliderGdiCtrl*, int code) {
        if (code == SliderGdi::SLN_CHANGED) {
            WriteResult();
        }
    });
    EnableControls();
}

// For example, (true, 5) gives "Reset: Allowed, Threshold: 5 edges" and (true, 1) ends in "1
// edge".
std::string CDlgRst::ResultText(bool bAllowed, int32_t threshold) {
    std::ostringstream text;
    text << "Reset: ";
    if (bAllowed) {
        text << "Allowed, Threshold: " << threshold << " edge";
        if (threshold > 1) {
            text << "s";
        }
    } else {
        text << "Not allowed ";
    }
    text << "\n";
    return text.str();
}

int32_t CDlgRst::CitiesNum() const {
    // The threshold needs a range of at least one edge.
    const int32_t n = m_citiesNum ? m_citiesNum() : static_cast<int32_t>(Params::CitiesNum.Hi);
    return std::max(n, 1);
}

void CDlgRst::LoadControls() {
    const ProcessSettings& s = Settings();
    const int32_t n = CitiesNum();
    // Blocked so that toggled does not write the result line while the sliders still hold their
    // old values; the two calls at the end do that work once everything is loaded.
    const QSignalBlocker block(m_pAllow);
    m_pAllow->setChecked(s.RstAllowed);
    // A stored threshold above N is shown as N: 80 with 50 cities appears as 50. The setting
    // itself changes only when StoreControls runs.
    LoadSlider(m_pSelTrsh, Params::RstTrsh, std::min(s.RstTrsh, n), n);
    LoadSlider(m_pRepTrsh, Params::RstCntTrsh, s.RstCntTrsh);
    // A stored action outside the list leaves the current selection as it is.
    if (s.RstAction >= 0 && s.RstAction < Params::RstAction.ChoiceCount) {
        m_pAction->setCurrentIndex(s.RstAction);
    }
    EnableControls();
    WriteResult();
}

// The sliders and the action are stored even while resets are not allowed, so their values are
// there when resets are switched on again.
void CDlgRst::StoreControls() {
    ProcessSettings& s = Settings();
    s.RstAllowed = m_pAllow->isChecked();
    s.RstTrsh = IntValue(m_pSelTrsh);
    s.RstCntTrsh = IntValue(m_pRepTrsh);
    s.RstAction = m_pAction->currentIndex();
}

void CDlgRst::EnableControls() {
    const bool bAllowed = m_pAllow->isChecked();
    m_pSelTrsh->setEnabled(bAllowed);
    m_pRepTrsh->setEnabled(bAllowed);
    m_pAction->setEnabled(bAllowed);
}

void CDlgRst::WriteResult() {
    m_pResult->SetText(QString::fromStdString(ResultText(m_pAllow->isChecked(), IntValue(m_pSelTrsh))));
    m_pResult->repaint();
}
