#pragma once

#include <QLabel>
#include <QString>

/**
 * A one-line label of the status bar that gives way when the window is narrow: it asks for the
 * width of its whole text, but is content with a few characters, and then shows the text cut
 * short with an ellipsis (the whole text in its tool tip). Without it a long mark would make the
 * window wider than the screen.
 */
class CElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit CElidedLabel(QWidget* parent);

    /** Sets the text and the tool tip. */
    void SetText(const QString& text);
    /** What the label shows at its present width. */
    QString Shown() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
