#pragma once

#include "snapshot/CTrigsModel.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace SliderGdi {
class CSliderGdiCtrl;
}

/**
 * "Triggers For Graph Snapshots": which moment of a run takes the next graph snapshot. The owner
 * calls Init before every opening, so the dialog always opens with the initial values; after OK
 * Result() holds the choice for the run engine.
 */
class CDlgTrigs : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 161;
    static constexpr int IDC_FIRST_RADIO = 1106; // 1106 ... 1112, one per choice
    static constexpr int IDC_CONTINUE = 1114;
    static constexpr int IDC_EPOCH = 1116;
    static constexpr int IDC_RESET_TEXT = 1117;
    static constexpr int IDC_MUTATION_TEXT = 1118;
    static constexpr int IDC_RENEW = 1120;

    explicit CDlgTrigs(QWidget* parent = nullptr);

    /** The initial values from the colony's counters and the reset and mutation settings. */
    void Init(int32_t currEpoch, int32_t maxRun, bool resetAllowed, bool mutationAllowed);
    /** Opens modally: kDialogOk (1) after OK, kDialogCancel (2) otherwise. */
    int32_t DoModal();

    const CTrigsModel& Model() const {
        return m_model;
    }
    TriggerChoice Result() const {
        return m_model.Result();
    }

    void accept() override;

private:
    void OnChoice(int32_t choice);
    void ReadControls();
    void WriteControls();

    CTrigsModel m_model;
    std::array<QRadioButton*, CTrigsModel::ChoiceCount> m_radios{};
    SliderGdi::CSliderGdiCtrl* m_epoch = nullptr;
    QCheckBox* m_continue = nullptr;
    QCheckBox* m_renew = nullptr;
    QLabel* m_resetText = nullptr;
    QLabel* m_mutationText = nullptr;
};
