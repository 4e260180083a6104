#pragma once

#include "dialogs/CDlgParamBase.h"

#include <array>
#include <cstdint>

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

    /** One check button: its control number, text and bit of the statistics mask. */
    struct StatButton {
        int ctrlId;
        const char* text;
        int32_t bit;
        const char* name;
    };
    static constexpr std::array<StatButton, 7> Buttons = {{
        {1054, "Best && BestToDate", 0x01, "StatBest"},
        {1075, "Worst && WorstToDate", 0x02, "StatWorst"},
        {1049, "Travel Length", 0x04, "StatLength"},
        {1051, "Distance", 0x08, "StatDist"},
        {1050, "Branch Factor", 0x10, "StatBranch"},
        {1052, "Start Cities", 0x20, "StatCities"},
        {1056, "Resets", 0x40, "StatRst"},
    }};

    /** Throws std::invalid_argument when owner is not the main dialog. */
    explicit CDlgRes(QWidget* owner);

    QPushButton* Button(size_t i) const {
        // cppcheck-suppress CastIntegerToAddressAtReturn
        return m_buttons[i];
    }

protected:
    void LoadControls() override;
    void StoreControls() override;

private:
    void OnBestClicked(bool bChecked);

    SliderGdi::CSliderGdiCtrl* m_pTrsh;
    std::array<QPushButton*, Buttons.size()> m_buttons{};
};
