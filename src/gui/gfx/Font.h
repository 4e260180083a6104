#pragma once

#include "gfx/Status.h"

#include <QFont>
#include <QString>

namespace gfx {

class Graphics;

enum class FontUnit { Point, Pixel };
enum class FontStyle { Regular, Bold };

/**
 * A font asked for by family name. A name that is not installed is resolved by the font system, which
 * falls back to the generic sans-serif family.
 */
class Font {
public:
    Font(const QString& family, float size, FontStyle style = FontStyle::Regular, FontUnit unit = FontUnit::Point);

    const QString& RequestedFamily() const {
        return m_family;
    }
    /** The family that is actually used. */
    QString Family() const;
    float Size() const {
        return m_size;
    }
    FontUnit Unit() const {
        return m_unit;
    }
    FontStyle Style() const {
        return m_style;
    }
    Status LastStatus() const {
        return m_status;
    }

    /** The size in the surface's units: points go through the surface's vertical resolution. */
    double SizeInUnits(const Graphics& g) const;
    /** The Qt font for drawing on the surface. */
    QFont ToQFont(const Graphics& g) const;
    /** The line spacing in the surface's units. */
    double GetHeight(const Graphics& g) const;

private:
    QFont BaseFont() const;

    QString m_family;
    float m_size;
    FontStyle m_style;
    FontUnit m_unit;
    Status m_status = Status::Ok;
};

} // namespace gfx
