#pragma once

#include "dialogs/CDlgParamBase.h"

/** "Number of Ranked Ants": RasNmb and RasFactor of the ranked ant system. */
class CDlgRAS : public CDlgParamBase {
    Q_OBJECT

public:
    static constexpr int IDD = 132;
    static constexpr int IDC_RAS_NMB = 1025;
    static constexpr int IDC_RAS_FACTOR = 1026;

    explicit CDlgRAS(QWidget* parent = nullptr);

protected:
    void LoadControls() override;
    void StoreControls() override;

private:
    SliderGdi::CSliderGdiCtrl* m_pNmb;
    SliderGdi::CSliderGdiCtrl* m_pFactor;
};
