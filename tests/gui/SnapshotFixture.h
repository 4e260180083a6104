#pragma once

// Shared by the snapshot window tests: small graphs drawn at known places and colonies after a few
// real epochs.

#include "engine/CAlgRegistry.h"
#include "engine/CColony.h"
#include "engine/CityPlacement.h"
#include "engine/EpochStep.h"
#include "engine/MutationReset.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "TestContext.h"

#include <QColor>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace snaptest {

inline bool Is(QColor c, QRgb want, int tol = 24) {
    const QColor w = QColor::fromRgba(want);
    return std::abs(c.red() - w.red()) <= tol && std::abs(c.green() - w.green()) <= tol &&
           std::abs(c.blue() - w.blue()) <= tol;
}

/**
 * Five cities A ... E of a map of extent 1; A has out-edges to B (least pheromone), C (most, and
 * the one the ant took) and D, none to E. Drawn in a 220 x 220 view the cities lie at
 * 10 + 200 * (x, y): A (30, 110), B (190, 30), C (190, 190), D (110, 190), E (110, 30).
 */
inline CColonyGraph FiveCities(int32_t startId) {
    CColonyGraph g;
    const float xy[5][2] = {{0.1f, 0.5f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.9f}, {0.5f, 0.1f}};
    const char* names[5] = {"A", "B", "C", "D", "E"};
    for (int32_t i = 0; i < 5; ++i) {
        g.AddVertex(CVertex{i, names[i], false, xy[i][0], xy[i][1]});
    }
    auto add = [&](int32_t u, int32_t v, double pher, bool traveled) {
        g.AddEdge(u, v, CEdge{traveled, CityDistance(g.Vertex(u), g.Vertex(v)), pher});
    };
    add(0, 1, 0.2, false);
    add(0, 2, 3.0, true);
    add(0, 3, 1.0, false);
    for (int32_t u = 1; u < 5; ++u) {
        for (int32_t v = 0; v < 5; ++v) {
            if (u != v) {
                add(u, v, 1.0, false);
            }
        }
    }
    g.Props().StartID = startId;
    g.Props().CitiesExtent = 1.0f;
    g.Props().GraphName = "Ant System";
    return g;
}

/** A colony on n random cities after the given epochs of the Ant System. */
inline CColony RunColony(int32_t n, int32_t epochs) {
    ResetEngines();
    const CAlgRegistry& registry = CAlgRegistry::Instance();
    const std::unique_ptr<CASTravelBase> alg = registry.Create("Ant System");
    CitiesTable cities;
    RandomPlacement(cities, n, 1.0f, Engines().Cities);
    CityGraphSettings s;
    s.AlgName = "Ant System";
    CColony colony = TestColony();
    colony.InitRun(1000, BuildCityGraph(cities, s));
    PrepareSettingsForNewRun(Settings(), n);
    CEpochStep step;
    step.StartRun();
    for (int32_t i = 0; i < epochs; ++i) {
        step.Run(colony, *alg);
    }
    return colony;
}

} // namespace snaptest
