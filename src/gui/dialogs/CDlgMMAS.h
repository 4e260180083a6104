#pragma once

#include "dialogs/CDlgParamBase.h"

class QComboBox;

/**
 * "Min-Max Pheromone Levels": the two pheromone levels, kept at least 0.1 apart while the user
 * moves them, the update mode and the period of mode 3.
 */
class CDlgMMAS : public CDlgParamBase {
    Q_OBJECT

public:
    static constexpr int IDD = 133;
    static constexpr int IDC_MAX_PHER = 1025;
    static constexpr int IDC_MIN_PHER = 1026;
    static constexpr int IDC_PERIOD = 1027;
    static constexpr int IDC_UPDATE_MODE = 1042;
    /** The float nearest to 0.1, widened: the least gap the dialog keeps between MIN and MAX. */
    static constexpr double MinGap = 0.10000000149011612;

    explicit CDlgMMAS(QWidget* parent = nullptr);

protected:
    void LoadControls() override;
    void StoreControls() override;

private:
    void OnLevelNotify(SliderGdi::CSliderGdiCtrl* slider, int code);
    void EnablePeriod();

    SliderGdi::CSliderGdiCtrl* m_pMin;
    SliderGdi::CSliderGdiCtrl* m_pMax;
    QComboBox* m_pMode;
    SliderGdi::CSliderGdiCtrl* m_pPeriod;
};
