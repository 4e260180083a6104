#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

namespace SliderGdi {

/**
 * The slider's tip: a popup that never takes the focus or the mouse, showing a yellow callout with the
 * caption and "Val = " and the value, pointing at the thumb from above (or from below when there is
 * no room above).
 */
class CTipWnd : public QWidget {
    Q_OBJECT

public:
    explicit CTipWnd(QWidget* owner);

    void SetText(const QString& caption, const QString& valueText);
    /** Places the tip beside the thumb (anchor in screen coordinates) within the work area. */
    void Place(const QRect& anchor, const QRect& workArea);

    bool IsAbove() const {
        return m_above;
    }
    const QString& Caption() const {
        return m_caption;
    }
    const QString& ValueLine() const {
        return m_valueLine;
    }
    /** The callout box inside the window. */
    QRectF BoxRect() const {
        return m_box;
    }
    /** Size of the measured text, rounded up. */
    QSize TextSize() const;

    /** Draws the callout at (0, 0) on any painter (also used for screenshots). */
    void Render(QPainter* painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString Text() const;

    QString m_caption;
    QString m_valueLine;
    QString m_fontFamily = QStringLiteral("Verdana");
    float m_fontSize = 8.0f;
    QRect m_anchor;
    bool m_above = true;
    QRectF m_box;
    QPointF m_tip;
};

} // namespace SliderGdi
