#include "views/CCitiesChart.h"

#include "gfx/Bitmap.h"
#include "gfx/Graphics.h"
#include "gfx/GraphicsPath.h"
#include "gfx/Pen.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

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
        // 90 % of the drawing area's height above the baseline: when charts below have negative
        // values their zero line, the baseline, lies inside the area, not at its bottom.
        const double above = std::clamp(static_cast<double>(m_offsetY) - 3.0, 0.0, b);
        const size_t n = m_bars.size();
        const double d = a / static_cast<double>(n);
        gfx::GraphicsPath path;
        double m = 0.0;
        if (d >= MinBarWidth || !(d > 0.0)) {
            // The first of equal maxima; a histogram without any start keeps the bars flat.
            m = std::max_element(m_bars.begin(), m_bars.end(), [](const Bar& l, const Bar& r) {
                    return l.second < r.second;
                })->second;
            for (size_t i = 0; i < n; ++i) {
                path.AddRectangle(QRectF(static_cast<double>(i) * d, 0.0, d, m_bars[i].second));
            }
        } else {
            // Bars narrower than a few pixels would black out the charts and their values below:
            // neighbouring cities share one bar of their mean, and the bars are drawn as one
            // outline, without the edges down to the baseline between them.
            const auto k = static_cast<size_t>(std::min(static_cast<double>(n), std::ceil(GroupWidth / d)));
            std::vector<QPointF> outline{{0.0, 0.0}};
            for (size_t first = 0; first < n; first += k) {
                const size_t last = std::min(n, first + k);
                double sum = 0.0;
                for (size_t i = first; i < last; ++i) {
                    sum += m_bars[i].second;
                }
                const double mean = sum / static_cast<double>(last - first);
                m = std::max(m, mean);
                outline.emplace_back(static_cast<double>(first) * d, mean);
                outline.emplace_back(static_cast<double>(last) * d, mean);
            }
            outline.emplace_back(a, 0.0);
            path.AddPolygon(outline);
        }
        const double s = m > 0.0 ? 0.9 * above / m : 1.0;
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
