#include "engine/CASETravel.h"

#include <iomanip>
#include <sstream>

#include "engine/ProcessSettings.h"
#include "params/AlgorithmTable.h"
#include "params/ParamTables.h"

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
    return Params::Algorithm(AlgKind::EAS).Name;
}

void CASETravel::WriteParams(AttrList& attributes) const {
    attributes.clear();
    Params::WriteList(Params::EasTable(), Settings(), attributes);
}

std::string CASETravel::GetParamsText() const {
    std::ostringstream s;
    s << GetName() << ": " << Params::EasFactor.Key << " = " << Settings().EasFactor << "\n";
    return s.str();
}

void CASETravel::ReadParams(const AttrList& attributes) {
    Params::ReadList(Params::EasTable(), attributes);
}

std::string CASETravel::GetStatusText() const {
    std::ostringstream s;
    s << "Elitist factor e = " << std::setprecision(5) << Settings().EasFactor << "\n";
    return s.str();
}
