/*
 * Runs an elitist epoch in two calls: Travel has the shared walk build the ants' tours, and
 * UpdatePheromone then turns the tours left in the colony into pheromone. The parameter methods
 * read and write one setting, EasFactor, which weights the best tour's share.
 */
#include "engine/CASETravel.h"

#include <iomanip>
#include <sstream>

#include "params/ProcessSettings.h"
#include "engine/AlgorithmTable.h"
#include "params/ParamTables.h"

uint8_t CASETravel::Travel(CColony& colony) {
    return SharedTravel(colony);
}

void CASETravel::UpdatePheromone(CColony& colony) {
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        Deposit(colony.Graph, colony.AntAt(i));
    }
    // Comes on top of the ant's own deposit: with EasFactor 5, an edge on both tours gains Q / L +
    // 5 * Q / Lbest.
    DepositWeighted(colony.Context->Settings.EasFactor, colony.Graph, colony.AntAt(Ant_BestToDate));
    Evaporate(colony, colony.Graph.Props().Evap);
}

std::string CASETravel::GetName() const {
    return Params::Algorithm(AlgKind::EAS).Name;
}

void CASETravel::WriteParams(const ProcessSettings& settings, AttrList& attributes) const {
    attributes.clear();
    Params::WriteList(Params::EasTable(), settings, attributes);
}

std::string CASETravel::GetParamsText(const ProcessSettings& settings) const {
    std::ostringstream s;
    s << GetName() << ": " << Params::EasFactor.Key << " = " << settings.EasFactor << "\n";
    return s.str();
}

void CASETravel::ReadParams(const AttrList& attributes, ProcessSettings& settings) const {
    Params::ReadList(Params::EasTable(), attributes, settings);
}

std::string CASETravel::GetStatusText(const ProcessSettings& settings) const {
    std::ostringstream s;
    s << "Elitist factor e = " << std::setprecision(5) << settings.EasFactor << "\n";
    return s.str();
}
