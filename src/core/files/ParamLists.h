#pragma once

#include <string>

#include "params/Attributes.h"
#include "params/ProcessSettings.h"

class CAlgRegistry;

/**
 * Whether the parameter lists of a file can be taken, the algorithm one of registry's: the algorithm's ReadParams and
 * the mutation and reset readers accept them, and the settings they leave are sound (finite reals, periods of at least
 * 1, modes and actions in range, no more ranks than ants). The lists are tried on a copy of base, which stays as it is.
 * When they cannot be taken and reason is given, it says which entry or setting is at fault.
 */
bool ParamListsAcceptable(const CAlgRegistry& registry, const ProcessSettings& base, const std::string& algName,
                          const AttrList& algParams, const AttrList& mutations, const AttrList& reset,
                          std::string* reason = nullptr);

/** The checks of ParamListsAcceptable on a set of settings. */
bool SettingsAreSound(const ProcessSettings& s);
/** The first setting those checks refuse, as "'Key' = value is not ..."; empty when all are sound. */
std::string SettingsFault(const ProcessSettings& s);
