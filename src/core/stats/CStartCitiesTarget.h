#pragma once

#include <utility>
#include <vector>

/** One bar of the start-cities chart: (x position the statistic gives it, number of starts). */
using StartCityBar = std::pair<float, float>;

/**
 * Whatever stands for the start-cities chart: the start-city statistic hands it each new histogram
 * with the data point of the chart container at which the bars are anchored. The drawing side maps
 * that point to the screen; the command-line runner adds the histograms up.
 */
class CStartCitiesTarget {
public:
    virtual ~CStartCitiesTarget() = default;

    /** The histogram of the last refresh interval, one bar per city in city order, anchored at the
     *  container's data point (anchorX, anchorY). */
    virtual void SetStartCities(double anchorX, double anchorY, std::vector<StartCityBar> bars) = 0;
    /** The bars changed: repaint when shown. */
    virtual void Redraw() {}

protected:
    CStartCitiesTarget() = default;
    CStartCitiesTarget(const CStartCitiesTarget&) = default;
    CStartCitiesTarget& operator=(const CStartCitiesTarget&) = default;
};
