#include "engine/CRASTravel.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "engine/ProcessSettings.h"

uint8_t CRASTravel::Travel(CColony& colony) {
    return SharedTravel(colony);
}

void CRASTravel::UpdatePheromone(CColony& colony) {
    const ProcessSettings& s = Settings();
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
        const double weight = static_cast<double>(wanted - r) * s.RasFactor;
        DepositWeighted(weight, colony.Graph, colony.AntAt(ranks[static_cast<size_t>(r)].second));
    }
    Evaporate(colony, colony.Graph.Props().Evap);
}

std::string CRASTravel::GetName() const {
    return "Ranked Ant System";
}

void CRASTravel::WriteParams(AttrList& attributes) const {
    attributes.clear();
    attributes.emplace_back("RasNmb", Settings().RasNmb);
    attributes.emplace_back("RasFactor", Settings().RasFactor);
}

std::string CRASTravel::GetParamsText() const {
    std::ostringstream s;
    s << GetName() << ": "
      << "RasNmb"
      << " = " << Settings().RasNmb << ", "
      << "RasFactor"
      << " = " << Settings().RasFactor << "\n";
    return s.str();
}

void CRASTravel::ReadParams(const AttrList& attributes) {
    if (attributes.size() != 2) {
        return;
    }
    // Convert both first so that a bad value changes nothing.
    ProcessSettings s = Settings();
    if (attributes[0].first == "RasNmb") {
        s.RasNmb = AttrToInt(attributes[0].second);
    }
    if (attributes[1].first == "RasFactor") {
        s.RasFactor = AttrToDouble(attributes[1].second);
    }
    Settings().RasNmb = s.RasNmb;
    Settings().RasFactor = s.RasFactor;
}

std::string CRASTravel::GetStatusText() const {
    std::ostringstream s;
    s << "Ranked Ants " << Settings().RasNmb << ", rasFactor " << std::setprecision(4) << Settings().RasFactor << "\n";
    return s.str();
}
