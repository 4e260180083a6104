// Colonies with run contexts of their own share nothing: run side by side on two threads, each
// gives exactly the epochs it gives alone, while a third thread reads and writes colony files.
#include <gtest/gtest.h>

#include <atomic>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/CAlgRegistry.h"
#include "engine/ColonyApply.h"
#include "engine/EpochStep.h"
#include "engine/LocalSearch.h"
#include "engine/RunContext.h"
#include "files/CColonyGraphFile.h"

namespace {

// One reproducible run: the algorithm's registry name, the size and length of the problem, the
// seed, and an optional hook that adjusts the settings. The hook is a plain function pointer, so
// the lambdas given for it below can't capture anything.
struct Recipe {
    std::string Alg;
    int32_t Cities = 30;
    uint32_t Seed = 1;
    int32_t Epochs = 150;
    void (*Tune)(ProcessSettings&) = nullptr;
};

// Builds a colony ready for its first epoch and hands the matching algorithm back through alg,
// since CEpochStep::Run needs both. The new RunContext made on each call is what keeps two runs
// apart: engines, settings and thread count all hang on it.
CColony Start(const Recipe& r, std::unique_ptr<CASTravelBase>& alg) {
    CColony colony;
    colony.Context = std::make_shared<RunContext>();
    colony.Context->Threads.Set(3); // the 3-opt colony's tours go to its pool
    // Seeding and tuning come before ApplyColony, so whatever it draws or reads from the context
    // is the same for equal recipes.
    colony.Context->Engines.Seed(r.Seed);
    if (r.Tune != nullptr) {
        r.Tune(colony.Context->Settings);
    }
    ColonyApplySettings a;
    a.GenType = GEN_RANDOM;
    a.CitiesNum = r.Cities;
    a.Extent = 10.0f;
    a.MaxTests = r.Epochs;
    a.Symmetric = true;
    a.Beta = 2.0;
    a.AlgName = r.Alg;
    CitiesTable cities;
    CColonyGraph graph;
    ApplyColony(a, cities, graph, colony);
    alg = CAlgRegistry::Instance().Create(r.Alg);
    return colony;
}

/** Every epoch's best, worst and reset columns, to the last bit. */
std::string RunAlone(const Recipe& r) {
    std::unique_ptr<CASTravelBase> alg;
    CColony colony = Start(r, alg);
    CEpochStep step;
    std::ostringstream out;
    // Seventeen significant digits tell any two different doubles apart, so comparing the texts is
    // as strict as comparing the values.
    out << std::setprecision(17);
    for (int32_t e = 0; e < r.Epochs; ++e) {
        const EpochOutcome o = step.Run(colony, *alg);
        out << o.Epoch << ',' << colony.AntAt(Ant_LastIterBest).TravelLength << ','
            << colony.AntAt(Ant_BestToDate).TravelLength << ',' << colony.AntAt(Ant_LastIterWorst).TravelLength << ','
            << colony.NumOfResets << ',' << colony.LastReset << ',' << o.MutationPoint << '\n';
        // The line of the ending epoch is already written, so a run that stops early also shows
        // where it stopped.
        if (o.ResetCode == RST_END_RUN) {
            break;
        }
    }
    return out.str();
}

// Mutation and resets are both switched on with small thresholds, so the reset and mutation
// columns get a chance to change within 200 epochs.
const Recipe kAcs{"Ant Colony System", 30, 7, 200, [](ProcessSettings& s) {
                      s.AcsRndSelTrsh = 0.9;
                      s.MutAllowed = true;
                      s.MutPeriod = 7;
                      s.MutRate = 0.5;
                      s.RstAllowed = true;
                      s.RstTrsh = 3;
                      s.RstCntTrsh = 4;
                  }};
// The recipe with 3-opt local search, the step for which Start sets three threads. It has the most
// cities and the fewest epochs of the three.
const Recipe kMinMax{"Min-Max Ant System", 60, 11, 60, [](ProcessSettings& s) {
                         s.Candidates = 10;
                         s.LocalSearch = LS_3OPT;
                         s.LsNeighbours = 8;
                     }};
const Recipe kRanked{"Ranked Ant System", 25, 3, 200, [](ProcessSettings& s) {
                         s.RasNmb = 4;
                         s.RasFactor = 2.0;
                         s.RstAllowed = true;
                         s.RstAction = RST_NO_PHER_RST;
                         s.RstTrsh = 2;
                     }};

} // namespace

class TwoColonies : public ::testing::Test {
protected:
    void SetUp() override {}
};

TEST_F(TwoColonies, EachRunsAsItDoesAlone) {
    // The three pairings put each recipe once on either side. The pairs hold copies of the
    // recipes, which live until the loop ends, so the threads may refer to them.
    for (const auto& pair : {std::pair{kAcs, kMinMax}, std::pair{kRanked, kAcs}, std::pair{kMinMax, kRanked}}) {
        const Recipe& a = pair.first;
        const Recipe& b = pair.second;
        SCOPED_TRACE(a.Alg + " beside " + b.Alg);
        const std::string aloneA = RunAlone(a);
        const std::string aloneB = RunAlone(b);
        // Were both texts equal, results that had crossed from one colony to the other would go
        // unnoticed.
        ASSERT_NE(aloneA, aloneB);
        std::string sideA;
        std::string sideB;
        // Each thread writes only its own string, and the strings are read after both joins, so
        // they need no lock.
        std::thread ta([&] { sideA = RunAlone(a); });
        std::thread tb([&] { sideB = RunAlone(b); });
        ta.join();
        tb.join();
        EXPECT_EQ(aloneA, sideA);
        EXPECT_EQ(aloneB, sideB);
    }
}

TEST_F(TwoColonies, FilesOfOtherSettingsChangeNeitherRun) {
    const std::string aloneA = RunAlone(kAcs);
    const std::string aloneB = RunAlone(kMinMax);

    // A colony with settings of its own, saved and read back over and over meanwhile.
    std::unique_ptr<CASTravelBase> otherAlg;
    // Built on the main thread before the others start. Its context then gets settings that differ
    // from those of both running colonies, so a leak through shared settings could show up in
    // their epochs.
    const CColony other = Start(kRanked, otherAlg);
    other.Context->Settings.MutAllowed = true;
    other.Context->Settings.StatMask = 0x7F;
    std::ostringstream saved;
    ASSERT_TRUE(CColonyGraphFile::Write(saved, other, otherAlg.get()).Ok());
    const std::string bytes = saved.str();

    // Atomic because the main thread sets it while the file thread polls it.
    std::atomic<bool> done{false};
    int32_t rounds = 0;
    std::thread files([&] {
        while (!done) {
            ColonyGraphData data;
            // A failed ASSERT returns from this lambda only: the file thread ends, the two runs go
            // on, and the test is still marked as failed.
            ASSERT_TRUE(CColonyGraphFile::Read(std::string_view(bytes), data).Ok());
            CColonyGraph graph;
            CitiesTable cities;
            std::unique_ptr<CASTravelBase> alg;
            CColony loaded;
            loaded.Context = std::make_shared<RunContext>();
            ASSERT_TRUE(CColonyGraphFile::Commit(std::move(data), {graph, cities, alg, loaded}).Ok());
            // The 4 was set by kRanked and travelled through the saved bytes into the new context.
            EXPECT_EQ(loaded.Context->Settings.RasNmb, 4);
            std::ostringstream again;
            ASSERT_TRUE(CColonyGraphFile::Write(again, loaded, alg.get()).Ok());
            ++rounds;
        }
    });
    std::string sideA;
    std::string sideB;
    std::thread ta([&] { sideA = RunAlone(kAcs); });
    std::thread tb([&] { sideB = RunAlone(kMinMax); });
    ta.join();
    tb.join();
    // Set only after both runs have ended, so the file work goes on beside them for their whole
    // length.
    done = true;
    files.join();
    // Reading the plain counter is fine after the join. A count above zero shows that at least one
    // full read, commit and write took place.
    EXPECT_GT(rounds, 0);
    EXPECT_EQ(aloneA, sideA);
    EXPECT_EQ(aloneB, sideB);
}
