/*
 * Creates the pixel store of an off-screen bitmap, or records why it could not.
 */
#include "gfx/Bitmap.h"

#include <QtMath>

namespace gfx {

namespace {
// Larger requests are refused rather than exhausting memory (a 16k × 16k bitmap is 1 GiB).
constexpr qint64 MaxPixels = qint64(1) << 26;
} // namespace

Bitmap::Bitmap(int width, int height, qreal devicePixelRatio) {
    // The ratio test is negated so that NaN is refused too.
    if (width <= 0 || height <= 0 || !(devicePixelRatio >= 1.0 && devicePixelRatio <= 8.0)) {
        m_status = Status::InvalidParameter;
        return;
    }
    const qint64 deviceWidth = qCeil(width * devicePixelRatio);
    const qint64 deviceHeight = qCeil(height * devicePixelRatio);
    // Multiplied in 64 bits; 8192 × 8192 device pixels just reach the limit.
    if (deviceWidth * deviceHeight > MaxPixels) {
        m_status = Status::OutOfMemory;
        return;
    }
    m_image = QImage(int(deviceWidth), int(deviceHeight), QImage::Format_ARGB32_Premultiplied);
    if (m_image.isNull()) {
        m_status = Status::OutOfMemory;
        return;
    }
    m_image.setDevicePixelRatio(devicePixelRatio);
    m_image.fill(Qt::transparent);
    // Set last, so a failed bitmap keeps size 0 × 0.
    m_width = width;
    m_height = height;
}

} // namespace gfx
