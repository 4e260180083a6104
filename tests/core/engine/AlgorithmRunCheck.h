#pragma once

// Runs an algorithm on the engine and on the plain model of ReferenceAlgorithms.h from the same
// random engines and demands the same bits: every tour, every named ant, every pheromone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReferenceAlgorithms.h"
#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "TestContext.h"

namespace runcheck {

/** How the epochs treat the ants' graph copies, to reach every path of the engine. */
enum class Copies {
    Plain,     ///< as the worker does
    HoldCopy,  ///< another copy of the colony's graph lives during the tours (a snapshot)
    DetachOne, ///< one ant's copy has its own pheromone array (same values) before the tours
};

inline ref::Params ParamsFromSettings() {
    const ProcessSettings& s = Settings();
    ref::Params p;
    p.easFactor = s.EasFactor;
    p.rasNmb = s.RasNmb;
    p.rasFactor = s.RasFactor;
    p.mmasMin = s.MmasMinPher;
    p.mmasMax = s.MmasMaxPher;
    p.mmasMode = s.MmasUpdateMode;
    p.mmasPeriod = s.MmasPeriodUpdate;
    p.bwasFactor = s.BwasFactor;
    p.bwasEvap = s.BwasEvapFactor;
    p.acsXi = s.AcsLocEvapFactor;
    p.acsQ0 = s.AcsRndSelTrsh;
    p.acsSource = s.AcsPherSource;
    return p;
}

struct Recorded {
    std::vector<std::vector<int32_t>> paths; // keys 0..14
    std::vector<double> lengths;             // keys 0..14
    std::vector<double> pher;
    std::vector<std::vector<double>> antPher; // the working ants' copies
};

inline std::vector<int32_t> PathIds(const CAnt& ant) {
    std::vector<int32_t> ids;
    for (size_t i = 0; i < ant.Travel_Path.size(); ++i) {
        ids.push_back(ant.Travel_Path.Id(i));
    }
    return ids;
}

/** One epoch as the worker runs it without resets or mutations. */
inline void EngineEpoch(CColony& colony, CASTravelBase& alg, Copies copies) {
    colony.PlaceAnts(colony.DrawStartCities(colony.Graph.VertexCount()));
    CColonyGraph held;
    if (copies == Copies::HoldCopy) {
        held = colony.Graph;
    } else if (copies == Copies::DetachOne) {
        CColonyGraph& g = colony.Ant(3).Graph;
        g.SetPher(0, g.Pher(0));
    }
    alg.Travel(colony);
    ++colony.Curr_Epoch;
    alg.UpdatePheromone(colony);
}

inline void ExpectRunMatchesReference(CColony& colony, CASTravelBase& alg, int epochs, Copies copies = Copies::Plain) {
    ref::Colony model(colony.Graph);
    const ref::Params params = ParamsFromSettings();
    const RandomEngines saved = Engines();
    std::vector<Recorded> rec;
    for (int i = 0; i < epochs; ++i) {
        EngineEpoch(colony, alg, copies);
        Recorded r;
        for (int32_t key = 0; key < 15; ++key) {
            r.paths.push_back(PathIds(colony.AntAt(key)));
            r.lengths.push_back(colony.AntAt(key).TravelLength);
        }
        r.pher.assign(colony.Graph.PherData(), colony.Graph.PherData() + colony.Graph.EdgeCount());
        for (int32_t key = 0; key < 10; ++key) {
            const CColonyGraph& g = colony.AntAt(key).Graph;
            r.antPher.emplace_back(g.PherData(), g.PherData() + g.EdgeCount());
        }
        rec.push_back(std::move(r));
    }
    Engines() = saved;
    for (int i = 0; i < epochs; ++i) {
        SCOPED_TRACE("epoch " + std::to_string(i + 1));
        ref::Epoch(model, alg.GetName(), params);
        const Recorded& r = rec[static_cast<size_t>(i)];
        for (size_t a = 0; a < 10; ++a) {
            ASSERT_EQ(r.paths[a], model.ants[a].path) << "ant " << a;
            ASSERT_EQ(r.lengths[a], model.ants[a].length) << "ant " << a;
        }
        const ref::Tour* named[] = {&model.lastBest, &model.bestToDate, &model.bestAfterReset, &model.lastWorst,
                                    &model.worstToDate};
        for (size_t k = 0; k < 5; ++k) {
            ASSERT_EQ(r.lengths[10 + k], named[k]->length) << "named ant " << 10 + k;
            ASSERT_EQ(r.paths[10 + k], named[k]->path) << "named ant " << 10 + k;
        }
        const std::vector<double> expected = ref::Pheromones(model.g);
        ASSERT_EQ(r.pher.size(), expected.size());
        for (size_t e = 0; e < expected.size(); ++e) {
            ASSERT_EQ(r.pher[e], expected[e]) << "edge " << e;
        }
        for (size_t a = 0; a < 10; ++a) {
            ASSERT_EQ(r.antPher[a], ref::Pheromones(model.ants[a].graph)) << "copy of ant " << a;
        }
    }
}

/** What a pinned short run checks: the best and worst tours to date, the pheromone of the best
 *  tour's first edge and the sum of all pheromone in edge order. */
struct Pins {
    double best, worst, firstBestEdge, sum;
};

inline Pins PinsOf(const CColony& colony) {
    const CAntPath& p = colony.AntAt(Ant_BestToDate).Travel_Path;
    double sum = 0;
    for (int32_t e = 0; e < colony.Graph.EdgeCount(); ++e) {
        sum += colony.Graph.Pher(e);
    }
    return {colony.AntAt(Ant_BestToDate).TravelLength, colony.AntAt(Ant_WorstToDate).TravelLength,
            colony.Graph.Pher(colony.Graph.FindEdge(p.Id(0), p.Id(1))), sum};
}

inline void ExpectPins(const CColony& colony, const Pins& expected) {
    const Pins got = PinsOf(colony);
    EXPECT_EQ(got.best, expected.best);
    EXPECT_EQ(got.worst, expected.worst);
    EXPECT_EQ(got.firstBestEdge, expected.firstBestEdge);
    EXPECT_EQ(got.sum, expected.sum);
}

} // namespace runcheck
