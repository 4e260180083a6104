/*
 * Runs a plain epoch: Travel leaves the tours in the ants and UpdatePheromone reads them; the
 * parameter methods carry no settings, as the update needs only the graph's Evap.
 */
#include "engine/CASTravel.h"

#include "engine/AlgorithmTable.h"

uint8_t CASTravel::Travel(CColony& colony) {
    return SharedTravel(colony);
}

void CASTravel::UpdatePheromone(CColony& colony) {
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        Deposit(colony.Graph, colony.AntAt(i));
    }
    // Runs last, so fresh deposits shrink too: with Evap 0.1, 1 + 0.5 becomes 1.35.
    Evaporate(colony, colony.Graph.Props().Evap);
}

std::string CASTravel::GetName() const {
    return Params::Algorithm(AlgKind::AS).Name;
}

void CASTravel::WriteParams(const ProcessSettings& /*settings*/, AttrList& attributes) const {
    attributes.clear();
}

std::string CASTravel::GetParamsText(const ProcessSettings& /*settings*/) const {
    return "Ant System has no additional params\n";
}

void CASTravel::ReadParams(const AttrList& /*attributes*/, ProcessSettings& /*settings*/) const {}
