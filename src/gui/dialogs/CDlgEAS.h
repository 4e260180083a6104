#pragma once

#include "dialogs/CDlgParamBase.h"

/** "Elitist Ant System Parameterr": the elitist weight EasFactor. */
class CDlgEAS : public CDlgParamBase {
    Q_OBJECT

public:
    static constexpr int IDD = 131;
    static constexpr int IDC_EAS_FACTOR = 1024;

    explicit CDlgEAS(QWidget* parent = nullptr);

protected:
    void LoadControls() override;
    void StoreControls() override;

private:
    SliderGdi::CSliderGdiCtrl* m_pFactor;
};
