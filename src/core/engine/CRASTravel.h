#pragma once

#include "engine/CASTravelBase.h"

/** The ranked ant system: the best tour so far and the RasNmb - 1 best ants of the epoch deposit,
 *  weighted by rank, then everything evaporates. */
class CRASTravel : public CASTravelBase {
public:
    uint8_t Travel(CColony& colony) override;
    /** Throws std::invalid_argument when RasNmb <= 1 (after the best-to-date deposit). A RasNmb
     *  above 11 asks for more ranks than there are ants: only the ten ants deposit. */
    void UpdatePheromone(CColony& colony) override;
    std::string GetName() const override;
    /** (RasNmb, int32), (RasFactor, double). */
    void WriteParams(const ProcessSettings& settings, AttrList& attributes) const override;
    std::string GetParamsText(const ProcessSettings& settings) const override;
    /** Takes a list of exactly two entries, those of Params::RasTable() in order, each only when
     *  its key matches at its position. Throws std::invalid_argument (changing nothing) when a
     *  value does not convert. */
    void ReadParams(const AttrList& attributes, ProcessSettings& settings) const override;
    /** "Ranked Ants " RasNmb ", rasFactor " RasFactor to 4 significant digits. */
    std::string GetStatusText(const ProcessSettings& settings) const override;
};
