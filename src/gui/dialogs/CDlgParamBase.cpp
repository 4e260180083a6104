/*
 * Gives the parameter dialogs their common frame and life cycle: a body layout for the derived
 * class above an OK and Cancel row. Showing the dialog runs the derived LoadControls, and OK runs
 * its StoreControls before closing. The slider helpers build a control from a parameter
 * definition, reload it with a fallback for refused values, and read it back as a whole number.
 */
#include "dialogs/CDlgParamBase.h"

#include "engine/CASTravelBase.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using SliderGdi::CSliderGdiCtrl;

CDlgParamBase::CDlgParamBase(QWidget* parent, int templateId, const QString& caption)
    : QDialog(parent), m_templateId(templateId) {
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* outer = new QVBoxLayout(this);
    m_body = new QVBoxLayout();
    outer->addLayout(m_body);
    outer->addStretch(1);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    m_buttons->button(QDialogButtonBox::Ok)->setToolTip(QStringLiteral("Keeps the values shown and closes"));
    m_buttons->button(QDialogButtonBox::Cancel)->setToolTip(QStringLiteral("Closes without changing anything"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CDlgParamBase::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CDlgParamBase::reject);
    outer->addWidget(m_buttons);
}

// Blocks until the dialog closes. After OK the settings are already updated when this returns.
int32_t CDlgParamBase::DoModal() {
    return exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
}

void CDlgParamBase::accept() {
    // Stored before the base call, which hides the dialog and ends exec. Reject is not overridden,
    // so Cancel never gets here.
    StoreControls();
    QDialog::accept();
}

void CDlgParamBase::showEvent(QShowEvent* event) {
    // A window restored by the window system is not a new opening.
    if (!event->spontaneous()) {
        // Loading happens here and not in the constructor, where the derived controls do not exist
        // yet and the pure virtual LoadControls could not be called.
        LoadControls();
    }
    QDialog::showEvent(event);
}

void CDlgParamBase::SetupSlider(CSliderGdiCtrl* slider, int ctrlId, const QString& name, const QString& caption,
                                int32_t precision, double minValue, double maxValue, double initial) {
    slider->SetCtrlID(ctrlId);
    slider->setObjectName(name);
    slider->SetCaption(caption);
    slider->setMinimumSize(320, 32);
    // The start value is clamped so that SetRange is not handed one outside the limits: a default
    // of 20 in a range of 1 to 10 becomes 10. std::clamp needs minValue to be no greater than
    // maxValue.
    slider->SetRange(precision, minValue, maxValue, std::clamp(initial, minValue, maxValue));
}

CSliderGdiCtrl* CDlgParamBase::MakeSlider(int ctrlId, const ParamDef& p, int32_t cities) {
    CSliderGdiCtrl* slider = nullptr;
    if (p.Type == ParamType::Int) {
        slider = new SliderGdi::CSliderGdiCtrlT<int>(this);
    } else {
        slider = new SliderGdi::CSliderGdiCtrlT<double>(this);
    }
    SetupSlider(slider, ctrlId, QString::fromUtf8(p.Key), QString::fromUtf8(p.Caption), p.Precision, p.Lo,
                p.High(cities), Params::Default(p));
    slider->setToolTip(QString::fromUtf8(p.Help));
    return slider;
}

void CDlgParamBase::LoadSlider(CSliderGdiCtrl* slider, const ParamDef& p, double value, int32_t cities) {
    LoadSlider(slider, p.Precision, p.Lo, p.High(cities), value);
}

void CDlgParamBase::LoadSlider(CSliderGdiCtrl* slider, int32_t precision, double minValue, double maxValue,
                               double value) {
    if (slider->SetRange(precision, minValue, maxValue, value)) {
        return;
    }
    // Refused: keep what the slider held, within the range the dialog wants now (the reset
    // threshold's range follows the number of cities).
    const double previous = std::clamp(slider->GetValue(), minValue, maxValue);
    slider->SetRange(precision, minValue, maxValue, previous);
}

int32_t CDlgParamBase::IntValue(const CSliderGdiCtrl* slider) {
    // Rounds to the nearest whole number; a plain cast would cut 6.9999 down to 6.
    return static_cast<int32_t>(std::lround(slider->GetValue()));
}
