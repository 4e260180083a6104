#include "engine/CASETravel.h"

#include <iomanip>
#include <sstream>

#include "engine/ProcessSettings.h"

uint8_t CASETravel::Travel(CColony& colony) {
    return SharedTravel(colony);
}

void CASETravel::UpdatePheromone(CColony& colony) {
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        Deposit(colony.Graph, colony.AntAt(i));
    }
    DepositWeighted(Settings().EasFactor, colony.Graph, colony.AntAt(Ant_BestToDate));
    Evaporate(colony, colony.Graph.Props().Evap);
}

std::string CASETravel::GetName() const {
    return "Elitist Ant System";
}

void CASETravel::WriteParams(AttrList& attributes) const {
    attributes.clear();
    attributes.emplace_back("EasFactor", Settings().EasFactor);
}

std::string CASETravel::GetParamsText() const {
    std::ostringstream s;
    s << GetName() << ": "
      << "EasFactor"
      << " = " << Settings().EasFactor << "\n";
    return s.str();
}

void CASETravel::ReadParams(const AttrList& attributes) {
    if (attributes.size() != 1) {
        return;
    }
    if (attributes[0].first == "EasFactor") {
        Settings().EasFactor = AttrToDouble(attributes[0].second);
    }
}

std::string CASETravel::GetStatusText() const {
    std::ostringstream s;
    s << "Elitist factor e = " << std::setprecision(5) << Settings().EasFactor << "\n";
    return s.str();
}
