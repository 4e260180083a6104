/*
 * Builds colonies for the save and load tests, runs them for a number of epochs and turns ants
 * into text that can be compared exactly. The random engines and the settings are process-wide, so
 * both are reset before a test and the settings again after it. The registry from WithFake lets a
 * reader find an algorithm whose parameters live in those same settings.
 */
#pragma once

#include <bit>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "GraphSignature.h"
#include "engine/CASTravel.h"
#include "engine/CAlgRegistry.h"
#include "engine/CColony.h"
#include "engine/CityPlacement.h"
#include "engine/EpochStep.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "TestContext.h"

namespace filetest {

/** An algorithm with parameters of every type, kept in process-wide settings as real ones are. */
class CFakeParamTravel : public CASTravel {
public:
    static constexpr const char* Name = "Fake Param System";
    std::string GetName() const override {
        return Name;
    }
    void WriteParams(const ProcessSettings& settings, AttrList& a) const override {
        a.clear();
        a.emplace_back("RasNmb", settings.RasNmb);
        a.emplace_back("RasFactor", settings.RasFactor);
        a.emplace_back("FakeMode", std::string("Best To Date Ant"));
    }
    void ReadParams(const AttrList& a, ProcessSettings& settings) const override {
        // A value is taken only when the list has exactly three entries and its name stands where
        // WriteParams put it, so the order there must match the indices here. With a different
        // size the settings stay as they were.
        if (a.size() != 3) {
            return;
        }
        if (a[0].first == "RasNmb") {
            settings.RasNmb = AttrToInt(a[0].second);
        }
        if (a[1].first == "RasFactor") {
            settings.RasFactor = AttrToDouble(a[1].second);
        }
    }
};

/** Known engines, default settings, and a registry with the fake algorithm besides the real ones
 *  for the readers that are given it (WithFake). */
class ColonyFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngines();
        ResetProcessSettings();
    }
    void TearDown() override {
        ResetProcessSettings();
    }

    static const CAlgRegistry& WithFake() {
        static const CAlgRegistry registry = [] {
            CAlgRegistry r;
            r.RegisterAll();
            r.Register(CFakeParamTravel::Name, [] { return std::make_unique<CFakeParamTravel>(); });
            return r;
        }();
        return registry;
    }

    /** A colony of n random cities named for algName, run for epochs epochs. */
    static CColony MakeColony(int32_t n, int32_t epochs, const std::string& algName = "Ant System",
                              bool symmetric = false) {
        CColony colony = RandomColony(n, 10.0f, symmetric, 1.5, 2.0, 0.2, 500, algName);
        // The epochs run under a plain CASTravel whatever algName says; the name only goes into
        // RandomColony.
        CASTravel alg;
        CEpochStep step;
        for (int32_t i = 0; i < epochs; ++i) {
            step.Run(colony, alg);
        }
        return colony;
    }
};

inline std::string AntSignature(const CAnt& a, bool withGraph) {
    std::ostringstream s;
    // Lengths and coordinates go in as bit patterns, so two signatures match only if the numbers
    // agree to the last bit; rounded decimals could hide a difference.
    s << "ant " << a.AntID << ' ' << a.StartCity << ' ' << a.CurrCity << ' ' << a.Curr_Epoch << ' '
      << std::bit_cast<uint64_t>(a.TravelLength) << " path";
    for (size_t i = 0; i < a.Travel_Path.size(); ++i) {
        const CVertex v = a.Travel_Path.At(i);
        s << ' ' << v.id << ':' << v.name << ':' << v.visited << ':' << std::bit_cast<uint32_t>(v.x) << ':'
          << std::bit_cast<uint32_t>(v.y);
    }
    s << '\n';
    if (withGraph) {
        s << GraphSignature(a.Graph);
    }
    return s.str();
}

} // namespace filetest
