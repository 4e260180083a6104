#include "dialogs/CDlgACS.h"

#include "engine/CACSTravel.h"
#include "engine/ProcessSettings.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>

namespace {
constexpr double kEvapLo = 0.0;
constexpr double kEvapHi = 0.8;
constexpr double kTrshLo = 0.0;
constexpr double kTrshHi = 1.0;
constexpr int32_t kPrecision = 3;
constexpr int kSourceCount = 4;
} // namespace

CDlgACS::CDlgACS(QWidget* parent) : CDlgParamBase(parent, IDD, QStringLiteral("Ant Colony Local Evaporation and q")) {
    const ProcessSettings defaults;
    m_pLocEvap = MakeSlider<double>(IDC_LOC_EVAP, QStringLiteral("AcsLocEvapFactor"), QStringLiteral("LOCAL EVAP RATE"),
                                    kPrecision, kEvapLo, kEvapHi, defaults.AcsLocEvapFactor);
    m_pTrsh = MakeSlider<double>(IDC_RND_SEL_TRSH, QStringLiteral("AcsRndSelTrsh"), QStringLiteral("THRESHOLD Q"),
                                 kPrecision, kTrshLo, kTrshHi, defaults.AcsRndSelTrsh);
    Body()->addWidget(m_pLocEvap);
    Body()->addWidget(m_pTrsh);

    auto* group = new QGroupBox(QStringLiteral("To Update Use..."), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_pSource = new QComboBox(group);
    m_pSource->setObjectName(QStringLiteral("AcsPherSource"));
    for (int source = 0; source < kSourceCount; ++source) {
        m_pSource->addItem(QString::fromUtf8(CACSTravel::SourceName(source)));
    }
    m_pSource->setCurrentIndex(defaults.AcsPherSource);
    groupLayout->addWidget(m_pSource);
    Body()->addWidget(group);
}

void CDlgACS::LoadControls() {
    const ProcessSettings& s = Settings();
    LoadSlider(m_pLocEvap, kPrecision, kEvapLo, kEvapHi, s.AcsLocEvapFactor);
    LoadSlider(m_pTrsh, kPrecision, kTrshLo, kTrshHi, s.AcsRndSelTrsh);
    if (s.AcsPherSource >= 0 && s.AcsPherSource < kSourceCount) {
        m_pSource->setCurrentIndex(s.AcsPherSource);
    }
}

void CDlgACS::StoreControls() {
    ProcessSettings& s = Settings();
    s.AcsLocEvapFactor = m_pLocEvap->GetValue();
    s.AcsRndSelTrsh = m_pTrsh->GetValue();
    s.AcsPherSource = m_pSource->currentIndex();
}
