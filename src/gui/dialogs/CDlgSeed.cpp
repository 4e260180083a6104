/*
 * Lets the user choose between seeding from the clock and a fixed 32-bit seed. SetChoice puts a
 * choice into the controls, and accept turns the controls back into m_choice, where no value means
 * the clock. Cancel leaves m_choice as SetChoice or the last successful accept set it.
 */
#include "dialogs/CDlgSeed.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CDlgSeed::CDlgSeed(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Random Seed"));
    setObjectName(QStringLiteral("dlgSeed"));
    auto* layout = new QVBoxLayout(this);
    m_pClock = new QRadioButton(QStringLiteral("Seed from the clock at start-up"), this);
    m_pClock->setObjectName(QStringLiteral("radioClock"));
    m_pClock->setToolTip(QStringLiteral("Every program start gives other runs; Apply does not seed again"));
    m_pFixed = new QRadioButton(QStringLiteral("Fixed seed, used by every Apply:"), this);
    m_pFixed->setObjectName(QStringLiteral("radioFixed"));
    m_pFixed->setToolTip(
        QStringLiteral("Apply then Run with the same settings gives the same run, as myrvex-cli run --seed does"));
    m_pSeed = new QLineEdit(this);
    m_pSeed->setObjectName(QStringLiteral("editSeed"));
    // Ten digits still admit numbers up to 9999999999, so accept checks the upper limit itself.
    m_pSeed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,10}")), this));
    m_pSeed->setToolTip(QStringLiteral("A whole number from 0 to 4294967295"));
    layout->addWidget(m_pClock);
    layout->addWidget(m_pFixed);
    layout->addWidget(m_pSeed);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgSeed::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgSeed::reject);
    layout->addWidget(buttons);
    connect(m_pFixed, &QRadioButton::toggled, m_pSeed, &QLineEdit::setEnabled);
    m_pClock->setChecked(true);
    // The fixed button was unchecked from the start and sends no toggled signal here, so the field
    // has to be disabled by hand.
    m_pSeed->setEnabled(false);
}

void CDlgSeed::SetChoice(std::optional<uint32_t> fixedSeed, uint32_t shownSeed) {
    m_choice = fixedSeed;
    (fixedSeed ? m_pFixed : m_pClock)->setChecked(true);
    // Set explicitly because toggled is not sent when the button already had this state.
    m_pSeed->setEnabled(fixedSeed.has_value());
    // With the clock chosen, the disabled field still shows shownSeed as a starting value.
    m_pSeed->setText(QString::number(fixedSeed.value_or(shownSeed)));
}

void CDlgSeed::accept() {
    if (m_pClock->isChecked()) {
        m_choice.reset();
        QDialog::accept();
        return;
    }
    bool ok = false;
    // Parsing in 64 bits keeps 4294967296 recognisable as too large instead of wrapping to 0. An
    // empty field fails through ok.
    const qulonglong seed = m_pSeed->text().toULongLong(&ok);
    if (!ok || seed > 4294967295ull) {
        // The dialog stays open with the text selected for retyping, and m_choice is unchanged.
        m_pSeed->setFocus();
        m_pSeed->selectAll();
        return;
    }
    m_choice = static_cast<uint32_t>(seed);
    QDialog::accept();
}
