/*
 * Maps a graph's cities into the control, draws the source's edges over it and turns clicks into a
 * new source, target or name label. ShowGraph recomputes the statistics but empties the position
 * table; the first Draw refills it through Layout. Edge drawing, hit tests and label placement all
 * read that table, so clicks hit nothing before the first paint. Clicks change the selection and
 * repaint at once.
 */
#include "views/CStEdges.h"

#include "gfx/BufferedPaint.h"
#include "gfx/Bitmap.h"
#include "gfx/Brush.h"
#include "gfx/Font.h"
#include "gfx/Graphics.h"
#include "gfx/GraphicsPath.h"
#include "gfx/Pen.h"
#include "gfx/RoundRectPath.h"
#include "gfx/StringFormat.h"

#include <QMouseEvent>
#include <QResizeEvent>

#include <cmath>

namespace {

constexpr float Offset = CSourceStats::MapOffset;
// The window border metrics that a label's frame adds on each side, as on the city map.
constexpr double BorderWidth = 1.0;
constexpr double BorderHeight = 1.0;

const QString& LabelFamily() {
    static const QString family = QStringLiteral("Lucida Sans Unicode");
    return family;
}

} // namespace

CStEdges::CStEdges(QWidget* parent) : QWidget(parent) {
    // Draw fills its whole area with white first, so Qt need not erase the background before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

void CStEdges::ShowGraph(const CColonyGraph& graph) {
    // Makes the next Draw compute positions again, since the new graph may differ in cities and
    // extent.
    m_laidOut = false;
    m_graph = graph;
    const int32_t start = graph.Props().StartID;
    if (start >= 0) {
        m_startId = start;
        m_sourceId = start;
    } else {
        // With -1 no dot gets the start colour, while city 0 still serves as source for the
        // statistics.
        m_startId = -1;
        m_sourceId = 0;
    }
    // Until the next layout InfoText then passes null instead of the former graph's positions.
    m_places.clear();
    m_stats.Compute(m_graph, m_sourceId);
}

std::string CStEdges::InfoText() const {
    return m_stats.InfoText(m_graph, m_targetId, m_places.empty() ? nullptr : m_places.data(), m_scaleX, m_scaleY);
}

// Does not repaint, so labels stay on screen until the next paint.
void CStEdges::ClearLabels() {
    m_labels.clear();
}

// Scales coordinates from 0 to CitiesExtent linearly into the inset map, x and y separately, so a
// control that is not square stretches the map. With a map 400 wide and an extent of 100 the scale
// is 4, and a city at x = 25 lands at Offset + 100. Positions count from Offset, not from the
// clip's corner, so the clip must start at (0, 0).
void CStEdges::Layout(const QRectF& clip) {
    m_clientRect = clip;
    m_mapRect = clip.adjusted(Offset, Offset, -Offset, -Offset);
    const float extent = m_graph.Props().CitiesExtent;
    // An extent of zero would divide by zero; with scale 0 all cities fall on the point (Offset,
    // Offset).
    m_scaleX = extent > 0.0f ? float(m_mapRect.width()) / extent : 0.0f;
    m_scaleY = extent > 0.0f ? float(m_mapRect.height()) / extent : 0.0f;
    m_places.resize(static_cast<size_t>(m_graph.VertexCount()));
    for (int32_t v = 0; v < m_graph.VertexCount(); ++v) {
        const CVertex c = m_graph.Vertex(v);
        m_places[static_cast<size_t>(v)] = CityPlace{Offset + c.x * m_scaleX, Offset + c.y * m_scaleY};
    }
    m_laidOut = true;
}

// Gives (0, 0) for an unknown city, and for all cities before the first layout.
QPointF CStEdges::CityPos(int32_t v) const {
    if (v < 0 || v >= static_cast<int32_t>(m_places.size())) {
        return {};
    }
    return QPointF(m_places[static_cast<size_t>(v)].X, m_places[static_cast<size_t>(v)].Y);
}

// Shortens the line by the dot radius of 5 at both ends, so the arrow tip meets the target's rim
// instead of vanishing under its dot. From (0, 0) to (30, 40) the shift is (3, 4), and the line
// runs from (3, 4) to (27, 36).
void CStEdges::DrawEdge(gfx::Graphics& g, const gfx::Pen& pen, int32_t target) const {
    const QPointF a = CityPos(m_sourceId);
    const QPointF b = CityPos(target);
    const double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
    const QPointF d(5.0 * std::cos(angle), 5.0 * std::sin(angle));
    g.DrawLine(pen, a + d, b - d);
}

void CStEdges::Draw(gfx::Graphics& g) {
    using namespace gfx;
    g.SetSmoothing(true);
    const QRect b = g.VisibleClipBounds();
    const QRectF face(b.x(), b.y(), b.width() - 1, b.height() - 1);
    g.FillRectangle(Brush::Solid(Colors::White), face);
    g.DrawRectangle(Pen(Colors::Black, 1.0f), face);
    if (!m_laidOut) {
        Layout(QRectF(b));
    }
    const int32_t n = m_graph.VertexCount();
    // Fails for an empty graph, where source 0 is not below n = 0, so no edge range is read.
    if (m_sourceId >= 0 && m_sourceId < n) {
        Pen out(Colors::LightSteelBlue, 7.0f);
        out.SetEndCap(LineCap::ArrowAnchor);
        for (int32_t e = m_graph.OutBegin(m_sourceId); e < m_graph.OutEnd(m_sourceId); ++e) {
            DrawEdge(g, out, m_graph.Target(e));
        }
        Pen pen(Colors::Black, 3.0f);
        pen.SetEndCap(LineCap::ArrowAnchor);
        // Skips an edge index below 0, which stands for no such edge. Later marks cover earlier
        // ones: an edge with both the highest pheromone and the highest probability ends up dark
        // green.
        auto mark = [&](ARGB colour, const SourceEdge& edge) {
            if (edge.Edge >= 0) {
                pen.SetColor(colour);
                DrawEdge(g, pen, edge.Target);
            }
        };
        if (m_targetId >= 0) {
            const int32_t e = m_graph.FindEdge(m_sourceId, m_targetId);
            mark(Colors::Brown, SourceEdge{m_targetId, e});
        }
        mark(Colors::DarkBlue, m_stats.MinPher);
        mark(Colors::DarkMagenta, m_stats.MinProb);
        mark(Colors::DarkOliveGreen, m_stats.MaxPher);
        mark(Colors::DarkGreen, m_stats.MaxProb);
        if (m_stats.Traveled.Edge >= 0) {
            // The pen is shared, so dotting must come last; the gaps between the white dots let
            // the edge's earlier colour show.
            pen.SetDashStyle(DashStyle::Dot);
            mark(Colors::White, m_stats.Traveled);
        }
    }
    const Pen outline(Colors::Black, 1.0f);
    Brush fill = Brush::Solid(Colors::LightSteelBlue);
    for (int32_t v = 0; v < n; ++v) {
        // The order sets the priority: right after ShowGraph the start city is usually also the
        // source and shows Chartreuse, not pink.
        if (v == m_targetId) {
            fill.SetColor(Colors::Brown);
        } else if (v == m_startId) {
            fill.SetColor(Colors::Chartreuse);
        } else if (v == m_sourceId) {
            fill.SetColor(Colors::LightPink);
        } else {
            fill.SetColor(Colors::LightSteelBlue);
        }
        const QPointF c = CityPos(v);
        const QRectF dot(c.x() - 5.0, c.y() - 5.0, 10.0, 10.0);
        g.FillEllipse(fill, dot);
        g.DrawEllipse(outline, dot);
    }
    if (!m_labels.empty()) {
        const Font font(LabelFamily(), 8.0f);
        g.SetTextAntiAliasGridFit(true);
        StringFormat format(StringAlignment::Near, StringAlignment::Near);
        format.SetNoWrap(true);
        const Brush yellow = Brush::Solid(Colors::LightYellow);
        const Brush ink = Brush::Solid(Colors::Black);
        GraphicsPath path;
        for (const auto& [v, rect] : m_labels) {
            // Labels outlive ShowGraph, so a key may lie beyond a smaller new graph.
            if (v < 0 || v >= n) {
                continue;
            }
            RoundRectPath(path, rect, 2.0f);
            g.FillPath(yellow, path);
            g.DrawPath(outline, path);
            g.DrawString(QString::fromStdString(m_graph.Vertex(v).name), font, ink,
                         QRectF(rect.x() + 10.0, rect.y(), rect.width(), rect.height()), format);
        }
    }
}

void CStEdges::paintEvent(QPaintEvent*) {
    gfx::PaintBuffered(this, [&](gfx::Graphics& g) { Draw(g); });
}

// Right and bottom sides are exclusive: a city at (100, 100) takes x from 95 up to, but not
// including, 105. Where squares overlap the lowest index wins.
int32_t CStEdges::HitTest(QPointF p) const {
    for (int32_t v = 0; v < static_cast<int32_t>(m_places.size()); ++v) {
        const QPointF c = CityPos(v);
        if (p.x() >= c.x() - 5.0 && p.x() < c.x() + 5.0 && p.y() >= c.y() - 5.0 && p.y() < c.y() + 5.0) {
            return v;
        }
    }
    return -1;
}

// Measures the name on a 1 x 1 bitmap because no paint is running, then picks a place beside the
// dot.
QRectF CStEdges::LabelRect(int32_t v) const {
    gfx::Bitmap probe(1, 1);
    // Gives the bitmap the widget's resolution so the measured text matches the screen; 96 dpi
    // becomes 3780 dots per metre.
    const int dpm = int(std::lround(logicalDpiY() / 0.0254));
    probe.Image().setDotsPerMeterX(dpm);
    probe.Image().setDotsPerMeterY(dpm);
    gfx::Graphics g(probe);
    const gfx::Font font(LabelFamily(), 8.0f);
    const QRectF m =
        g.MeasureString(QString::fromStdString(m_graph.Vertex(v).name), font, QRectF(), gfx::StringFormat());
    // The 13 covers the indent of 10 that Draw puts before the text, plus 3 behind it.
    const double width = m.width() + 13.0 + 2.0 * BorderWidth;
    const double height = m.height() + 2.0 * BorderHeight;
    const QRectF& c = m_clientRect;
    const QPointF p = CityPos(v);
    double x;
    // Prefers the right side, then the left, then the right border. In a client 480 wide, a label
    // of 80 for a city at x = 450 has only 30 on the right, so it starts at 450 - 80 - 5 = 365.
    if (c.right() - p.x() > width + 10.0) {
        x = p.x() + 5.0;
    } else if (p.x() - c.left() > width + 10.0) {
        x = p.x() - width - 5.0;
    } else {
        x = c.right() - width;
    }
    double y;
    // Prefers above, then below, then the top border. A label 20 high for a city at y = 12 goes
    // below, at y = 17.
    if (p.y() - c.top() > height + 10.0) {
        y = p.y() - height - 5.0;
    } else if (c.bottom() - p.y() > height + 10.0) {
        y = p.y() + 5.0;
    } else {
        y = c.top();
    }
    return QRectF(x, y, width, height);
}

void CStEdges::LeftDown(QPointF pos, bool ctrl) {
    if (!m_laidOut) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int32_t hit = HitTest(pos);
    if (hit >= 0) {
        if (ctrl) {
            m_targetId = hit;
        } else if (hit != m_sourceId) {
            m_sourceId = hit;
            // The old target belonged to the former source. Clicking the current source again
            // keeps it.
            m_targetId = -1;
            m_stats.Compute(m_graph, m_sourceId);
            // Sent after the statistics are computed, so a receiver already reads those of the new
            // source.
            emit sourceChanged(m_sourceId);
        }
    }
    repaint();
    // Sent even when no city was hit, and after the synchronous repaint.
    emit clicked();
}

void CStEdges::RightDown(QPointF pos) {
    const int32_t hit = HitTest(pos);
    if (hit < 0) {
        return;
    }
    QRectF dirty;
    const auto found = m_labels.find(hit);
    if (found == m_labels.end()) {
        dirty = LabelRect(hit);
        m_labels.emplace(hit, dirty);
    } else {
        // Copied before the erase, which destroys the stored rectangle.
        dirty = found->second;
        m_labels.erase(found);
    }
    // The margin of 2 covers the outline, which reaches past the rectangle.
    repaint(dirty.adjusted(-2, -2, 2, 2).toAlignedRect());
}

void CStEdges::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        LeftDown(event->position(), (event->modifiers() & Qt::ControlModifier) != 0);
    } else if (event->button() == Qt::RightButton) {
        RightDown(event->position());
    }
}

void CStEdges::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        m_labels.clear();
        repaint();
    } else if (event->button() == Qt::LeftButton) {
        // Qt delivers the second of two quick presses as a double-click, so it is handled as an
        // ordinary click.
        LeftDown(event->position(), (event->modifiers() & Qt::ControlModifier) != 0);
    }
}

void CStEdges::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The window may lay itself out after the first paint: the map follows the control's size.
    if (m_laidOut) {
        // Must precede the label loop, because LabelRect reads the client rectangle and positions
        // set here.
        Layout(QRectF(rect()));
        for (auto& [v, r] : m_labels) {
            r = LabelRect(v);
        }
    }
}

QSize CStEdges::sizeHint() const {
    return QSize(480, 480);
}
