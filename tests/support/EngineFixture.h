/*
 * Builds colonies on random cities and puts the shared test context into a known state around each
 * engine test. The city positions are drawn from that context's engines, and the colony runs with
 * the same context. Resetting the engines before a test therefore keeps its cities independent of
 * the tests run earlier.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/CColony.h"
#include "engine/CityPlacement.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "TestContext.h"

/** A colony on n random cities of the given extent, ready for its first epoch. */
inline CColony RandomColony(int32_t n, float extent = 1.0f, bool symmetric = false, double alpha = 1.0,
                            double beta = 1.0, double evap = 0.1, int32_t maxRun = 1000,
                            const std::string& algName = "Ant System") {
    CitiesTable cities;
    RandomPlacement(cities, n, extent, Engines().Cities);
    CityGraphSettings s;
    s.Extent = extent;
    s.Symmetric = symmetric;
    s.Alpha = alpha;
    s.Beta = beta;
    s.Evap = evap;
    s.AlgName = algName;
    CColony colony = TestColony();
    colony.InitRun(maxRun, BuildCityGraph(cities, s));
    return colony;
}

/** Known engines and default settings for every engine test. */
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngines();
        ResetProcessSettings();
    }
    /* Keeps settings changed by a test from reaching later code in the same process; the engines
       wait for the next SetUp. */
    void TearDown() override {
        ResetProcessSettings();
    }

    static CColony MakeColony(int32_t n, float extent = 1.0f, bool symmetric = false, double alpha = 1.0,
                              double beta = 1.0, double evap = 0.1, int32_t maxRun = 1000) {
        return RandomColony(n, extent, symmetric, alpha, beta, evap, maxRun);
    }
};
