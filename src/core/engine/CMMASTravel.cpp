#include "engine/CMMASTravel.h"

#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "engine/ProcessSettings.h"
#include "params/AlgorithmTable.h"
#include "params/ParamTables.h"

uint8_t CMMASTravel::Travel(CColony& colony) {
    return SharedTravel(colony);
}

const char* CMMASTravel::ModeName(int32_t mode) {
    switch (mode) {
    case MMAS_BEST_OF_ITER:
        return "Best Ant for Each Iteration";
    case MMAS_BEST_TO_DATE:
        return "Best To Date Ant";
    case MMAS_BEST_AFTER_RESET:
        return "Best Ant After Reset";
    case MMAS_ITER_OR_BEST_TO_DATE:
        return "Best Iteration's Ant or Best To Date";
    default:
        return "";
    }
}

int32_t CMMASTravel::ModeFromName(const std::string& text) {
    for (int32_t mode = MMAS_BEST_OF_ITER; mode <= MMAS_ITER_OR_BEST_TO_DATE; ++mode) {
        if (text == ModeName(mode)) {
            return mode;
        }
    }
    return -1;
}

int32_t CMMASTravel::DepositingAnt(int32_t mode, int32_t period, int32_t curEpoch) {
    switch (mode) {
    case MMAS_BEST_OF_ITER:
        return Ant_LastIterBest;
    case MMAS_BEST_TO_DATE:
        return Ant_BestToDate;
    case MMAS_BEST_AFTER_RESET:
        return Ant_BestAfterReset;
    case MMAS_ITER_OR_BEST_TO_DATE:
        // A period below 1 has no multiples to switch at; it only comes from a damaged file.
        return period >= 1 && curEpoch % period == 0 ? Ant_BestToDate : Ant_LastIterBest;
    default:
        throw std::invalid_argument("Min-Max Ant System: unknown update mode " + std::to_string(mode));
    }
}

void CMMASTravel::UpdatePheromone(CColony& colony) {
    const ProcessSettings& s = Settings();
    const CAnt& ant = colony.AntAt(DepositingAnt(s.MmasUpdateMode, s.MmasPeriodUpdate, colony.Curr_Epoch));
    CColonyGraph& g = colony.Graph;
    const double tauMin = s.MmasMinPher;
    const double tauMax = s.MmasMaxPher;
    const double delta = static_cast<double>(g.Props().CitiesExtent) / ant.TravelLength;
    const bool symmetric = g.Props().TreatedAsSymmetric();
    const CAntPath& path = ant.Travel_Path;
    double* pher = g.MutablePher();
    for (size_t i = 1; i < path.size(); ++i) {
        const int32_t a = path.Id(i - 1);
        const int32_t b = path.Id(i);
        const int32_t e = g.FindEdge(a, b);
        if (e < 0) {
            throw std::invalid_argument("Min-Max Ant System: a tour edge is missing from the graph");
        }
        double tau = pher[e] + delta;
        if (!(tauMax > tau)) {
            tau = tauMax;
        }
        pher[e] = tau;
        if (symmetric) {
            const int32_t r = g.FindEdge(b, a);
            if (r < 0) {
                throw std::invalid_argument("Min-Max Ant System: a reverse tour edge is missing from the graph");
            }
            pher[r] = tau;
        }
    }
    const double keep = 1.0 - g.Props().Evap;
    for (int32_t e = 0, count = g.EdgeCount(); e < count; ++e) {
        const double tau = pher[e] * keep;
        pher[e] = tauMin < tau ? tau : tauMin;
    }
}

std::string CMMASTravel::GetName() const {
    return Params::Algorithm(AlgKind::MMAS).Name;
}

void CMMASTravel::WriteParams(AttrList& attributes) const {
    attributes.clear();
    Params::WriteList(Params::MmasTable(), Settings(), attributes);
}

std::string CMMASTravel::GetParamsText() const {
    const ProcessSettings& s = Settings();
    std::ostringstream t;
    t << GetName() << ": " << Params::MmasMinPher.Key << " = " << s.MmasMinPher << ", " << Params::MmasMaxPher.Key
      << " = " << s.MmasMaxPher << ", " << Params::MmasUpdateMode.Key << " = " << ModeName(s.MmasUpdateMode) << ", "
      << Params::MmasPeriodUpdate.Key << " = " << s.MmasPeriodUpdate << "\n";
    return t.str();
}

void CMMASTravel::ReadParams(const AttrList& a) {
    Params::ReadList(Params::MmasTable(), a);
}

std::string CMMASTravel::GetStatusText() const {
    std::ostringstream t;
    t << std::setprecision(4) << "Pheromone min " << Settings().MmasMinPher << ", max " << Settings().MmasMaxPher
      << "\n";
    return t.str();
}
