#pragma once

#include <cstdint>
#include <vector>

#include "engine/CASTravelBase.h"

/**
 * The ant colony system: the ten ants advance together, one city at a time, each step either
 * exploiting the best-looking city or exploring with the random-proportional rule; every walked
 * edge is pulled towards the start pheromone at once (the local update), so the ants that follow
 * in the same epoch see it. The global update then reinforces the tour of a chosen ant.
 */
class CACSTravel : public CASTravelBase {
public:
    /** The tour step of all ten ants; returns the flags of UpdateNamedAnts. */
    uint8_t Travel(CColony& colony) override;
    /** tau <- (tau + Q / L) * (1 - rho) on the tour of the AcsPherSource ant (or of each working
     *  ant in turn), mirrored when symmetric; no other edge changes and there is no floor. */
    void UpdatePheromone(CColony& colony) override;
    std::string GetName() const override;
    /** (AcsLocEvapFactor, double), (AcsRndSelTrsh, double), (AcsPherSource, its name). */
    void WriteParams(const ProcessSettings& settings, AttrList& attributes) const override;
    std::string GetParamsText(const ProcessSettings& settings) const override;
    /** Takes a list of exactly three entries, each only when its key matches at its position;
     *  the source only when its text is one of the four names in full. Throws
     *  std::invalid_argument (changing nothing) when a value does not convert. */
    void ReadParams(const AttrList& attributes, ProcessSettings& settings) const override;
    /** "Local Evap. " xi ", q0 = " q0, each to 4 significant digits. */
    std::string GetStatusText(const ProcessSettings& settings) const override;

    /** Moves the ant to the unvisited city with the largest (Q / d)^beta * tau (the last of equal
     *  ones), or back to its start city when none is left; returns the city moved to. */
    static int32_t ExploitStep(CAnt& ant, RunContext& context);
    /** Moves the ant by the random-proportional rule (the first city whose cumulative weight
     *  reaches r * S), or back to its start city when none is left; returns the city moved to. */
    static int32_t ExploreStep(CAnt& ant, RunContext& context);
    /** Pulls the colony's pheromone of the edge from->to (vertex numbers of the ant's copy)
     *  towards StartPher and stores the new value in the colony's graph and in every working
     *  ant's copy (both directions when symmetric). */
    static void LocalUpdate(CColony& colony, const CAnt& ant, int32_t from, int32_t to);

    /** The name of a pheromone source as the dialog lists it and the files store it; empty when unknown. */
    static const char* SourceName(int32_t source);
    /** The source whose name is text in full, or -1. */
    static int32_t SourceFromName(const std::string& text);

private:
    struct Steps;
};
