/*
 * Applies the best-worst pheromone rule to tours built by the shared step. Travel has to come
 * first in an epoch, because it refreshes the two named ants that UpdatePheromone reads. The
 * update deposits on the best tour, weakens edges found only in the worst tour, then evaporates
 * the whole graph. Reading and writing the parameters go through the same table, which keeps their
 * positions in step.
 */
#include "engine/CBWASTravel.h"

#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "params/ProcessSettings.h"
#include "engine/AlgorithmTable.h"
#include "params/ParamTables.h"

uint8_t CBWASTravel::Travel(CColony& colony) {
    return SharedTravel(colony);
}

void CBWASTravel::UpdatePheromone(CColony& colony) {
    const ProcessSettings& s = colony.Context->Settings;
    // Both named ants must exist before anything changes.
    const CAnt& best = colony.AntAt(Ant_BestToDate);
    // The result is dropped; the call is made for the exception AntAt throws when the ant is
    // absent.
    colony.AntAt(Ant_LastIterWorst);
    DepositWeighted(s.BwasFactor, colony.Graph, best);

    // The worst tour's edges that the best tour does not use, in either direction when symmetric,
    // exactly as CountEdgesNotIn counts them.
    CColonyGraph& g = colony.Graph;
    const bool symmetric = g.Props().TreatedAsSymmetric();
    // The order of the keys matters: edges of the second tour are returned, those of the first are
    // spared.
    const auto worstEdges = colony.EdgesNotIn(Ant_BestToDate, Ant_LastIterWorst);
    if (!worstEdges.empty()) {
        // With BwasEvapFactor 0.3 and Evap 0.1, an edge at 2 falls to 1.4 here and to 1.26 after
        // Evaporate.
        const double keep = 1.0 - s.BwasEvapFactor;
        double* pher = g.MutablePher();
        for (const auto& [u, v] : worstEdges) {
            const int32_t e = g.FindEdge(u, v);
            if (e < 0) {
                throw std::invalid_argument("Best-Worst Ant System: a worst tour edge is missing from the graph");
            }
            pher[e] = pher[e] * keep;
            if (symmetric) {
                const int32_t r = g.FindEdge(v, u);
                if (r < 0) {
                    throw std::invalid_argument(
                        "Best-Worst Ant System: a reverse worst tour edge is missing from the graph");
                }
                // Copies the new value instead of scaling the reverse edge, so both directions end
                // up exactly equal.
                pher[r] = pher[e];
            }
        }
    }
    // Runs last so that its floor also holds for the edges lowered above.
    Evaporate(colony, g.Props().Evap);
}

std::string CBWASTravel::GetName() const {
    return Params::Algorithm(AlgKind::BWAS).Name;
}

void CBWASTravel::WriteParams(const ProcessSettings& settings, AttrList& attributes) const {
    attributes.clear();
    Params::WriteList(Params::BwasTable(), settings, attributes);
}

std::string CBWASTravel::GetParamsText(const ProcessSettings& settings) const {
    std::ostringstream t;
    t << GetName() << ", " << Params::BwasFactor.Key << " = " << settings.BwasFactor << ", "
      << Params::BwasEvapFactor.Key << " = " << settings.BwasEvapFactor << "\n";
    return t.str();
}

void CBWASTravel::ReadParams(const AttrList& a, ProcessSettings& settings) const {
    Params::ReadList(Params::BwasTable(), a, settings);
}

std::string CBWASTravel::GetStatusText(const ProcessSettings& settings) const {
    std::ostringstream t;
    t << "Worst Ant Evap. " << std::setprecision(4) << settings.BwasEvapFactor << "\n";
    return t.str();
}
