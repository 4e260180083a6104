#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

class QLineEdit;
class QRadioButton;

/**
 * "Random Seed": the clock, as at start-up, or a fixed seed that every Apply seeds the engines
 * with. OK with a fixed seed that is not a whole number in 0..4294967295 keeps the dialog open.
 */
class CDlgSeed : public QDialog {
    Q_OBJECT

public:
    explicit CDlgSeed(QWidget* parent = nullptr);

    /** Shows the choice: no value for the clock. */
    void SetChoice(std::optional<uint32_t> fixedSeed, uint32_t shownSeed);
    /** The choice after OK. */
    std::optional<uint32_t> Choice() const {
        return m_choice;
    }

    void accept() override;

private:
    QRadioButton* m_pClock;
    QRadioButton* m_pFixed;
    QLineEdit* m_pSeed;
    std::optional<uint32_t> m_choice;
};
