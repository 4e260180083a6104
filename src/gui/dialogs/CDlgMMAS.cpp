#include "dialogs/CDlgMMAS.h"

#include "engine/CMMASTravel.h"
#include "engine/ProcessSettings.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

using SliderGdi::CSliderGdiCtrl;

namespace {
constexpr double kMinLo = 0.0;
constexpr double kMinHi = 5.5;
constexpr double kMaxLo = 0.1;
constexpr double kMaxHi = 6.0;
constexpr double kPeriodLo = 2.0;
constexpr double kPeriodHi = 25.0;
constexpr int32_t kPrecision = 3;
constexpr int kModeCount = 4;
} // namespace

CDlgMMAS::CDlgMMAS(QWidget* parent) : CDlgParamBase(parent, IDD, QStringLiteral("Min-Max Pheromone Levels")) {
    const ProcessSettings defaults;

    auto* levels = new QGroupBox(QStringLiteral("Set Min and Max Pheromone Levels"), this);
    auto* levelsLayout = new QVBoxLayout(levels);
    m_pMin = MakeSlider<double>(IDC_MIN_PHER, QStringLiteral("MmasMinPher"), QStringLiteral("MIN PHEROMONE"),
                                kPrecision, kMinLo, kMinHi, defaults.MmasMinPher);
    m_pMax = MakeSlider<double>(IDC_MAX_PHER, QStringLiteral("MmasMaxPher"), QStringLiteral("MAX PHEROMONE"),
                                kPrecision, kMaxLo, kMaxHi, defaults.MmasMaxPher);
    levelsLayout->addWidget(m_pMin);
    levelsLayout->addWidget(m_pMax);
    auto* note = new QLabel(QStringLiteral("MIN can't be greater than MAX!"), levels);
    note->setAlignment(Qt::AlignHCenter);
    levelsLayout->addWidget(note);
    Body()->addWidget(levels);

    auto* update = new QGroupBox(QStringLiteral("Ant for Pheromone Update"), this);
    auto* updateLayout = new QVBoxLayout(update);
    m_pMode = new QComboBox(update);
    m_pMode->setObjectName(QStringLiteral("MmasUpdateMode"));
    for (int mode = 0; mode < kModeCount; ++mode) {
        m_pMode->addItem(QString::fromUtf8(CMMASTravel::ModeName(mode)));
    }
    m_pMode->setCurrentIndex(defaults.MmasUpdateMode);
    updateLayout->addWidget(m_pMode);
    m_pPeriod =
        MakeSlider<int>(IDC_PERIOD, QStringLiteral("MmasPeriodUpdate"), QStringLiteral("Period to Use Best Ant"), 0,
                        kPeriodLo, kPeriodHi, defaults.MmasPeriodUpdate);
    updateLayout->addWidget(m_pPeriod);
    Body()->addWidget(update);

    connect(m_pMin, &CSliderGdiCtrl::sliderNotify, this, &CDlgMMAS::OnLevelNotify);
    connect(m_pMax, &CSliderGdiCtrl::sliderNotify, this, &CDlgMMAS::OnLevelNotify);
    connect(m_pMode, &QComboBox::currentIndexChanged, this, [this](int) { EnablePeriod(); });
    EnablePeriod();
}

void CDlgMMAS::LoadControls() {
    const ProcessSettings& s = Settings();
    LoadSlider(m_pMin, kPrecision, kMinLo, kMinHi, s.MmasMinPher);
    LoadSlider(m_pMax, kPrecision, kMaxLo, kMaxHi, s.MmasMaxPher);
    // A mode the list does not hold keeps the previous selection.
    if (s.MmasUpdateMode >= 0 && s.MmasUpdateMode < kModeCount) {
        m_pMode->setCurrentIndex(s.MmasUpdateMode);
    }
    LoadSlider(m_pPeriod, 0, kPeriodLo, kPeriodHi, s.MmasPeriodUpdate);
    EnablePeriod();
}

void CDlgMMAS::StoreControls() {
    ProcessSettings& s = Settings();
    s.MmasMinPher = m_pMin->GetValue();
    s.MmasMaxPher = m_pMax->GetValue();
    s.MmasUpdateMode = m_pMode->currentIndex();
    s.MmasPeriodUpdate = IntValue(m_pPeriod);
}

void CDlgMMAS::OnLevelNotify(CSliderGdiCtrl* slider, int code) {
    if (code != SliderGdi::SLN_CHANGING) {
        return;
    }
    const double minValue = m_pMin->GetValue();
    const double maxValue = m_pMax->GetValue();
    if (maxValue - minValue >= 0.1) {
        return;
    }
    // The slider being moved stops one gap short of the other one.
    if (slider == m_pMax) {
        m_pMax->SetValue(minValue + MinGap);
    } else {
        m_pMin->SetValue(maxValue - MinGap);
    }
}

void CDlgMMAS::EnablePeriod() {
    m_pPeriod->setEnabled(m_pMode->currentIndex() == MMAS_ITER_OR_BEST_TO_DATE);
}
