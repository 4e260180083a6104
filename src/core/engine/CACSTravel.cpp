#include "engine/CACSTravel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iomanip>
#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "engine/TourWeightCache.h"
#include "params/AlgorithmTable.h"
#include "params/ParamTables.h"

namespace {

// Candidate buffers and the unvisited lists of the calling thread, reused from epoch to epoch.
struct AcsScratch {
    std::vector<double> prefix;
    std::vector<int32_t> city;
    std::array<std::vector<int32_t>, kAntsNumber> unvisited;
};

AcsScratch& Scratch() {
    thread_local AcsScratch scratch;
    return scratch;
}

CColonyGraph& WorkingGraph(CColony& colony, int32_t key) {
    const auto it = colony.Ants.find(key);
    if (it == colony.Ants.end()) {
        throw std::invalid_argument("Ant Colony System: missing working ant " + std::to_string(key));
    }
    return it->second.Graph;
}

/** True when the colony's graph and the ten working ants' copies are the only owners of one
 *  pheromone array and one edge layout, so that one write serves all eleven graphs. */
bool SharesOneStore(const CColony& colony) {
    if (colony.Graph.PherShareCount() != kAntsNumber + 1) {
        return false;
    }
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        const auto it = colony.Ants.find(i);
        if (it == colony.Ants.end() || !it->second.Graph.SharesPherWith(colony.Graph) ||
            &it->second.Graph.Topology() != &colony.Graph.Topology()) {
            return false;
        }
    }
    return true;
}

bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

} // namespace

/** The two steps and the local update, with the weights of the choice rule supplied by the caller. */
struct CACSTravel::Steps {
    struct Written {
        int32_t edge;    ///< from->to in the colony's graph
        int32_t reverse; ///< to->from when symmetric, else -1
        double tau;
    };

    static int32_t CheckedCurrent(const CAnt& ant) {
        const int32_t c = ant.CurrCity;
        if (c < 0 || c >= ant.Graph.VertexCount() || !ant.Graph.Visited(c)) {
            throw std::invalid_argument("Ant Colony System: the current city is not visited");
        }
        return c;
    }

    /** The move that closes both steps: walk c->k in the ant's copy. */
    static int32_t MoveTo(CAnt& ant, int32_t c, int32_t k, std::vector<int32_t>* unvisited) {
        CColonyGraph& g = ant.Graph;
        const int32_t e = g.FindEdge(c, k);
        if (e < 0) {
            throw std::invalid_argument("Ant Colony System: the walked edge is missing from the ant's graph");
        }
        g.SetVisited(k, true);
        g.SetTraveled(e, true);
        ant.CurrCity = k;
        ant.Travel_Path.PushVertex(g, k);
        ant.TravelLength += g.Dist(e);
        if (k == ant.StartCity) {
            if (ant.Travel_Path.size() != static_cast<size_t>(g.VertexCount()) + 1) {
                throw std::invalid_argument("Ant Colony System: the tour closed before every city was visited");
            }
            ++ant.Curr_Epoch;
        } else if (unvisited) {
            const auto it = std::lower_bound(unvisited->begin(), unvisited->end(), k);
            if (it != unvisited->end() && *it == k) {
                unvisited->erase(it);
            }
        }
        return k;
    }

    /** v: (Q / d)^beta * tau per edge of the ant's graph. unvisited: the candidates of a standard
     *  complete graph in ascending order, or null to scan the out-edges. */
    static int32_t Exploit(CAnt& ant, const double* v, std::vector<int32_t>* unvisited) {
        const int32_t c = CheckedCurrent(ant);
        const CColonyGraph& g = ant.Graph;
        double best = -1.0;
        int32_t k = ant.StartCity;
        if (unvisited) {
            const int32_t base = g.OutBegin(c);
            for (const int32_t j : *unvisited) {
                const double value = v[base + j - (j > c ? 1 : 0)];
                if (value >= best) {
                    best = value;
                    k = j;
                }
            }
        } else {
            for (int32_t e = g.OutBegin(c), end = g.OutEnd(c); e < end; ++e) {
                const int32_t j = g.Target(e);
                if (g.Visited(j)) {
                    continue;
                }
                const int32_t ej = g.FindEdge(c, j);
                if (ej < 0) {
                    throw std::invalid_argument("Ant Colony System: a candidate edge is missing from the ant's graph");
                }
                if (v[ej] >= best) {
                    best = v[ej];
                    k = j;
                }
            }
        }
        return MoveTo(ant, c, k, unvisited);
    }

    /** w: (Q / d)^beta * tau^alpha per edge; monotone: every w is a number >= 0. */
    static int32_t Explore(CAnt& ant, const double* w, bool monotone, std::vector<int32_t>* unvisited) {
        const int32_t c = CheckedCurrent(ant);
        const CColonyGraph& g = ant.Graph;
        AcsScratch& s = Scratch();
        const auto degree = static_cast<size_t>(g.OutEnd(c) - g.OutBegin(c));
        if (s.prefix.size() < degree) {
            s.prefix.resize(degree);
            s.city.resize(degree);
        }
        double* prefix = s.prefix.data();
        int32_t* city = s.city.data();
        size_t m = 0;
        double sum = 0.0;
        if (unvisited) {
            const int32_t base = g.OutBegin(c);
            for (const int32_t j : *unvisited) {
                sum += w[base + j - (j > c ? 1 : 0)];
                prefix[m] = sum;
                city[m++] = j;
            }
        } else {
            for (int32_t e = g.OutBegin(c), end = g.OutEnd(c); e < end; ++e) {
                const int32_t j = g.Target(e);
                if (g.Visited(j)) {
                    continue;
                }
                const int32_t ej = g.FindEdge(c, j);
                if (ej < 0) {
                    throw std::invalid_argument("Ant Colony System: a candidate edge is missing from the ant's graph");
                }
                sum += w[ej];
                prefix[m] = sum;
                city[m++] = j;
            }
        }
        int32_t k = ant.StartCity;
        if (m > 0) {
            const double target = UniformReal(Engines().Tour) * sum;
            if (monotone && target == target) {
                // Cumulative sums of weights >= 0 never decrease: the first one reaching target by bisection.
                const auto j = static_cast<size_t>(std::lower_bound(prefix, prefix + m, target) - prefix);
                if (j < m) {
                    k = city[j];
                }
            } else {
                for (size_t j = 0; j < m; ++j) {
                    if (target <= prefix[j]) {
                        k = city[j];
                        break;
                    }
                }
            }
        }
        return MoveTo(ant, c, k, unvisited);
    }

    /** The local update; shared: the colony's graph and the ten working ants' copies own one store. */
    static Written LocalWrite(CColony& colony, const CAnt& ant, int32_t from, int32_t to, bool shared) {
        const int32_t u = ant.Graph.VertexId(from);
        const int32_t v = ant.Graph.VertexId(to);
        CColonyGraph& g = colony.Graph;
        const int32_t e = g.FindEdge(u, v);
        if (e < 0) {
            throw std::invalid_argument("Ant Colony System: a walked edge is missing from the colony's graph");
        }
        const bool symmetric = g.Props().TreatedAsSymmetric();
        int32_t rev = -1;
        if (symmetric) {
            rev = g.FindEdge(v, u);
            if (rev < 0) {
                throw std::invalid_argument(
                    "Ant Colony System: a reverse walked edge is missing from the colony's graph");
            }
        }
        const double xi = Settings().AcsLocEvapFactor;
        double tau = (1.0 - xi) * g.Pher(e) + xi * g.Props().StartPher;
        if (tau < kPherFloor) {
            tau = kPherFloor;
        }
        if (shared) {
            g.WriteSharedPher(e, tau);
            if (rev >= 0) {
                g.WriteSharedPher(rev, tau);
            }
            return {e, rev, tau};
        }
        g.SetPher(e, tau);
        if (rev >= 0) {
            g.SetPher(rev, tau);
        }
        for (int32_t i = 0; i < kAntsNumber; ++i) {
            CColonyGraph& ag = WorkingGraph(colony, i);
            const int32_t ae = ag.FindEdge(u, v);
            if (ae < 0) {
                throw std::invalid_argument("Ant Colony System: a walked edge is missing from an ant's graph");
            }
            ag.SetPher(ae, tau);
            if (symmetric) {
                const int32_t ar = ag.FindEdge(v, u);
                if (ar < 0) {
                    throw std::invalid_argument(
                        "Ant Colony System: a reverse walked edge is missing from an ant's graph");
                }
                ag.SetPher(ar, tau);
            }
        }
        return {e, rev, tau};
    }
};

int32_t CACSTravel::ExploitStep(CAnt& ant) {
    TourWeightCache& cache = TourWeightCache::ForThisThread();
    cache.Sync(ant.Graph);
    return Steps::Exploit(ant, cache.V(), nullptr);
}

int32_t CACSTravel::ExploreStep(CAnt& ant) {
    TourWeightCache& cache = TourWeightCache::ForThisThread();
    cache.Sync(ant.Graph);
    return Steps::Explore(ant, cache.W(), cache.WMonotone(), nullptr);
}

void CACSTravel::LocalUpdate(CColony& colony, const CAnt& ant, int32_t from, int32_t to) {
    Steps::LocalWrite(colony, ant, from, to, SharesOneStore(colony));
}

uint8_t CACSTravel::Travel(CColony& colony) {
    std::array<CAnt*, kAntsNumber> ants{};
    for (int32_t i = 0; i < kAntsNumber; ++i) {
        ants[static_cast<size_t>(i)] = &colony.Ant(i);
    }
    // When every ant's copy has the colony's pheromone, edges and rule parameters, one set of
    // cached weights serves all ten and the local updates keep it exact; otherwise each step
    // brings the cache up to date with the moving ant's own copy.
    const CColonyGraph& first = ants[0]->Graph;
    bool uniform = true;
    for (const CAnt* ant : ants) {
        const CColonyGraph& g = ant->Graph;
        uniform = uniform && g.SharesPherWith(colony.Graph) && &g.Topology() == &colony.Graph.Topology() &&
                  SameBits(g.Props().Alpha, first.Props().Alpha) && SameBits(g.Props().Beta, first.Props().Beta) &&
                  g.Props().CitiesExtent == first.Props().CitiesExtent;
    }
    const bool shared = uniform && SharesOneStore(colony);
    const bool lists = uniform && colony.Graph.Topology().StandardComplete();

    TourWeightCache& cache = TourWeightCache::ForThisThread();
    AcsScratch& s = Scratch();
    if (uniform) {
        cache.Sync(first);
    }
    if (lists) {
        for (size_t i = 0; i < ants.size(); ++i) {
            const CColonyGraph& g = ants[i]->Graph;
            std::vector<int32_t>& list = s.unvisited[i];
            list.clear();
            for (int32_t v = 0, n = g.VertexCount(); v < n; ++v) {
                if (!g.Visited(v)) {
                    list.push_back(v);
                }
            }
        }
    }

    const double q0 = Settings().AcsRndSelTrsh;
    std::mt19937& engine = Engines().Tour;
    try {
        int32_t countdown = kAntsNumber;
        while (countdown > 0) {
            for (size_t i = 0; i < ants.size(); ++i) {
                CAnt& ant = *ants[i];
                std::vector<int32_t>* list = lists ? &s.unvisited[i] : nullptr;
                const int32_t from = ant.CurrCity;
                const double r = UniformReal(engine);
                if (!uniform) {
                    cache.Sync(ant.Graph);
                }
                const int32_t to = q0 > r ? Steps::Exploit(ant, cache.V(), list)
                                          : Steps::Explore(ant, cache.W(), cache.WMonotone(), list);
                const Steps::Written w = Steps::LocalWrite(colony, ant, from, to, shared);
                if (uniform) {
                    cache.Update(w.edge, w.tau);
                    if (w.reverse >= 0) {
                        cache.Update(w.reverse, w.tau);
                    }
                    cache.Follow(colony.Graph.PherStamp());
                }
                if (to == ant.StartCity) {
                    --countdown;
                }
            }
        }
    } catch (...) {
        // The cache may hold values of an epoch that did not finish: let the next user rebuild it.
        cache.Follow(0);
        throw;
    }
    return colony.UpdateNamedAnts();
}

void CACSTravel::UpdatePheromone(CColony& colony) {
    CColonyGraph& g = colony.Graph;
    const double q = static_cast<double>(g.Props().CitiesExtent);
    const double keep = 1.0 - g.Props().Evap;
    const bool symmetric = g.Props().TreatedAsSymmetric();
    auto reinforce = [&](const CAnt& ant) {
        const double delta = q / ant.TravelLength;
        const CAntPath& path = ant.Travel_Path;
        double* pher = g.MutablePher();
        for (size_t i = 1; i < path.size(); ++i) {
            const int32_t a = path.Id(i - 1);
            const int32_t b = path.Id(i);
            const int32_t e = g.FindEdge(a, b);
            if (e < 0) {
                throw std::invalid_argument("Ant Colony System: a tour edge is missing from the graph");
            }
            pher[e] = (pher[e] + delta) * keep;
            if (symmetric) {
                const int32_t r = g.FindEdge(b, a);
                if (r < 0) {
                    throw std::invalid_argument("Ant Colony System: a reverse tour edge is missing from the graph");
                }
                pher[r] = pher[e];
            }
        }
    };
    switch (Settings().AcsPherSource) {
    case ACS_BEST_IN_ITER:
        reinforce(colony.AntAt(Ant_LastIterBest));
        break;
    case ACS_BEST_TO_DATE:
        reinforce(colony.AntAt(Ant_BestToDate));
        break;
    case ACS_BEST_AFTER_RESET:
        reinforce(colony.AntAt(Ant_BestAfterReset));
        break;
    case ACS_ALL_ANTS:
        for (int32_t i = 0; i < kAntsNumber; ++i) {
            reinforce(colony.AntAt(i));
        }
        break;
    default:
        throw std::invalid_argument("Ant Colony System: unknown pheromone source " +
                                    std::to_string(Settings().AcsPherSource));
    }
}

std::string CACSTravel::GetName() const {
    return Params::Algorithm(AlgKind::ACS).Name;
}

const char* CACSTravel::SourceName(int32_t source) {
    switch (source) {
    case ACS_BEST_IN_ITER:
        return "Ant Best In Iteration";
    case ACS_BEST_TO_DATE:
        return "Ant Best To Date";
    case ACS_BEST_AFTER_RESET:
        return "Ant Best After Last Reset";
    case ACS_ALL_ANTS:
        return "Use All Ants";
    default:
        return "";
    }
}

int32_t CACSTravel::SourceFromName(const std::string& text) {
    for (int32_t source = ACS_BEST_IN_ITER; source <= ACS_ALL_ANTS; ++source) {
        if (text == SourceName(source)) {
            return source;
        }
    }
    return -1;
}

void CACSTravel::WriteParams(AttrList& attributes) const {
    attributes.clear();
    Params::WriteList(Params::AcsTable(), Settings(), attributes);
}

std::string CACSTravel::GetParamsText() const {
    const ProcessSettings& s = Settings();
    std::ostringstream t;
    t << GetName() << ": " << Params::AcsLocEvapFactor.Key << " = " << s.AcsLocEvapFactor << ", "
      << Params::AcsRndSelTrsh.Key << " = " << s.AcsRndSelTrsh << ", " << Params::AcsPherSource.Key << " = "
      << SourceName(s.AcsPherSource) << "\n";
    return t.str();
}

void CACSTravel::ReadParams(const AttrList& a) {
    Params::ReadList(Params::AcsTable(), a);
}

std::string CACSTravel::GetStatusText() const {
    std::ostringstream t;
    t << std::setprecision(4) << "Local Evap. " << Settings().AcsLocEvapFactor << ", q0 = " << Settings().AcsRndSelTrsh
      << "\n";
    return t.str();
}
