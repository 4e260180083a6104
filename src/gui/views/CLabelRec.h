#pragma once

#include "views/CMapItem.h"

#include <QRectF>

/** A city's name label: the city as it was when the label was made, and the label's rectangle. */
struct CLabelRec {
    CMapItem item;
    QRectF rect;
};
