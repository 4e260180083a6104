#pragma once

#include <QRectF>
#include <QSet>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace gfx {
class Graphics;
}

namespace SliderGdi {

/** Notification codes sent to the owner. */
inline constexpr int SLN_CHANGED = 4;  ///< a drag or a key step ended
inline constexpr int SLN_CHANGING = 5; ///< the value may have changed

/** Value type codes. */
inline constexpr int SliderTypeInt = 3;
inline constexpr int SliderTypeFloat = 7;
inline constexpr int SliderTypeDouble = 8;

class CTipWnd;

/**
 * A horizontal slider drawn by the program: a caption and a value in a channel, an optional value
 * box at the right end and a thumb. The value is a multiple of 10^-p; owners read it with GetValue.
 */
class CSliderGdiCtrl : public QWidget {
    Q_OBJECT

public:
    enum State { StateLayout = 0, StateNormal = 1, StateActive = 2, StateHot = 3 };

    CSliderGdiCtrl(int valueType, QWidget* parent = nullptr);
    ~CSliderGdiCtrl() override;

    /**
     * Sets precision, range and value. Refuses (false, nothing changed) a range that is not finite, a
     * precision beyond what the type can show, an empty rounded range, one smaller than 10^-p, a value
     * outside it, and limits that the value type cannot hold.
     */
    bool SetRange(int32_t precision, double minValue, double maxValue, double value);
    void SetCaption(const QString& caption);
    /** Rounds, clamps into the range and stores v; true when clamping left the rounded value as it was. */
    bool SetValue(double v);
    /** The stored value rounded to the precision. */
    double GetValue() const;

    /** x rounded to a multiple of 10^-p, half away from zero; 0 when |x| is below a hundredth of a step. */
    static double RoundTo(int32_t p, double x);

    int ValueType() const {
        return m_valueType;
    }
    int32_t Precision() const {
        return m_precision;
    }
    int SignificantDigits() const {
        return m_sigDigits;
    }
    double Minimum() const {
        return m_min;
    }
    double Maximum() const {
        return m_max;
    }
    /** The value as stored: while the user drags it is the exact thumb position. */
    double StoredValue() const {
        return m_value;
    }
    const QString& Caption() const {
        return m_caption;
    }
    const QString& ValueText() const {
        return m_valueText;
    }
    int GetState() const {
        return m_state;
    }
    /** The finest precision allowed for a range with these limits. */
    int32_t AllowedPrecision(double minValue, double maxValue) const;
    /** The text of a value: fixed with max(p, 0) decimals, or scientific when shorter (float, double). */
    QString ValueTextFor(double x) const;

    void SetCtrlID(int id) {
        m_ctrlId = id;
    }
    int CtrlID() const {
        return m_ctrlId;
    }

    /** Lays the control out now if needed (it is otherwise done on the next paint or input). */
    void EnsureLayout();
    QRectF InnerRect() const {
        return m_inner;
    }
    bool HasValueBox() const {
        return m_valueBox.width() > 0;
    }
    QRectF ValueBoxRect() const {
        return m_valueBox;
    }
    QRectF ChannelRect() const {
        return m_channel;
    }
    QRectF TrackRect() const {
        return m_track;
    }
    QRectF ThumbRect() const;
    double Scale() const {
        return m_scale;
    }
    double FontPixelSize() const {
        return m_fontSize;
    }
    /** The text drawn in the channel. */
    QString ChannelText() const;
    CTipWnd* TipWindow() const {
        return m_tip;
    }

    /** Draws the whole control at (0, 0) on any surface. */
    void Draw(gfx::Graphics& g);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    /** A notification to the owner: SLN_CHANGING or SLN_CHANGED. */
    void sliderNotify(SliderGdi::CSliderGdiCtrl* ctrl, int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Layout();
    void SetValueText();
    double ValueAt(double x) const;
    void MoveTip();
    void ShowTip();
    void DestroyTip();
    void MoveCursorToThumb();
    bool NavKeyHeld() const {
        return !m_heldKeys.isEmpty();
    }
    bool CursorOverChannel() const;
    bool TextFits(const QString& text, double width) const;

    int m_valueType;
    int32_t m_precision;
    int m_sigDigits;
    double m_min = 0.0;
    double m_max = 255.0;
    double m_value = 0.0;
    QString m_caption;
    QString m_valueText;
    int m_state = StateLayout;
    int m_ctrlId = 0;

    QRectF m_inner;
    QRectF m_valueBox;
    QRectF m_channel;
    QRectF m_track;
    double m_scale = 0.0;
    double m_thumbWidth = 0.0;

    uint32_t m_color = 0xFF5B7ACA;
    QString m_fontFamily = QStringLiteral("Palatino Linotype");
    double m_fontSize = 12.0;

    CTipWnd* m_tip = nullptr;
    bool m_trackingLeave = false;
    QSet<int> m_heldKeys;
};

} // namespace SliderGdi
