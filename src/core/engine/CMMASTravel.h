#pragma once

#include "engine/CASTravelBase.h"

/** The min-max ant system: one chosen ant deposits, capped at MmasMaxPher, and evaporation
 *  stops at MmasMinPher. */
class CMMASTravel : public CASTravelBase {
public:
    uint8_t Travel(CColony& colony) override;
    /** Deposit of the ant MmasUpdateMode chooses, then bounded evaporation. In mode 3 a period
     *  below 1 never switches: the best ant of the epoch deposits. */
    void UpdatePheromone(CColony& colony) override;
    std::string GetName() const override;
    /** (MmasMinPher, double), (MmasMaxPher, double), (MmasUpdateMode, its name), (MmasPeriodUpdate, int32). */
    void WriteParams(AttrList& attributes) const override;
    std::string GetParamsText() const override;
    /** Takes a list of exactly four entries, each only when its key matches at its position; the
     *  mode only when its text is one of the four names in full. Throws std::invalid_argument
     *  (changing nothing) when a value does not convert. */
    void ReadParams(const AttrList& attributes) override;
    /** "Pheromone min " MmasMinPher ", max " MmasMaxPher, each to 4 significant digits. */
    std::string GetStatusText() const override;

    /** The ant key that deposits in mode at epoch curEpoch; throws for an unknown mode. */
    static int32_t DepositingAnt(int32_t mode, int32_t period, int32_t curEpoch);

    /** The name of an update mode as the dialog lists it and the files store it; empty when unknown. */
    static const char* ModeName(int32_t mode);
    /** The mode whose name is text in full, or -1. */
    static int32_t ModeFromName(const std::string& text);
};
