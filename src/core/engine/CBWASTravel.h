#pragma once

#include "engine/CASTravelBase.h"

/** The best-worst ant system: the best tour so far deposits, the edges of the epoch's worst tour
 *  that the best tour does not use lose an extra share, then everything evaporates. */
class CBWASTravel : public CASTravelBase {
public:
    uint8_t Travel(CColony& colony) override;
    /** Throws std::invalid_argument when the colony lacks the best-to-date or the worst ant of
     *  the epoch, or a tour edge is missing from its graph. */
    void UpdatePheromone(CColony& colony) override;
    std::string GetName() const override;
    /** (BwasFactor, double), (BwasEvapFactor, double). */
    void WriteParams(const ProcessSettings& settings, AttrList& attributes) const override;
    /** "Best-Worst Ant System, BwasFactor = ..., BwasEvapFactor = ...": a comma after the name. */
    std::string GetParamsText(const ProcessSettings& settings) const override;
    /** Takes a list of exactly two entries, those of Params::BwasTable() in order, each only when its
     *  key matches at its position. Throws std::invalid_argument (changing nothing) when a value
     *  does not convert. */
    void ReadParams(const AttrList& attributes, ProcessSettings& settings) const override;
    /** "Worst Ant Evap. " and BwasEvapFactor to 4 significant digits. */
    std::string GetStatusText(const ProcessSettings& settings) const override;
};
