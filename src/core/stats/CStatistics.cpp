/*
 * Owns the statistics selected by a mask and carries them through a run. Create fills the map,
 * CreateCharts or TakeOverCharts ties the statistics to a chart container, Collect gathers values
 * from the colony, and RefreshCharts moves them into the charts. Charts are matched to statistics
 * by name when loaded ones are taken over. No method takes a lock, so callers must keep Collect
 * from overlapping with calls that change the map.
 */
#include "stats/CStatistics.h"

#include <algorithm>

#include "chart/CChartContainerData.h"
#include "params/ProcessSettings.h"
#include "stats/CStartCitiesTarget.h"
#include "stats/CTStatCities.h"
#include "stats/StatRegistry.h"

namespace {

/** Whether the statistic of id has charts in the chart container. */
bool HasCharts(int32_t id) {
    const StatisticDef* def = Stats::FindStatistic(id);
    return def != nullptr && def->Charted;
}

} // namespace

bool CStatistics::ResetQuestionNeeded(const ProcessSettings& s) {
    return (s.StatMask & StatBit(STAT_RST)) != 0 && !s.RstAllowed;
}

bool CStatistics::DropResetsIfNotAllowed(ProcessSettings& s) {
    if (s.RstAllowed || (s.StatMask & StatBit(STAT_RST)) == 0) {
        return false;
    }
    // Once the bit is cleared, ResetQuestionNeeded returns false for these settings.
    s.StatMask &= ~StatBit(STAT_RST);
    return true;
}

void CStatistics::Create(int32_t mask, const ProcessSettings& settings) {
    m_stats.clear();
    const StatRegistry& registry = *m_registry;
    for (const StatisticDef& def : Stats::Statistics()) {
        if ((mask & def.Bit()) == 0) {
            continue;
        }
        auto [it, added] = m_stats.emplace(def.Id, registry.Create(def.Id));
        if (added) {
            it->second->OnCreate(settings);
            // The target may have been set before this statistic existed, so it is passed on here
            // as well as in SetStartCitiesTarget.
            if (auto* cities = dynamic_cast<CTStatCities*>(it->second.get())) {
                cities->SetTarget(m_target);
            }
        }
    }
}

void CStatistics::CreateCharts(CChartContainerData& charts) const {
    charts.RemoveAllCharts(true);
    for (const auto& [id, stat] : m_stats) {
        const StatisticDef* def = Stats::FindStatistic(id);
        if (def == nullptr || !def->Charted) {
            continue;
        }
        const auto& names = stat->GetNames();
        // Names and series styles are paired by index; the shorter list sets how many charts are
        // added.
        for (size_t c = 0; c < names.size() && c < def->SeriesCount(); ++c) {
            const StatChartStyle& style = def->Series[c].Style;
            charts.AddChart(style.Visible, true, names[c], std::string(), 3, style.Dash, style.PenWidth, 0.0f,
                            style.Colour, {}, false);
        }
    }
}

void CStatistics::TakeOverCharts(const CChartContainerData& charts) {
    for (auto& [id, stat] : m_stats) {
        const auto& names = stat->GetNames();
        const CChart* first = names.empty() ? nullptr : charts.FindChart(charts.GetChartIdx(names.front()));
        // A statistic without charts, or whose first chart is not in the container, starts from 0
        // loaded points.
        stat->SetLoadedPoints(HasCharts(id) && first != nullptr ? first->GetPointCount() : 0);
    }
}

void CStatistics::PrepareForRun(int32_t maxRun) {
    for (auto& [id, stat] : m_stats) {
        stat->ReserveForRun(maxRun);
    }
}

void CStatistics::Collect(const CColony& colony) {
    for (auto& [id, stat] : m_stats) {
        stat->Collect(colony);
    }
}

void CStatistics::RefreshCharts(CChartContainerData& charts, int32_t initEpoch) {
    for (auto& [id, stat] : m_stats) {
        if (HasCharts(id)) {
            stat->UpdateCharts(charts, initEpoch);
        }
    }

    // Fitting has to follow the updates above so that the ranges cover the points just appended.
    // Without any points the container keeps its old ranges.
    if (const std::optional<Ranges> r = FittedRanges(charts)) {
        charts.SetRangeY(r->y);
        charts.SetRangeX(r->x);
    }

    // The start-city statistic is updated after the ranges are set, and the repaint comes last so
    // that it shows the new bars.
    if (CTStatBase* cities = Find(STAT_CITIES)) {
        cities->UpdateCharts(charts, initEpoch);
        if (m_target != nullptr) {
            m_target->Redraw();
        }
    }
}

std::optional<CStatistics::Ranges> CStatistics::FittedRanges(const CChartContainerData& charts) {
    Ranges r;
    CChartRange all;
    for (const auto& [index, chart] : charts.GetCharts()) {
        if (!chart.HasPoints()) {
            continue;
        }
        // Hidden charts widen x too, whereas y takes in visible ones and keeps the overall extent
        // in reserve.
        r.x = {std::min(r.x.min, chart.GetMinX()), std::max(r.x.max, chart.GetMaxX())};
        all = {std::min(all.min, chart.GetMinY()), std::max(all.max, chart.GetMaxY())};
        if (chart.IsVisible()) {
            r.y = {std::min(r.y.min, chart.GetMinY()), std::max(r.y.max, chart.GetMaxY())};
        }
    }
    if (!r.x.IsValid()) {
        return std::nullopt;
    }
    // A hidden chart would only squeeze the shown ones; with nothing shown every chart counts.
    if (!r.y.IsValid()) {
        r.y = all;
    }
    // Values from 2 to 8 give a y range of -0.1 to 8, which keeps the zero line in view; a
    // negative minimum such as -3 stays as it is.
    if (!(r.y.min < 0.0)) {
        r.y.min = -0.1;
    }
    return r;
}

void CStatistics::SetStartCitiesTarget(CStartCitiesTarget* target) {
    // The pointer is not owned and RefreshCharts calls through it, so it must stay valid until it
    // is replaced or set to null.
    m_target = target;
    if (auto* cities = dynamic_cast<CTStatCities*>(Find(STAT_CITIES))) {
        cities->SetTarget(target);
    }
}

CTStatBase* CStatistics::Find(int32_t id) {
    const auto it = m_stats.find(id);
    return it == m_stats.end() ? nullptr : it->second.get();
}

const CTStatBase* CStatistics::Find(int32_t id) const {
    const auto it = m_stats.find(id);
    return it == m_stats.end() ? nullptr : it->second.get();
}
