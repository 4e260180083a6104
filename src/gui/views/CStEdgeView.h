#pragma once

#include "engine/CAntPath.h"
#include "engine/CColonyGraph.h"
#include "snapshot/CEdgeTable.h"

#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>
#include <map>
#include <string>
#include <vector>

class QPagedPaintDevice;

namespace gfx {
class Graphics;
}

/**
 * The edge view's table: for the current source city a title, a diagram from the city to the next
 * city of the tour and the table of all its out-edges (page 0 ... n-1), or the table of the walked
 * edges (page -1 in path-table mode). The rows scroll with Page Up/Down, Home, End, Up and Down;
 * a click on the diagram's target circle asks the owner for the next city's page. Prints the same
 * pages on paper in 1/300 inch.
 */
class CStEdgeView : public QWidget {
    Q_OBJECT

public:
    static constexpr int IDC = 1127;
    static constexpr const char* ScrollHint = "To scroll set focus and use up/down arrow keys or mouse wheel";

    /** The rectangles of one layout, screen pixels or document units. */
    struct Layout {
        QRectF area, title, band, hint, table;
        double unit = 0.0;   ///< column unit
        double rowH = 0.0;   ///< row height
        double fontH = 0.0;  ///< line height of the table font
        int32_t visible = 0; ///< rows per screen or per paper page
        int32_t lines = 0;   ///< title lines
        bool valid = false;
    };

    explicit CStEdgeView(QWidget* parent = nullptr);

    /** New data: the ant's path, copies of its graph and the colony's, the five texts (ant,
     *  properties, algorithm parameters, mutations, reset). Goes to page -1. Throws
     *  std::invalid_argument when the screen's horizontal and vertical resolutions differ. */
    void SetData(const CAntPath& path, const CColonyGraph& antGraph, const CColonyGraph& colonyGraph,
                 const std::array<std::string, 5>& texts);
    /** Builds the edge table of city k (the path table for -1 in path-table mode), lays out once,
     *  repaints; returns the button flags 12, 15 or 3. */
    int32_t GoToPage(int32_t k);
    /** Builds the table of the ant's walked edges. */
    void BuildPathTable();
    /** Builds the edge table of a source city; returns the target of its traveled row or -1. */
    int32_t BuildEdgeTable(int32_t city);
    /** Lays the screen out if it never was. */
    void EnsureLayout();
    void SetPathTableMode(bool on) {
        m_pathTableMode = on;
    }
    bool PathTableMode() const {
        return m_pathTableMode;
    }
    void SetCurrentPage(int32_t page) {
        m_page = page;
    }
    /** Key moves of the table (also called by tests). */
    void MoveRows(TableKey key);

    int32_t CurrentPage() const {
        return m_page;
    }
    int32_t Cities() const {
        return m_antGraph.VertexCount();
    }
    int32_t StartCity() const {
        return m_startCity;
    }
    const std::vector<EdgeTableRow>& Rows() const {
        return m_rows;
    }
    int32_t FirstRow() const {
        return m_first;
    }
    const Layout& ScreenLayout() const {
        return m_screen;
    }
    /** The target circle of the diagram on a city page. */
    QRectF TargetCircle() const;
    /** The target of the current city's traveled out-edge, -1 when none. */
    int32_t NextCity() const;
    const CColonyGraph& AntGraph() const {
        return m_antGraph;
    }
    float PrintScale() const {
        return m_printScale;
    }
    const std::array<std::string, 5>& Texts() const {
        return m_texts;
    }

    /** Paints the current page at (0, 0) on any surface. */
    void Draw(gfx::Graphics& g);

    /** Rows per paper page on a device; 0 when the device has no room. */
    int32_t RowsPerPaperPage(QPagedPaintDevice& device) const;
    /** The estimate for the current page with the rows per paper page of the default printer. */
    PaperPages Estimate() const;
    /** Prints screen pages first ... last (-1 is the path page) on an open-able device; returns the
     *  paper pages printed, 0 when nothing could be printed. The screen table stays as it was. */
    int32_t Print(QPagedPaintDevice& device, int32_t first, int32_t last);

    QSize sizeHint() const override;

signals:
    /** The target circle of the diagram was clicked. */
    void targetClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Layout ComputeScreenLayout(gfx::Graphics& g) const;
    Layout ComputePrintLayout(gfx::Graphics& g, const QRectF& page) const;
    void DrawTitle(gfx::Graphics& g, const Layout& l, bool print) const;
    void DrawDiagram(gfx::Graphics& g, const Layout& l, int32_t page, bool print) const;
    void DrawTable(gfx::Graphics& g, const Layout& l, const std::vector<EdgeTableRow>& rows, int32_t first,
                   int32_t count, bool print) const;
    void DrawHint(gfx::Graphics& g) const;
    std::vector<EdgeTableRow> RowsOf(int32_t page) const;

    CAntPath m_path;
    CColonyGraph m_antGraph;
    CColonyGraph m_colonyGraph;
    std::array<std::string, 5> m_texts;
    std::string m_screenTitle;
    int32_t m_page = -1;
    int32_t m_startCity = -1;
    int32_t m_first = 0;
    std::vector<EdgeTableRow> m_rows;
    bool m_tableComputed = false;
    bool m_pathTableMode = false;
    float m_printScale = 1.0f;
    int32_t m_rowsPerPaper = 0;
    Layout m_screen;
};
