#include "engine/CMMASTravel.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "engine/LocalSearch.h"
#include "params/ChoiceNames.h"
#include "params/ProcessSettings.h"
#include "engine/AlgorithmTable.h"
#include "params/ParamTables.h"

uint8_t CMMASTravel::Travel(CColony& colony) {
    return SharedTravel(colony);
}

namespace {

/** Adds delta on every edge of ant's tour, capped: where tau max is not above the sum (or either is
 *  not a number) the edge gets tau max; mirrored when the graph is treated as symmetric. */
void CappedDeposit(CColonyGraph& g, const CAnt& ant, double delta, double tauMax) {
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
}

/** dst = src * keep on the edges [from, to), never below tau min (dst may be src). */
void FlooredEvaporation(const double* src, double* dst, int32_t from, int32_t to, double keep, double tauMin) {
    for (int32_t e = from; e < to; ++e) {
        const double tau = src[e] * keep;
        dst[e] = tauMin < tau ? tau : tauMin;
    }
}

} // namespace

const char* CMMASTravel::ModeName(int32_t mode) {
    return ChoiceNames::MmasMode(mode);
}

int32_t CMMASTravel::ModeFromName(const std::string& text) {
    return ChoiceNames::MmasModeFrom(text);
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

const char* CMMASTravel::TrailsName(int32_t kind) {
    return ChoiceNames::MmasTrails(kind);
}

int32_t CMMASTravel::TrailsFromName(const std::string& text) {
    return ChoiceNames::MmasTrailsFrom(text);
}

bool CMMASTravel::AdaptiveTrails(const ProcessSettings& s) {
    return s.MmasTrails == MMAS_TRAILS_BEST_TOUR || (s.MmasTrails == MMAS_TRAILS_AUTO && s.LocalSearch != LS_NONE);
}

double CMMASTravel::BranchingFactor(const CColonyGraph& g, double lambda) {
    const int32_t n = g.VertexCount();
    double branches = 0.0;
    for (int32_t u = 0; u < n; ++u) {
        const int32_t b = g.OutBegin(u);
        const int32_t e = g.OutEnd(u);
        if (b == e) {
            continue;
        }
        double lo = g.Pher(b);
        double hi = lo;
        for (int32_t i = b + 1; i < e; ++i) {
            lo = std::min(lo, g.Pher(i));
            hi = std::max(hi, g.Pher(i));
        }
        const double cut = lo + lambda * (hi - lo);
        for (int32_t i = b; i < e; ++i) {
            if (g.Pher(i) >= cut) {
                branches += 1.0;
            }
        }
    }
    return n > 0 ? branches / (static_cast<double>(n) * (g.Props().TreatedAsSymmetric() ? 2.0 : 1.0)) : 0.0;
}

int32_t CMMASTravel::AdaptiveDepositingAnt(int32_t since, int32_t idle, int32_t curEpoch, bool localSearch) {
    // The best ant since the restart deposits more and more often as the run settles.
    int32_t every = 25;
    if (localSearch) {
        every = since < 25 ? 25 : since < 75 ? 5 : since < 125 ? 3 : since < 250 ? 2 : 1;
    }
    if (curEpoch % every != 0) {
        return Ant_LastIterBest;
    }
    // A settled colony stuck since the restart is pulled towards the best tour of the whole run.
    return every == 1 && idle > kBestToDateIdleEpochs ? Ant_BestToDate : Ant_BestAfterReset;
}

bool CMMASTravel::AdaptiveUpdate(CColony& colony) {
    const ProcessSettings& s = colony.Context->Settings;
    CColonyGraph& g = colony.Graph;
    const int32_t n = g.VertexCount();
    const double q = static_cast<double>(g.Props().CitiesExtent);
    const double rho = g.Props().Evap;
    const CAnt& restartBest = colony.AntAt(Ant_BestAfterReset);
    const double tauMax = q / (rho * restartBest.TravelLength);
    double tauMin = tauMax / (2.0 * n);
    if (s.LocalSearch == LS_NONE) {
        // The chance of building the best tour once the colony has converged is 0.05.
        const double px = std::exp(std::log(0.05) / n);
        tauMin = tauMax * (1.0 - px) / (px * (n / 2.0 - 1.0));
    }
    if (!std::isfinite(tauMax) || !(tauMax > 0.0) || !(tauMin > 0.0)) {
        return false;
    }
    const int32_t since = colony.Curr_Epoch - colony.LastReset;
    if (since <= 1) {
        // A fresh start or a reset: every trail starts at the upper limit.
        g.SetAllPher(tauMax);
    }
    if (since <= 1 || colony.TrailsBest <= 0.0 || restartBest.TravelLength < colony.TrailsBest) {
        colony.TrailsBest = restartBest.TravelLength;
        colony.TrailsImproved = colony.Curr_Epoch;
    }
    const CAnt& ant = colony.AntAt(AdaptiveDepositingAnt(since, colony.Curr_Epoch - colony.TrailsImproved,
                                                         colony.Curr_Epoch, s.LocalSearch != LS_NONE));
    const CColonyGraph::PherRewrite pher = g.RewritePher();
    const double keep = 1.0 - rho;
    const int32_t count = g.EdgeCount();
    if (s.LocalSearch != LS_NONE) {
        // The local search's threads are there: the edges in ten parts, each on its own.
        constexpr int32_t kParts = 10;
        colony.Context->Threads.RunParts(n, kParts, [&](int32_t part) {
            FlooredEvaporation(pher.Src, pher.Dst, static_cast<int32_t>(static_cast<int64_t>(count) * part / kParts),
                               static_cast<int32_t>(static_cast<int64_t>(count) * (part + 1) / kParts), keep, tauMin);
        });
    } else {
        FlooredEvaporation(pher.Src, pher.Dst, 0, count, keep, tauMin);
    }
    // Evaporation first, so that the tour's edges can reach tau max (the limits are finite here).
    CappedDeposit(g, ant, q / ant.TravelLength, tauMax);
    if (colony.Curr_Epoch - colony.TrailsImproved > kRestartIdleEpochs &&
        BranchingFactor(g, 0.05) < kConvergedBranching) {
        // A restart: a reset event, and the best ant since it starts over with the next tours.
        g.SetAllPher(tauMax);
        colony.LastReset = colony.Curr_Epoch;
        ++colony.NumOfResets;
        colony.TrailsRestarted = true;
        colony.TrailsBest = 0.0;
    }
    return true;
}

void CMMASTravel::UpdatePheromone(CColony& colony) {
    const ProcessSettings& s = colony.Context->Settings;
    if (AdaptiveTrails(s) && AdaptiveUpdate(colony)) {
        return;
    }
    const CAnt& ant = colony.AntAt(DepositingAnt(s.MmasUpdateMode, s.MmasPeriodUpdate, colony.Curr_Epoch));
    CColonyGraph& g = colony.Graph;
    CappedDeposit(g, ant, static_cast<double>(g.Props().CitiesExtent) / ant.TravelLength, s.MmasMaxPher);
    double* pher = g.MutablePher();
    FlooredEvaporation(pher, pher, 0, g.EdgeCount(), 1.0 - g.Props().Evap, s.MmasMinPher);
}

std::string CMMASTravel::GetName() const {
    return Params::Algorithm(AlgKind::MMAS).Name;
}

void CMMASTravel::WriteParams(const ProcessSettings& settings, AttrList& attributes) const {
    attributes.clear();
    Params::WriteList(Params::MmasTable(), settings, attributes);
}

std::string CMMASTravel::GetParamsText(const ProcessSettings& settings) const {
    const ProcessSettings& s = settings;
    std::ostringstream t;
    t << GetName() << ": " << Params::MmasMinPher.Key << " = " << s.MmasMinPher << ", " << Params::MmasMaxPher.Key
      << " = " << s.MmasMaxPher << ", " << Params::MmasUpdateMode.Key << " = " << ModeName(s.MmasUpdateMode) << ", "
      << Params::MmasPeriodUpdate.Key << " = " << s.MmasPeriodUpdate << "\n";
    return t.str();
}

void CMMASTravel::ReadParams(const AttrList& a, ProcessSettings& settings) const {
    Params::ReadList(Params::MmasTable(), a, settings);
}

std::string CMMASTravel::GetStatusText(const ProcessSettings& settings) const {
    std::ostringstream t;
    t << std::setprecision(4) << "Pheromone min " << settings.MmasMinPher << ", max " << settings.MmasMaxPher << "\n";
    return t.str();
}
