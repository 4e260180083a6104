#pragma once

#include "engine/CASTravelBase.h"

/** The elitist ant system: every working ant deposits, the best tour so far gets an extra
 *  EasFactor-weighted deposit, then everything evaporates. */
class CASETravel : public CASTravelBase {
public:
    uint8_t Travel(CColony& colony) override;
    void UpdatePheromone(CColony& colony) override;
    std::string GetName() const override;
    /** (EasFactor, double). */
    void WriteParams(const ProcessSettings& settings, AttrList& attributes) const override;
    std::string GetParamsText(const ProcessSettings& settings) const override;
    /** Takes a list of exactly the one entry of Params::EasTable(); anything else changes nothing.
     *  Throws std::invalid_argument (changing nothing) when the value does not convert. */
    void ReadParams(const AttrList& attributes, ProcessSettings& settings) const override;
    /** "Elitist factor e = " and EasFactor to 5 significant digits. */
    std::string GetStatusText(const ProcessSettings& settings) const override;
};
