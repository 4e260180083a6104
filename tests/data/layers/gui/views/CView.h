#include "dialogs/CDialog.h"
#include "controls/slider/CSlider.h"
#include "CLocal.h"
