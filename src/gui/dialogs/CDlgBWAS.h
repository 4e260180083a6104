#pragma once

#include "dialogs/CDlgParamBase.h"

/** "Worst Ant Evaporation Factor": BwasFactor and BwasEvapFactor of the best-worst ant system. */
class CDlgBWAS : public CDlgParamBase {
    Q_OBJECT

public:
    static constexpr int IDD = 135;
    static constexpr int IDC_BWAS_EVAP = 1029;
    static constexpr int IDC_BWAS_FACTOR = 1030;

    explicit CDlgBWAS(QWidget* parent = nullptr);

protected:
    void LoadControls() override;
    void StoreControls() override;

private:
    SliderGdi::CSliderGdiCtrl* m_pFactor;
    SliderGdi::CSliderGdiCtrl* m_pEvap;
};
