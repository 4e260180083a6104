#pragma once

#include <cstdint>

/** Min-max update modes: which ant deposits. */
enum MmasUpdateMode : int32_t {
    MMAS_BEST_OF_ITER = 0,
    MMAS_BEST_TO_DATE = 1,
    MMAS_BEST_AFTER_RESET = 2,
    MMAS_ITER_OR_BEST_TO_DATE = 3,
};

/** Ant colony system pheromone sources: whose tour the global update reinforces. */
enum AcsPherSource : int32_t {
    ACS_BEST_IN_ITER = 0,
    ACS_BEST_TO_DATE = 1,
    ACS_BEST_AFTER_RESET = 2,
    ACS_ALL_ANTS = 3,
};

/** Reset actions; 3 means "no reset due" as ResetTest's result. */
enum ResetAction : int32_t {
    RST_NO_PHER_RST = 0,
    RST_RESET = 1,
    RST_END_RUN = 2,
    RST_NONE = 3,
};

/**
 * The values shared by the dialogs that edit them, the algorithms and statistics that use them and
 * the files that store them: a run context holds one set (the window has one context, so the
 * dialogs and every colony of the window share them). The defaults are the start-up values. What
 * the worker counts during a run (the stagnation counter, MutRstCnt) lives with the colony instead.
 */
struct ProcessSettings {
    // Elitist and ranked ant systems
    double EasFactor = 1.0;
    int32_t RasNmb = 6;
    double RasFactor = 1.0;
    // Min-max ant system
    double MmasMinPher = 0.0;
    double MmasMaxPher = 5.0;
    int32_t MmasUpdateMode = MMAS_BEST_OF_ITER;
    int32_t MmasPeriodUpdate = 2;
    // Best-worst ant system
    double BwasFactor = 1.0;
    double BwasEvapFactor = 0.5;
    // Ant colony system
    double AcsLocEvapFactor = 0.1;
    double AcsRndSelTrsh = 0.5;
    int32_t AcsPherSource = ACS_BEST_IN_ITER;

    // Pheromone mutations
    bool MutAllowed = false;
    double MutMinPher = 0.0;
    double MutMaxPher = 15.0;
    int32_t MutPeriod = 1;
    double MutRndTrsh = 0.5;
    double MutRate = 0.3;
    double MutStrength = 0.4;
    int32_t MutRstTrsh = 0;

    // Pheromone resets (restarts)
    bool RstAllowed = false;
    int32_t RstTrsh = 1;
    int32_t RstCntTrsh = 2;
    int32_t RstAction = RST_RESET;

    // Statistics
    int32_t StatMask = 0x01;
    double BranchTrsh = 0.3;

    // Research options, off by default: candidate lists of the choice rule (0: every city) and
    // the local search applied to every tour (LocalSearchKind) with its neighbour lists.
    int32_t Candidates = 0;
    int32_t LocalSearch = 0;
    int32_t LsNeighbours = 20;
    // How the min-max system manages its trails (MmasTrailsKind): auto follows the local search.
    int32_t MmasTrails = 0;

    bool operator==(const ProcessSettings&) const = default;
};
