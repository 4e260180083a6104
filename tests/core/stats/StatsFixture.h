#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "chart/CChartContainerData.h"
#include "engine/CASTravel.h"
#include "engine/EpochStep.h"
#include "stats/CStatistics.h"
#include "stats/StatRegistry.h"

/** Known engines, default settings and a registry of the seven statistics. */
class StatsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
    }

    /** Runs epochs of the Ant System with every statistic collecting, as the worker does. */
    static void RunEpochs(CColony& colony, CStatistics& stats, int epochs) {
        CASTravel as;
        CEpochStep step;
        for (int i = 0; i < epochs; ++i) {
            step.Run(colony, as, [&](CColony& c) { stats.Collect(c); });
        }
    }

    /** The y values of the chart named name. */
    static std::vector<double> Ys(const CChartContainerData& charts, const std::string& name) {
        std::vector<double> ys;
        const CChart* chart = charts.FindChart(charts.GetChartIdx(name));
        if (chart != nullptr) {
            for (const CChartPoint& p : chart->GetPoints()) {
                ys.push_back(p.y);
            }
        }
        return ys;
    }
    static std::vector<double> Xs(const CChartContainerData& charts, const std::string& name) {
        std::vector<double> xs;
        const CChart* chart = charts.FindChart(charts.GetChartIdx(name));
        if (chart != nullptr) {
            for (const CChartPoint& p : chart->GetPoints()) {
                xs.push_back(p.x);
            }
        }
        return xs;
    }
    static std::vector<double> Range(double first, size_t count) {
        std::vector<double> r;
        for (size_t i = 0; i < count; ++i) {
            r.push_back(first + static_cast<double>(i));
        }
        return r;
    }
};
