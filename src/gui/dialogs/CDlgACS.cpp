/*
 * Edits three ant colony settings with two sliders and a combo box. The constructor builds the
 * controls from the parameter tables, LoadControls copies the settings into them and StoreControls
 * writes them back.
 */
#include "dialogs/CDlgACS.h"
#include "context/AppContext.h"

#include "params/ProcessSettings.h"
#include "params/ParamTables.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>

CDlgACS::CDlgACS(QWidget* parent) : CDlgParamBase(parent, IDD, QStringLiteral("Ant Colony Local Evaporation and q")) {
    m_pLocEvap = MakeSlider(IDC_LOC_EVAP, Params::AcsLocEvapFactor);
    m_pTrsh = MakeSlider(IDC_RND_SEL_TRSH, Params::AcsRndSelTrsh);
    Body()->addWidget(m_pLocEvap);
    Body()->addWidget(m_pTrsh);

    auto* group = new QGroupBox(QStringLiteral("To Update Use..."), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_pSource = new QComboBox(group);
    m_pSource->setObjectName(QString::fromUtf8(Params::AcsPherSource.Key));
    m_pSource->setToolTip(QString::fromUtf8(Params::AcsPherSource.Help));
    // Items are added in code order, so an item's index is the setting's value; sorting or
    // inserting items would change what gets stored.
    for (int source = 0; source < Params::AcsPherSource.ChoiceCount; ++source) {
        m_pSource->addItem(QString::fromUtf8(Params::AcsPherSource.ChoiceName(source)));
    }
    m_pSource->setCurrentIndex(static_cast<int>(Params::Default(Params::AcsPherSource)));
    groupLayout->addWidget(m_pSource);
    Body()->addWidget(group);
}

void CDlgACS::LoadControls() {
    const ProcessSettings& s = Settings();
    LoadSlider(m_pLocEvap, Params::AcsLocEvapFactor, s.AcsLocEvapFactor);
    LoadSlider(m_pTrsh, Params::AcsRndSelTrsh, s.AcsRndSelTrsh);
    // A stored value outside the choices leaves the current selection in place, and StoreControls
    // then writes that selection over it.
    if (s.AcsPherSource >= 0 && s.AcsPherSource < Params::AcsPherSource.ChoiceCount) {
        m_pSource->setCurrentIndex(s.AcsPherSource);
    }
}

void CDlgACS::StoreControls() {
    ProcessSettings& s = Settings();
    // GetValue returns the value rounded to the slider's precision, so a setting with more
    // decimals can change on storing.
    s.AcsLocEvapFactor = m_pLocEvap->GetValue();
    s.AcsRndSelTrsh = m_pTrsh->GetValue();
    s.AcsPherSource = m_pSource->currentIndex();
}
