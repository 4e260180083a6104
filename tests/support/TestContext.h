#pragma once

// The tests' one run context, as the window has one: the settings and engines a test sets are the
// ones its colonies run with. The widget tests use the window's own.
#include <cstdint>
#include <memory>

#include "engine/CColony.h"
#include "engine/RunContext.h"

#if defined(MYRVEX_GUI_TESTS)
#include "context/AppContext.h"

inline const std::shared_ptr<RunContext>& TestContext() {
    return AppContext();
}
#else
inline const std::shared_ptr<RunContext>& TestContext() {
    static const std::shared_ptr<RunContext> context = std::make_shared<RunContext>();
    return context;
}

inline ProcessSettings& Settings() {
    return TestContext()->Settings;
}

inline RandomEngines& Engines() {
    return TestContext()->Engines;
}
#endif

inline void ResetProcessSettings() {
    TestContext()->Settings = ProcessSettings{};
}

inline void ResetEngines() {
    TestContext()->Engines.Reset();
}

inline void SeedEngines(uint32_t seed) {
    TestContext()->Engines.Seed(seed);
}

// The tests' context's threads, by the names the tests use.
inline void SetLocalSearchThreads(int32_t threads) {
    TestContext()->Threads.Set(threads);
}

inline int32_t LocalSearchThreads() {
    return TestContext()->Threads.Count();
}

inline int32_t LocalSearchThreadsFor(int32_t cities) {
    return TestContext()->Threads.CountFor(cities);
}

inline int32_t LocalSearchPoolThreads() {
    return TestContext()->Threads.PoolThreads();
}

inline void StopLocalSearchThreads() {
    TestContext()->Threads.Stop();
}

/** A colony that runs with the tests' context. */
inline CColony TestColony() {
    CColony colony;
    colony.Context = TestContext();
    return colony;
}
