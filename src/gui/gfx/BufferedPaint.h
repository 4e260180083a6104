#pragma once

#include "gfx/Graphics.h"

#include <functional>

class QWidget;

namespace gfx {

/** Paints draw into an off-screen bitmap of the widget's size at its device pixel ratio, then
 *  copies the bitmap to the widget in one step: the views' double-buffered paint. */
void PaintBuffered(QWidget* widget, const std::function<void(Graphics&)>& draw);

} // namespace gfx
