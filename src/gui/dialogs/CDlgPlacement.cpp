/*
 * Lets the user pick one of three ways to place the cities and remembers the pick between
 * openings. Before each opening, exec sets the radio buttons from the stored choice and the cities
 * flag; accept reads them back, so Cancel leaves the choice alone.
 */
#include "dialogs/CDlgPlacement.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgPlacement::CDlgPlacement(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgPlacement"));
    setWindowTitle(QStringLiteral("Select initial cities placement"));
    auto* group = new QGroupBox(QStringLiteral("Initial Cities Placement"), this);
    auto* groupLayout = new QVBoxLayout(group);
    // Both arrays follow the order of the Choice values, because exec and accept use a Choice as
    // the index into m_radios.
    const char* texts[3] = {"Automatic", "Random", "Use Existing Map"};
    const char* names[3] = {"radioAutomatic", "radioRandom", "radioUseExisting"};
    for (int i = 0; i < 3; ++i) {
        m_radios[i] = new QRadioButton(QString::fromLatin1(texts[i]), group);
        m_radios[i]->setObjectName(QString::fromLatin1(names[i]));
        groupLayout->addWidget(m_radios[i], 0, Qt::AlignLeft);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgPlacement::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgPlacement::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // The contents are narrow: wide enough for the whole title and the title bar's buttons.
    QFont titleFont = font();
    titleFont.setBold(true);
    setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + TitleBarExtra);
}

int CDlgPlacement::exec() {
    int choice = m_choice;
    if (choice == UseExisting && !m_bCitiesExist) {
        // Only the button shown changes, not m_choice: after Cancel the stored choice is still
        // UseExisting and is preselected again once cities exist.
        choice = Random;
    }
    m_radios[UseExisting]->setEnabled(m_bCitiesExist);
    m_radios[choice]->setChecked(true);
    return QDialog::exec();
}

void CDlgPlacement::accept() {
    for (int i = 0; i < 3; ++i) {
        // Radio buttons with the same parent exclude each other, so at most one matches.
        if (m_radios[i]->isChecked()) {
            m_choice = i;
        }
    }
    QDialog::accept();
}
