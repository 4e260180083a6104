/*
 * Edits the elitist factor with a single slider, loaded from the settings and written back,
 * rounded to the slider's precision, by StoreControls.
 */
#include "dialogs/CDlgEAS.h"
#include "context/AppContext.h"

#include "params/ProcessSettings.h"
#include "params/ParamTables.h"

#include <QBoxLayout>

CDlgEAS::CDlgEAS(QWidget* parent) : CDlgParamBase(parent, IDD, QStringLiteral("Elitist Ant System Parameterr")) {
    m_pFactor = MakeSlider(IDC_EAS_FACTOR, Params::EasFactor);
    Body()->addWidget(m_pFactor);
}

void CDlgEAS::LoadControls() {
    LoadSlider(m_pFactor, Params::EasFactor, Settings().EasFactor);
}

void CDlgEAS::StoreControls() {
    Settings().EasFactor = m_pFactor->GetValue();
}
