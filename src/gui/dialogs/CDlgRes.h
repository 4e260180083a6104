#pragma once

#include "dialogs/CDlgParamBase.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class QPushButton;

/**
 * "Statistics and Charts": which statistics the next Apply creates (the statistics mask) and the
 * threshold of the branch-factor statistic. "Best && BestToDate" cannot be switched off.
 * Its owner must be the main dialog.
 */
class CDlgRes : public CDlgParamBase {
    Q_OBJECT

public:
    static constexpr int IDD = 139;
    static constexpr int IDC_BRANCH_TRSH = 1053;
    static constexpr const char* MsgBestAlwaysOn = "This button should be ON all times";

    /** Throws std::invalid_argument when owner is not the main dialog. */
    explicit CDlgRes(QWidget* owner);

    /** The check button of the statistics table's row i. */
    QPushButton* Button(size_t i) const {
        // cppcheck-suppress CastIntegerToAddressAtReturn
        return m_buttons[i];
    }
    size_t ButtonCount() const {
        return m_buttons.size();
    }

protected:
    void LoadControls() override;
    void StoreControls() override;

private:
    void OnBestClicked(bool bChecked);

    SliderGdi::CSliderGdiCtrl* m_pTrsh;
    /** One per row of the statistics table, "Best && BestToDate" first. */
    std::vector<QPushButton*> m_buttons;
};
