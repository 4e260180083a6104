#include "files/ParamLists.h"

#include <cmath>
#include <exception>

#include "engine/CAlgRegistry.h"
#include "engine/MutationReset.h"
#include "params/ParamTables.h"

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
    const auto isChoice = [&s](const ParamDef& p) {
        const double v = Params::Get(p, s);
        return v >= 0 && v < p.ChoiceCount;
    };
    return s.MutPeriod >= 1 && s.MmasPeriodUpdate >= 1 && s.RasNmb <= 11 && isChoice(Params::MmasUpdateMode) &&
           isChoice(Params::AcsPherSource) && isChoice(Params::RstAction);
}

bool ParamListsAcceptable(const ProcessSettings& base, const std::string& algName, const AttrList& algParams,
                          const AttrList& mutations, const AttrList& reset) {
    const CAlgRegistry& registry = CAlgRegistry::Instance();
    if (!registry.Contains(algName)) {
        return false;
    }
    // Tried on a copy: a file being read changes no run's settings, whatever it holds.
    ProcessSettings trial = base;
    try {
        registry.Create(algName)->ReadParams(algParams, trial);
        int32_t mutRstCnt = 0;
        ReadMutationSettings(mutations, trial, mutRstCnt);
        ReadResetSettings(reset, trial);
        return SettingsAreSound(trial);
    } catch (const std::exception&) {
        return false;
    }
}
