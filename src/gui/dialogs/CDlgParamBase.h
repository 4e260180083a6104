#pragma once

#include "controls/slider/CSliderGdiCtrlT.h"
#include "params/ParamDef.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class QBoxLayout;
class QDialogButtonBox;
class QShowEvent;

/**
 * What the parameter, mutation and reset dialogs share: every opening reloads the controls from the
 * process-wide settings, OK stores them and Cancel (or the close box) stores nothing. The object is
 * kept between openings, so it holds no state but its controls.
 */
class CDlgParamBase : public QDialog {
    Q_OBJECT

public:
    /** Opens the dialog modally: kDialogOk (1) after OK, kDialogCancel (2) otherwise. */
    int32_t DoModal();

    /** OK: stores the controls into the settings, then closes. */
    void accept() override;

    int TemplateId() const {
        return m_templateId;
    }
    QDialogButtonBox* ButtonBox() const {
        return m_buttons;
    }

protected:
    CDlgParamBase(QWidget* parent, int templateId, const QString& caption);

    /** Fills the controls from the settings; called on every opening. */
    virtual void LoadControls() = 0;
    /** Stores the controls into the settings; called by OK. */
    virtual void StoreControls() = 0;

    void showEvent(QShowEvent* event) override;

    /** The layout above OK and Cancel, where each dialog puts its controls. */
    QBoxLayout* Body() const {
        return m_body;
    }

    /**
     * The slider of parameter p with its control number: the key as object name, p's caption,
     * precision and range (up to cities when the range follows the number of cities), showing p's
     * default until the first opening. Whole numbers get an int slider, the others a double slider.
     */
    SliderGdi::CSliderGdiCtrl* MakeSlider(int ctrlId, const ParamDef& p, int32_t cities = 0);

    /** LoadSlider with p's precision and range. */
    static void LoadSlider(SliderGdi::CSliderGdiCtrl* slider, const ParamDef& p, double value, int32_t cities = 0);

    /**
     * Gives a slider its range and a stored value. A value the slider refuses (outside the range,
     * say from a file) leaves the slider on its previous value, brought into the range.
     */
    static void LoadSlider(SliderGdi::CSliderGdiCtrl* slider, int32_t precision, double minValue, double maxValue,
                           double value);
    /** The value of an int slider. */
    static int32_t IntValue(const SliderGdi::CSliderGdiCtrl* slider);

private:
    void SetupSlider(SliderGdi::CSliderGdiCtrl* slider, int ctrlId, const QString& name, const QString& caption,
                     int32_t precision, double minValue, double maxValue, double initial);

    int m_templateId;
    QBoxLayout* m_body = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
