#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "params/ParamTables.h"
#include "stats/CTStatBase.h"
#include "stats/CTStatBest.h"
#include "stats/CTStatBranch.h"
#include "stats/CTStatCities.h"
#include "stats/CTStatDist.h"
#include "stats/CTStatLength.h"
#include "stats/CTStatRst.h"
#include "stats/CTStatWorst.h"

/** The look of a statistic's chart in the chart container. */
struct StatChartStyle {
    uint32_t Colour = 0; ///< ARGB
    float PenWidth = 0.0f;
    int32_t Dash = 0; ///< 0: solid
    bool Visible = false;
};

/** One series of a statistic: the name of its chart and the chart's look. */
struct StatSeries {
    const char* Name = nullptr;
    StatChartStyle Style{};
};

/** The most series a statistic has: an average with its two deviations. */
inline constexpr size_t kMaxStatSeries = 3;
using StatSeriesList = std::array<StatSeries, kMaxStatSeries>;

/**
 * One statistic: its id (its bit of the statistics mask is 1 << id), its check button in
 * "Statistics and Charts" (control number, text, object name), how an object of it is made, and
 * its series in chart order (unused entries have no name).
 */
struct StatisticDef {
    int32_t Id;
    int32_t ButtonId;
    const char* Caption;
    const char* Key;
    std::unique_ptr<CTStatBase> (*Create)();
    StatSeriesList Series;
    /** Whether the series are charts of the chart container; the start cities feed the
     *  start-cities chart instead. */
    bool Charted;

    constexpr int32_t Bit() const {
        return StatBit(Id);
    }
    constexpr size_t SeriesCount() const {
        size_t n = 0;
        while (n < Series.size() && Series[n].Name != nullptr) {
            ++n;
        }
        return n;
    }
    /** The series names: the names of the statistic's charts. */
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (size_t c = 0; c < SeriesCount(); ++c) {
            names.emplace_back(Series[c].Name);
        }
        return names;
    }
};

namespace Stats {

template <typename Stat> std::unique_ptr<CTStatBase> Make() {
    return std::make_unique<Stat>();
}

/** The series of a best or worst statistic: the epoch's ant drawn wider than the one to date. */
constexpr StatSeriesList Pair(const char* epoch, uint32_t epochColour, const char* toDate, uint32_t toDateColour,
                              bool visible) {
    return {{{epoch, {epochColour, 3.0f, 0, visible}}, {toDate, {toDateColour, 2.0f, 0, visible}}, {}}};
}

/** The series of an average with its deviations, all three charts alike and hidden. */
constexpr StatSeriesList MeanDev(const char* mean, const char* plus, const char* minus, uint32_t colour) {
    const StatChartStyle style{colour, 2.0f, 0, false};
    return {{{mean, style}, {plus, style}, {minus, style}}};
}

/** One series; its chart hidden. */
constexpr StatSeriesList One(const char* name, uint32_t colour) {
    return {{{name, {colour, 2.0f, 0, false}}, {}, {}}};
}

/** Every statistic in ascending id order, the order of the dialog's buttons, of creation and of
 *  the charts. This table is the one list of the statistics; everything that enumerates them walks
 *  it. */
inline constexpr StatisticDef kStatistics[] = {
    {STAT_BEST, 1054, "Best && BestToDate", "StatBest", &Make<CTStatBest>,
     Pair("Best", 0xFF006400u, "BestToDate", 0xFF8B0000u, true), true},
    {STAT_WORST, 1075, "Worst && WorstToDate", "StatWorst", &Make<CTStatWorst>,
     Pair("Worst", 0xFFDC143Cu, "WorstToDate", 0xFFFF7F50u, false), true},
    {STAT_LENGTH, 1049, "Travel Length", "StatLength", &Make<CTStatLength>,
     MeanDev("Avg_Travel", "Avg_Travel+Dev", "Avg_Travel-Dev", 0xFF00008Bu), true},
    {STAT_DIST, 1051, "Distance", "StatDist", &Make<CTStatDist>,
     MeanDev("Avg_Distance", "Avg_Dst+Dev", "Avg_Dst-Dev", 0xFF008B8Bu), true},
    {STAT_BRANCH, 1050, "Branch Factor", "StatBranch", &Make<CTStatBranch>,
     MeanDev("Avg_Branch", "Avg_Branch+Dev", "Avg_Branch-Dev", 0xFF8B008Bu), true},
    {STAT_CITIES, 1052, "Start Cities", "StatCities", &Make<CTStatCities>, One("Start_Cities", 0u), false},
    {STAT_RST, 1056, "Resets", "StatRst", &Make<CTStatRst>, One("BestAfterReset", 0xFF8B0000u), true},
};

/** Ascending ids, each with a bit of the mask. */
constexpr bool IdsAscend() {
    int32_t previous = -1;
    for (const StatisticDef& s : kStatistics) {
        if (s.Id <= previous || s.Id > 30) {
            return false;
        }
        previous = s.Id;
    }
    return true;
}
static_assert(IdsAscend(), "the statistics are listed by ascending id, below 31");

constexpr std::span<const StatisticDef> Statistics() {
    return kStatistics;
}

/** The mask of every statistic. */
constexpr int32_t FullMask() {
    int32_t mask = 0;
    for (const StatisticDef& s : kStatistics) {
        mask |= s.Bit();
    }
    return mask;
}

static_assert(FullMask() == kStatFullMask && StatBit(STAT_BEST) == kStatBestBit,
              "the StatMask parameter's bounds (params/ParamTables.h) are the statistics'");

/** The statistic of id, or null. */
constexpr const StatisticDef* FindStatistic(int32_t id) {
    for (const StatisticDef& s : kStatistics) {
        if (s.Id == id) {
            return &s;
        }
    }
    return nullptr;
}

} // namespace Stats
