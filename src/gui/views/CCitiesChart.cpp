#include "views/CCitiesChart.h"

#include "gfx/Bitmap.h"
#include "gfx/Graphics.h"
#include "gfx/GraphicsPath.h"
#include "gfx/Pen.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

CCitiesChart::CCitiesChart(QWidget* parent) : QWidget(parent) {
    // Only the outlines are drawn: the charts underneath show through and keep the mouse.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

void CCitiesChart::SetStartCities(double anchorX, double anchorY, std::vector<StartCityBar> bars) {
    m_bars = std::move(bars);
    m_anchor = QPointF(anchorX, anchorY);
    FollowAnchor();
}

void CCitiesChart::FollowAnchor() {
    if (!m_anchor || !m_mapper) {
        return;
    }
    if (const std::optional<QPointF> p = m_mapper(m_anchor->x(), m_anchor->y())) {
        m_offsetX = static_cast<float>(p->x());
        m_offsetY = static_cast<float>(p->y());
    }
}

void CCitiesChart::AccumulateBars(const Bars& bars) {
    for (size_t i = 0; i < bars.size(); ++i) {
        if (i < m_bars.size()) {
            m_bars[i].first = bars[i].first;
            m_bars[i].second += bars[i].second;
        } else {
            m_bars.push_back(bars[i]);
        }
    }
}

QImage CCitiesChart::RenderImage(int w, int h, qreal devicePixelRatio) const {
    if (m_bars.empty() || w <= 0 || h <= 0) {
        return {};
    }
    gfx::Bitmap bitmap(w, h, devicePixelRatio);
    if (!bitmap.IsValid()) {
        return {};
    }
    {
        gfx::Graphics g(bitmap);
        g.SetSmoothing(true);
        const double a = w - 1 - 6;
        const double b = h - 1 - 6;
        // The first of equal maxima; a histogram without any start keeps the bars flat.
        const auto top = std::max_element(m_bars.begin(), m_bars.end(),
                                          [](const Bar& l, const Bar& r) { return l.second < r.second; });
        const double m = top->second;
        // 90 % of the drawing area's height above the baseline: when charts below have negative
        // values their zero line, the baseline, lies inside the area, not at its bottom.
        const double above = std::clamp(static_cast<double>(m_offsetY) - 3.0, 0.0, b);
        const double s = m > 0.0 ? 0.9 * above / m : 1.0;
        const double d = a / static_cast<double>(m_bars.size());
        gfx::GraphicsPath path;
        for (size_t i = 0; i < m_bars.size(); ++i) {
            path.AddRectangle(QRectF(static_cast<double>(i) * d, 0.0, d, m_bars[i].second));
        }
        path.Transform(QTransform::fromScale(1.0, -s) * QTransform::fromTranslate(m_offsetX, m_offsetY));
        g.DrawPath(gfx::Pen(0xFF000000, 1.0f), path);
    }
    return bitmap.Image();
}

void CCitiesChart::paintEvent(QPaintEvent*) {
    if (m_bars.empty()) {
        return;
    }
    FollowAnchor();
    const QImage image = RenderImage(width(), height(), devicePixelRatioF());
    if (image.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image);
}
