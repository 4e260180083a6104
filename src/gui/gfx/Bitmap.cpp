#include "gfx/Bitmap.h"

namespace gfx {

namespace {
// Larger requests are refused rather than exhausting memory (a 16k × 16k bitmap is 1 GiB).
constexpr qint64 MaxPixels = qint64(1) << 26;
} // namespace

Bitmap::Bitmap(int width, int height) {
    if (width <= 0 || height <= 0) {
        m_status = Status::InvalidParameter;
        return;
    }
    if (qint64(width) * qint64(height) > MaxPixels) {
        m_status = Status::OutOfMemory;
        return;
    }
    m_image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (m_image.isNull()) {
        m_status = Status::OutOfMemory;
        return;
    }
    m_image.fill(Qt::transparent);
}

} // namespace gfx
