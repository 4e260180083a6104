#include "files/ParamLists.h"

#include <cmath>
#include <exception>

#include "engine/CAlgRegistry.h"
#include "engine/MutationReset.h"

bool SettingsAreSound(const ProcessSettings& s) {
    const double reals[] = {s.EasFactor,      s.RasFactor,        s.MmasMinPher,   s.MmasMaxPher, s.BwasFactor,
                            s.BwasEvapFactor, s.AcsLocEvapFactor, s.AcsRndSelTrsh, s.MutMinPher,  s.MutMaxPher,
                            s.MutRndTrsh,     s.MutRate,          s.MutStrength,   s.BranchTrsh};
    for (double r : reals) {
        if (!std::isfinite(r)) {
            return false;
        }
    }
    // Periods divide epoch counts; the ranking has ten working ants (and the best to date).
    return s.MutPeriod >= 1 && s.MmasPeriodUpdate >= 1 && s.RasNmb <= 11 && s.MmasUpdateMode >= 0 &&
           s.MmasUpdateMode <= 3 && s.AcsPherSource >= 0 && s.AcsPherSource <= 3 && s.RstAction >= RST_NO_PHER_RST &&
           s.RstAction <= RST_END_RUN;
}

bool ParamListsAcceptable(const std::string& algName, const AttrList& algParams, const AttrList& mutations,
                          const AttrList& reset) {
    CAlgRegistry& registry = CAlgRegistry::Instance();
    if (!registry.Contains(algName)) {
        return false;
    }
    const ProcessSettings saved = Settings();
    const std::string savedName = registry.CurrentName();
    bool ok = false;
    try {
        auto alg = registry.Create(algName);
        alg->ReadParams(algParams);
        ReadMutationSettings(mutations);
        ReadResetSettings(reset);
        ok = SettingsAreSound(Settings());
    } catch (const std::exception&) {
        ok = false;
    }
    Settings() = saved;
    if (registry.Contains(savedName)) {
        registry.Create(savedName);
    }
    return ok;
}
