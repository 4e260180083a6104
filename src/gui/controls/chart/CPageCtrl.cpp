/*
 * Paints a page button from its present state: enabled, pressed, hovered and focused. The enter
 * and leave events keep the hover flag and ask for a repaint, while the base class supplies the
 * other states and the clicking. The kind picks the tool tip, the direction of the triangle and
 * whether a bar joins it.
 */
#include "controls/chart/CPageCtrl.h"

#include <QPainter>
#include <QPainterPath>

CPageCtrl::CPageCtrl(Kind kind, int command, QWidget* parent)
    : QAbstractButton(parent), m_kind(kind), m_command(command) {
    setFocusPolicy(Qt::StrongFocus);
    // The texts stand in the order of Kind, whose value is the index, so a change to the enum
    // needs the same change here.
    static const char* const tips[] = {"First page", "Previous page", "Next page", "Last page"};
    setToolTip(QString::fromLatin1(tips[static_cast<int>(kind)]));
}

QSize CPageCtrl::sizeHint() const {
    return {40, 26};
}

void CPageCtrl::enterEvent(QEnterEvent* event) {
    m_bHover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CPageCtrl::leaveEvent(QEvent* event) {
    m_bHover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CPageCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The inset of 1.5 keeps the outline inside the widget even at the pen width of 2 used with
    // focus.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const bool bEnabled = isEnabled();
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    if (!bEnabled) {
        face.setColorAt(0.0, QColor(0xF0, 0xF0, 0xF0));
        face.setColorAt(1.0, QColor(0xE0, 0xE0, 0xE0));
    } else if (isDown()) {
        face.setColorAt(0.0, QColor(0xB0, 0xC8, 0xE8));
        face.setColorAt(1.0, QColor(0xE0, 0xEC, 0xF8));
    } else {
        face.setColorAt(0.0, m_bHover ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xF8, 0xFC, 0xFF));
        face.setColorAt(1.0, QColor(0xC8, 0xDC, 0xF0));
    }
    painter.setBrush(face);
    painter.setPen(QPen(bEnabled ? QColor(0x40, 0x60, 0x90) : QColor(0xA0, 0xA0, 0xA0), hasFocus() ? 2.0 : 1.0));
    painter.drawRoundedRect(r, 4.0, 4.0);

    // The glyph: a triangle, doubled by a bar for first and last.
    const QColor glyph = bEnabled ? QColor(0x10, 0x30, 0x60) : QColor(0xB0, 0xB0, 0xB0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glyph);
    // At the hinted size of 40 by 26, r is 23 high, so the glyph is 11.5 high and 9.2 wide.
    const double h = std::min(r.height() * 0.5, 12.0);
    const double w = h * 0.8;
    const QPointF c = r.center();
    const bool bLeft = m_kind == Kind::First || m_kind == Kind::Prev;
    const bool bBar = m_kind == Kind::First || m_kind == Kind::Last;
    const double tipX = bLeft ? c.x() - w / 2.0 : c.x() + w / 2.0;
    const double baseX = bLeft ? c.x() + w / 2.0 : c.x() - w / 2.0;
    QPainterPath triangle;
    triangle.moveTo(tipX, c.y());
    triangle.lineTo(baseX, c.y() - h / 2.0);
    triangle.lineTo(baseX, c.y() + h / 2.0);
    triangle.closeSubpath();
    painter.drawPath(triangle);
    if (bBar) {
        // The bar is 2 wide and leaves a gap of 1 to the tip on either side.
        const double barX = bLeft ? tipX - 3.0 : tipX + 1.0;
        painter.drawRect(QRectF(barX, c.y() - h / 2.0, 2.0, h));
    }
}
