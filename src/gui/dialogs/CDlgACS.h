#pragma once

#include "dialogs/CDlgParamBase.h"

class QComboBox;

/** "Ant Colony Local Evaporation and q": the local evaporation, q0 and the pheromone source. */
class CDlgACS : public CDlgParamBase {
    Q_OBJECT

public:
    static constexpr int IDD = 134;
    static constexpr int IDC_RND_SEL_TRSH = 1025;
    static constexpr int IDC_LOC_EVAP = 1027;
    static constexpr int IDC_PHER_SOURCE = 1043;

    explicit CDlgACS(QWidget* parent = nullptr);

protected:
    void LoadControls() override;
    void StoreControls() override;

private:
    SliderGdi::CSliderGdiCtrl* m_pLocEvap;
    SliderGdi::CSliderGdiCtrl* m_pTrsh;
    QComboBox* m_pSource;
};
