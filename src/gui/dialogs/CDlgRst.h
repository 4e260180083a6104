#pragma once

#include "dialogs/CDlgParamBase.h"

#include <cstdint>
#include <functional>
#include <string>

class CStRes;
class QCheckBox;
class QComboBox;

/**
 * "Restart Pheromones": whether resets run, the convergence threshold (0 to the number of cities
 * on the main window's slider), the repeat threshold and the action.
 */
class CDlgRst : public CDlgParamBase {
    Q_OBJECT

public:
    static constexpr int IDD = 137;
    static constexpr int IDC_ALLOW = 1033;
    static constexpr int IDC_SEL_TRSH = 1034;
    static constexpr int IDC_RESULT = 1035;
    static constexpr int IDC_REP_TRSH = 1036;
    static constexpr int IDC_ACTION = 1039;

    /** Gives the number of cities N that bounds the threshold; asked at every opening. */
    using CitiesNumSource = std::function<int32_t()>;

    explicit CDlgRst(QWidget* parent = nullptr, CitiesNumSource citiesNum = {});

    /** Replaces the source of N (without one N is 100, the most cities a map holds). */
    void SetCitiesNumSource(CitiesNumSource citiesNum) {
        m_citiesNum = std::move(citiesNum);
    }

    /** "Reset: Not allowed " or "Reset: Allowed, Threshold: " threshold " edge(s)", with a newline. */
    static std::string ResultText(bool bAllowed, int32_t threshold);

protected:
    void LoadControls() override;
    void StoreControls() override;

private:
    int32_t CitiesNum() const;
    void EnableControls();
    void WriteResult();

    CitiesNumSource m_citiesNum;
    QCheckBox* m_pAllow;
    SliderGdi::CSliderGdiCtrl* m_pSelTrsh;
    SliderGdi::CSliderGdiCtrl* m_pRepTrsh;
    QComboBox* m_pAction;
    CStRes* m_pResult;
};
