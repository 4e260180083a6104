#pragma once

#include "gfx/Status.h"

#include <QImage>

namespace gfx {

/** An off-screen 32-bit ARGB bitmap (premultiplied alpha), transparent when made.
 *  Sizes are in logical pixels; with a device pixel ratio above 1 the bitmap holds that many
 *  device pixels per logical one, so a buffered view stays sharp on a high-density screen. */
class Bitmap {
public:
    Bitmap(int width, int height, qreal devicePixelRatio = 1.0);

    bool IsValid() const {
        return !m_image.isNull();
    }
    int Width() const {
        return m_width;
    }
    int Height() const {
        return m_height;
    }
    QImage& Image() {
        return m_image;
    }
    const QImage& Image() const {
        return m_image;
    }
    Status LastStatus() const {
        return m_status;
    }
    void SetStatus(Status s) {
        m_status = s;
    }

private:
    QImage m_image;
    int m_width = 0;
    int m_height = 0;
    Status m_status = Status::Ok;
};

} // namespace gfx
