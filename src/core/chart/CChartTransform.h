#pragma once

#include "chart/CChartPoint.h"
#include "chart/CChartRange.h"

/** Where an axis lies in the plot area: at the lower end, at the value 0 inside, or at the upper end. */
enum class AxisPos { First, Inside, Last };

/**
 * The mapping between data values and device positions of one paint: axis positions, scales and
 * its inverse for hit tests and zoom points. Device y grows downwards.
 */
class CChartTransform {
public:
    /** A rectangle in device units. */
    struct Area {
        double left = 0.0;
        double top = 0.0;
        double width = 0.0;
        double height = 0.0;
        double Right() const {
            return left + width;
        }
        double Bottom() const {
            return top + height;
        }
    };

    CChartTransform() = default;
    /** heightFactor is the share of the area's height the Y range fills (0.8 while unzoomed). */
    CChartTransform(const Area& area, const CChartRange& rangeX, const CChartRange& rangeY, double heightFactor);

    /** False when a range is empty or has no span, or the area has no size: nothing maps then. */
    bool IsValid() const {
        return m_bValid;
    }
    const Area& GetArea() const {
        return m_area;
    }
    double AxisX() const {
        return m_axisX;
    }
    double AxisY() const {
        return m_axisY;
    }
    AxisPos AxisXPos() const {
        return m_posX;
    }
    AxisPos AxisYPos() const {
        return m_posY;
    }
    double ScaleX() const {
        return m_scaleX;
    }
    double ScaleY() const {
        return m_scaleY;
    }

    double ToDeviceX(double x) const {
        return m_axisX + m_scaleX * (x - m_refX);
    }
    double ToDeviceY(double y) const {
        return m_axisY - m_scaleY * (y - m_refY);
    }
    CChartPoint ToDevice(const CChartPoint& p, double verticalScale = 1.0) const {
        return {ToDeviceX(p.x), ToDeviceY(p.y * verticalScale)};
    }
    /** Inverse mapping; a result that is not a finite number becomes the largest double. */
    double ToDataX(double px) const;
    double ToDataY(double py) const;

private:
    Area m_area;
    bool m_bValid = false;
    double m_axisX = 0.0;
    double m_axisY = 0.0;
    AxisPos m_posX = AxisPos::First;
    AxisPos m_posY = AxisPos::First;
    double m_refX = 0.0;
    double m_refY = 0.0;
    double m_scaleX = 0.0;
    double m_scaleY = 0.0;
};
