#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "chart/CChartRange.h"
#include "stats/CTStatBase.h"
#include "stats/StatRegistry.h"
#include "stats/StatisticTable.h"

class CChartContainerData;
class CColony;
class CStartCitiesTarget;

/**
 * The current statistics of the main dialog, by ascending id, with what the dialog and the worker do
 * with them: creation from the statistics mask, the charts, the preparation for a run, the collection
 * of every epoch and the refresh of the charts at every pause.
 *
 * Collect runs on the worker thread, everything else on the dialog thread while the worker waits
 * or while no worker exists.
 */
class CStatistics {
public:
    using StatMap = std::map<int32_t, std::unique_ptr<CTStatBase>>;

    /** Every statistic of the table; bit 0x01 (best) is part of every mask the dialog builds. */
    static constexpr int32_t kFullMask = Stats::FullMask();
    static constexpr const char* MsgResetNotEnabled = "Reset is not enabled.\nPlease Enable the reset";
    static constexpr const char* MsgNoResetMode = "You choose not to use Reset mode";

    /** A mask the "Statistics and Charts" dialog can build: bit 0x01 set, no bit beyond kFullMask. */
    static bool IsValidMask(int32_t mask) {
        return mask >= 1 && mask <= kFullMask && (mask & StatBit(STAT_BEST)) != 0;
    }
    /** Apply must ask for resets first: the mask has "Resets" while resets are not allowed. */
    static bool ResetQuestionNeeded(const ProcessSettings& settings);
    /** The end of the reset question: when resets are still not allowed, clears bit 0x40 of the
     *  mask and returns true (the caller then says MsgNoResetMode). */
    static bool DropResetsIfNotAllowed(ProcessSettings& settings);

    /** The registry Create makes the statistics from (not owned): StatRegistry::Instance() unless
     *  another is given. */
    void UseRegistry(const StatRegistry& registry) {
        m_registry = &registry;
    }

    /** Destroys every statistic, then creates those of mask through the registry in the table's
     *  (ascending id) order, calling OnCreate with the run's settings on each. Throws std::runtime_error for an id
     *  without a factory. */
    void Create(int32_t mask, const ProcessSettings& settings);
    /** Empties the container (redrawing it), then adds the charts of every statistic in ascending id
     *  order, without points and without redraw. */
    void CreateCharts(CChartContainerData& charts) const;
    /** The container keeps charts loaded from a file: each statistic notes how many points its first
     *  chart holds, so that its own values are appended after them. */
    void TakeOverCharts(const CChartContainerData& charts);
    /** Reserves room for a whole run of maxRun epochs. */
    void PrepareForRun(int32_t maxRun);
    /** The worker's step: Collect of every statistic in ascending id order. */
    void Collect(const CColony& colony);
    /** At a pause: appends the new values to the charts, sets the container's ranges to the
     *  FittedRanges and hands the start-city histogram over. Throws std::invalid_argument like
     *  UpdateCharts. */
    void RefreshCharts(CChartContainerData& charts, int32_t initEpoch);

    struct Ranges {
        CChartRange x;
        CChartRange y;
    };
    /** The ranges that show a container's charts: x over all their points, the values over the
     *  points of the shown charts (of every chart when none is shown) reaching down to at least
     *  -0.1. None when no chart has a point. */
    static std::optional<Ranges> FittedRanges(const CChartContainerData& charts);
    /** Destroys every statistic. */
    void Release() {
        m_stats.clear();
    }

    /** The start-cities chart, given to the start-city statistic now and whenever it is created. */
    void SetStartCitiesTarget(CStartCitiesTarget* target);

    CTStatBase* Find(int32_t id);
    const CTStatBase* Find(int32_t id) const;
    const StatMap& Map() const {
        return m_stats;
    }
    bool IsEmpty() const {
        return m_stats.empty();
    }

private:
    StatMap m_stats;
    CStartCitiesTarget* m_target = nullptr;
    const StatRegistry* m_registry = &StatRegistry::Instance();
};
