#pragma once

#include "chart/CChartRange.h"

#include <cstdint>

/** Codes of the notifications a chart container sends to its owner. */
enum ChartNotifyCode : int32_t {
    CN_VISIBILITY = 1,
    CN_POINTS = 2,
    CN_RANGE_X = 3,
    CN_RANGE_Y = 4,
    CN_REFRESH = 5,
    CN_SAVE_START = 8,
    CN_SAVE_COPIED = 9,
    CN_SCALE = 12,
    CN_TRACKING = 14,
};

/** What a notification carries: the chart (-1 when none), a flag and the ranges after the change. */
struct CChartNotification {
    ChartNotifyCode code = CN_VISIBILITY;
    int32_t index = -1;
    bool flag = false;
    CChartRange rangeX;
    CChartRange rangeY;
};
