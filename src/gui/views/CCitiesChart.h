#pragma once

#include "stats/CStartCitiesTarget.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

/**
 * The start-cities chart: one bar outline per city, how often it was a start city, drawn over the
 * statistic charts. It paints nothing but the outlines, so the charts below stay visible, and it
 * lets the mouse through to them.
 */
class CCitiesChart : public QWidget, public CStartCitiesTarget {
    Q_OBJECT

public:
    /** Bars narrower than this (pixels) are gathered: each drawn bar then takes the mean of as many
     *  neighbouring cities as make it GroupWidth wide or wider, and the bars make one outline. */
    static constexpr double MinBarWidth = 3.0;
    static constexpr double GroupWidth = 6.0;
    /** One bar: the chart x it belongs to and the number of starts. */
    using Bar = StartCityBar;
    using Bars = std::vector<Bar>;
    /** Maps a data point of the charts below to pixels of this window. */
    using AnchorMapper = std::function<std::optional<QPointF>(double x, double y)>;

    explicit CCitiesChart(QWidget* parent = nullptr);

    /** The start-city statistic's hand-over: the bars replace the old ones, anchored at a data
     *  point of the charts; the offsets follow that point whenever the charts are drawn anew. */
    void SetStartCities(double anchorX, double anchorY, std::vector<StartCityBar> bars) override;
    void Redraw() override {
        update();
    }
    /** How the data anchor becomes the drawing offsets; without one the offsets stay as set. */
    void SetAnchorMapper(AnchorMapper mapper) {
        m_mapper = std::move(mapper);
    }

    const Bars& GetBars() const {
        return m_bars;
    }
    /** Replaces the bars; the owner repaints. */
    void SetBars(Bars bars) {
        m_bars = std::move(bars);
    }
    void ClearBars() {
        m_bars.clear();
    }
    /** Adds counts pairwise: entry i takes the incoming x and the sum of both counts; entries
     *  beyond the current ones are appended. */
    void AccumulateBars(const Bars& bars);

    /** The origin of the bars' baseline, in pixels of this window; forgets the data anchor. */
    void SetOffsets(float x, float y) {
        m_offsetX = x;
        m_offsetY = y;
        m_anchor.reset();
    }
    float OffsetX() const {
        return m_offsetX;
    }
    float OffsetY() const {
        return m_offsetY;
    }

    /** The picture a paint of size w x h produces: transparent where no outline is drawn; a null
     *  image when there are no bars. */
    QImage RenderImage(int w, int h, qreal devicePixelRatio = 1.0) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /** Moves the offsets to where the anchor is drawn now. */
    void FollowAnchor();

    Bars m_bars;
    std::optional<QPointF> m_anchor;
    AnchorMapper m_mapper;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
};
