/*
 * Implements a slider that draws itself: a caption, a value box where there is room, and a thumb
 * moved by mouse or keys. The input handlers change m_value, refresh m_valueText, ask for a
 * repaint and tell the owner through sliderNotify, with SLN_CHANGING along the way and SLN_CHANGED
 * when the button or key is released. SetRange and SetValue change the value without a signal.
 * m_state holds the hover and drag state and also the mark that the geometry is out of date, so a
 * pending layout has to be dealt with before another state is written.
 */
#include "controls/slider/CSliderGdiCtrl.h"

#include "engine/RoundTo.h"

#include "controls/slider/CTipWnd.h"
#include "gfx/BufferedPaint.h"
#include "gfx/Bitmap.h"
#include "gfx/Brush.h"
#include "gfx/Font.h"
#include "gfx/Graphics.h"
#include "gfx/GraphicsPath.h"
#include "gfx/Pen.h"
#include "gfx/RoundRectPath.h"
#include "gfx/StringFormat.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace SliderGdi {

namespace {

bool IsNavKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
           key == Qt::Key_Home || key == Qt::Key_End;
}

// Text is measured on a bitmap, the surface the control is painted on.
QRectF Measure(const QString& text, const gfx::Font& font) {
    gfx::Bitmap bmp(1, 1);
    gfx::Graphics g(bmp);
    return g.MeasureString(text, font, QRectF(), gfx::StringFormat());
}

constexpr double BoxRadius = 5.0;

// The writing of a disabled control.
constexpr gfx::ARGB DisabledText = 0xFF8C8C8C;

/** A colour as a disabled control shows it: its grey, a third of the way to white, alpha kept. */
gfx::ARGB Faded(gfx::ARGB c) {
    const double r = (c >> 16) & 0xFF;
    const double g = (c >> 8) & 0xFF;
    const double b = c & 0xFF;
    // Pure red, FFFF0000, gives grey 76.2, then 76.2 + 178.8 / 3 = 135.8, rounded to 136, so the
    // result is FF888888. The sum cannot pass 255, so no channel spills into its neighbour.
    const double grey = 0.299 * r + 0.587 * g + 0.114 * b;
    const auto v = static_cast<gfx::ARGB>(std::lround(grey + (255.0 - grey) / 3.0));
    return (c & 0xFF000000) | (v << 16) | (v << 8) | v;
}

} // namespace

CSliderGdiCtrl::CSliderGdiCtrl(int valueType, QWidget* parent)
    : QWidget(parent), m_valueType(valueType), m_precision(valueType == SliderTypeInt ? 0 : 1),
      m_sigDigits(valueType == SliderTypeFloat ? 6 : 15) {
    m_valueText = ValueTextFor(0.0);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The rounded body leaves the corners transparent: the parent's background must show there.
}

CSliderGdiCtrl::~CSliderGdiCtrl() {
    DestroyTip();
}

double CSliderGdiCtrl::RoundTo(int32_t p, double x) {
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::RoundTo(p, x);
}

// Finds how many decimals fit beside the integer digits of the larger limit. For a limit of 100
// and 15 digits, log10 is 2, so 15 - 2 - 1 = 12 decimals are allowed. Very large limits give a
// result below zero, and two zero limits give the cap.
int32_t CSliderGdiCtrl::AllowedPrecision(double minValue, double maxValue) const {
    if (m_valueType == SliderTypeInt) {
        return 0;
    }
    const int32_t cap = m_valueType == SliderTypeFloat ? 37 : 307;
    const double m = std::max(std::abs(minValue), std::abs(maxValue));
    if (!(m > 0.0)) {
        return cap;
    }
    const double l = std::log10(m);
    const double allowed = double(m_sigDigits) - std::floor(l) - (l >= 0.0 ? 1.0 : 0.0);
    return allowed >= double(cap) ? cap : int32_t(allowed);
}

// Checks everything before the first member is written, so a refused call returns false and leaves
// the control as it was. Limits and value are compared after rounding, because the rounded ones
// are stored.
bool CSliderGdiCtrl::SetRange(int32_t precision, double minValue, double maxValue, double value) {
    // An infinite or NaN limit fails here, and so do finite limits whose difference overflows a
    // double.
    if (!std::isfinite(maxValue - minValue)) {
        return false;
    }
    if (precision > AllowedPrecision(minValue, maxValue)) {
        return false;
    }
    const double rmin = RoundTo(precision, minValue);
    const double rmax = RoundTo(precision, maxValue);
    const double rv = RoundTo(precision, value);
    if (!(rmax > rmin)) {
        return false;
    }
    // The difference of two rounded values may fall a hair short of one step.
    const double step = std::pow(10.0, -double(precision));
    // With precision 1, 0.3 - 0.2 comes out as 0.09999999999999998, which the tolerance still
    // accepts as a full step of 0.1.
    if (rmax - rmin < step * (1.0 - 1e-9)) {
        return false;
    }
    if (!(rv >= rmin && rv <= rmax)) {
        return false;
    }
    // Owners convert the value to the slider's type; refuse limits that type cannot hold.
    if (m_valueType == SliderTypeInt && (rmin < double(INT32_MIN) || rmax > double(INT32_MAX))) {
        return false;
    }
    if (m_valueType == SliderTypeFloat && (rmin < -double(FLT_MAX) || rmax > double(FLT_MAX))) {
        return false;
    }
    m_precision = precision;
    m_min = rmin;
    m_max = rmax;
    m_value = rv;
    SetValueText();
    m_state = StateLayout;
    update();
    MoveTip();
    return true;
}

void CSliderGdiCtrl::SetCaption(const QString& caption) {
    m_caption = caption;
    m_state = StateLayout;
    update();
    MoveTip();
}

// A value outside the limits is still taken, clamped to the nearer one, and the false result tells
// the caller so; NaN changes nothing.
bool CSliderGdiCtrl::SetValue(double v) {
    if (std::isnan(v)) {
        return false;
    }
    const double r = RoundTo(m_precision, v);
    const double c = std::clamp(r, m_min, m_max);
    m_value = c;
    SetValueText();
    update();
    MoveTip();
    return c == r;
}

// A drag leaves an unrounded position in m_value, so it is rounded on the way out.
double CSliderGdiCtrl::GetValue() const {
    return RoundTo(m_precision, m_value);
}

QString CSliderGdiCtrl::ValueTextFor(double x) const {
    const int decimals = std::max(m_precision, 0);
    std::ostringstream fixed;
    fixed << std::fixed << std::setprecision(decimals) << x;
    std::string text = fixed.str();
    if (m_valueType != SliderTypeInt && x != 0.0 && std::isfinite(x)) {
        // As many significant digits as the precision gives the value, no more than the type holds.
        const int digits = std::clamp(int(std::floor(std::log10(std::abs(x)))) + 1 + m_precision, 1, m_sigDigits);
        std::ostringstream sci;
        sci << std::scientific << std::setprecision(digits - 1) << x;
        if (sci.str().size() < text.size()) {
            text = sci.str();
        }
    }
    return QString::fromStdString(text);
}

void CSliderGdiCtrl::SetValueText() {
    m_valueText = ValueTextFor(RoundTo(m_precision, m_value));
}

// Handlers that set m_state call this first or leave a pending StateLayout alone; otherwise the
// mark would be overwritten and the old geometry kept in use.
void CSliderGdiCtrl::EnsureLayout() {
    if (m_state == StateLayout) {
        Layout();
    }
}

// Works from the outside in: font size, body, value box, channel, thumb, track and scale, with the
// later steps built on the earlier ones. It ends in StateNormal, so hovering is picked up again by
// a later mouse event.
void CSliderGdiCtrl::Layout() {
    const double h = height();
    const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96.0;
    const double minPx = 8.0 * dpi / 72.0;
    const double maxPx = 18.0 * dpi / 72.0;
    m_fontSize = std::clamp((h * 1.5 - 6.0) * 0.3, minPx, maxPx);

    m_inner = QRectF(rect()).adjusted(2, 3, -2, -3);
    const double a = 0.3 * m_inner.width();
    const double b = 1.5 * h;
    const gfx::Font font(m_fontFamily, float(m_fontSize), gfx::FontStyle::Regular, gfx::FontUnit::Pixel);
    const double w = std::max(Measure(ValueTextFor(m_min), font).width(), Measure(ValueTextFor(m_max), font).width());
    double boxWidth = 0.0;
    // The texts of the two limits decide the box, so it stays put while the value changes. In a
    // 240 by 30 control a is 70.8 and b is 45: texts up to 39 wide get the box of 45, up to 64.8
    // the box of 70.8, and wider ones none, which leaves the value to the channel text.
    if (a < b) {
        if (w < a - 6.0) {
            boxWidth = a;
        }
    } else if (w <= b - 6.0) {
        boxWidth = b;
    } else if (w <= a - 6.0) {
        boxWidth = a;
    }
    m_valueBox =
        boxWidth > 0.0 ? QRectF(m_inner.right() - boxWidth, m_inner.top(), boxWidth, m_inner.height()) : QRectF();
    m_channel =
        QRectF(m_inner.left(), m_inner.top(), m_inner.width() - boxWidth, m_inner.height()).adjusted(2, 3, -2, -3);
    if (m_channel.width() < 0 || m_channel.height() < 0) {
        m_channel =
            QRectF(m_channel.topLeft(), QSizeF(std::max(0.0, m_channel.width()), std::max(0.0, m_channel.height())));
    }
    m_thumbWidth = std::min(m_channel.height(), 0.2 * m_channel.width());
    // The track is the path of the thumb's centre, half a thumb short of the channel at each end,
    // so the thumb stays inside at both limits. A track of 169 pixels for 0 to 100 gives a scale
    // of 1.69.
    m_track = QRectF(m_channel.left() + m_thumbWidth / 2.0, m_channel.top(), m_channel.width() - m_thumbWidth,
                     m_channel.height());
    // A scale of 0 stands for no room or no range; ValueAt then returns the present value instead
    // of dividing by it.
    m_scale = m_track.width() > 0.0 && m_max > m_min ? m_track.width() / (m_max - m_min) : 0.0;
    m_state = StateNormal;
}

QRectF CSliderGdiCtrl::ThumbRect() const {
    return QRectF(m_channel.left() + (m_value - m_min) * m_scale, m_channel.top(), m_thumbWidth, m_channel.height());
}

// Takes x as the thumb's centre and returns an unrounded value, so a dragged thumb follows the
// cursor smoothly even when the steps are coarse.
double CSliderGdiCtrl::ValueAt(double x) const {
    if (m_scale <= 0.0) {
        return m_value;
    }
    const double cx = std::clamp(x, m_track.left(), m_track.right());
    return std::clamp((cx - m_track.left()) / m_scale + m_min, m_min, m_max);
}

bool CSliderGdiCtrl::TextFits(const QString& text, double width) const {
    const gfx::Font font(m_fontFamily, float(m_fontSize), gfx::FontStyle::Regular, gfx::FontUnit::Pixel);
    return Measure(text, font).width() <= width;
}

QString CSliderGdiCtrl::ChannelText() const {
    if (HasValueBox()) {
        return m_caption;
    }
    // Without a caption there is nothing to put before the value.
    if (m_caption.isEmpty()) {
        return QStringLiteral("Val = ") + m_valueText;
    }
    const QString both = m_caption + QStringLiteral(", Val = ") + m_valueText;
    return TextFits(both, m_channel.width()) ? both : m_caption;
}

// Paints from back to front: body, value box, channel with its text, thumb. The thumb's colours
// are partly transparent, so the text beneath shows through.
void CSliderGdiCtrl::Draw(gfx::Graphics& g) {
    EnsureLayout();
    using namespace gfx;
    g.SetSmoothing(true);
    g.SetTextAntiAliasGridFit(true);
    // Disabled, the control keeps its shape but loses its colours, so it reads as out of use.
    const bool enabled = isEnabled();
    auto tone = [enabled](ARGB c) { return enabled ? c : Faded(c); };
    const Pen outline(Colors::Black, 1.0f);
    const Brush black = Brush::Solid(enabled ? Colors::Black : DisabledText);
    const Font font(m_fontFamily, float(m_fontSize), FontStyle::Regular, FontUnit::Pixel);
    StringFormat centred(StringAlignment::Center, StringAlignment::Center);
    centred.SetNoWrap(true);
    GraphicsPath path;

    RoundRectPath(path, m_inner, float(BoxRadius));
    Brush body = Brush::LinearVertical(m_inner, tone(m_color), Colors::White);
    body.SetLinearBlend(0.35f, 1.0f);
    g.FillPath(body, path);
    g.DrawPath(outline, path);

    const Brush glass = Brush::Solid(0xB4FFFFFF);
    if (HasValueBox()) {
        RoundRectPath(path, m_valueBox, float(BoxRadius));
        g.FillPath(glass, path);
        g.DrawPath(outline, path);
        g.DrawString(m_valueText, font, black, m_valueBox, centred);
    }

    if (m_channel.width() > 0 && m_channel.height() > 0) {
        RoundRectPath(path, m_channel, float(BoxRadius));
        g.FillPath(glass, path);
        g.DrawPath(outline, path);
        g.DrawString(ChannelText(), font, black, m_channel, centred);

        const QRectF thumb = ThumbRect();
        const bool focused = hasFocus();
        RoundRectPath(path, thumb, float(BoxRadius));
        Brush shade = Brush::PathGradient(path);
        const ARGB byState = m_state == StateActive ? 0x8C00FF00 : m_state == StateHot ? 0x8CFF6400 : 0x8CBDCDE9;
        shade.SetSurroundColors(
            {tone(0xC8E3F3FF), tone(byState), tone(0xC86796A1), enabled ? 0xC84C7692 : tone(0x374C7692)});
        ARGB centre = 0x9BFFFFFF;
        if (!enabled) {
            centre = 0x00FFFFFF;
        } else if (m_state == StateActive) {
            centre = 0x9BFF0000;
        } else if (m_state == StateHot || focused) {
            centre = 0x9B00FF00;
        }
        shade.SetCenterColor(centre);
        g.FillPath(shade, path);
        g.DrawPath(outline, path);
        if (focused) {
            Pen dots(Colors::Black, thumb.width() < 5.0 ? 2.0f : 1.0f);
            dots.SetDashStyle(DashStyle::Dot);
            const QRectF inner = thumb.adjusted(3, 3, -3, -3);
            if (inner.width() > 0 && inner.height() > 0) {
                g.DrawRectangle(dots, inner);
            }
        }
    }
}

void CSliderGdiCtrl::paintEvent(QPaintEvent*) {
    EnsureLayout();
    gfx::PaintBuffered(this, [&](gfx::Graphics& g) { Draw(g); });
}

bool CSliderGdiCtrl::CursorOverChannel() const {
    return m_channel.contains(mapFromGlobal(QCursor::pos()));
}

// Setting the cursor can cause mouse moves, which mouseMoveEvent ignores while a navigation key is
// held; taken as a drag, they would replace the key's value with one read from a pixel.
void CSliderGdiCtrl::MoveCursorToThumb() {
    if (isVisible()) {
        QCursor::setPos(mapToGlobal(ThumbRect().center().toPoint()));
    }
}

void CSliderGdiCtrl::mousePressEvent(QMouseEvent* event) {
    if (NavKeyHeld()) {
        return;
    }
    EnsureLayout();
    const QPointF pos = event->position();
    if (event->button() == Qt::RightButton) {
        if (m_tip) {
            DestroyTip();
        } else {
            const QPoint centre = ThumbRect().center().toPoint();
            const QWidget* parent = parentWidget();
            // The tip opens only if the thumb's centre lies within the parent, where a part of the
            // control may be cut off.
            const bool inside = parent ? parent->rect().contains(mapTo(parent, centre)) : rect().contains(centre);
            if (inside) {
                ShowTip();
                setFocus(Qt::MouseFocusReason);
            }
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A press means the cursor is over the control, even if no move has told us yet.
    if (m_state != StateActive && rect().contains(pos.toPoint())) {
        m_state = StateHot;
    }
    if (m_state != StateHot) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (m_channel.contains(pos)) {
        if (ThumbRect().contains(pos)) {
            // A drag reads x as the thumb's centre, so the cursor is put there first; otherwise
            // the value would jump by the distance from the point pressed.
            MoveCursorToThumb();
        } else {
            m_value = ValueAt(pos.x());
            SetValueText();
            emit sliderNotify(this, SLN_CHANGING);
        }
        m_state = StateActive;
        MoveTip();
    }
    update();
}

void CSliderGdiCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (NavKeyHeld()) {
        return;
    }
    EnsureLayout();
    const QPointF pos = event->position();
    if (m_state == StateActive) {
        // The cursor stays in the channel while the button is down, as if confined there.
        const double x = std::clamp(pos.x(), m_channel.left(), m_channel.right());
        m_value = ValueAt(x);
        SetValueText();
        update();
        MoveTip();
        emit sliderNotify(this, SLN_CHANGING);
        return;
    }
    const int next = rect().contains(pos.toPoint()) ? StateHot : StateNormal;
    if (next == m_state) {
        return;
    }
    m_trackingLeave = next == StateHot;
    m_state = next;
    update();
    MoveTip();
    emit sliderNotify(this, SLN_CHANGING);
}

void CSliderGdiCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (NavKeyHeld() || event->button() != Qt::LeftButton) {
        return;
    }
    EnsureLayout();
    if (m_state == StateActive) {
        emit sliderNotify(this, SLN_CHANGED);
    }
    m_state = m_channel.contains(event->position()) ? StateHot : StateNormal;
    update();
    MoveTip();
}

void CSliderGdiCtrl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (!IsNavKey(key)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat()) {
        m_heldKeys.insert(key);
    }
    EnsureLayout();
    // With precision 1 the arrow keys move by 0.1 and the page keys by 1, Page Up downwards and
    // Page Down upwards.
    const double unit = std::pow(10.0, -double(m_precision));
    double v = GetValue();
    switch (key) {
    case Qt::Key_Left:
        v -= unit;
        break;
    case Qt::Key_Right:
        v += unit;
        break;
    case Qt::Key_PageUp:
        v -= 10.0 * unit;
        break;
    case Qt::Key_PageDown:
        v += 10.0 * unit;
        break;
    case Qt::Key_Home:
        v = m_min;
        break;
    case Qt::Key_End:
        v = m_max;
        break;
    default:
        break;
    }
    m_value = std::clamp(RoundTo(m_precision, std::clamp(v, m_min, m_max)), m_min, m_max);
    SetValueText();
    MoveCursorToThumb();
    // The active state lets the key's release send SLN_CHANGED, as the end of a drag does.
    m_state = StateActive;
    update();
    emit sliderNotify(this, SLN_CHANGING);
    MoveTip();
    event->accept();
}

void CSliderGdiCtrl::keyReleaseEvent(QKeyEvent* event) {
    const int key = event->key();
    if (!IsNavKey(key)) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // A held key may send repeated releases too; SLN_CHANGED waits for the real one.
    if (event->isAutoRepeat()) {
        return;
    }
    m_heldKeys.remove(key);
    if (m_state == StateActive) {
        emit sliderNotify(this, SLN_CHANGED);
        m_state = StateHot;
        update();
    }
    event->accept();
}

void CSliderGdiCtrl::leaveEvent(QEvent*) {
    m_trackingLeave = false;
    DestroyTip();
    // A drag keeps going outside the control; only its release ends it.
    if (m_state != StateActive && m_state != StateLayout) {
        m_state = StateNormal;
        update();
    }
}

void CSliderGdiCtrl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void CSliderGdiCtrl::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The release of a key still down will go to another widget, so the keys are forgotten here;
    // otherwise mouse events would stay ignored.
    m_heldKeys.clear();
    if (m_state != StateLayout) {
        m_state = rect().contains(mapFromGlobal(QCursor::pos())) ? StateHot : StateNormal;
    }
    update();
}

void CSliderGdiCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_state = StateLayout;
    MoveTip();
}

void CSliderGdiCtrl::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    m_state = StateLayout;
    MoveTip();
}

void CSliderGdiCtrl::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
}

// m_tip is set before MoveTip, which does nothing without it, and the tip is placed before it is
// shown so that it does not appear elsewhere first. One that did not become visible is dropped, so
// the next right click tries again.
void CSliderGdiCtrl::ShowTip() {
    if (m_tip) {
        return;
    }
    m_tip = new CTipWnd(this);
    MoveTip();
    m_tip->show();
    if (!m_tip->isVisible()) {
        DestroyTip();
    }
}

// m_tip is cleared first, so a call that comes back here during hide finds no tip. deleteLater
// puts the deletion off to the event loop, out of a handler that may still be running.
void CSliderGdiCtrl::DestroyTip() {
    if (m_tip) {
        CTipWnd* tip = m_tip;
        m_tip = nullptr;
        tip->hide();
        tip->deleteLater();
    }
}

void CSliderGdiCtrl::MoveTip() {
    if (!m_tip) {
        return;
    }
    EnsureLayout();
    m_tip->SetText(m_caption, m_valueText);
    const QRectF thumb = ThumbRect();
    // The tip is placed in screen coordinates, so the thumb is mapped to them, and a move of the
    // control has to come through here as well.
    const QRect anchor(mapToGlobal(thumb.topLeft().toPoint()), thumb.size().toSize());
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect work = s ? s->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    m_tip->Place(anchor, work);
}

QSize CSliderGdiCtrl::sizeHint() const {
    return QSize(240, 30);
}

QSize CSliderGdiCtrl::minimumSizeHint() const {
    return QSize(60, 20);
}

} // namespace SliderGdi
