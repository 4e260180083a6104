#pragma once

#include "engine/CVertex.h"
#include "views/CLabelRec.h"
#include "views/CMapItem.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <list>
#include <map>

class CAntPath;

namespace gfx {
class Graphics;
class GraphicsPath;
} // namespace gfx

/**
 * The city map: the cities on the square map and one closed tour through them, with arrows, dots,
 * name labels and, while cities are placed by hand, an "OK" button in the corner. In placement mode a
 * city can be dragged with the mouse or nudged with the arrow keys; its coordinates go out as status
 * text.
 *
 * SetCities, SetPath and ReadBackCities raise std::invalid_argument on bad input. Errors raised while
 * handling the user's input never leave the control: they go out through errorRaised, or in a message
 * box when nobody listens.
 */
class CStCities : public QWidget {
    Q_OBJECT

public:
    using ItemList = std::list<CMapItem>;
    using LabelTable = std::map<int32_t, CLabelRec>;

    enum State { StateLayout = 0, StateLaidOut = 1, StateDragging = 2, StateDragEnded = 4 };

    explicit CStCities(QWidget* parent = nullptr);

    /** Shows the cities in id order, closed by a copy of the first; lays out first when the state is 0. */
    void SetCities(float extent, const CitiesTable& cities);
    /** SetCities on a map laid out anew for extent (the cities of a new colony). */
    void SetCitiesAnew(float extent, const CitiesTable& cities);
    /** Closes the name labels opened on the cities. */
    void ClearLabels();
    /** Shows an ant's tour in path order (it already ends at its start city). */
    void SetPath(float extent, const CAntPath& path);
    /**
     * Converts the display list back into cities (first occurrence of an id wins, visited flags cleared)
     * and returns their number; raises std::invalid_argument, after filling the table, unless the list
     * holds exactly one item more than the table.
     */
    int ReadBackCities(CitiesTable& cities) const;
    /** Renders a path scaled into a rectangle of any surface (the printed test report). */
    void DrawMapScaled(gfx::Graphics& g, float scale, float extent, const CAntPath& path, const QRectF& target) const;
    /** Resets the path to a rounded rectangle with corner radius r. */
    static void RoundRectPath(gfx::GraphicsPath& path, const QRectF& rect, float radius);

    /** The first display item whose 10 × 10 square holds the point, or the end. */
    ItemList::iterator HitTest(QPointF point);
    /** The rectangle of the item's label on the screen; raises std::invalid_argument when it cannot fit. */
    QRectF LabelRect(const CMapItem& item) const;
    /** "name: X=x, Y=y" in extent units and a line break; empty for an unnamed city. */
    QString StatusText(const CMapItem& item) const;
    /** Deselects the selected item and clears its visited flag (the owner ends placement with this). */
    void ClearSelection();
    /** Paints the whole control at (0, 0) on any surface, as the paint event does. */
    void Draw(gfx::Graphics& g);

    QSize sizeHint() const override;

    // Read and set directly by the owners.
    QPointF m_dragOffset;
    int m_placementMode = 0;
    float m_scaleX = 0.0f;
    float m_scaleY = 0.0f;
    float m_keyStep = 1.0f;
    QRectF m_clientRect;
    QRectF m_mapRect;
    QRectF m_okRect;
    int m_state = StateLayout;
    int m_labelFontSize = 8;
    float m_labelMarginX = 10.0f;
    float m_labelMarginY = 3.0f;
    QString m_labelFontFamily = QStringLiteral("Lucida Sans Unicode");
    ItemList::iterator m_selected;
    int m_clickedCityId = -1;
    ItemList m_items;
    LabelTable m_labels;

signals:
    /** The status text of the selected city, for the first part of the status bar. */
    void statusText(const QString& text);
    /** An error raised while handling the user's input. */
    void errorRaised(const QString& message);
    /** A left click, after the clicked city id was set. */
    void cityClicked(int cityId);
    /** A left double-click; the owner tests it against the OK button rectangle. */
    void mapDoubleClicked(QPointF point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout(float extent);
    void DrawTour(gfx::Graphics& g, const ItemList& items, float s) const;
    void DrawLabels(gfx::Graphics& g, const LabelTable& labels, float s) const;
    void DrawOkButton(gfx::Graphics& g);
    QRectF MeasureLabel(gfx::Graphics& g, const QString& name) const;
    QRectF ScaledLabelRect(gfx::Graphics& g, const CMapItem& item, float s, const QRectF& target) const;
    void MoveSelectedTo(QPointF p);
    void LeftDown(QPointF pos);
    void RightDown(QPointF pos);
    void Report(const std::exception& e);

    float m_extent = 0.0f;
};
