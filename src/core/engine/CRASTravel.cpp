/*
 * Reinforces the best tour so far and then the epoch's best ants, each rank with less weight than
 * the one before, and lets all trails evaporate afterwards. Tour building is the shared one of the
 * base class. Names, writing and reading of the two settings go through the parameter tables, so
 * both directions keep the same order of entries.
 */
#include "engine/CRASTravel.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "params/ProcessSettings.h"
#include "engine/AlgorithmTable.h"
#include "params/ParamTables.h"

uint8_t CRASTravel::Travel(CColony& colony) {
    return SharedTravel(colony);
}

void CRASTravel::UpdatePheromone(CColony& colony) {
    const ProcessSettings& s = colony.Context->Settings;
    const int32_t w = s.RasNmb;
    DepositWeighted(static_cast<double>(w) * s.RasFactor, colony.Graph, colony.AntAt(Ant_BestToDate));
    const auto ranks = colony.RankAnts();
    if (w <= 1) {
        throw std::invalid_argument("Ranked Ant System: RasNmb must be at least 2, not " + std::to_string(w));
    }
    // A value from a file may ask for more ranks than there are ants: the ranking stops at the last ant.
    const int64_t wanted = int64_t{w} - 1;
    const int64_t ranked = std::min<int64_t>(wanted, static_cast<int64_t>(ranks.size()));
    for (int64_t r = 0; r < ranked; ++r) {
        // With RasNmb 6 and RasFactor 0.5 the best tour has weighed 3.0; the ranks follow with
        // 2.5, 2.0, 1.5, 1.0 and 0.5.
        const double weight = static_cast<double>(wanted - r) * s.RasFactor;
        DepositWeighted(weight, colony.Graph, colony.AntAt(ranks[static_cast<size_t>(r)].second));
    }
    // Evaporation comes last, so the deposits just made shrink too.
    Evaporate(colony, colony.Graph.Props().Evap);
}

std::string CRASTravel::GetName() const {
    return Params::Algorithm(AlgKind::RAS).Name;
}

void CRASTravel::WriteParams(const ProcessSettings& settings, AttrList& attributes) const {
    // Leftover entries would break the exact length ReadParams expects.
    attributes.clear();
    Params::WriteList(Params::RasTable(), settings, attributes);
}

std::string CRASTravel::GetParamsText(const ProcessSettings& settings) const {
    std::ostringstream s;
    s << GetName() << ": " << Params::RasNmb.Key << " = " << settings.RasNmb << ", " << Params::RasFactor.Key << " = "
      << settings.RasFactor << "\n";
    return s.str();
}

void CRASTravel::ReadParams(const AttrList& attributes, ProcessSettings& settings) const {
    Params::ReadList(Params::RasTable(), attributes, settings);
}

std::string CRASTravel::GetStatusText(const ProcessSettings& settings) const {
    std::ostringstream s;
    s << "Ranked Ants " << settings.RasNmb << ", rasFactor " << std::setprecision(4) << settings.RasFactor << "\n";
    return s.str();
}
