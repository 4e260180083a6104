/*
 * Paints the check button pictures and the charts window's icon in code, on transparent pixmaps
 * with antialiasing. Coordinates follow from the requested size, so the shapes keep their
 * proportions.
 */
#include "dialogs/DlgPictures.h"

#include <QPainter>
#include <QPainterPath>

QPixmap StatCheckPicture(bool bChecked, int size) {
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the outline: at size 20 the box runs from 1.5 to 18.5, with
    // corners of radius 4.
    const QRectF box(1.5, 1.5, size - 3.0, size - 3.0);
    const double radius = size / 5.0;
    if (bChecked) {
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0.0, QColor(0x66, 0xCC, 0x66));
        fill.setColorAt(1.0, QColor(0x1E, 0x84, 0x1E));
        p.setBrush(fill);
        p.setPen(QPen(QColor(0x0F, 0x5A, 0x0F), 1.0));
        p.drawRoundedRect(box, radius, radius);
        // The tick's corners are fractions of the size: at 20 they are (5, 10.4), (8.6, 14) and
        // (15.2, 6).
        QPainterPath tick;
        tick.moveTo(size * 0.25, size * 0.52);
        tick.lineTo(size * 0.43, size * 0.70);
        tick.lineTo(size * 0.76, size * 0.30);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, size / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    } else {
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.setPen(QPen(QColor(0x70, 0x80, 0x90), 1.0));
        p.drawRoundedRect(box, radius, radius);
    }
    return pix;
}

QIcon StatCheckIcon() {
    QIcon icon;
    icon.addPixmap(StatCheckPicture(false), QIcon::Normal, QIcon::Off);
    icon.addPixmap(StatCheckPicture(true), QIcon::Normal, QIcon::On);
    return icon;
}

QIcon ChartsWindowIcon() {
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pix(size, size);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        // The drawing is laid out on a 32-unit grid; at size 16, s is 0.5 and the axis at 27 lands
        // on 13.5.
        const double s = size / 32.0;
        p.setBrush(QColor(0xF0, 0xF8, 0xFF));
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.0));
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), 3 * s, 3 * s);
        p.setPen(QPen(Qt::black, 1.5 * s));
        p.drawLine(QPointF(5 * s, 4 * s), QPointF(5 * s, 27 * s));
        p.drawLine(QPointF(5 * s, 27 * s), QPointF(28 * s, 27 * s));
        // y grows downwards, so the best curve, going from 8 to 21, falls towards the horizontal
        // axis while the worst stays near the top.
        const QPointF best[] = {{6 * s, 8 * s}, {12 * s, 16 * s}, {18 * s, 19 * s}, {27 * s, 21 * s}};
        const QPointF worst[] = {{6 * s, 6 * s}, {12 * s, 10 * s}, {18 * s, 8 * s}, {27 * s, 12 * s}};
        p.setPen(QPen(QColor(0x00, 0x64, 0x00), 2.0 * s));
        p.drawPolyline(best, 4);
        p.setPen(QPen(QColor(0xDC, 0x14, 0x3C), 2.0 * s));
        p.drawPolyline(worst, 4);
        icon.addPixmap(pix);
    }
    return icon;
}
