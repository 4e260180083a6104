#include "gfx/Font.h"

#include "gfx/Graphics.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace gfx {

Font::Font(const QString& family, float size, FontStyle style, FontUnit unit)
    : m_family(family), m_size(size), m_style(style), m_unit(unit) {
    if (!std::isfinite(size) || size <= 0.0f) {
        m_status = Status::InvalidParameter;
        m_size = 8.0f;
    }
}

QFont Font::BaseFont() const {
    QFont f(m_family);
    f.setStyleHint(QFont::SansSerif);
    f.setBold(m_style == FontStyle::Bold);
    f.setHintingPreference(QFont::PreferDefaultHinting);
    return f;
}

QString Font::Family() const {
    return QFontInfo(BaseFont()).family();
}

double Font::SizeInUnits(const Graphics& g) const {
    if (m_unit == FontUnit::Pixel) {
        return m_size;
    }
    return double(m_size) * g.UnitsPerInch() / 72.0;
}

QFont Font::ToQFont(const Graphics& g) const {
    QFont f = BaseFont();
    // Qt turns points into device pixels with the device's resolution; choose the point size so that
    // the font is SizeInUnits device pixels before the page transform scales it.
    const double dpi = g.DeviceDpiY() > 0 ? g.DeviceDpiY() : 96.0;
    f.setPointSizeF(std::max(0.1, SizeInUnits(g) * 72.0 / dpi));
    return f;
}

double Font::GetHeight(const Graphics& g) const {
    QPaintDevice* dev = g.Device();
    const QFont f = ToQFont(g);
    return dev ? QFontMetricsF(f, dev).lineSpacing() : QFontMetricsF(f).lineSpacing();
}

} // namespace gfx
