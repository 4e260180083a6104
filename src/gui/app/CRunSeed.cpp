/*
 * Decides at each Apply whether the random engines are seeded and from what, and shows the last
 * seed in a label. A fixed seed wins and is used every time; without one, an Apply seeds from the
 * clock only if a switch back to the clock was put off during a run.
 */
#include "app/CRunSeed.h"
#include "context/AppContext.h"

#include "dialogs/CDlgSeed.h"
#include "engine/RandomEngines.h"

#include <QLabel>

CRunSeed::CRunSeed(QLabel* status) : m_status(status) {}

void CRunSeed::SeedAtStartUp() {
    SeedFromClock();
    Show();
}

void CRunSeed::SeedFromClock() {
    m_current = Engines().SeedFromClock();
    m_currentFromClock = true;
    m_clockDue = false;
    m_appliesSinceSeeding = 0;
}

void CRunSeed::SeedForApply() {
    if (m_fixed) {
        Engines().Seed(*m_fixed);
        m_current = *m_fixed;
        m_currentFromClock = false;
        m_clockDue = false;
        m_appliesSinceSeeding = 0;
    } else if (m_clockDue) {
        SeedFromClock();
    }
    // Seeding sets the count to 0 first, so it is 1 after each Apply with a fixed seed. Under the
    // clock a second Apply makes it 2, and the seed alone no longer repeats that colony.
    ++m_appliesSinceSeeding;
    Show();
}

bool CRunSeed::ShowDialog(QWidget* parent, bool idle) {
    CDlgSeed dlg(parent);
    dlg.SetChoice(m_fixed, m_current);
    if (dlg.exec() != QDialog::Accepted) {
        return false;
    }
    m_fixed = dlg.Choice();
    // Choosing the clock while the engines already follow it seeds nothing.
    if (!m_fixed && !m_currentFromClock) {
        // The engines still follow the fixed seed: the clock takes over, as it did at start-up.
        if (idle) {
            SeedFromClock();
        } else {
            m_clockDue = true;
        }
    }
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
        m_status->setToolTip(!m_currentFromClock ? QStringLiteral("Every Apply seeds the random engines with this seed")
                                                 : QStringLiteral("The clock seeded the random engines; choose "
                                                                  "Options > Random Seed... to repeat runs"));
    }
}
