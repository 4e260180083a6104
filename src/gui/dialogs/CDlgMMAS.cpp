/*
 * Builds the dialog for the two pheromone levels, the update mode and its period, and moves their
 * values to and from the process settings. The base class calls LoadControls on opening and
 * StoreControls on OK, so the widgets are the working copy in between. While the user works,
 * OnLevelNotify keeps the two levels apart and EnablePeriod ties the period slider to the chosen
 * mode.
 */
#include "dialogs/CDlgMMAS.h"
#include "context/AppContext.h"

#include "engine/CMMASTravel.h"
#include "params/ProcessSettings.h"
#include "params/ParamTables.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

using SliderGdi::CSliderGdiCtrl;

CDlgMMAS::CDlgMMAS(QWidget* parent) : CDlgParamBase(parent, IDD, QStringLiteral("Min-Max Pheromone Levels")) {

    auto* levels = new QGroupBox(QStringLiteral("Set Min and Max Pheromone Levels"), this);
    auto* levelsLayout = new QVBoxLayout(levels);
    m_pMin = MakeSlider(IDC_MIN_PHER, Params::MmasMinPher);
    m_pMax = MakeSlider(IDC_MAX_PHER, Params::MmasMaxPher);
    levelsLayout->addWidget(m_pMin);
    levelsLayout->addWidget(m_pMax);
    auto* note = new QLabel(QStringLiteral("MIN can't be greater than MAX!"), levels);
    note->setAlignment(Qt::AlignHCenter);
    levelsLayout->addWidget(note);
    Body()->addWidget(levels);

    auto* update = new QGroupBox(QStringLiteral("Ant for Pheromone Update"), this);
    auto* updateLayout = new QVBoxLayout(update);
    m_pMode = new QComboBox(update);
    m_pMode->setObjectName(QString::fromUtf8(Params::MmasUpdateMode.Key));
    m_pMode->setToolTip(QString::fromUtf8(Params::MmasUpdateMode.Help));
    // Items go in by mode number from 0, so the list index is the mode itself; LoadControls and
    // StoreControls rely on that.
    for (int mode = 0; mode < Params::MmasUpdateMode.ChoiceCount; ++mode) {
        m_pMode->addItem(QString::fromUtf8(Params::MmasUpdateMode.ChoiceName(mode)));
    }
    m_pMode->setCurrentIndex(static_cast<int>(Params::Default(Params::MmasUpdateMode)));
    updateLayout->addWidget(m_pMode);
    m_pPeriod = MakeSlider(IDC_PERIOD, Params::MmasPeriodUpdate);
    updateLayout->addWidget(m_pPeriod);
    Body()->addWidget(update);

    connect(m_pMin, &CSliderGdiCtrl::sliderNotify, this, &CDlgMMAS::OnLevelNotify);
    connect(m_pMax, &CSliderGdiCtrl::sliderNotify, this, &CDlgMMAS::OnLevelNotify);
    // Connected only now because filling the list already changes the index, and EnablePeriod
    // would then use m_pPeriod before it is made. The direct call below sets the first state.
    connect(m_pMode, &QComboBox::currentIndexChanged, this, [this](int) { EnablePeriod(); });
    EnablePeriod();
}

void CDlgMMAS::LoadControls() {
    const ProcessSettings& s = Settings();
    LoadSlider(m_pMin, Params::MmasMinPher, s.MmasMinPher);
    LoadSlider(m_pMax, Params::MmasMaxPher, s.MmasMaxPher);
    // A mode the list does not hold keeps the previous selection.
    if (s.MmasUpdateMode >= 0 && s.MmasUpdateMode < Params::MmasUpdateMode.ChoiceCount) {
        m_pMode->setCurrentIndex(s.MmasUpdateMode);
    }
    LoadSlider(m_pPeriod, Params::MmasPeriodUpdate, s.MmasPeriodUpdate);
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
    // With MAX at 0.5 and MIN dragged to 0.45 the difference is 0.05, so MIN is put back to just
    // under 0.4. MinGap lies slightly above the 0.1 tested here, so rounding in the subtraction
    // does not make a corrected pair look too close again.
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
