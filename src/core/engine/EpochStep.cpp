/*
 * Runs one epoch: the ants are placed and travel, the statistics are collected, and the reset test
 * decides whether the pheromone update and mutation still follow. A full reset is remembered until
 * the next call, which then restarts the best-after-reset ant.
 */
#include "engine/EpochStep.h"

#include "engine/MutationReset.h"

EpochOutcome CEpochStep::Run(CColony& colony, CASTravelBase& alg, const CollectFn& collect) {
    EpochOutcome out;
    colony.PlaceAnts(colony.DrawStartCities(colony.Graph.VertexCount()));
    if (m_resetInPreviousEpoch || colony.TrailsRestarted) {
        colony.Ant(Ant_BestAfterReset).ResetNamed(0, colony.Graph, false);
        colony.TrailsRestarted = false;
    }
    out.TravelFlags = alg.Travel(colony);
    out.Epoch = ++colony.Curr_Epoch;
    // The collector sees the new tours, but the trails as they were before any reset or update.
    if (collect) {
        collect(colony);
    }

    m_resetInPreviousEpoch = false;
    const ProcessSettings& s = colony.Context->Settings;
    if (s.RstAllowed) {
        out.ResetCode = ResetTest(colony);
        if (out.ResetCode != RST_NONE) {
            if (out.ResetCode != RST_NO_PHER_RST) {
                colony.Graph.SetAllPher(colony.Graph.Props().StartPher);
            }
            colony.LastReset = out.Epoch;
            ++colony.NumOfResets;
            if (out.ResetCode == RST_END_RUN) {
                return out;
            }
            if (out.ResetCode == RST_RESET) {
                m_resetInPreviousEpoch = true;
                return out;
            }
        }
    }

    alg.UpdatePheromone(colony);

    if (s.MutAllowed && colony.MutRstCnt >= s.MutRstTrsh && s.MutPeriod != 0) {
        const int32_t d = out.Epoch - colony.LastReset;
        // With LastReset 100 and MutPeriod 20, epochs 120 and 140 qualify; the first test excludes
        // d = 0, the epoch of a reset itself.
        if (d / s.MutPeriod > 0 && d % s.MutPeriod == 0) {
            out.MutationPoint = true;
            if (colony.NumOfResets >= s.MutRstTrsh) {
                Mutate(colony);
            }
            colony.MutRstCnt = 0;
        }
    }
    return out;
}
