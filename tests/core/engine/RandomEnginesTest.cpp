#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/RandomEngines.h"
#include "TestContext.h"

TEST(RandomEngines, SeedingTakesTheFirstFourOutputsInEngineOrder) {
    SeedEngines(12345u);
    std::mt19937 temp(12345u);
    std::mt19937 tour(temp()), cities(temp()), starts(temp()), mutation(temp());
    EXPECT_EQ(Engines().Tour(), tour());
    EXPECT_EQ(Engines().Cities(), cities());
    EXPECT_EQ(Engines().StartCities(), starts());
    EXPECT_EQ(Engines().Mutation(), mutation());
    ResetEngines();
    EXPECT_EQ(Engines().Tour(), std::mt19937(5489u)());
}

TEST(RandomEngines, UniformRealIsTheOutputOverTwoToThe32) {
    std::mt19937 a(7u), b(7u);
    for (int i = 0; i < 100; ++i) {
        const double r = UniformReal(a);
        EXPECT_EQ(r, b() / 4294967296.0);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
}

TEST(RandomEngines, UniformIntRejectsTheTopPartialBlockOnly) {
    // m = 3: 4294967295 / 3 = 1431655765 with remainder 0, so outputs w with w / 3 >= 1431655765
    // (w >= 4294967295) are rejected; m = 4 divides 2^32 and never rejects.
    struct Fixed {
        std::vector<uint32_t> values;
        size_t i = 0;
    };
    for (uint32_t m : {1u, 2u, 3u, 4u, 7u, 10u, 100u, 4294967295u}) {
        SCOPED_TRACE(m);
        std::mt19937 a(99u), b(99u);
        for (int k = 0; k < 200; ++k) {
            const uint32_t got = UniformInt(a, m);
            uint32_t w = b();
            const uint32_t limit = 4294967295u / m;
            while (4294967295u % m != m - 1 && w / m >= limit) {
                w = b();
            }
            EXPECT_EQ(got, w % m);
            EXPECT_LT(got, m);
        }
    }
}

TEST(RandomEngines, UniformIntAtItsBoundariesWithChosenOutputs) {
    // A source that hands out the given outputs and counts them.
    struct Chosen {
        std::vector<uint32_t> values;
        size_t used = 0;
        uint32_t operator()() {
            return values.at(used++);
        }
    };
    struct Case {
        uint32_t m;
        std::vector<uint32_t> outputs;
        uint32_t expected;
        size_t used;
    };
    const Case cases[] = {
        // m = 3: the blocks end at 3 * 1431655765 = 4294967295, the one output of the partial block.
        {3, {4294967295u, 4294967294u}, 4294967294u % 3, 2},
        {3, {4294967294u}, 4294967294u % 3, 1},
        // m = 10: 429496729 blocks end at 4294967290; 4294967290..4294967295 are rejected.
        {10, {4294967290u, 4294967295u, 4294967289u}, 9, 3},
        {10, {4294967289u}, 9, 1},
        // Powers of two divide 2^32: nothing is rejected, not even the top output.
        {4, {4294967295u}, 3, 1},
        {1, {4294967295u}, 0, 1},
        // m = 2^32 - 1: one block of 0..4294967294.
        {4294967295u, {4294967295u, 4294967294u}, 4294967294u, 2},
        {4294967295u, {0u}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        Chosen source{c.outputs};
        EXPECT_EQ(c.expected, UniformInt(source, c.m));
        EXPECT_EQ(c.used, source.used);
    }
}

TEST(RandomEngines, PowOfOneIsTheArgumentItself) {
    // The tour weights skip pow(tau, 1): this holds the library to it.
    std::mt19937_64 g(3u);
    for (int i = 0; i < 200000; ++i) {
        double x = std::ldexp(static_cast<double>(g() >> 11), static_cast<int>(g() % 2000) - 1100);
        if (i % 2) {
            x = -x;
        }
        EXPECT_EQ(std::pow(x, 1.0), x);
    }
    EXPECT_EQ(std::pow(2.2250738585072014e-307, 1.0), 2.2250738585072014e-307);
}
