/*
 * Draws into a bitmap first and copies it to the widget only after the bitmap's own painter has
 * ended with its scope.
 */
#include "gfx/BufferedPaint.h"

#include "gfx/Bitmap.h"

#include <QWidget>

namespace gfx {

void PaintBuffered(QWidget* widget, const std::function<void(Graphics&)>& draw) {
    Bitmap buffer(widget->width(), widget->height(), widget->devicePixelRatioF());
    {
        Graphics g(buffer);
        draw(g);
    }
    Graphics screen(widget);
    screen.DrawImage(buffer, QRectF(0, 0, widget->width(), widget->height()));
}

} // namespace gfx
