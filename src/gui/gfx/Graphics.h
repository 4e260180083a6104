#pragma once

#include "gfx/Color.h"
#include "gfx/Status.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>
#include <vector>

class QPaintDevice;

namespace gfx {

class Bitmap;
class Brush;
class Font;
class GraphicsPath;
class Pen;
class StringFormat;

enum class PageUnit { Pixel, Document };

/**
 * A drawing surface over a QPainter. Integer coordinates are pixel centres, so a one-pixel line on
 * an integer coordinate covers exactly one row or column of pixels. A failing call is recorded as the
 * last status and otherwise ignored, so painting goes on.
 */
class Graphics {
public:
    /** Paints on a device (a widget in its paint event, an image, a printer) until destroyed. */
    explicit Graphics(QPaintDevice* device);
    /** Paints on the bitmap until destroyed. */
    explicit Graphics(Bitmap& bitmap);
    /** Borrows an active painter; its state is put back when this surface is destroyed. */
    explicit Graphics(QPainter* painter);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    Status LastStatus() const {
        return m_status;
    }
    bool IsActive() const;
    QPainter* Painter() {
        return m_painter;
    }
    QPaintDevice* Device() const;

    void SetSmoothing(bool antiAlias);
    void SetTextAntiAliasGridFit(bool on);
    /** The page unit: device pixels, or "document" (1/300 inch) for printer pages. */
    void SetPageUnit(PageUnit unit);
    PageUnit GetPageUnit() const {
        return m_unit;
    }
    /** Vertical resolution of the device. */
    double DpiY() const {
        return DeviceDpiY();
    }
    double DeviceDpiY() const;
    /** Page units per inch: the device resolution for pixels, 300 for the document unit. */
    double UnitsPerInch() const;

    QRectF VisibleClipBoundsF() const;
    QRect VisibleClipBounds() const;

    Status Clear(ARGB color);
    Status DrawImage(const Bitmap& bitmap, const QRectF& dest);
    Status FillRectangle(const Brush& brush, const QRectF& rect);
    Status DrawRectangle(const Pen& pen, const QRectF& rect);
    Status FillEllipse(const Brush& brush, const QRectF& rect);
    Status DrawEllipse(const Pen& pen, const QRectF& rect);
    Status DrawLine(const Pen& pen, QPointF p1, QPointF p2);
    Status FillPath(const Brush& brush, const GraphicsPath& path);
    Status DrawPath(const Pen& pen, const GraphicsPath& path);
    /** A cardinal spline through the points; tension 0 gives straight segments. */
    Status DrawCurve(const Pen& pen, const std::vector<QPointF>& points, float tension = 0.5f);

    Status DrawString(const QString& text, const Font& font, const Brush& brush, const QRectF& layout,
                      const StringFormat& format);
    /** Bounding rectangle of the text laid out in the rectangle; a zero-size rectangle does not wrap. */
    QRectF MeasureString(const QString& text, const Font& font, const QRectF& layout, const StringFormat& format);

    /** The path of a cardinal spline (Bézier segments); exposed for tests and printing. */
    static QPainterPath CardinalSpline(const std::vector<QPointF>& points, float tension);

private:
    void Init();
    void ApplyTransform();
    bool Ready();
    Status Record(Status s) {
        m_status = s;
        return s;
    }
    void StrokeWithOwnCaps(const Pen& pen, const QPainterPath& path);

    std::unique_ptr<QPainter> m_own;
    QPainter* m_painter = nullptr;
    bool m_borrowed = false;
    Bitmap* m_bitmap = nullptr;
    QTransform m_origin;
    PageUnit m_unit = PageUnit::Pixel;
    Status m_status = Status::Ok;
};

} // namespace gfx
