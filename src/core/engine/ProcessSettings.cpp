#include "engine/ProcessSettings.h"

ProcessSettings& Settings() {
    static ProcessSettings settings;
    return settings;
}

void ResetProcessSettings() {
    Settings() = ProcessSettings{};
}
