#pragma once

#include <memory>

#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "engine/RunCaches.h"
#include "engine/RunThreads.h"

/**
 * What a run reads besides its colony: the parameters the dialogs and files set, the four random
 * engines, the tables its epochs reuse and its threads. A colony holds its context, and copies of a colony
 * (snapshots) share it, so two colonies with contexts of their own run side by side without
 * touching each other.
 */
struct RunContext {
    ProcessSettings Settings;
    RandomEngines Engines;
    RunCaches Caches;
    RunThreads Threads;
};
