/*
 * Shows two sliders, a whole-number ant count and a factor, and copies them to and from the
 * process settings when the base class loads or stores; the count is rounded by IntValue, the
 * factor taken unrounded.
 */
#include "dialogs/CDlgRAS.h"
#include "context/AppContext.h"

#include "params/ProcessSettings.h"
#include "params/ParamTables.h"

#include <QBoxLayout>

CDlgRAS::CDlgRAS(QWidget* parent) : CDlgParamBase(parent, IDD, QStringLiteral("Number of Ranked Ants")) {
    m_pNmb = MakeSlider(IDC_RAS_NMB, Params::RasNmb);
    m_pFactor = MakeSlider(IDC_RAS_FACTOR, Params::RasFactor);
    Body()->addWidget(m_pNmb);
    Body()->addWidget(m_pFactor);
}

void CDlgRAS::LoadControls() {
    LoadSlider(m_pNmb, Params::RasNmb, Settings().RasNmb);
    LoadSlider(m_pFactor, Params::RasFactor, Settings().RasFactor);
}

void CDlgRAS::StoreControls() {
    Settings().RasNmb = IntValue(m_pNmb);
    Settings().RasFactor = m_pFactor->GetValue();
}
