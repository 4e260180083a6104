/*
 * Tests the mapping between data values and device coordinates for a drawing area, an x range and
 * a y range. Each case builds a transform, checks where the axes land, then maps points out and
 * back again. Ranges or areas without extent must give an invalid transform.
 */
#include "chart/CChartTransform.h"

#include "ChartPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ChartTransform, AxisPositions) {
    struct Case {
        const char* name;
        CChartRange x;
        CChartRange y;
        AxisPos posX;
        double axisX;
        AxisPos posY;
        double axisY;
    };
    const CChartTransform::Area area{10, 20, 200, 100};
    // Around zero, 20 units over 200 pixels make 10 per unit, so x = 0 lies at 10 + 5 * 10 = 60. A
    // range that does not cross zero puts the axis on an edge of the area.
    const Case cases[] = {
        {"positive", {0, 10}, {0, 5}, AxisPos::First, 10, AxisPos::First, 120},
        {"around zero", {-5, 15}, {-1, 3}, AxisPos::Inside, 60, AxisPos::Inside, 95},
        {"negative", {-10, -2}, {-5, -1}, AxisPos::Last, 210, AxisPos::Last, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CChartTransform t(area, c.x, c.y, 0.8);
        ASSERT_TRUE(t.IsValid());
        EXPECT_EQ(t.AxisXPos(), c.posX);
        EXPECT_DOUBLE_EQ(t.AxisX(), c.axisX);
        EXPECT_EQ(t.AxisYPos(), c.posY);
        EXPECT_DOUBLE_EQ(t.AxisY(), c.axisY);
        // The X range fills the width, the Y range 80% of the height.
        EXPECT_DOUBLE_EQ(t.ToDeviceX(c.x.min), 10);
        EXPECT_DOUBLE_EQ(t.ToDeviceX(c.x.max), 210);
        // Device y grows downwards, hence the negative height: 80% of 100 pixels.
        EXPECT_NEAR(t.ToDeviceY(c.y.max) - t.ToDeviceY(c.y.min), -80, 1e-9);
        // The inverse brings a device point back.
        EXPECT_NEAR(t.ToDataX(t.ToDeviceX(3.5)), 3.5, 1e-12);
        EXPECT_NEAR(t.ToDataY(t.ToDeviceY(-2.25)), -2.25, 1e-12);
    }
}

TEST(ChartTransform, VerticalScaleMultipliesY) {
    const CChartTransform t({0, 0, 100, 100}, {0, 10}, {0, 10}, 1.0);
    EXPECT_DOUBLE_EQ(t.ToDevice({5, 2}, 2.0).y, t.ToDeviceY(4));
}

TEST(ChartTransform, NoSpanMapsNothing) {
    const CChartTransform empty({0, 0, 100, 100}, CChartRange{}, CChartRange{}, 0.8);
    EXPECT_FALSE(empty.IsValid());
    // Without a valid mapping the inverse returns the largest double as its marker.
    EXPECT_EQ(empty.ToDataX(50), std::numeric_limits<double>::max());
    const CChartTransform flat({0, 0, 100, 100}, {1, 1}, {0, 1}, 0.8);
    EXPECT_FALSE(flat.IsValid());
    const CChartTransform noArea({0, 0, 0, 100}, {0, 1}, {0, 1}, 0.8);
    EXPECT_FALSE(noArea.IsValid());
}

} // namespace
