#pragma once

#include "controls/slider/CSliderGdiCtrl.h"

namespace SliderGdi {

template <typename T> struct SliderValueTypeOf;
template <> struct SliderValueTypeOf<int> { static constexpr int code = SliderTypeInt; };
template <> struct SliderValueTypeOf<float> { static constexpr int code = SliderTypeFloat; };
template <> struct SliderValueTypeOf<double> { static constexpr int code = SliderTypeDouble; };

/** The slider for values of type T (int, float or double); only the value type code differs. */
template <typename T> class CSliderGdiCtrlT : public CSliderGdiCtrl {
public:
    explicit CSliderGdiCtrlT(QWidget* parent = nullptr) : CSliderGdiCtrl(SliderValueTypeOf<T>::code, parent) {}
};

} // namespace SliderGdi
