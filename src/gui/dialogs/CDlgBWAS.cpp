#include "dialogs/CDlgBWAS.h"

#include "engine/ProcessSettings.h"

#include <QBoxLayout>

namespace {
constexpr double kFactorMin = 0.01;
constexpr double kFactorMax = 1.0;
constexpr double kEvapMin = 0.0;
constexpr double kEvapMax = 5.0;
constexpr int32_t kPrecision = 3;
} // namespace

CDlgBWAS::CDlgBWAS(QWidget* parent) : CDlgParamBase(parent, IDD, QStringLiteral("Worst Ant Evaporation Factor")) {
    const ProcessSettings defaults;
    m_pFactor = MakeSlider<double>(IDC_BWAS_FACTOR, QStringLiteral("BwasFactor"), QStringLiteral("WAS FACTOR"),
                                   kPrecision, kFactorMin, kFactorMax, defaults.BwasFactor);
    m_pEvap = MakeSlider<double>(IDC_BWAS_EVAP, QStringLiteral("BwasEvapFactor"), QStringLiteral("WORST ANT EVAP"),
                                 kPrecision, kEvapMin, kEvapMax, defaults.BwasEvapFactor);
    Body()->addWidget(m_pFactor);
    Body()->addWidget(m_pEvap);
}

void CDlgBWAS::LoadControls() {
    LoadSlider(m_pFactor, kPrecision, kFactorMin, kFactorMax, Settings().BwasFactor);
    LoadSlider(m_pEvap, kPrecision, kEvapMin, kEvapMax, Settings().BwasEvapFactor);
}

void CDlgBWAS::StoreControls() {
    Settings().BwasFactor = m_pFactor->GetValue();
    Settings().BwasEvapFactor = m_pEvap->GetValue();
}
