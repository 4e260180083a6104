#pragma once

#include "gfx/Status.h"

#include <QImage>

namespace gfx {

/** An off-screen 32-bit ARGB bitmap (premultiplied alpha), transparent when made. */
class Bitmap {
public:
    Bitmap(int width, int height);

    bool IsValid() const {
        return !m_image.isNull();
    }
    int Width() const {
        return m_image.width();
    }
    int Height() const {
        return m_image.height();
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
    Status m_status = Status::Ok;
};

} // namespace gfx
