#include "stats/CStatistics.h"

#include <algorithm>

#include "chart/CChartContainerData.h"
#include "params/ProcessSettings.h"
#include "stats/CStartCitiesTarget.h"
#include "stats/CTStatCities.h"
#include "stats/StatRegistry.h"

namespace {

/** The look of one statistic chart. */
struct ChartStyle {
    uint32_t Colour;
    float PenWidth;
    bool Visible;
};

/** The styles of chart c of statistic id; the average charts share one style per statistic. */
ChartStyle StyleOf(int32_t id, size_t c) {
    switch (id) {
    case STAT_BEST:
        return c == 0 ? ChartStyle{0xFF006400u, 3.0f, true} : ChartStyle{0xFF8B0000u, 2.0f, true};
    case STAT_WORST:
        return c == 0 ? ChartStyle{0xFFDC143Cu, 3.0f, false} : ChartStyle{0xFFFF7F50u, 2.0f, false};
    case STAT_LENGTH:
        return {0xFF00008Bu, 2.0f, false};
    case STAT_DIST:
        return {0xFF008B8Bu, 2.0f, false};
    case STAT_BRANCH:
        return {0xFF8B008Bu, 2.0f, false};
    case STAT_RST:
        return {0xFF8B0000u, 2.0f, false};
    default:
        return {0xFF000000u, 2.0f, false};
    }
}

} // namespace

bool CStatistics::ResetQuestionNeeded(const ProcessSettings& s) {
    return (s.StatMask & StatBit(STAT_RST)) != 0 && !s.RstAllowed;
}

bool CStatistics::DropResetsIfNotAllowed(ProcessSettings& s) {
    if (s.RstAllowed || (s.StatMask & StatBit(STAT_RST)) == 0) {
        return false;
    }
    s.StatMask &= ~StatBit(STAT_RST);
    return true;
}

void CStatistics::Create(int32_t mask, const ProcessSettings& settings) {
    m_stats.clear();
    const StatRegistry& registry = *m_registry;
    for (int32_t id = 0; id < kStatCount; ++id) {
        if ((mask & StatBit(id)) == 0) {
            continue;
        }
        auto [it, added] = m_stats.emplace(id, registry.Create(id));
        if (added) {
            it->second->OnCreate(settings);
            if (auto* cities = dynamic_cast<CTStatCities*>(it->second.get())) {
                cities->SetTarget(m_target);
            }
        }
    }
}

void CStatistics::CreateCharts(CChartContainerData& charts) const {
    charts.RemoveAllCharts(true);
    for (const auto& [id, stat] : m_stats) {
        if (id == STAT_CITIES) {
            continue;
        }
        const auto& names = stat->GetNames();
        for (size_t c = 0; c < names.size(); ++c) {
            const ChartStyle style = StyleOf(id, c);
            charts.AddChart(style.Visible, true, names[c], std::string(), 3, 0, style.PenWidth, 0.0f, style.Colour, {},
                            false);
        }
    }
}

void CStatistics::TakeOverCharts(const CChartContainerData& charts) {
    for (auto& [id, stat] : m_stats) {
        const auto& names = stat->GetNames();
        const CChart* first = names.empty() ? nullptr : charts.FindChart(charts.GetChartIdx(names.front()));
        stat->SetLoadedPoints(id != STAT_CITIES && first != nullptr ? first->GetPointCount() : 0);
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
        if (id != STAT_CITIES) {
            stat->UpdateCharts(charts, initEpoch);
        }
    }

    if (const std::optional<Ranges> r = FittedRanges(charts)) {
        charts.SetRangeY(r->y);
        charts.SetRangeX(r->x);
    }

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
    if (!(r.y.min < 0.0)) {
        r.y.min = -0.1;
    }
    return r;
}

void CStatistics::SetStartCitiesTarget(CStartCitiesTarget* target) {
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
