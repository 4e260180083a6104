#pragma once

#include "engine/CASTravelBase.h"

struct ProcessSettings;
class CColonyGraph;

/** How the min-max system manages its trails (the research option MmasTrails). */
enum MmasTrailsKind : int32_t {
    MMAS_TRAILS_AUTO = 0,      ///< from the best tour while a local search runs, else fixed
    MMAS_TRAILS_FIXED = 1,     ///< MmasMinPher, MmasMaxPher and MmasUpdateMode
    MMAS_TRAILS_BEST_TOUR = 2, ///< limits from the best tour, scheduled deposits, restarts
};

/** The min-max ant system: one chosen ant deposits, capped at MmasMaxPher, and evaporation
 *  stops at MmasMinPher. */
class CMMASTravel : public CASTravelBase {
public:
    uint8_t Travel(CColony& colony) override;
    /** Deposit of the ant MmasUpdateMode chooses, then bounded evaporation. In mode 3 a period
     *  below 1 never switches: the best ant of the epoch deposits. With adaptive trails
     *  (AdaptiveTrails) the update of the local-search min-max system instead: see AdaptiveUpdate. */
    void UpdatePheromone(CColony& colony) override;
    std::string GetName() const override;
    /** (MmasMinPher, double), (MmasMaxPher, double), (MmasUpdateMode, its name), (MmasPeriodUpdate, int32). */
    void WriteParams(const ProcessSettings& settings, AttrList& attributes) const override;
    std::string GetParamsText(const ProcessSettings& settings) const override;
    /** Takes a list of exactly four entries, each only when its key matches at its position; the
     *  mode only when its text is one of the four names in full. Throws std::invalid_argument
     *  (changing nothing) when a value does not convert. */
    void ReadParams(const AttrList& attributes, ProcessSettings& settings) const override;
    /** "Pheromone min " MmasMinPher ", max " MmasMaxPher, each to 4 significant digits. */
    std::string GetStatusText(const ProcessSettings& settings) const override;

    /** "auto", "fixed" and "adaptive": the names of MmasTrailsKind that files and `--set` use;
     *  empty when unknown. */
    static const char* TrailsName(int32_t kind);
    /** The kind whose name is text in full, or -1. */
    static int32_t TrailsFromName(const std::string& text);
    /** True when the settings make the update manage its trails from the best tour. */
    static bool AdaptiveTrails(const ProcessSettings& s);

    /** The lambda-branching factor of the colony's pheromone: per city, the out-edges whose
     *  pheromone reaches lo + lambda * (hi - lo) of that city's range, averaged over the cities
     *  and halved when the graph is treated as symmetric. A colony that always builds the same
     *  tour has 1. */
    static double BranchingFactor(const CColonyGraph& g, double lambda);

    /** The ant key that deposits with adaptive trails in epoch curEpoch, since epochs after the
     *  last start or reset and idle epochs after the best since it last improved: the best since
     *  the reset every 25th epoch, with a local search more and more often (every 5th, 3rd, 2nd
     *  epoch from 25, 75, 125 epochs on, every epoch from 250, then the best to date once idle
     *  exceeds kBestToDateIdleEpochs), else the best of the epoch. */
    static int32_t AdaptiveDepositingAnt(int32_t since, int32_t idle, int32_t curEpoch, bool localSearch);
    static constexpr int32_t kBestToDateIdleEpochs = 50;

    /** Epochs without a shorter tour since the last restart before a converged colony restarts. */
    static constexpr int32_t kRestartIdleEpochs = 250;
    /** The branching factor (lambda 0.05) under which the colony counts as converged. */
    static constexpr double kConvergedBranching = 1.00001;

    /** The ant key that deposits in mode at epoch curEpoch; throws for an unknown mode. */
    static int32_t DepositingAnt(int32_t mode, int32_t period, int32_t curEpoch);

    /** The name of an update mode as the dialog lists it and the files store it; empty when unknown. */
    static const char* ModeName(int32_t mode);
    /** The mode whose name is text in full, or -1. */
    static int32_t ModeFromName(const std::string& text);

private:
    /** Limits from the best tour since the last restart (tau max = Q / (rho L), tau min = tau max
     *  / 2n with a local search, else from a 0.05 chance of building that tour), every trail at
     *  tau max on the first update after a start or reset, evaporation to tau min, a capped
     *  deposit by the best ant of the epoch or, on a schedule that grows denser, by the best ant
     *  since the last restart, and a restart (every trail to tau max, a reset event) once the
     *  colony has converged without a shorter tour for kRestartIdleEpochs. False (nothing done)
     *  when the limits are not numbers: no evaporation, or a tour of length 0. */
    static bool AdaptiveUpdate(CColony& colony);
};
