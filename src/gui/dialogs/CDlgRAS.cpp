#include "dialogs/CDlgRAS.h"

#include "engine/ProcessSettings.h"

#include <QBoxLayout>

namespace {
constexpr double kNmbMin = 2.0;
constexpr double kNmbMax = 10.0;
constexpr double kFactorMin = 0.01;
constexpr double kFactorMax = 10.0;
constexpr int32_t kPrecision = 3;
} // namespace

CDlgRAS::CDlgRAS(QWidget* parent) : CDlgParamBase(parent, IDD, QStringLiteral("Number of Ranked Ants")) {
    const ProcessSettings defaults;
    m_pNmb = MakeSlider<int>(IDC_RAS_NMB, QStringLiteral("RasNmb"), QStringLiteral("RANKED ANTS"), 0, kNmbMin, kNmbMax,
                             defaults.RasNmb);
    m_pFactor = MakeSlider<double>(IDC_RAS_FACTOR, QStringLiteral("RasFactor"), QStringLiteral("RAS FACTOR"),
                                   kPrecision, kFactorMin, kFactorMax, defaults.RasFactor);
    Body()->addWidget(m_pNmb);
    Body()->addWidget(m_pFactor);
}

void CDlgRAS::LoadControls() {
    LoadSlider(m_pNmb, 0, kNmbMin, kNmbMax, Settings().RasNmb);
    LoadSlider(m_pFactor, kPrecision, kFactorMin, kFactorMax, Settings().RasFactor);
}

void CDlgRAS::StoreControls() {
    Settings().RasNmb = IntValue(m_pNmb);
    Settings().RasFactor = m_pFactor->GetValue();
}
