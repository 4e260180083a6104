#include "dialogs/CDlgEAS.h"

#include "engine/ProcessSettings.h"

#include <QBoxLayout>

namespace {
constexpr double kMin = 0.0;
constexpr double kMax = 10.0;
constexpr int32_t kPrecision = 3;
} // namespace

CDlgEAS::CDlgEAS(QWidget* parent) : CDlgParamBase(parent, IDD, QStringLiteral("Elitist Ant System Parameterr")) {
    m_pFactor = MakeSlider<double>(IDC_EAS_FACTOR, QStringLiteral("EasFactor"), QStringLiteral("EAS FACTOR"),
                                   kPrecision, kMin, kMax, ProcessSettings{}.EasFactor);
    Body()->addWidget(m_pFactor);
}

void CDlgEAS::LoadControls() {
    LoadSlider(m_pFactor, kPrecision, kMin, kMax, Settings().EasFactor);
}

void CDlgEAS::StoreControls() {
    Settings().EasFactor = m_pFactor->GetValue();
}
