#pragma once

// A paint device that keeps the texts drawn on it, and the axis values of a chart read back from
// them: what the figures say and which grid line they stand beside.

#include "chart/CChartTransform.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextItem>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace charttext {

/** Every text drawn, with the box its glyphs cover; nothing else is drawn. */
class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QString text;
        QRectF ink;
    };

    explicit TextRecorder(QSize size) : m_size(size), m_engine(this) {}

    QPaintEngine* paintEngine() const override {
        return &m_engine;
    }
    const std::vector<Text>& Texts() const {
        return m_texts;
    }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder* owner) : QPaintEngine(QPaintEngine::AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice*) override {
            return true;
        }
        bool end() override {
            return true;
        }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& base, const QTextItem& item) override {
            const QFontMetricsF metrics(item.font(), m_owner);
            m_owner->m_texts.push_back({item.text(), metrics.tightBoundingRect(item.text()).translated(base)});
        }
        Type type() const override {
            return QPaintEngine::User;
        }

    private:
        TextRecorder* m_owner;
    };

    QSize m_size;
    mutable Engine m_engine;
    std::vector<Text> m_texts;
};

/** An axis value as read: what its figures say, the line it stands beside and how far the value
 *  the mapping gives that line is from it, in steps between the lines. */
struct ReadValue {
    double value = 0.0;
    double line = 0.0;
    double error = 0.0;
};

struct ReadValues {
    std::vector<ReadValue> x; // by ascending line
    std::vector<ReadValue> y; // by ascending line (descending value)
    /** Numbers that stand beside no axis or grid line. */
    QStringList stray;
};

/** The axis and the grid lines every tenth of the length from it, inside (lo, hi). */
inline std::vector<double> Lines(double axis, double lo, double hi) {
    std::vector<double> lines{axis};
    const double step = (hi - lo) / 10.0;
    for (int dir : {-1, 1}) {
        for (int k = 1; k <= 20; ++k) {
            const double at = axis + dir * k * step;
            if (at > lo && at < hi) {
                lines.push_back(at);
            }
        }
    }
    return lines;
}

/** How far pos lies outside [lo, hi]. */
inline double Outside(double pos, double lo, double hi) {
    return pos < lo ? lo - pos : pos > hi ? pos - hi : 0.0;
}

/**
 * The numbers among texts, each taken as the value of the axis or grid line it stands beside (no
 * more than 4 device units from its figures): a horizontal line for a value of y, a vertical one
 * for a value of x, whichever the value fits better. vscale is the vertical scale of the chart
 * whose values the y figures give.
 */
inline ReadValues ReadAxisValues(const std::vector<TextRecorder::Text>& texts, const CChartTransform& t,
                                 double vscale = 1.0) {
    constexpr double Beside = 4.0;
    const CChartTransform::Area& a = t.GetArea();
    const double stepY = a.height / 10.0 / t.ScaleY() / vscale;
    const double stepX = a.width / 10.0 / t.ScaleX();
    const std::vector<double> rows = Lines(t.AxisY(), a.top, a.Bottom());
    const std::vector<double> columns = Lines(t.AxisX(), a.left, a.Right());
    ReadValues r;
    for (const TextRecorder::Text& text : texts) {
        bool ok = false;
        const double v = text.text.toDouble(&ok);
        if (!ok) {
            continue;
        }
        const QRectF& box = text.ink;
        std::optional<ReadValue> best;
        bool bBestX = false;
        for (double y : rows) {
            if (Outside(y, box.top(), box.bottom()) <= Beside) {
                const ReadValue read{v, y, std::abs(v - t.ToDataY(y) / vscale) / stepY};
                if (!best || read.error < best->error) {
                    best = read;
                }
            }
        }
        for (double x : columns) {
            if (Outside(x, box.left(), box.right()) <= Beside) {
                const ReadValue read{v, x, std::abs(v - t.ToDataX(x)) / stepX};
                if (!best || read.error < best->error) {
                    best = read;
                    bBestX = true;
                }
            }
        }
        if (!best) {
            r.stray << text.text;
        } else {
            (bBestX ? r.x : r.y).push_back(*best);
        }
    }
    auto byLine = [](const ReadValue& l, const ReadValue& m) { return l.line < m.line; };
    std::sort(r.x.begin(), r.x.end(), byLine);
    std::sort(r.y.begin(), r.y.end(), byLine);
    return r;
}

/** The value the figures give a device position, read linearly between the two lines around it. */
inline std::optional<double> ReadBetween(const std::vector<ReadValue>& values, double pos) {
    for (size_t i = 1; i < values.size(); ++i) {
        const ReadValue& l = values[i - 1];
        const ReadValue& m = values[i];
        if (pos >= l.line && pos <= m.line && m.line > l.line) {
            return l.value + (m.value - l.value) * (pos - l.line) / (m.line - l.line);
        }
    }
    return std::nullopt;
}

} // namespace charttext
