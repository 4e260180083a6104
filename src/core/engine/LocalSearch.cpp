#include "engine/LocalSearch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include "engine/AsymmetricTwoOpt.h"
#include "engine/CColony.h"
#include "engine/NeighbourLists.h"
#include "engine/ProcessSettings.h"
#include "engine/WorkerPool.h"

namespace {

/** The distances of a graph as a square table, kept per thread while its edges stay the same. */
struct DenseDist {
    uint64_t Stamp = 0;
    int32_t N = 0;
    bool Symmetric = false;
    std::vector<double> D;

    double operator()(int32_t u, int32_t v) const {
        return D[static_cast<size_t>(u) * static_cast<size_t>(N) + static_cast<size_t>(v)];
    }

    static const DenseDist& For(const CColonyGraph& g) {
        thread_local DenseDist cache;
        if (cache.Stamp != g.Topology().Stamp || cache.N != g.VertexCount() || cache.D.empty()) {
            const int32_t n = g.VertexCount();
            cache.N = n;
            cache.D.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
            bool complete = true;
            for (int32_t u = 0; u < n && complete; ++u) {
                for (int32_t v = 0; v < n; ++v) {
                    if (u != v) {
                        const int32_t e = g.FindEdge(u, v);
                        complete = complete && e >= 0;
                        cache.D[static_cast<size_t>(u) * static_cast<size_t>(n) + static_cast<size_t>(v)] =
                            e >= 0 ? g.Dist(e) : 0.0;
                    }
                }
            }
            bool symmetric = complete;
            for (int32_t u = 0; u < n && symmetric; ++u) {
                for (int32_t v = u + 1; v < n; ++v) {
                    if (!(cache(u, v) == cache(v, u))) {
                        symmetric = false;
                        break;
                    }
                }
            }
            cache.Symmetric = symmetric;
            cache.Stamp = g.Topology().Stamp;
        }
        return cache;
    }
};

using Edge = std::array<int32_t, 2>;

/** The search on one tour. */
class Search {
public:
    Search(std::vector<int32_t>& tour, const DenseDist& d, const NeighbourLists& nl, double eps)
        : m_tour(tour), m_d(d), m_nl(nl), m_eps(eps), m_n(static_cast<int32_t>(tour.size())) {
        m_pos.assign(static_cast<size_t>(m_n), 0);
        for (int32_t i = 0; i < m_n; ++i) {
            m_pos[static_cast<size_t>(tour[static_cast<size_t>(i)])] = i;
        }
        m_dlb.assign(static_cast<size_t>(m_n), 0);
    }

    bool Run(int32_t kind) {
        bool changed = false;
        // Every move gains more than eps, so the search ends; the cap only guards against a fault.
        int64_t budget = 1000LL * m_n + 1000;
        bool progress = true;
        while (progress && budget > 0) {
            progress = false;
            for (int32_t a = 0; a < m_n && budget > 0; ++a) {
                if (m_dlb[static_cast<size_t>(a)] != 0) {
                    continue;
                }
                const bool moved = Sequential(a, kind == LS_3OPT) || (kind == LS_25OPT && Insertion(a));
                if (moved) {
                    progress = changed = true;
                    --budget;
                } else {
                    m_dlb[static_cast<size_t>(a)] = 1;
                }
            }
        }
        return changed;
    }

private:
    int32_t Succ(int32_t c) const {
        const int32_t p = m_pos[static_cast<size_t>(c)] + 1;
        return m_tour[static_cast<size_t>(p == m_n ? 0 : p)];
    }
    int32_t Pred(int32_t c) const {
        const int32_t p = m_pos[static_cast<size_t>(c)];
        return m_tour[static_cast<size_t>(p == 0 ? m_n - 1 : p - 1)];
    }

    /** Replaces the removed edges by the added ones when the result is one tour through every
     *  city; clears the don't-look bits of their ends. */
    template <size_t R> bool Reconnect(const std::array<Edge, R>& removed, const std::array<Edge, R>& added) {
        std::vector<std::array<int32_t, 2>>& adj = m_adj;
        adj.resize(static_cast<size_t>(m_n));
        for (int32_t i = 0; i < m_n; ++i) {
            const int32_t c = m_tour[static_cast<size_t>(i)];
            adj[static_cast<size_t>(c)] = {Pred(c), Succ(c)};
        }
        auto drop = [&adj](int32_t u, int32_t v) {
            auto& a = adj[static_cast<size_t>(u)];
            if (a[0] == v) {
                a[0] = -1;
            } else if (a[1] == v) {
                a[1] = -1;
            } else {
                return false;
            }
            return true;
        };
        auto link = [&adj](int32_t u, int32_t v) {
            auto& a = adj[static_cast<size_t>(u)];
            if (a[0] == -1) {
                a[0] = v;
            } else if (a[1] == -1) {
                a[1] = v;
            } else {
                return false;
            }
            return true;
        };
        for (const Edge& e : removed) {
            if (!drop(e[0], e[1]) || !drop(e[1], e[0])) {
                return false;
            }
        }
        for (const Edge& e : added) {
            if (e[0] == e[1] || !link(e[0], e[1]) || !link(e[1], e[0])) {
                return false;
            }
        }
        // Walk the new edges: one cycle through all cities, or no move.
        std::vector<int32_t>& next = m_next;
        next.clear();
        std::vector<uint8_t>& seen = m_seen;
        seen.assign(static_cast<size_t>(m_n), 0);
        const int32_t start = m_tour[0];
        int32_t prev = -1;
        int32_t cur = start;
        for (int32_t i = 0; i < m_n; ++i) {
            if (cur < 0 || seen[static_cast<size_t>(cur)] != 0) {
                return false;
            }
            seen[static_cast<size_t>(cur)] = 1;
            next.push_back(cur);
            const auto& a = adj[static_cast<size_t>(cur)];
            const int32_t nxt = a[0] != prev ? a[0] : a[1];
            prev = cur;
            cur = nxt;
        }
        if (cur != start) {
            return false;
        }
        m_tour = next;
        for (int32_t i = 0; i < m_n; ++i) {
            m_pos[static_cast<size_t>(m_tour[static_cast<size_t>(i)])] = i;
        }
        for (size_t i = 0; i < R; ++i) {
            for (const int32_t c : {removed[i][0], removed[i][1], added[i][0], added[i][1]}) {
                m_dlb[static_cast<size_t>(c)] = 0;
            }
        }
        return true;
    }

    // The tour walked forward (dir 0) or backward (dir 1).
    int32_t Next(int32_t c, int32_t dir) const {
        return dir == 0 ? Succ(c) : Pred(c);
    }
    int32_t Prev(int32_t c, int32_t dir) const {
        return dir == 0 ? Pred(c) : Succ(c);
    }
    /** Steps from x to y walking in direction dir. */
    int32_t Ahead(int32_t x, int32_t y, int32_t dir) const {
        const int32_t px = m_pos[static_cast<size_t>(x)];
        const int32_t py = m_pos[static_cast<size_t>(y)];
        const int32_t steps = dir == 0 ? py - px : px - py;
        return steps < 0 ? steps + m_n : steps;
    }

    /** 2-opt moves from a, and with depth3 the sequential 3-opt moves: remove (a,b), add (a,c),
     *  remove (c,d), then either close with (b,d) or add (d,e), remove (e,f) and close with (f,b);
     *  each added edge must keep the partial gain above eps. */
    bool Sequential(int32_t a, bool depth3) {
        const int32_t* list = m_nl.Of(a);
        const int32_t size = m_nl.Size(a);
        for (int32_t dir = 0; dir < 2; ++dir) {
            const int32_t b = Next(a, dir);
            const double g0 = m_d(a, b);
            for (int32_t i = 0; i < size; ++i) {
                const int32_t c = list[i];
                const double g1 = g0 - m_d(a, c);
                if (!(g1 > m_eps)) {
                    break;
                }
                if (c == b) {
                    continue;
                }
                for (int32_t side = 0; side < 2; ++side) {
                    // side 0: d follows c as b follows a, so (b, d) closes a 2-opt move.
                    const int32_t d = side == 0 ? Next(c, dir) : Prev(c, dir);
                    if (d == a) {
                        continue;
                    }
                    const double g1b = g1 + m_d(c, d);
                    if (side == 0 && g1b - m_d(b, d) > m_eps &&
                        Reconnect<2>({Edge{a, b}, Edge{c, d}}, {Edge{a, c}, Edge{b, d}})) {
                        return true;
                    }
                    if (depth3 && Third(a, b, c, d, g1b, dir, side)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    /** The third exchange. side 0: a b..c d..a with (a,b), (c,d) removed and (a,c) added leaves the
     *  path b..c a..d, closed by removing the edge after e on it. side 1: a b..d c..a leaves the
     *  path b..d and the cycle c..a, joined by removing either edge of e on the cycle. */
    bool Third(int32_t a, int32_t b, int32_t c, int32_t d, double g1b, int32_t dir, int32_t side) {
        const int32_t* list = m_nl.Of(d);
        const int32_t size = m_nl.Size(d);
        for (int32_t i = 0; i < size; ++i) {
            const int32_t e = list[i];
            const double g2 = g1b - m_d(d, e);
            if (!(g2 > m_eps)) {
                break;
            }
            if (e == c || e == d) {
                continue;
            }
            std::array<int32_t, 2> fs{-1, -1};
            if (side == 0) {
                if (Ahead(b, e, dir) < Ahead(b, c, dir)) {
                    fs[0] = Next(e, dir);
                } else if (Ahead(d, e, dir) <= Ahead(d, a, dir)) {
                    fs[0] = Prev(e, dir);
                }
            } else if (Ahead(c, e, dir) <= Ahead(c, a, dir)) {
                fs[0] = e != a ? Next(e, dir) : -1;
                fs[1] = Prev(e, dir);
            }
            for (const int32_t f : fs) {
                if (f < 0 || f == b) {
                    continue;
                }
                if (g2 + m_d(e, f) - m_d(f, b) > m_eps &&
                    Reconnect<3>({Edge{a, b}, Edge{c, d}, Edge{e, f}}, {Edge{a, c}, Edge{d, e}, Edge{f, b}})) {
                    return true;
                }
            }
        }
        return false;
    }

    /** Moves a between a neighbour c and one of c's tour neighbours x. */
    bool Insertion(int32_t a) {
        const int32_t p = Pred(a);
        const int32_t s = Succ(a);
        if (p == s) {
            return false;
        }
        const double g = m_d(p, a) + m_d(a, s) - m_d(p, s);
        if (!(g > m_eps)) {
            return false;
        }
        const int32_t* list = m_nl.Of(a);
        for (int32_t i = 0, size = m_nl.Size(a); i < size; ++i) {
            const int32_t c = list[i];
            for (const int32_t x : {Succ(c), Pred(c)}) {
                if (c == a || x == a || (c == p && x == s) || (c == s && x == p)) {
                    continue;
                }
                const double cost = m_d(c, a) + m_d(a, x) - m_d(c, x);
                if (g - cost > m_eps &&
                    Reconnect<3>({Edge{p, a}, Edge{a, s}, Edge{c, x}}, {Edge{p, s}, Edge{c, a}, Edge{a, x}})) {
                    return true;
                }
            }
        }
        return false;
    }

    std::vector<int32_t>& m_tour;
    const DenseDist& m_d;
    const NeighbourLists& m_nl;
    double m_eps;
    int32_t m_n;
    std::vector<int32_t> m_pos;
    std::vector<uint8_t> m_dlb;
    std::vector<std::array<int32_t, 2>> m_adj;
    std::vector<int32_t> m_next;
    std::vector<uint8_t> m_seen;
};

double TourLength(const std::vector<int32_t>& tour, const DenseDist& d) {
    double sum = 0.0;
    for (size_t i = 0; i < tour.size(); ++i) {
        sum += d(tour[i], tour[(i + 1) % tour.size()]);
    }
    return sum;
}

} // namespace

const char* LocalSearchName(int32_t kind) {
    switch (kind) {
    case LS_NONE:
        return "none";
    case LS_2OPT:
        return "2-opt";
    case LS_25OPT:
        return "2.5-opt";
    case LS_3OPT:
        return "3-opt";
    default:
        return "";
    }
}

int32_t LocalSearchFromName(const std::string& text) {
    for (int32_t kind = LS_NONE; kind <= LS_3OPT; ++kind) {
        if (text == LocalSearchName(kind)) {
            return kind;
        }
    }
    return -1;
}

double CLocalSearch::Epsilon(double length, int32_t n) {
    // Far above the rounding of a gain of six distances, far below any real improvement.
    return 1e-9 * length / static_cast<double>(std::max(n, 1));
}

bool CLocalSearch::SymmetricDistances(const CColonyGraph& graph) {
    return DenseDist::For(graph).Symmetric;
}

namespace {

/** True when the kind runs on distances d (2-opt also on distances that differ by direction). */
bool Runs(const DenseDist& d, int32_t kind) {
    return d.Symmetric || kind == LS_2OPT;
}

/** Improves tour with distances and lists built beforehand (nl, null when the kind cannot run on
 *  d: then it throws as Improve does). Reads only d and nl. */
bool ImproveTour(std::vector<int32_t>& tour, int32_t kind, const DenseDist& d, const NeighbourLists* nl) {
    if (kind == LS_NONE || tour.size() < 5) {
        return false;
    }
    if (!d.Symmetric && kind != LS_2OPT) {
        throw std::invalid_argument(std::string("Local search: ") + LocalSearchName(kind) +
                                    " needs an instance whose distances are the same both ways");
    }
    const double eps = CLocalSearch::Epsilon(TourLength(tour, d), static_cast<int32_t>(tour.size()));
    if (!d.Symmetric) {
        return AsymmetricTwoOpt(tour, d.D.data(), *nl, eps);
    }
    Search search(tour, d, *nl, eps);
    return search.Run(kind);
}

/** ImproveAnt with the distances and lists of the ant's graph built beforehand; writes only ant. */
void ImproveAntWith(CAnt& ant, int32_t kind, const DenseDist& d, const NeighbourLists* nl) {
    CColonyGraph& g = ant.Graph;
    const int32_t n = g.VertexCount();
    CAntPath& path = ant.Travel_Path;
    if (kind == LS_NONE || path.size() != static_cast<size_t>(n) + 1) {
        return;
    }
    std::vector<int32_t> tour(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        tour[static_cast<size_t>(i)] = path.Id(static_cast<size_t>(i));
    }
    if (!ImproveTour(tour, kind, d, nl)) {
        return;
    }
    // Walk from the ant's start city, as its tour did.
    const auto start = std::find(tour.begin(), tour.end(), ant.StartCity);
    if (start == tour.end()) {
        return;
    }
    std::rotate(tour.begin(), start, tour.end());
    tour.push_back(ant.StartCity);
    std::vector<int32_t> edges(static_cast<size_t>(n));
    double length = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t e = g.FindEdge(tour[static_cast<size_t>(i)], tour[static_cast<size_t>(i) + 1]);
        if (e < 0) {
            return;
        }
        edges[static_cast<size_t>(i)] = e;
        length += g.Dist(e);
    }
    if (!(length < ant.TravelLength)) {
        return; // rounding of the sums: never a longer tour
    }
    for (size_t i = 1; i < path.size(); ++i) {
        const int32_t e = g.FindEdge(path.Id(i - 1), path.Id(i));
        if (e >= 0) {
            g.SetTraveled(e, false);
        }
    }
    path.clear();
    for (size_t i = 0; i < tour.size(); ++i) {
        path.PushVertex(g, tour[i]);
        if (i < edges.size()) {
            g.SetTraveled(edges[i], true);
        }
    }
    ant.TravelLength = length;
    ant.CurrCity = ant.StartCity;
}

std::atomic<int32_t> g_threads{0}; // 0: the default

/** The pool of the colony's local search, made on first use with more than one thread and joined
 *  at exit. A child forked from a process with a pool has none of its threads: it makes its own. */
struct PoolHolder {
    std::mutex Lock;
    std::unique_ptr<WorkerPool> Pool;
    pid_t Owner = 0;

    PoolHolder() = default;
    PoolHolder(const PoolHolder&) = delete;
    PoolHolder& operator=(const PoolHolder&) = delete;
    ~PoolHolder() {
        if (Owner != getpid()) {
            (void)Pool.release(); // its threads live in another process
        }
    }
};

PoolHolder& Holder() {
    static PoolHolder holder;
    return holder;
}

} // namespace

void SetLocalSearchThreads(int32_t threads) {
    g_threads = std::max(threads, 0);
}

int32_t LocalSearchThreads() {
    const int32_t set = g_threads;
    if (set > 0) {
        return set;
    }
    const auto hardware = static_cast<int32_t>(std::thread::hardware_concurrency());
    return std::clamp(hardware, 1, kAntsNumber);
}

int32_t LocalSearchPoolThreads() {
    PoolHolder& holder = Holder();
    const std::lock_guard<std::mutex> guard(holder.Lock);
    return holder.Pool && holder.Owner == getpid() ? holder.Pool->Threads() : 0;
}

void StopLocalSearchThreads() {
    PoolHolder& holder = Holder();
    const std::lock_guard<std::mutex> guard(holder.Lock);
    if (holder.Owner != getpid()) {
        (void)holder.Pool.release();
    }
    holder.Pool.reset();
}

bool CLocalSearch::Improve(std::vector<int32_t>& tour, int32_t kind, const CColonyGraph& graph, int32_t k) {
    if (kind == LS_NONE || tour.size() < 5) {
        return false;
    }
    const DenseDist& d = DenseDist::For(graph);
    return ImproveTour(tour, kind, d, Runs(d, kind) ? &NeighbourLists::For(graph, k) : nullptr);
}

void CLocalSearch::ImproveAnt(CAnt& ant, int32_t kind, int32_t k) {
    const CColonyGraph& g = ant.Graph;
    if (kind == LS_NONE || ant.Travel_Path.size() != static_cast<size_t>(g.VertexCount()) + 1 || g.VertexCount() < 5) {
        return;
    }
    const DenseDist& d = DenseDist::For(g);
    ImproveAntWith(ant, kind, d, Runs(d, kind) ? &NeighbourLists::For(g, k) : nullptr);
}

void CLocalSearch::ImproveColony(CColony& colony) {
    const ProcessSettings& s = Settings();
    if (s.LocalSearch == LS_NONE) {
        return;
    }
    const int32_t threads = std::min(LocalSearchThreads(), kAntsNumber);
    // The ants share one set of distances and lists, built here on the caller's thread.
    const uint64_t stamp = colony.Ant(0).Graph.Topology().Stamp;
    bool shared = threads > 1;
    for (int32_t i = 1; i < kAntsNumber && shared; ++i) {
        shared = colony.Ant(i).Graph.Topology().Stamp == stamp;
    }
    if (!shared) {
        for (int32_t i = 0; i < kAntsNumber; ++i) {
            ImproveAnt(colony.Ant(i), s.LocalSearch, s.LsNeighbours);
        }
        return;
    }
    const CColonyGraph& g = colony.Ant(0).Graph;
    const DenseDist& d = DenseDist::For(g);
    const NeighbourLists* nl = Runs(d, s.LocalSearch) ? &NeighbourLists::For(g, s.LsNeighbours) : nullptr;
    const int32_t kind = s.LocalSearch;
    PoolHolder& holder = Holder();
    const std::lock_guard<std::mutex> guard(holder.Lock);
    if (!holder.Pool || holder.Owner != getpid() || holder.Pool->Threads() != threads) {
        if (holder.Owner != getpid()) {
            (void)holder.Pool.release();
        }
        holder.Pool.reset();
        holder.Pool = std::make_unique<WorkerPool>(threads - 1);
        holder.Owner = getpid();
    }
    holder.Pool->Run(kAntsNumber, [&colony, kind, &d, nl](int32_t i) { ImproveAntWith(colony.Ant(i), kind, d, nl); });
}
