#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "params/Attributes.h"
#include "engine/CAnt.h"
#include "engine/CColony.h"

class NeighbourLists;
class TourWeightCache;

/** Lowest pheromone the evaporation leaves: ten times the smallest normal double. */
inline constexpr double kPherFloor = 2.2250738585072014e-307;

/** Result of a parameter dialog: OK and Cancel. */
inline constexpr int32_t kDialogOk = 1;
inline constexpr int32_t kDialogCancel = 2;

/**
 * The interface of every travel algorithm. Objects hold no state: the parameters are the run
 * context's (ProcessSettings), so switching the algorithm loses none of them.
 */
class CASTravelBase {
public:
    virtual ~CASTravelBase() = default;

    /** Every working ant builds its tour; returns the flags of UpdateNamedAnts. */
    virtual uint8_t Travel(CColony& colony) = 0;
    /** The pheromone update after the tours (and after statistics and the reset test). */
    virtual void UpdatePheromone(CColony& colony) = 0;
    /** The registry name. */
    virtual std::string GetName() const = 0;
    /** Empties attributes, then appends this algorithm's parameters in list order. */
    virtual void WriteParams(const ProcessSettings& settings, AttrList& attributes) const = 0;
    /** "Name: Key = value, ..." with a final newline. */
    virtual std::string GetParamsText(const ProcessSettings& settings) const = 0;
    /** Takes the parameters from a list written by WriteParams (position by position) into
     *  settings. */
    virtual void ReadParams(const AttrList& attributes, ProcessSettings& settings) const = 0;
    /** The one-line summary the main window shows; empty by default. */
    virtual std::string GetStatusText(const ProcessSettings& /*settings*/) const {
        return {};
    }
    /** How EditParams reaches a window: the desktop program's hook opens the algorithm's dialog
     *  (or shows NoParamsMessage). */
    using EditHook = std::function<int32_t(CASTravelBase& alg)>;
    /** Opens the parameter dialog through hook and returns its result; without a hook, the cancel
     *  result. */
    virtual int32_t EditParams(const EditHook& hook);

    /** The message the default EditParams shows. */
    static const char* NoParamsMessage() {
        return "There are no additional alg params";
    }

    /** Builds the complete tour of one placed ant on its own graph copy (random-proportional rule). */
    static void BuildTour(CAnt& ant, RunContext& context);
    /** BuildTour drawing from engine, with the weights of cache (synced to the ant's graph, and to
     *  the candidate lists with SyncCandidates) and the candidate lists (null: every city); reads
     *  nothing else that another thread writes. */
    static void WalkTour(CAnt& ant, std::mt19937& engine, const TourWeightCache& cache,
                         const NeighbourLists* candidates);
    /** The deposit (weight * Q) / L of the ant's tour into delta; false, with nothing to deposit,
     *  when that is not a finite number: a tour of length 0 (possible with distances of 0) would
     *  make its edges' pheromone infinite for good, which no update can take back and no colony
     *  graph file can hold. */
    static bool TourDeposit(double weight, double q, const CAnt& ant, double& delta);
    /** Adds Q / L on every edge of the ant's tour in graph (mirrored when symmetric); nothing for a
     *  tour without a finite deposit (TourDeposit). */
    static void Deposit(CColonyGraph& graph, const CAnt& ant);
    /** Adds (weight * Q) / L on every edge of the ant's tour in graph (mirrored when symmetric);
     *  nothing for a tour without a finite deposit (TourDeposit). */
    static void DepositWeighted(double weight, CColonyGraph& graph, const CAnt& ant);
    /** tau <- tau * (1 - rho) on every edge of the colony's graph, floored at kPherFloor. */
    static void Evaporate(CColony& colony, double rho);

    /** The shared tour step: BuildTour for ants 0..9, then UpdateNamedAnts. With a local search,
     *  AntsOnThePool instead. */
    static uint8_t SharedTravel(CColony& colony);
    /** The ten tours with a local search: each ant draws from an engine of its own, seeded from the
     *  tour engine in key order, and its tour is built and improved on the local search's pool;
     *  the same result on any number of threads. Then UpdateNamedAnts. */
    static uint8_t AntsOnThePool(CColony& colony);
};
