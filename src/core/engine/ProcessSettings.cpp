/*
 * Holds one process-wide run context, built on first use; a reset overwrites its settings in
 * place, so references stay valid.
 */
#include "engine/ProcessSettings.h"

#include "engine/RunContext.h"

const std::shared_ptr<RunContext>& DefaultRunContext() {
    static const std::shared_ptr<RunContext> context = std::make_shared<RunContext>();
    return context;
}

ProcessSettings& Settings() {
    return DefaultRunContext()->Settings;
}

void ResetProcessSettings() {
    Settings() = ProcessSettings{};
}
