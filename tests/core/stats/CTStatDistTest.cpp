/*
 * Checks the statistic that measures how far the ants' tours lie from the best tour to date, as
 * the mean and deviation of the number of edges not in it. SetTour builds paths by hand where the
 * result must be known in advance. The other tests run Ant System epochs and take CountEdgesNotIn
 * of the colony as the reference, so the statistic has to agree with that count even on irregular
 * paths.
 */
#include "StatsFixture.h"

#include <cmath>

#include "stats/CTStatDist.h"

namespace {

/** Gives ant key the tour through the cities in order (closing back to the first). */
void SetTour(CColony& colony, int32_t key, const std::vector<int32_t>& cities) {
    CAnt& ant = colony.Ant(key);
    ant.Travel_Path.clear();
    for (const int32_t c : cities) {
        ant.Travel_Path.PushVertex(colony.Graph, c);
    }
    // Pushing the first city again adds the closing edge, so ten cities give ten edges; callers
    // pass the cities without the repeat.
    ant.Travel_Path.PushVertex(colony.Graph, cities.front());
}

} // namespace

using CTStatDistTest = StatsTest;

TEST_F(CTStatDistTest, CountsEdgesOutsideTheBestTourBothWaysWhenSymmetric) {
    const std::vector<int32_t> forward{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<int32_t> backward(forward.rbegin(), forward.rend());
    struct Case {
        const char* name;
        bool symmetric;
        double mean, dev;
    };
    // Directed, the five backward ants share none of their 10 edges with the best tour: the mean
    // is (5 * 0 + 5 * 10) / 10 = 5 and the deviation sqrt(50 - 25) = 5. Symmetric, an edge counts
    // in both directions and every distance is 0.
    const Case cases[] = {{"directed", false, 5.0, 5.0}, {"symmetric", true, 0.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColony colony = MakeColony(10, 1.0f, c.symmetric);
        SetTour(colony, Ant_BestToDate, forward);
        for (int32_t i = 0; i < 10; ++i) {
            SetTour(colony, i, i < 5 ? forward : backward);
        }
        CTStatDist dist;
        dist.Collect(colony);
        EXPECT_EQ(dist.Values(), std::vector<double>{c.mean});
        EXPECT_EQ(dist.Values2(), std::vector<double>{c.dev});
    }
}

TEST_F(CTStatDistTest, BestAntOfTheFirstEpochContributesNothing) {
    CColony colony = MakeColony(15);
    CASTravel as;
    CEpochStep step;
    CTStatDist dist;
    step.Run(colony, as, [&](CColony& c) { dist.Collect(c); });
    // Sum of the ten distances, one of which (the best ant) is 0.
    int32_t sum = 0, zeros = 0;
    for (int32_t i = 0; i < 10; ++i) {
        const int32_t d = colony.CountEdgesNotIn(Ant_BestToDate, i);
        sum += d;
        zeros += d == 0 ? 1 : 0;
    }
    // At least one, not exactly one, since several ants may find the same tour.
    EXPECT_GE(zeros, 1);
    EXPECT_EQ(dist.Values()[0], sum / 10.0);
}

TEST_F(CTStatDistTest, CountsExactlyAsTheColonyDoes) {
    // Real tours, and odd paths with repeated edges and two-way edges, both with and without symmetry.
    for (const bool symmetric : {false, true}) {
        SCOPED_TRACE(symmetric);
        CColony colony = MakeColony(12, 1.0f, symmetric);
        CASTravel as;
        CEpochStep step;
        CTStatDist dist;
        for (int epoch = 0; epoch < 40; ++epoch) {
            if (epoch == 20) {
                SetTour(colony, 3, {0, 1, 0, 1, 2});
                SetTour(colony, 4, {1, 0, 2, 0, 1, 2, 1});
                SetTour(colony, Ant_BestToDate, {0, 1, 2, 1, 0, 3});
                SetTour(colony, 5, {5});
            }
            // Epoch 20 collects without a step, because running one would replace the paths just
            // set by hand.
            if (epoch != 20) {
                step.Run(colony, as);
            }
            dist.Collect(colony);
            // Integer sums stay exact, so rounding enters only in the divisions and the root, and
            // the results can be compared for equality.
            int64_t sum = 0, sumSq = 0;
            for (int32_t i = 0; i < 10; ++i) {
                const int64_t x = colony.CountEdgesNotIn(Ant_BestToDate, i);
                sum += x;
                sumSq += x * x;
            }
            const double m = sum / 10.0;
            const double v = sumSq / 10.0 - m * m;
            ASSERT_EQ(dist.Values().back(), m) << epoch;
            // Rounding can leave a tiny negative variance when all distances are equal; its root
            // would be NaN, which compares unequal to everything.
            ASSERT_EQ(dist.Values2().back(), v > 0.0 ? std::sqrt(v) : 0.0) << epoch;
        }
    }
}
