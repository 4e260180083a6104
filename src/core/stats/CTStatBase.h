#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "params/ProcessSettings.h"

class CColony;
class CChartContainerData;

/** Statistic ids; the mask bit of a statistic is 1 << id. */
enum StatisticID : int32_t {
    STAT_BEST = 0,
    STAT_WORST = 1,
    STAT_LENGTH = 2,
    STAT_DIST = 3,
    STAT_BRANCH = 4,
    STAT_CITIES = 5,
    STAT_RST = 6,
};

/** The bit of statistic id in the statistics mask. */
constexpr int32_t StatBit(int32_t id) {
    return 1 << id;
}

/**
 * A statistic of the colony: collects values after every epoch on the worker thread and appends the
 * values not yet charted to its charts on the dialog thread while the worker waits.
 */
class CTStatBase {
public:
    CTStatBase() = default;
    CTStatBase(const CTStatBase&) = delete;
    CTStatBase& operator=(const CTStatBase&) = delete;
    virtual ~CTStatBase() = default;

    virtual int32_t GetID() const = 0;
    /** The series names: the names of this statistic's charts in the chart container (the names of
     *  its row in the statistics table). */
    virtual const std::vector<std::string>& GetNames() const {
        return m_names;
    }
    /** Called once after creation; does nothing by default. */
    virtual void OnCreate(const ProcessSettings& /*settings*/) {}
    /** Appends this epoch's values. Throws std::invalid_argument when the colony lacks what it reads. */
    virtual void Collect(const CColony& colony) = 0;
    /** Appends the values not yet charted to the charts named by GetNames; returns the number of
     *  points the first chart gained. Throws std::invalid_argument for no values, series of different
     *  lengths or a missing chart. */
    virtual int32_t UpdateCharts(CChartContainerData& charts, int32_t initEpoch) = 0;

    const std::vector<double>& Values() const {
        return m_vals;
    }
    const std::vector<double>& Values2() const {
        return m_vals2;
    }

    /** Makes room for a whole run of maxRun epochs when the series are full, so that Collect does
     *  not reallocate during the run. */
    void ReserveForRun(int32_t maxRun);

    /** The number of points the first chart held when it was taken over from a loaded file; they
     *  stand ahead of every value this statistic collects. */
    void SetLoadedPoints(size_t loaded) {
        m_loadedPoints = loaded;
    }
    size_t GetLoadedPoints() const {
        return m_loadedPoints;
    }

protected:
    /** A statistic of id, its series named as the statistics table names them. */
    explicit CTStatBase(int32_t id);

    /** How the series map onto the charts of GetNames. */
    enum class ChartForm {
        One,     ///< m_vals to chart 0
        Two,     ///< m_vals to chart 0, m_vals2 to chart 1
        MeanDev, ///< m to chart 0, m + s to chart 1, m - s to chart 2
    };

    /** The shared append rule: with P the points of the first chart, L the loaded points, the first
     *  value not yet charted is k = P - L, and the new points follow the last x of the first chart
     *  (initEpoch when it is empty) with step 1. */
    int32_t AppendByRule(CChartContainerData& charts, int32_t initEpoch, ChartForm form) const;

    /** Appends the population mean sum / n to m_vals and the deviation to m_vals2, the variance
     *  sumSq / n - mean^2 giving deviation 0 when it is not positive. */
    void PushMeanDev(double sum, double sumSq, double n);

    std::vector<double> m_vals;
    std::vector<double> m_vals2;
    std::vector<std::string> m_names;

private:
    size_t m_loadedPoints = 0;
};
