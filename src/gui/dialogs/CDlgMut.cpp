#include "dialogs/CDlgMut.h"

#include "engine/ProcessSettings.h"
#include "views/CStRes.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>

#include <iomanip>
#include <sstream>

using SliderGdi::CSliderGdiCtrl;

namespace {
constexpr double kPherLo = 0.0;
constexpr double kPherHi = 15.0;
constexpr double kPeriodLo = 1.0;
constexpr double kPeriodHi = 1000.0;
constexpr double kUnitLo = 0.0;
constexpr double kUnitHi = 1.0;
constexpr double kWaitLo = 0.0;
constexpr double kWaitHi = 10.0;
constexpr int32_t kPrecision = 3;
/** The least gap between the two pheromone limits while the user moves them. */
constexpr double kPherGap = 1.0;
} // namespace

CDlgMut::CDlgMut(QWidget* parent) : CDlgParamBase(parent, IDD, QStringLiteral("Pheromone Mutations")) {
    const ProcessSettings defaults;
    m_pAllow = new QCheckBox(QStringLiteral("Allow Mutationa"), this);
    m_pAllow->setObjectName(QStringLiteral("MutAllowed"));
    Body()->addWidget(m_pAllow);

    m_pMinPher = MakeSlider<double>(IDC_MIN_PHER, QStringLiteral("MutMinPher"), QStringLiteral("MIN MUT PHER"),
                                    kPrecision, kPherLo, kPherHi, defaults.MutMinPher);
    m_pMaxPher = MakeSlider<double>(IDC_MAX_PHER, QStringLiteral("MutMaxPher"), QStringLiteral("MAX MUT PHER"),
                                    kPrecision, kPherLo, kPherHi, defaults.MutMaxPher);
    m_pPeriod = MakeSlider<int>(IDC_PERIOD, QStringLiteral("MutPeriod"), QStringLiteral("MUT. PERIOD"), 0, kPeriodLo,
                                kPeriodHi, defaults.MutPeriod);
    m_pSelTrsh = MakeSlider<double>(IDC_SEL_TRSH, QStringLiteral("MutRndTrsh"), QStringLiteral("SEL. THRESHOLD"),
                                    kPrecision, kUnitLo, kUnitHi, defaults.MutRndTrsh);
    m_pRate = MakeSlider<double>(IDC_RATE, QStringLiteral("MutRate"), QStringLiteral("MUT_RATE"), kPrecision, kUnitLo,
                                 kUnitHi, defaults.MutRate);
    m_pWaitRst = MakeSlider<int>(IDC_WAIT_RST, QStringLiteral("MutRstTrsh"), QStringLiteral("WAIT FOR RST"), 0, kWaitLo,
                                 kWaitHi, defaults.MutRstTrsh);
    m_pStrength = MakeSlider<double>(IDC_STRENGTH, QStringLiteral("MutStrength"), QStringLiteral("MUT. STRENGTH"),
                                     kPrecision, kUnitLo, kUnitHi, defaults.MutStrength);

    auto* grid = new QGridLayout();
    CSliderGdiCtrl* order[] = {m_pMinPher, m_pMaxPher, m_pPeriod, m_pSelTrsh, m_pRate, m_pWaitRst, m_pStrength};
    int cell = 0;
    for (CSliderGdiCtrl* slider : order) {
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
        s.MutRstTrsh = 0;
    }
    const QSignalBlocker block(m_pAllow);
    m_pAllow->setChecked(s.MutAllowed);
    LoadSlider(m_pMinPher, kPrecision, kPherLo, kPherHi, s.MutMinPher);
    LoadSlider(m_pMaxPher, kPrecision, kPherLo, kPherHi, s.MutMaxPher);
    LoadSlider(m_pPeriod, 0, kPeriodLo, kPeriodHi, s.MutPeriod);
    LoadSlider(m_pSelTrsh, kPrecision, kUnitLo, kUnitHi, s.MutRndTrsh);
    LoadSlider(m_pRate, kPrecision, kUnitLo, kUnitHi, s.MutRate);
    LoadSlider(m_pWaitRst, 0, kWaitLo, kWaitHi, s.MutRstTrsh);
    LoadSlider(m_pStrength, kPrecision, kUnitLo, kUnitHi, s.MutStrength);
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
    m_pWaitRst->setEnabled(bAllowed && Settings().RstAllowed);
}

void CDlgMut::WriteResult() {
    // Shown at once, not at the next idle paint.
    m_pResult->SetText(QString::fromStdString(ResultText(m_pAllow->isChecked(), m_pSelTrsh->GetValue())));
    m_pResult->repaint();
}
