/*
 * Edits the mutation settings: a check box that allows mutations, seven sliders in a two-column
 * grid and a text line that sums up the choice. LoadControls fills the widgets from the process
 * settings on opening and StoreControls writes them back on OK. In between, toggling the box
 * updates both the enabled state and the text, while the threshold slider updates the text alone.
 * The two limit sliders share one handler that keeps them apart.
 */
#include "dialogs/CDlgMut.h"
#include "context/AppContext.h"

#include "params/ProcessSettings.h"
#include "params/ParamTables.h"
#include "views/CStRes.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>

#include <iomanip>
#include <sstream>

using SliderGdi::CSliderGdiCtrl;

namespace {
/** The least gap between the two pheromone limits while the user moves them. */
constexpr double kPherGap = 1.0;
} // namespace

CDlgMut::CDlgMut(QWidget* parent) : CDlgParamBase(parent, IDD, QStringLiteral("Pheromone Mutations")) {
    m_pAllow = new QCheckBox(QString::fromUtf8(Params::MutAllowed.Caption), this);
    m_pAllow->setObjectName(QString::fromUtf8(Params::MutAllowed.Key));
    m_pAllow->setToolTip(QString::fromUtf8(Params::MutAllowed.Help));
    Body()->addWidget(m_pAllow);

    m_pMinPher = MakeSlider(IDC_MIN_PHER, Params::MutMinPher);
    m_pMaxPher = MakeSlider(IDC_MAX_PHER, Params::MutMaxPher);
    m_pPeriod = MakeSlider(IDC_PERIOD, Params::MutPeriod);
    m_pSelTrsh = MakeSlider(IDC_SEL_TRSH, Params::MutRndTrsh);
    m_pRate = MakeSlider(IDC_RATE, Params::MutRate);
    m_pWaitRst = MakeSlider(IDC_WAIT_RST, Params::MutRstTrsh);
    m_pStrength = MakeSlider(IDC_STRENGTH, Params::MutStrength);

    auto* grid = new QGridLayout();
    CSliderGdiCtrl* order[] = {m_pMinPher, m_pMaxPher, m_pPeriod, m_pSelTrsh, m_pRate, m_pWaitRst, m_pStrength};
    int cell = 0;
    for (CSliderGdiCtrl* slider : order) {
        // Fills the grid row by row, two sliders to a row: cell 3 lands in row 1, column 1, and
        // the seventh slider (cell 6) sits alone in row 3, column 0.
        grid->addWidget(slider, cell / 2, cell % 2);
        ++cell;
    }
    Body()->addLayout(grid);

    m_pResult = new CStRes(this);
    m_pResult->setObjectName(QStringLiteral("resultLine"));
    m_pResult->setMinimumHeight(24);
    Body()->addWidget(m_pResult);

    connect(m_pAllow, &QCheckBox::toggled, this, [this](bool) { OnAllowToggled(); });
    connect(m_pMinPher, &CSliderGdiCtrl::sliderNotify, this, &CDlgMut::OnPherNotify);
    connect(m_pMaxPher, &CSliderGdiCtrl::sliderNotify, this, &CDlgMut::OnPherNotify);
    connect(m_pSelTrsh, &CSliderGdiCtrl::sliderNotify, this, [this](CSliderGdiCtrl*, int code) {
        // The text follows the threshold only on SLN_CHANGED, so the SLN_CHANGING notices that
        // drive OnPherNotify do not rewrite it.
        if (code == SliderGdi::SLN_CHANGED) {
            WriteResult();
        }
    });
    EnableControls();
}

std::string CDlgMut::ResultText(bool bAllowed, double threshold) {
    std::ostringstream text;
    text << "Mutation: ";
    if (bAllowed) {
        text << "Allowed, Threshold " << std::setprecision(4) << threshold;
    } else {
        text << "Not allowed";
    }
    text << "\n";
    return text.str();
}

void CDlgMut::LoadControls() {
    ProcessSettings& s = Settings();
    // Waiting for resets means nothing while resets are off; this sticks even after Cancel.
    if (!s.RstAllowed) {
        // Must come before the sliders are loaded, so that m_pWaitRst is offered this 0 instead of
        // the old count.
        s.MutRstTrsh = 0;
    }
    // Without the blocker, setChecked could run OnAllowToggled here and write the result line with
    // the threshold of the previous opening. EnableControls and WriteResult are called once at the
    // end instead, when the sliders are loaded.
    const QSignalBlocker block(m_pAllow);
    m_pAllow->setChecked(s.MutAllowed);
    LoadSlider(m_pMinPher, Params::MutMinPher, s.MutMinPher);
    LoadSlider(m_pMaxPher, Params::MutMaxPher, s.MutMaxPher);
    LoadSlider(m_pPeriod, Params::MutPeriod, s.MutPeriod);
    LoadSlider(m_pSelTrsh, Params::MutRndTrsh, s.MutRndTrsh);
    LoadSlider(m_pRate, Params::MutRate, s.MutRate);
    LoadSlider(m_pWaitRst, Params::MutRstTrsh, s.MutRstTrsh);
    LoadSlider(m_pStrength, Params::MutStrength, s.MutStrength);
    EnableControls();
    WriteResult();
}

void CDlgMut::StoreControls() {
    // Disabled sliders are stored too: they hold the settings as they were loaded.
    ProcessSettings& s = Settings();
    s.MutAllowed = m_pAllow->isChecked();
    s.MutMinPher = m_pMinPher->GetValue();
    s.MutMaxPher = m_pMaxPher->GetValue();
    s.MutPeriod = IntValue(m_pPeriod);
    s.MutRndTrsh = m_pSelTrsh->GetValue();
    s.MutRate = m_pRate->GetValue();
    s.MutRstTrsh = IntValue(m_pWaitRst);
    s.MutStrength = m_pStrength->GetValue();
}

void CDlgMut::OnAllowToggled() {
    EnableControls();
    WriteResult();
}

void CDlgMut::OnPherNotify(CSliderGdiCtrl* slider, int code) {
    if (code != SliderGdi::SLN_CHANGING) {
        return;
    }
    const double minValue = m_pMinPher->GetValue();
    const double maxValue = m_pMaxPher->GetValue();
    // Example: with the maximum at 5 and the minimum dragged to 4.5 the gap is 0.5, so the minimum
    // is set to 4. A gap of exactly 1 is accepted.
    if (maxValue - minValue >= kPherGap) {
        return;
    }
    // The slider being moved stops one unit short of the other one.
    if (slider == m_pMinPher) {
        m_pMinPher->SetValue(maxValue - kPherGap);
    } else {
        m_pMaxPher->SetValue(minValue + kPherGap);
    }
}

void CDlgMut::EnableControls() {
    const bool bAllowed = m_pAllow->isChecked();
    for (CSliderGdiCtrl* slider : {m_pMinPher, m_pMaxPher, m_pPeriod, m_pSelTrsh, m_pRate, m_pStrength}) {
        slider->setEnabled(bAllowed);
    }
    // Kept out of the loop because it has a second condition: resets must be allowed as well. That
    // flag is read from the settings on each call, not remembered by the dialog.
    m_pWaitRst->setEnabled(bAllowed && Settings().RstAllowed);
}

void CDlgMut::WriteResult() {
    // Shown at once, not at the next idle paint.
    m_pResult->SetText(QString::fromStdString(ResultText(m_pAllow->isChecked(), m_pSelTrsh->GetValue())));
    m_pResult->repaint();
}
