#pragma once

#include "dialogs/CDlgParamBase.h"

#include <string>

class CStRes;
class QCheckBox;

/**
 * "Pheromone Mutations": whether mutations run and their eight settings. The two pheromone limits
 * are kept at least 1 apart while the user moves them; WAIT FOR RST needs resets to be allowed.
 */
class CDlgMut : public CDlgParamBase {
    Q_OBJECT

public:
    static constexpr int IDD = 136;
    static constexpr int IDC_ALLOW = 1030;
    static constexpr int IDC_SEL_TRSH = 1031;
    static constexpr int IDC_RESULT = 1032;
    static constexpr int IDC_RATE = 1033;
    static constexpr int IDC_WAIT_RST = 1034;
    static constexpr int IDC_STRENGTH = 1035;
    static constexpr int IDC_PERIOD = 1036;
    static constexpr int IDC_MIN_PHER = 1079;
    static constexpr int IDC_MAX_PHER = 1080;

    explicit CDlgMut(QWidget* parent = nullptr);

    /** "Mutation: Not allowed" or "Mutation: Allowed, Threshold " and the threshold, with a newline. */
    static std::string ResultText(bool bAllowed, double threshold);

protected:
    void LoadControls() override;
    void StoreControls() override;

private:
    void OnAllowToggled();
    void OnPherNotify(SliderGdi::CSliderGdiCtrl* slider, int code);
    void EnableControls();
    void WriteResult();

    QCheckBox* m_pAllow;
    SliderGdi::CSliderGdiCtrl* m_pMinPher;
    SliderGdi::CSliderGdiCtrl* m_pMaxPher;
    SliderGdi::CSliderGdiCtrl* m_pPeriod;
    SliderGdi::CSliderGdiCtrl* m_pSelTrsh;
    SliderGdi::CSliderGdiCtrl* m_pRate;
    SliderGdi::CSliderGdiCtrl* m_pWaitRst;
    SliderGdi::CSliderGdiCtrl* m_pStrength;
    CStRes* m_pResult;
};
