/*
 * Draws a yellow callout window whose pointer ends at the middle of an anchor rectangle. SetText
 * stores the strings, and Place then measures them, chooses the side and sets the window's
 * geometry, the box and the tip point that Render later draws from. SetText must therefore come
 * before Place, because new text alone repaints the window without resizing it. The box and the
 * tip point are in window coordinates, while the anchor and the work area are in screen
 * coordinates.
 */
#include "controls/slider/CTipWnd.h"

#include "gfx/Bitmap.h"
#include "gfx/Brush.h"
#include "gfx/Font.h"
#include "gfx/Graphics.h"
#include "gfx/GraphicsPath.h"
#include "gfx/Pen.h"
#include "gfx/RoundRectPath.h"
#include "gfx/StringFormat.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace SliderGdi {

namespace {
// Room between the text and the outline (the measurement itself is tight).
constexpr int PadX = 6;
constexpr int PadY = 4;
constexpr double Gap = 5.0;
} // namespace

CTipWnd::CTipWnd(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                         Qt::WindowDoesNotAcceptFocus) {
    // The window is a full rectangle but the callout fills only part of it, so the rest has to be
    // see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QString CTipWnd::Text() const {
    if (m_caption.isEmpty()) {
        return m_valueLine;
    }
    return m_caption + QLatin1Char('\n') + m_valueLine;
}

void CTipWnd::SetText(const QString& caption, const QString& valueText) {
    m_caption = caption;
    m_valueLine = QStringLiteral("Val = ") + valueText;
    update();
}

// Measures on a 1 by 1 bitmap, so it works outside a paint event. The extra half pixel before
// rounding up leaves slack: a width of 40.2 gives 41 and 40.6 gives 42.
QSize CTipWnd::TextSize() const {
    gfx::Bitmap bmp(1, 1);
    gfx::Graphics g(bmp);
    const gfx::Font font(m_fontFamily, m_fontSize);
    const QRectF r = g.MeasureString(Text(), font, QRectF(), gfx::StringFormat());
    return QSize(int(std::ceil(r.width() + 0.5)), int(std::ceil(r.height() + 0.5)));
}

// The window spans the box, the gap and half the anchor's height, so the pointer can reach the
// anchor's middle. With an anchor top of 100, a height of 20 and a box 30 high, the window is 45
// high and starts at 65. If the work area starts at 80 that does not fit, so the window starts at
// 110 and its box at 125, five pixels below the anchor.
void CTipWnd::Place(const QRect& anchor, const QRect& workArea) {
    m_anchor = anchor;
    const QSize text = TextSize();
    const int boxW = text.width() + PadX;
    const int boxH = text.height() + PadY;
    const double reach = Gap + anchor.height() / 2.0;
    const int winW = boxW;
    const int winH = boxH + int(std::ceil(reach));

    int left = anchor.left();
    // QRect::right() is the last column inside the rectangle, hence the + 1. On overflow the
    // window's right edge is lined up with the anchor's.
    if (left + winW > workArea.right() + 1) {
        left = anchor.right() + 1 - winW;
    }
    int top = int(std::floor(anchor.top() - Gap - boxH));
    m_above = top >= workArea.top();
    if (!m_above) {
        top = anchor.top() + anchor.height() / 2;
    }
    // The pointer aims at the anchor's centre but stays inside the window, where it would
    // otherwise be cut off.
    const double tipX = std::clamp(anchor.left() + anchor.width() / 2.0 - left, 1.0, double(winW - 1));
    if (m_above) {
        m_box = QRectF(0, 0, boxW - 1, boxH - 1);
        m_tip = QPointF(tipX, winH - 1);
    } else {
        m_box = QRectF(0, winH - boxH, boxW - 1, boxH - 1);
        m_tip = QPointF(tipX, 0);
    }
    setGeometry(left, top, winW, winH);
    // Without a compositor the clear parts of a translucent window show black; the shape hides them.
    QPainterPath shape;
    shape.addRoundedRect(m_box.adjusted(-1, -1, 1, 1), 5, 5);
    const double edge = m_above ? m_box.bottom() : m_box.top();
    shape.addPolygon(
        QPolygonF({QPointF(m_box.left() + 0.48 * m_box.width() - 1, edge), m_tip + QPointF(0, m_above ? 1 : -1),
                   QPointF(m_box.left() + 0.52 * m_box.width() + 1, edge)}));
    // The pointer overlaps the enlarged box, and the default odd-even rule would punch a hole
    // where they cross.
    shape.setFillRule(Qt::WindingFill);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
    update();
}

void CTipWnd::Render(QPainter* painter) {
    gfx::Graphics g(painter);
    g.SetSmoothing(true);
    g.SetTextAntiAliasGridFit(true);
    const gfx::Pen outline(gfx::Colors::Black, 1.0f);
    const gfx::Brush fill = gfx::Brush::Solid(gfx::Colors::LightYellow);

    gfx::GraphicsPath box;
    gfx::RoundRectPath(box, m_box, 5.0f);
    g.FillPath(fill, box);
    g.DrawPath(outline, box);

    // The pointer's base sits on the box edge between 48% and 52% of its width.
    const double edgeY = m_above ? m_box.bottom() : m_box.top();
    // The fill starts one pixel inside the box, so it covers the outline between the base points
    // and joins the pointer to the box. Only the two slanted sides are then stroked.
    const double inset = m_above ? -1.0 : 1.0;
    const QPointF b1(m_box.left() + 0.48 * m_box.width(), edgeY);
    const QPointF b2(m_box.left() + 0.52 * m_box.width(), edgeY);
    gfx::GraphicsPath pointer;
    pointer.AddPolygon({b1 + QPointF(0, inset), m_tip, b2 + QPointF(0, inset)});
    g.FillPath(fill, pointer);
    g.DrawLine(outline, b1, m_tip);
    g.DrawLine(outline, m_tip, b2);

    gfx::StringFormat centred(gfx::StringAlignment::Center, gfx::StringAlignment::Center);
    centred.SetNoWrap(true);
    g.DrawString(Text(), gfx::Font(m_fontFamily, m_fontSize), gfx::Brush::Solid(gfx::Colors::Black), m_box, centred);
}

void CTipWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode replaces old pixels with transparent ones; the normal mode would blend and leave
    // the previous callout visible.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Render(&p);
}

} // namespace SliderGdi
