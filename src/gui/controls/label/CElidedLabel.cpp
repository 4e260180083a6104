/*
 * Paints a label's text cut to the width at hand and lowers its minimum width, so that a layout
 * may shrink it below the full text.
 */
#include "controls/label/CElidedLabel.h"

#include <algorithm>

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

CElidedLabel::CElidedLabel(QWidget* parent) : QLabel(parent) {}

// QLabel::setText alone would leave the old tool tip in place.
void CElidedLabel::SetText(const QString& text) {
    setText(text);
    setToolTip(text);
}

QString CElidedLabel::Shown() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize CElidedLabel::minimumSizeHint() const {
    const QSize full = QLabel::minimumSizeHint();
    const QMargins m = contentsMargins();
    // Room for a word and the ellipsis.
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("Research\u2026")) + m.left() + m.right();
    // A text narrower than the sample word keeps its own smaller width.
    return {std::min(full.width(), least), full.height()};
}

void CElidedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&p, contentsRect(), static_cast<int>(alignment()), option.palette, isEnabled(), Shown(),
                          foregroundRole());
}
