#include "StatsFixture.h"
#include "TestContext.h"

#include "stats/CTStatBranch.h"

namespace {

/** Out-edge j of every city but city 0 gets pheromone j + 1; city 0 keeps one value on all edges. */
void Staircase(CColony& colony) {
    CColonyGraph& g = colony.Graph;
    for (int32_t v = 0; v < g.VertexCount(); ++v) {
        for (int32_t e = g.OutBegin(v); e < g.OutEnd(v); ++e) {
            g.SetPher(e, v == 0 ? 0.75 : 1.0 + (e - g.OutBegin(v)));
        }
    }
}

} // namespace

using CTStatBranchTest = StatsTest;

TEST_F(CTStatBranchTest, CountsEdgesAboveTheCut) {
    struct Case {
        double lambda;
        double mean, dev;
    };
    // Nine cities with edges 1..9 and one flat city: lambda 0 counts 8 edges, 0.5 counts 4 (above 5).
    const Case cases[] = {{0.0, 7.2, 2.4}, {0.5, 3.6, 1.2}, {1.0, 0.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lambda);
        Settings().BranchTrsh = c.lambda;
        CColony colony = MakeColony(10);
        Staircase(colony);
        CTStatBranch branch;
        branch.OnCreate(Settings());
        branch.Collect(colony);
        EXPECT_NEAR(branch.Values()[0], c.mean, 1e-12);
        EXPECT_NEAR(branch.Values2()[0], c.dev, 1e-12);
    }
}

TEST_F(CTStatBranchTest, EqualPheromoneGivesZero) {
    CColony colony = MakeColony(20);
    CTStatBranch branch;
    branch.OnCreate(Settings());
    branch.Collect(colony);
    EXPECT_EQ(branch.Values(), std::vector<double>{0.0});
    EXPECT_EQ(branch.Values2(), std::vector<double>{0.0});
}

TEST_F(CTStatBranchTest, ThresholdIsTakenAtCreationOnly) {
    Settings().BranchTrsh = 0.0;
    CStatistics stats;
    stats.Create(0x11, Settings());
    const auto* branch = dynamic_cast<const CTStatBranch*>(stats.Find(STAT_BRANCH));
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(branch->GetThreshold(), 0.0);
    Settings().BranchTrsh = 0.5; // changed in the dialog, no Apply yet
    CColony colony = MakeColony(10);
    Staircase(colony);
    stats.Collect(colony);
    EXPECT_NEAR(stats.Find(STAT_BRANCH)->Values()[0], 7.2, 1e-12);
    stats.Create(0x11, Settings()); // Apply
    EXPECT_EQ(dynamic_cast<const CTStatBranch*>(stats.Find(STAT_BRANCH))->GetThreshold(), 0.5);
}
