#pragma once

#include "gfx/Color.h"

#include <QString>
#include <QWidget>

namespace gfx {
class Graphics;
}

/** A framed pane showing a short result or status text, centred at the top. */
class CStRes : public QWidget {
    Q_OBJECT

public:
    explicit CStRes(QWidget* parent = nullptr);

    /** Stores the text and schedules a repaint. */
    void SetText(const QString& text);
    const QString& Text() const {
        return m_text;
    }
    /** Empties the text and repaints at once. */
    void ClearText();

    /** Draws the pane into the rectangle (0, 0, w, h) of any surface. */
    void Draw(gfx::Graphics& g, int w, int h) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_fontFamily = QStringLiteral("Palatino Linotype");
    float m_fontSize = 8.0f;
    QString m_text;
    gfx::ARGB m_background = 0xFFFFFFFF;
    gfx::ARGB m_frame = 0xFF000000;
    gfx::ARGB m_textColor = 0xFF000000;
};
