/*
 * Paints a filled, framed box with the stored text on top. The setters change just the text and
 * ask for a new paint; the paint event then hands a graphics object and the widget's size to Draw.
 * Draw depends on nothing but the members and the given size, so another surface can use it too.
 */
#include "views/CStRes.h"

#include "gfx/BufferedPaint.h"
#include "gfx/Brush.h"
#include "gfx/Font.h"
#include "gfx/Graphics.h"
#include "gfx/Pen.h"
#include "gfx/StringFormat.h"

CStRes::CStRes(QWidget* parent) : QWidget(parent) {
    // Qt then doesn't erase the background before a paint event, so Draw has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CStRes::SetText(const QString& text) {
    m_text = text;
    update();
}

void CStRes::ClearText() {
    m_text.clear();
    repaint();
}

void CStRes::Draw(gfx::Graphics& g, int w, int h) const {
    // The frame sits on the outermost pixels, so all four sides show.
    const QRectF face(0, 0, w - 1, h - 1);
    g.FillRectangle(gfx::Brush::Solid(m_background), face);
    g.DrawRectangle(gfx::Pen(m_frame, 1.0f), face);
    if (!m_text.isEmpty()) {
        g.SetTextAntiAliasGridFit(true);
        const gfx::StringFormat format(gfx::StringAlignment::Center, gfx::StringAlignment::Near);
        g.DrawString(m_text, gfx::Font(m_fontFamily, m_fontSize), gfx::Brush::Solid(m_textColor),
                     QRectF(2, 2, w - 4, h - 4), format);
    }
}

void CStRes::paintEvent(QPaintEvent*) {
    gfx::PaintBuffered(this, [&](gfx::Graphics& g) {
        g.SetSmoothing(true);
        Draw(g, width(), height());
    });
}

QSize CStRes::sizeHint() const {
    return QSize(200, 40);
}
