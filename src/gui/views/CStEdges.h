#pragma once

#include "engine/CColonyGraph.h"
#include "snapshot/CSourceStats.h"

#include <QRectF>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

namespace gfx {
class Graphics;
class Pen;
} // namespace gfx

/**
 * The graph of a snapshot (an ant's own graph or the colony's): all cities, and around the source
 * city its out-edges with the extreme pheromone and probability edges, the edge the ant took and
 * the edge to a target picked with Ctrl+click. Left click picks the source, right click toggles a
 * city's name label, a right double-click clears the labels.
 */
class CStEdges : public QWidget {
    Q_OBJECT

public:
    static constexpr int IDC = 1081;

    explicit CStEdges(QWidget* parent = nullptr);

    /** Shows a copy of the graph: the source is its start city (city 0 when it has none); the
     *  selected target stays. The owner repaints at once, then reads InfoText. */
    void ShowGraph(const CColonyGraph& graph);
    /** The information text of the source and the selected target. */
    std::string InfoText() const;
    /** Empties the label table. */
    void ClearLabels();
    /** Paints the whole control at (0, 0) on any surface; lays out on the first paint. */
    void Draw(gfx::Graphics& g);

    /** The first city whose 10 x 10 square centred on it holds the point, or -1. */
    int32_t HitTest(QPointF point) const;
    /** Where a city is drawn (valid once laid out). */
    QPointF CityPos(int32_t v) const;

    bool LaidOut() const {
        return m_laidOut;
    }
    int32_t SourceId() const {
        return m_sourceId;
    }
    int32_t SelectedTarget() const {
        return m_targetId;
    }
    int32_t StartCity() const {
        return m_startId;
    }
    const CSourceStats& Stats() const {
        return m_stats;
    }
    const CColonyGraph& Graph() const {
        return m_graph;
    }
    const std::map<int32_t, QRectF>& Labels() const {
        return m_labels;
    }

    QSize sizeHint() const override;

signals:
    /** A left click was handled (the owner renews its text). */
    void clicked();
    /** A left click made another city the source. */
    void sourceChanged(int32_t source);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout(const QRectF& clip);
    void DrawEdge(gfx::Graphics& g, const gfx::Pen& pen, int32_t target) const;
    QRectF LabelRect(int32_t v) const;
    void LeftDown(QPointF pos, bool ctrl);
    void RightDown(QPointF pos);

    bool m_laidOut = false;
    float m_scaleX = 0.0f;
    float m_scaleY = 0.0f;
    QRectF m_clientRect;
    QRectF m_mapRect;
    int32_t m_sourceId = -1;
    int32_t m_targetId = -1;
    int32_t m_startId = -1;
    CSourceStats m_stats;
    CColonyGraph m_graph;
    std::vector<CityPlace> m_places;
    std::map<int32_t, QRectF> m_labels;
};
