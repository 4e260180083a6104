/*
 * Edits the two worst ant factors with one slider each, built from the parameter tables, loaded
 * from the settings and written back by StoreControls.
 */
#include "dialogs/CDlgBWAS.h"
#include "context/AppContext.h"

#include "params/ProcessSettings.h"
#include "params/ParamTables.h"

#include <QBoxLayout>

CDlgBWAS::CDlgBWAS(QWidget* parent) : CDlgParamBase(parent, IDD, QStringLiteral("Worst Ant Evaporation Factor")) {
    m_pFactor = MakeSlider(IDC_BWAS_FACTOR, Params::BwasFactor);
    m_pEvap = MakeSlider(IDC_BWAS_EVAP, Params::BwasEvapFactor);
    Body()->addWidget(m_pFactor);
    Body()->addWidget(m_pEvap);
}

void CDlgBWAS::LoadControls() {
    LoadSlider(m_pFactor, Params::BwasFactor, Settings().BwasFactor);
    LoadSlider(m_pEvap, Params::BwasEvapFactor, Settings().BwasEvapFactor);
}

// Both values come back rounded to their slider's precision, not as the exact thumb position.
void CDlgBWAS::StoreControls() {
    Settings().BwasFactor = m_pFactor->GetValue();
    Settings().BwasEvapFactor = m_pEvap->GetValue();
}
