#include "app/CRunSeed.h"
#include "app/AppContext.h"

#include "dialogs/CDlgSeed.h"
#include "engine/RandomEngines.h"

#include <QLabel>

CRunSeed::CRunSeed(QLabel* status) : m_status(status) {}

void CRunSeed::SeedAtStartUp() {
    m_current = Engines().SeedFromClock();
    m_currentFromClock = true;
    m_appliesSinceSeeding = 0;
    Show();
}

void CRunSeed::SeedForApply() {
    if (m_fixed) {
        Engines().Seed(*m_fixed);
        m_current = *m_fixed;
        m_currentFromClock = false;
        m_appliesSinceSeeding = 0;
    }
    ++m_appliesSinceSeeding;
    Show();
}

bool CRunSeed::ShowDialog(QWidget* parent) {
    CDlgSeed dlg(parent);
    dlg.SetChoice(m_fixed, m_current);
    if (dlg.exec() != QDialog::Accepted) {
        return false;
    }
    m_fixed = dlg.Choice();
    Show();
    return true;
}

QString CRunSeed::StatusText() const {
    QString text = QStringLiteral("Seed %1").arg(m_current);
    if (m_currentFromClock) {
        text += QStringLiteral(" (clock)");
    }
    return text;
}

void CRunSeed::Show() {
    if (m_status != nullptr) {
        m_status->setText(StatusText());
        m_status->setToolTip(!m_currentFromClock
                                 ? QStringLiteral("Every Apply seeds the random engines with this seed")
                                 : QStringLiteral("The clock seeded the random engines at start-up; choose "
                                                  "Options > Random Seed... to repeat runs"));
    }
}
