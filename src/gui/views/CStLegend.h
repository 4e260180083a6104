#pragma once

#include <QWidget>

namespace gfx {
class Graphics;
}

/** The legend of the snapshot graph's colours: three columns of three samples with their texts. */
class CStLegend : public QWidget {
    Q_OBJECT

public:
    explicit CStLegend(QWidget* parent = nullptr);

    /** Draws the legend into the rectangle (0, 0, w, h) of any surface. */
    static void Draw(gfx::Graphics& g, int w, int h);

    /** Geometry shared by the painting and the tests, for the visible bounds (0, 0, w, h). */
    static double RowCentre(int h, int row);
    static double SampleStart(int w, int column);
    static double SampleEnd(int w, int column);
    /** Centre x of the column-3 circles. */
    static double CircleCentre(int w);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
