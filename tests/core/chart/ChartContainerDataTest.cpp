/*
 * Checks the chart container as a whole: its charts, visible ranges, range histories, selection,
 * tracking and copying. The fixture connects a container to a counting view and to a sink that
 * stores its notifications, so a test issues commands and then looks at the container's state, the
 * calls the view received and the order of the notes. Zoom and move commands add the old range to
 * a history that undo and refresh take back, and many expected numbers follow from the range
 * before the command.
 */
#include "chart/CChartContainerData.h"
#include "chart/CChartViewBase.h"

#include "ChartPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Points = std::vector<CChartPoint>;

// Stands in for the window and counts the calls, so that a test can tell whether a command asked
// for a redraw, a refresh of the data window or the closing of child windows.
class FakeView : public CChartViewBase {
public:
    void RequestRedraw() override {
        ++redraws;
    }
    void RefreshDataWnd() override {
        ++refreshes;
    }
    void CloseChildWindows() override {
        ++closes;
    }
    int redraws = 0;
    int refreshes = 0;
    int closes = 0;
};

/** A container with a view and a recorder of its notifications. */
class ChartContainer : public ::testing::Test {
protected:
    void SetUp() override {
        data.SetView(&view);
        data.SetNotifySink([this](const CChartNotification& n) { notes.push_back(n); });
    }

    // Fixes the arguments a test here rarely cares about. An empty Y name makes the container use
    // its default, Y, and the returned index is what the other calls take to find the chart.
    int32_t Add(const std::string& name, Points points, bool bVisible = true) {
        return data.AddChart(bVisible, true, name, "", 3, 0, 2.0f, 0.0f, 0xff000000u, std::move(points), false);
    }

    std::vector<ChartNotifyCode> Codes() const {
        std::vector<ChartNotifyCode> codes;
        for (const CChartNotification& n : notes) {
            codes.push_back(n.code);
        }
        return codes;
    }

    CChartContainerData data;
    FakeView view;
    std::vector<CChartNotification> notes;
};

TEST_F(ChartContainer, IndicesCountUpAndUnnamedChartsGetTheDefaultName) {
    EXPECT_EQ(Add("a", {}), 0);
    EXPECT_EQ(Add("b", {}), 1);
    EXPECT_EQ(Add("c", {}), 2);
    EXPECT_EQ(Add("", {}), 3);
    EXPECT_EQ(data.GetChartName(3), "Cnart_3");
    EXPECT_EQ(data.GetChartIdx("b"), 1);
    EXPECT_EQ(data.GetChartIdx("zz"), -1);
    EXPECT_EQ(data.GetChartName(42), "");
    // A removed top index is reused; a gap below the top is not.
    data.RemoveChart(3, false);
    data.RemoveChart(1, false);
    // Charts 0 and 2 are left, so the next index is 2 + 1 = 3 and the free 1 stays unused.
    EXPECT_EQ(Add("d", {}), 3);
}

TEST_F(ChartContainer, NamesAreShortenedAndMadeUnique) {
    struct Case {
        const char* asked;
        const char* given;
    };
    // A name longer than 18 characters becomes its first 16, a ^ and its last one: 20 letters give
    // A to P, ^ and T. The last case has 3 two-byte characters and 17 letters, so it shows that
    // characters are counted, not bytes. Its literal is split because the letter a after \xbc
    // would otherwise be read as another hex digit.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP^T"}, // 20 characters
        {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQR"},   // 18 stay
        {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP^S"},
        {"\xc3\xa4\xc3\xb6\xc3\xbc"
         "abcdefghijklmnopq",
         "\xc3\xa4\xc3\xb6\xc3\xbc"
         "abcdefghijklm^q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        data.Reset();
        const int32_t first = Add(c.asked, {});
        EXPECT_EQ(data.GetChartName(first), c.given);
    }
    data.Reset();
    Add("Best", {});
    const int32_t second = Add("Best", {});
    EXPECT_EQ(data.GetChartName(second), "Best_1");
}

TEST_F(ChartContainer, DefaultsOfANewChart) {
    const int32_t idx = Add("a", {{2, 1}, {1, 3}});
    const CChart* chart = data.FindChart(idx);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetIndex(), idx);
    EXPECT_EQ(chart->GetNameY(), "Y");
    EXPECT_EQ(chart->GetPoints(), (Points{{1, 3}, {2, 1}}));
    EXPECT_FALSE(chart->IsSelected());
    EXPECT_EQ(data.GetNameX(), "X");
    EXPECT_EQ(data.GetSelectedIdx(), -1);
    EXPECT_FALSE(data.IsTracking());
}

TEST_F(ChartContainer, RangesGrowWithEveryChart) {
    EXPECT_FALSE(data.GetRangeX().IsValid());
    Add("a", {{0, 5}, {10, 7}});
    Add("b", {{-5, -1}, {3, 2}});
    Add("empty", {});
    EXPECT_EQ(data.GetRangeX(), (CChartRange{-5, 10}));
    EXPECT_EQ(data.GetRangeY(), (CChartRange{-1, 7}));
}

TEST_F(ChartContainer, ASingleValueIsWidenedIntoARange) {
    struct Case {
        const char* name;
        CChartPoint point;
        CChartRange x;
        CChartRange y;
    };
    // The step is 1% of the value without its sign. X gets one step above the value, Y one above
    // and four below: 50 has a step of 0.5, giving 50 - 2 = 48 and 50.5.
    const Case cases[] = {
        {"positive", {200, 50}, {200, 202}, {48, 50.5}},
        {"negative", {-200, -50}, {-200, -198}, {-52, -49.5}},
        // At 0 the width is a hundredth, so the range still has a span.
        {"zero", {0, 0}, {0, 0.01}, {-0.04, 0.01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.Reset();
        Add("a", {c.point, c.point});
        EXPECT_DOUBLE_EQ(data.GetRangeX().min, c.x.min);
        EXPECT_DOUBLE_EQ(data.GetRangeX().max, c.x.max);
        EXPECT_DOUBLE_EQ(data.GetRangeY().min, c.y.min);
        EXPECT_DOUBLE_EQ(data.GetRangeY().max, c.y.max);
    }
}

TEST_F(ChartContainer, WhileZoomedANewChartGrowsTheRangeToReturnTo) {
    Add("a", {{0, 0}, {100, 10}});
    data.ZoomInX();
    // The visible 10 to 90 stays as it is, and the new bounds go into the range kept for undo: 0
    // to 100 joined with -50 to 200.
    Add("b", {{-50, 0}, {200, 10}});
    EXPECT_EQ(data.GetRangeX(), (CChartRange{10, 90}));
    data.UndoX();
    EXPECT_EQ(data.GetRangeX(), (CChartRange{-50, 200}));
}

TEST_F(ChartContainer, ZoomMoveUndoAndRefresh) {
    Add("a", {{0, 0}, {100, 50}});
    ASSERT_EQ(data.GetRangeX(), (CChartRange{0, 100}));

    // Zooming in cuts a tenth of the span off both ends, so 0 to 100 becomes 10 to 90. A move
    // shifts by a fraction of the visible span: 0.1 of 80 is 8, hence 18 to 98.
    EXPECT_TRUE(data.ZoomInX());
    EXPECT_EQ(data.GetRangeX(), (CChartRange{10, 90}));
    EXPECT_TRUE(data.MoveX(0.1));
    EXPECT_EQ(data.GetRangeX(), (CChartRange{18, 98}));
    EXPECT_TRUE(data.UndoX());
    EXPECT_EQ(data.GetRangeX(), (CChartRange{10, 90}));
    EXPECT_TRUE(data.MoveY(-0.1));
    EXPECT_EQ(data.GetRangeY(), (CChartRange{-5, 45}));
    EXPECT_TRUE(data.ZoomInY());
    EXPECT_EQ(data.GetHistoryY().size(), 2u);

    // Refresh goes straight to the first range, past the steps in between, and empties both
    // histories. With nothing left to take back, a second refresh and the undos return false.
    EXPECT_TRUE(data.Refresh());
    EXPECT_EQ(data.GetRangeX(), (CChartRange{0, 100}));
    EXPECT_EQ(data.GetRangeY(), (CChartRange{0, 50}));
    EXPECT_TRUE(data.GetHistoryX().empty());
    EXPECT_TRUE(data.GetHistoryY().empty());
    EXPECT_FALSE(data.Refresh());
    EXPECT_FALSE(data.UndoX());
    EXPECT_FALSE(data.UndoY());

    EXPECT_EQ(Codes(),
              (std::vector<ChartNotifyCode>{CN_RANGE_X, CN_RANGE_X, CN_RANGE_X, CN_RANGE_Y, CN_RANGE_Y, CN_REFRESH}));
    EXPECT_EQ(notes.back().rangeX, (CChartRange{0, 100}));
    EXPECT_EQ(notes.back().index, -1);
    EXPECT_GE(view.redraws, 6);
}

TEST_F(ChartContainer, ZoomAroundAPickedPoint) {
    struct Case {
        const char* name;
        double point;
        CChartRange expected;
    };
    // The results equal cutting the distance from the point to the nearer end off both ends: 20
    // leaves 20 to 80, and 70 is 30 from the end, so 30 to 70 is left. In the middle that would
    // leave nothing, and a tenth of the span is kept on either side instead. A point outside the
    // range is ignored.
    const Case cases[] = {
        {"nearer the start", 20, {20, 80}},
        {"nearer the end", 70, {30, 70}},
        {"in the middle", 50, {40, 60}},
        {"outside: plain zoom", 150, {10, 90}},
        {"not a number became the largest double", std::numeric_limits<double>::max(), {10, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.Reset();
        Add("a", {{0, 0}, {100, 100}});
        data.SetZoomPointX(c.point);
        data.SetZoomPointY(c.point);
        EXPECT_TRUE(data.ZoomInX());
        EXPECT_TRUE(data.ZoomInY());
        EXPECT_EQ(data.GetRangeX(), c.expected);
        EXPECT_EQ(data.GetRangeY(), c.expected);
        // The point is used once.
        EXPECT_FALSE(data.GetZoomPointX().has_value());
    }
}

TEST_F(ChartContainer, NothingToZoomOrMoveWithoutARange) {
    EXPECT_FALSE(data.ZoomInX());
    EXPECT_FALSE(data.ZoomInY());
    EXPECT_FALSE(data.MoveX(0.1));
    EXPECT_FALSE(data.MoveY(0.1));
    // A range of equal ends has no span to scale; the refused zoom must leave neither a history
    // entry nor a note.
    data.SetRangeX({5, 5});
    EXPECT_FALSE(data.ZoomInX());
    EXPECT_TRUE(data.GetHistoryX().empty());
    EXPECT_TRUE(notes.empty());
}

TEST_F(ChartContainer, DragZoomTakesEachAxisWithASpan) {
    Add("a", {{0, 0}, {100, 100}});
    EXPECT_TRUE(data.ZoomTo(CChartRange{20, 30}, std::nullopt));
    EXPECT_EQ(data.GetRangeX(), (CChartRange{20, 30}));
    EXPECT_TRUE(data.GetHistoryY().empty());
    EXPECT_FALSE(data.ZoomTo(CChartRange{30, 30}, CChartRange{5, 1}));
    EXPECT_TRUE(data.ZoomTo(CChartRange{22, 24}, CChartRange{1, 5}));
    EXPECT_EQ(Codes(), (std::vector<ChartNotifyCode>{CN_RANGE_X, CN_RANGE_X, CN_RANGE_Y}));
    // A dragged Y range fills the full height. Undo brings back the factor 0.8, which leaves the
    // top fifth of the area free.
    EXPECT_DOUBLE_EQ(data.GetHeightFactor(), 1.0);
    data.UndoY();
    EXPECT_DOUBLE_EQ(data.GetHeightFactor(), 0.8);
}

TEST_F(ChartContainer, AppendPoints) {
    const int32_t idx = Add("a", {{1, 1}});
    EXPECT_FALSE(data.AppendPoints(idx, {}, true));
    EXPECT_FALSE(data.AppendPoints(99, {{2, 2}}, true));
    // Even without a redraw the data window has to hear of the new points. They arrive out of
    // order and are sorted in by x.
    const int before = view.refreshes;
    EXPECT_TRUE(data.AppendPoints(idx, {{3, 9}, {2, -4}}, false));
    EXPECT_GT(view.refreshes, before);
    EXPECT_EQ(data.FindChart(idx)->GetPoints(), (Points{{1, 1}, {2, -4}, {3, 9}}));
    // Without redraw the ranges stay; with it they become the chart's bounds.
    EXPECT_EQ(data.GetRangeX(), (CChartRange{1, 1.01}));
    const int redraws = view.redraws;
    EXPECT_TRUE(data.AppendPoints(idx, {{4, 0}}, true));
    EXPECT_EQ(data.GetRangeX(), (CChartRange{1, 4}));
    EXPECT_EQ(data.GetRangeY(), (CChartRange{-4, 9}));
    EXPECT_EQ(view.redraws, redraws + 1);
}

TEST_F(ChartContainer, KeysMoveOrScale) {
    const int32_t idx = Add("a", {{0, -50}, {100, 50}});
    struct Case {
        ChartKey key;
        CChartRange x;
        CChartRange y;
    };
    // The page keys move by a tenth of the span, here 10, and the arrows by a hundredth, here 1.
    // Refresh in the loop puts the full range back first, so that the cases don't add up.
    const Case cases[] = {
        {ChartKey::PageUp, {0, 100}, {-40, 60}}, {ChartKey::PageDown, {0, 100}, {-60, 40}},
        {ChartKey::Up, {0, 100}, {-49, 51}},     {ChartKey::Down, {0, 100}, {-51, 49}},
        {ChartKey::Left, {-1, 99}, {-50, 50}},   {ChartKey::Right, {1, 101}, {-50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        data.Refresh();
        EXPECT_TRUE(data.OnKey(c.key, 200, 1));
        EXPECT_EQ(data.GetRangeX(), c.x);
        EXPECT_EQ(data.GetRangeY(), c.y);
    }

    // With a chart selected the Y keys change its vertical scale: step = 1% of 200 px / 2 px per
    // unit / 50 = 0.02.
    data.Refresh();
    data.SelectChart(idx);
    notes.clear();
    EXPECT_TRUE(data.OnKey(ChartKey::Up, 200, 2));
    EXPECT_DOUBLE_EQ(data.FindChart(idx)->GetVerticalScale(), 1.02);
    // A page key counts as ten steps: 1.02 - 10 * 0.02 = 0.82. The Y range stays, because only
    // this chart is scaled.
    EXPECT_TRUE(data.OnKey(ChartKey::PageDown, 200, 2));
    EXPECT_DOUBLE_EQ(data.FindChart(idx)->GetVerticalScale(), 0.82);
    EXPECT_EQ(data.GetRangeY(), (CChartRange{-50, 50}));
    ASSERT_EQ(Codes(), (std::vector<ChartNotifyCode>{CN_SCALE, CN_SCALE}));
    EXPECT_EQ(notes[0].index, idx);
    // The arrows still move X.
    EXPECT_TRUE(data.OnKey(ChartKey::Right, 200, 2));

    // From 0.82 the fourth press would reach 0.02, so the scale is held at its floor of 0.1. A
    // further step down then changes nothing and returns false.
    for (int i = 0; i < 10; ++i) {
        data.OnKey(ChartKey::PageDown, 200, 2);
    }
    EXPECT_DOUBLE_EQ(data.FindChart(idx)->GetVerticalScale(), 0.1);
    EXPECT_FALSE(data.OnKey(ChartKey::Down, 200, 2));

    // Hidden points: the Y keys do nothing while the chart is selected.
    data.ShowChartPoints(idx, false, false);
    EXPECT_FALSE(data.OnKey(ChartKey::Up, 200, 2));
    EXPECT_EQ(data.GetRangeY(), (CChartRange{-50, 50}));
}

TEST_F(ChartContainer, VerticalScaleOfAChartAtZeroDoesNotBreak) {
    const int32_t idx = Add("flat", {{0, 0}, {1, 0}});
    data.SelectChart(idx);
    // The step is divided by the chart's largest y, which is 0 here, so the call has to refuse and
    // keep the scale at 1.
    EXPECT_FALSE(data.ChangeVerticalScale(1, 200, 10));
    EXPECT_DOUBLE_EQ(data.FindChart(idx)->GetVerticalScale(), 1.0);
}

TEST_F(ChartContainer, Wheel) {
    const int32_t idx = Add("a", {{0, 0}, {100, 100}});
    EXPECT_TRUE(data.OnWheel(1, true, false, 200, 1));
    EXPECT_EQ(data.GetRangeX(), (CChartRange{-1, 99}));
    // A positive wheel count moves to lower x, a negative one to higher: from -1 to 99, two
    // notches back add 2.
    EXPECT_TRUE(data.OnWheel(-2, true, false, 200, 1));
    EXPECT_EQ(data.GetRangeX(), (CChartRange{1, 101}));
    EXPECT_FALSE(data.OnWheel(1, false, false, 200, 1));
    EXPECT_FALSE(data.OnWheel(1, false, true, 200, 1)); // nothing selected
    data.SelectChart(idx);
    EXPECT_TRUE(data.OnWheel(1, false, true, 200, 1));
    EXPECT_DOUBLE_EQ(data.FindChart(idx)->GetVerticalScale(), 1.02);
}

TEST_F(ChartContainer, VisibilityFromTheMenuIsReported) {
    const int32_t idx = Add("a", {{0, 0}});
    EXPECT_TRUE(data.ToggleChartVisibility(idx));
    EXPECT_FALSE(data.FindChart(idx)->IsVisible());
    EXPECT_TRUE(data.ToggleChartVisibility(idx));
    // An unknown index is refused without a note, so just the two real changes are counted, and
    // the flag holds the new state.
    EXPECT_FALSE(data.ToggleChartVisibility(7));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].code, CN_VISIBILITY);
    EXPECT_EQ(notes[0].index, idx);
    EXPECT_FALSE(notes[0].flag);
    EXPECT_TRUE(notes[1].flag);
    // Program calls are not reported.
    data.ShowChart(idx, false, true);
    EXPECT_EQ(notes.size(), 2u);
}

TEST_F(ChartContainer, TogglePointsSelectsAChartWithEnoughPoints) {
    Add("one", {{0, 0}});
    EXPECT_EQ(data.TogglePoints(), CChartContainerData::MsgSelectChartWithPoints);
    EXPECT_EQ(data.GetSelectedIdx(), -1);
    // Two points are enough, one is not. The chart is selected by the call itself, and an empty
    // message means success.
    const int32_t idx = Add("two", {{0, 0}, {1, 1}});
    EXPECT_EQ(data.TogglePoints(), "");
    EXPECT_EQ(data.GetSelectedIdx(), idx);
    EXPECT_TRUE(data.FindChart(idx)->IsSelected());
    EXPECT_FALSE(data.FindChart(idx)->ArePointsShown());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].code, CN_POINTS);
    EXPECT_EQ(notes[0].index, idx);
    EXPECT_FALSE(notes[0].flag);
}

TEST_F(ChartContainer, TrackingNeedsAVisibleChartWithPoints) {
    const int32_t idx = Add("a", {}, true);
    EXPECT_FALSE(data.SetTracking(true));
    data.AppendPoints(idx, {{0, 1}, {10, 2}, {20, 3}}, true);
    data.ShowChart(idx, false, false);
    EXPECT_FALSE(data.SetTracking(true));
    data.ShowChart(idx, true, false);
    EXPECT_TRUE(data.SetTracking(true));
    data.SetTrackedX(12);
    EXPECT_EQ(data.GetTrackedPoints(idx), (Points{{10, 2}}));
    data.SetRangeX({15, 20});
    EXPECT_TRUE(data.GetTrackedPoints(idx).empty()); // tracked x left the range
    EXPECT_TRUE(data.SetTracking(false));
    EXPECT_FALSE(data.GetTrackedX().has_value());
    EXPECT_EQ(Codes(), (std::vector<ChartNotifyCode>{CN_TRACKING, CN_TRACKING}));
    EXPECT_TRUE(notes[0].flag);
    EXPECT_FALSE(notes[1].flag);
}

TEST_F(ChartContainer, SelectChartAtTheClickedPoint) {
    Add("low", {{0, 0}, {100, 0}});
    const int32_t high = Add("high", {{0, 100}, {50, 50}, {100, 100}});
    // The flat chart at 0 was widened to a little below 0, so the range is set to put 0 exactly on
    // the bottom line.
    data.SetRangeY({0, 100});
    const CChartTransform t = data.MakeTransform({0, 0, 100, 100});
    // (50, 50) is drawn at (50, 100 - 0.8 * 50) = (50, 60).
    EXPECT_EQ(data.SelectChartAt(54, 64, t), high);
    EXPECT_EQ(data.GetSelectedIdx(), high);
    EXPECT_EQ(data.GetMarkedPoints(), (Points{{50, 50}}));
    // Nothing within 6 pixels: the selection stays.
    EXPECT_EQ(data.SelectChartAt(56, 60, t), -1);
    EXPECT_EQ(data.GetSelectedIdx(), high);
    // The same point again unmarks it.
    EXPECT_EQ(data.SelectChartAt(50, 60, t), high);
    EXPECT_TRUE(data.GetMarkedPoints().empty());
    // The lower chart lies on the bottom line.
    EXPECT_EQ(data.SelectChartAt(98, 98, t), 0);
    EXPECT_FALSE(data.FindChart(high)->IsSelected());
}

TEST_F(ChartContainer, ChartForTheDataView) {
    std::string message;
    EXPECT_EQ(data.ChartForDataView(message), -1);
    EXPECT_EQ(message, CChartContainerData::MsgContainerEmpty);
    Add("a", {{0, 0}});
    const int32_t b = Add("b", {{0, 0}});
    EXPECT_EQ(data.ChartForDataView(message), -1);
    EXPECT_EQ(message, CChartContainerData::MsgNoVisibleOrSelected);
    // Two visible charts leave the choice open; with one hidden the other is the answer. A
    // selected chart wins, even a hidden one such as chart 0 further down.
    data.ShowChart(0, false, false);
    EXPECT_EQ(data.ChartForDataView(message), b);
    EXPECT_EQ(message, "");
    data.SelectChart(0);
    EXPECT_EQ(data.ChartForDataView(message), 0);
}

TEST_F(ChartContainer, WhatCanBeSaved) {
    EXPECT_FALSE(data.CanSave(true));
    const int32_t a = Add("a", {{0, 0}});
    // Saving what is shown needs a visible chart with a point; one is enough, so the empty b does
    // no harm. The all-charts switch counts hidden charts too.
    const int32_t b = Add("b", {}, true);
    EXPECT_TRUE(data.CanSave(false));
    data.ShowChart(a, false, false);
    EXPECT_FALSE(data.CanSave(false)); // the visible chart has no point
    EXPECT_TRUE(data.CanSave(true));
    data.ShowChart(a, true, false);
    data.SelectChart(b);
    // A selection alone decides: b has no points, so the visible a doesn't help.
    EXPECT_FALSE(data.CanSave(false));
    data.SelectChart(a);
    EXPECT_TRUE(data.CanSave(false));
}

TEST_F(ChartContainer, CopyTakesTheDataButNotTheHistories) {
    CChartContainerData other;
    other.SetContainerName("cont");
    other.SetNameX("Epoch");
    other.SetPrecisionX(5);
    other.AddChart(true, false, "x", "Len", 2, 1, 3.0f, 0.5f, 0xff123456u, {{0, 1}, {10, 2}}, false);
    other.AddChart(false, true, "y", "", 3, 0, 2.0f, 0.0f, 0xff000000u, {}, false);
    other.SelectChart(1);
    // Zooming both containers first gives each a history, so the empty ones after the copy prove
    // something. The visible range is copied as it stands, 1 to 9.
    other.ZoomInX();

    Add("mine", {{5, 5}});
    data.ZoomInY();
    data.CopyFrom(other);
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(data.GetChartCount(), 2u);
    EXPECT_EQ(data.GetContainerName(), "cont");
    EXPECT_EQ(data.GetNameX(), "Epoch");
    EXPECT_EQ(data.GetPrecisionX(), 5);
    EXPECT_EQ(data.GetRangeX(), other.GetRangeX());
    EXPECT_TRUE(data.GetHistoryX().empty());
    EXPECT_TRUE(data.GetHistoryY().empty());
    EXPECT_EQ(data.GetSelectedIdx(), 1);
    EXPECT_EQ(data.FindChart(0)->GetNameY(), "Len");
    EXPECT_EQ(data.FindChart(0)->GetColour(), 0xff123456u);
    EXPECT_FLOAT_EQ(data.FindChart(0)->GetTension(), 0.5f);

    // The copy is deep, and its own commands still reach this container's sink.
    other.FindChart(0)->SetName("changed");
    EXPECT_EQ(data.GetChartName(0), "x");
    notes.clear();
    data.ZoomInX();
    EXPECT_EQ(notes.size(), 1u);

    const CChartContainerData standalone(data);
    EXPECT_EQ(standalone.GetChartCount(), 2u);
    EXPECT_EQ(standalone.GetSelectedIdx(), 1);
    EXPECT_TRUE(standalone.GetHistoryX().empty());
}

TEST_F(ChartContainer, ResetGivesAnEmptyContainerWithDefaults) {
    Add("a", {{0, 0}, {1, 1}});
    data.SetNameX("Epoch");
    data.SelectChart(0);
    data.SetTracking(true);
    data.Reset();
    EXPECT_TRUE(data.IsEmpty());
    EXPECT_EQ(data.GetNameX(), "X");
    EXPECT_EQ(data.GetSelectedIdx(), -1);
    EXPECT_FALSE(data.IsTracking());
    EXPECT_FALSE(data.GetRangeX().IsValid());
    EXPECT_EQ(view.closes, 1);
}

TEST_F(ChartContainer, RemovingTheSelectedChartClearsTheSelection) {
    Add("a", {{0, 0}});
    data.SelectChart(0);
    // A selection kept here would name a chart that is gone. A second removal and the selection of
    // an unknown index are refused.
    EXPECT_TRUE(data.RemoveChart(0, true));
    EXPECT_EQ(data.GetSelectedIdx(), -1);
    EXPECT_FALSE(data.RemoveChart(0, true));
    EXPECT_FALSE(data.SelectChart(5));
}

} // namespace

TEST_F(ChartContainer, ARangeOfOneValueIsDrawnAroundThatValue) {
    // After the first epoch every chart holds one point: both ranges are a single value, mapped as
    // the value give or take half of it (or 1 around zero).
    struct Case {
        const char* name;
        CChartPoint point;
        CChartRange drawnX, drawnY;
    };
    // Half of the size without the sign is used, so -3 becomes -3 - 1.5 to -3 + 1.5 and the lower
    // end stays below the upper.
    const Case cases[] = {
        {"positive", {1, 4}, {0.5, 1.5}, {2, 6}},
        {"zero", {0, 0}, {-1, 1}, {-1, 1}},
        {"negative y", {2, -3}, {1, 3}, {-4.5, -1.5}},
    };
    const CChartTransform::Area area{0, 0, 100, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.Reset();
        Add("one", {c.point});
        // Adding the chart has already widened its single value, so both ranges are set back to it
        // by hand.
        data.SetRangeX({c.point.x, c.point.x});
        data.SetRangeY({c.point.y, c.point.y});
        const CChartTransform t = data.MakeTransform(area);
        ASSERT_TRUE(t.IsValid());
        const CChartTransform expected(area, c.drawnX, c.drawnY, data.GetHeightFactor());
        EXPECT_DOUBLE_EQ(t.ToDeviceX(c.point.x), 50);
        EXPECT_DOUBLE_EQ(t.ToDeviceY(c.point.y), expected.ToDeviceY(c.point.y));
        EXPECT_GT(t.ToDeviceY(c.point.y), 0);
        EXPECT_LT(t.ToDeviceY(c.point.y), 100);
        EXPECT_EQ(data.GetRangeY(), (CChartRange{c.point.y, c.point.y})); // the stored range stays
    }
    // x 1 in [0.5, 1.5]; y 4 in [2, 6] over a bottom axis: 100 - 0.8 * 100 * (4 - 2) / 4.
    data.Reset();
    Add("one", {{1, 4}});
    data.SetRangeX({1, 1});
    data.SetRangeY({4, 4});
    EXPECT_DOUBLE_EQ(data.MakeTransform(area).ToDeviceY(4), 60);
    // Ranges that span something are mapped as before.
    data.Reset();
    Add("two", {{0, 0}, {100, 100}});
    data.SetRangeX({0, 100});
    data.SetRangeY({0, 100});
    EXPECT_DOUBLE_EQ(data.MakeTransform(area).ToDeviceY(50), 60);
}
