#pragma once

#include <memory>

#include "engine/RunContext.h"

/** The desktop program's one run context: its dialogs edit these settings, and every colony of
 *  the window (and its snapshots) runs with them and draws from these engines. */
const std::shared_ptr<RunContext>& AppContext();

inline ProcessSettings& Settings() {
    return AppContext()->Settings;
}

inline RandomEngines& Engines() {
    return AppContext()->Engines;
}
