#include "engine/LocalSearch.h"

#include "engine/RunContext.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/AsymmetricTwoOpt.h"
#include "engine/CColony.h"
#include "params/ChoiceNames.h"
#include "engine/NeighbourLists.h"
#include "params/ProcessSettings.h"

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

/** The neighbour lists of the search with the distance to each neighbour beside it, so that the
 *  inner loops read one row instead of the whole table; kept per thread like the lists. */
struct Neighbours {
    uint64_t Stamp = 0;
    int32_t K = -1;
    const NeighbourLists* Lists = nullptr;
    std::vector<double> D;

    const int32_t* Of(int32_t c) const {
        return Lists->Of(c);
    }
    int32_t Size(int32_t c) const {
        return Lists->Size(c);
    }
    const double* DistOf(int32_t c) const {
        return D.data() + static_cast<size_t>(c) * static_cast<size_t>(Lists->K());
    }

    /** Takes nl (which must outlive this) with the distances of d beside it. */
    void Fill(const NeighbourLists& nl, const CColonyGraph& g, const DenseDist& d, int32_t k) {
        const int32_t n = g.VertexCount();
        const auto kk = static_cast<size_t>(nl.K());
        D.assign(static_cast<size_t>(n) * kk, 0.0);
        for (int32_t c = 0; c < n; ++c) {
            const int32_t* list = nl.Of(c);
            for (int32_t i = 0; i < nl.Size(c); ++i) {
                D[static_cast<size_t>(c) * kk + static_cast<size_t>(i)] = d(c, list[i]);
            }
        }
        Lists = &nl;
        Stamp = g.Topology().Stamp;
        K = k;
    }

    static const Neighbours& For(const CColonyGraph& g, const DenseDist& d, int32_t k) {
        thread_local Neighbours cache;
        const NeighbourLists& nl = NeighbourLists::For(g, k);
        if (cache.Lists != &nl || cache.Stamp != g.Topology().Stamp || cache.K != k) {
            cache.Fill(nl, g, d, k);
        }
        return cache;
    }
};

/** Neighbour lists with their distances that own their lists: what the pool's workers read
 *  while the caller's per-thread lists serve the choice rule. */
struct OwnedNeighbours {
    NeighbourLists Lists;
    Neighbours View;

    OwnedNeighbours(const CColonyGraph& g, const DenseDist& d, int32_t k) : Lists(g, k) {
        View.Fill(Lists, g, d, k);
    }
    OwnedNeighbours(const OwnedNeighbours&) = delete;
    OwnedNeighbours& operator=(const OwnedNeighbours&) = delete;
};

using Edge = std::array<int32_t, 2>;

bool SameEdge(const Edge& x, int32_t u, int32_t v) {
    return (x[0] == u && x[1] == v) || (x[0] == v && x[1] == u);
}

/** The search on one tour, kept as an array of cities and the position of each city. */
class Search {
public:
    Search(std::vector<int32_t>& tour, const DenseDist& d, const Neighbours& nl, double eps)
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
    int32_t Pos(int32_t c) const {
        return m_pos[static_cast<size_t>(c)];
    }
    int32_t At(int32_t p) const {
        return m_tour[static_cast<size_t>(p)];
    }
    int32_t Succ(int32_t c) const {
        const int32_t p = Pos(c) + 1;
        return At(p == m_n ? 0 : p);
    }
    int32_t Pred(int32_t c) const {
        const int32_t p = Pos(c);
        return At(p == 0 ? m_n - 1 : p - 1);
    }

    /** Reverses the cities at positions i, i+1, ..., j (around the end); when that is more than
     *  half the tour, the others instead, which gives the same cycle walked the other way. */
    void ReversePath(int32_t i, int32_t j) {
        int32_t len = j - i;
        len = (len < 0 ? len + m_n : len) + 1;
        if (2 * len > m_n) {
            const int32_t from = j + 1 == m_n ? 0 : j + 1;
            j = i == 0 ? m_n - 1 : i - 1;
            i = from;
            len = m_n - len;
        }
        int32_t* t = m_tour.data();
        int32_t* pos = m_pos.data();
        for (int32_t k = len / 2; k > 0; --k) {
            const int32_t ci = t[i];
            const int32_t cj = t[j];
            t[i] = cj;
            pos[cj] = i;
            t[j] = ci;
            pos[ci] = j;
            i = i + 1 == m_n ? 0 : i + 1;
            j = j == 0 ? m_n - 1 : j - 1;
        }
    }

    /** The 2-opt move on tour edges (x1,x2) and (y1,y2), met in this order walking one way round:
     *  they become (x1,y1) and (x2,y2) by reversing the path x2..y1 (y2 is implied). */
    void Move(int32_t x1, int32_t x2, int32_t y1) {
        if (Succ(x1) == x2) {
            ReversePath(Pos(x2), Pos(y1));
        } else {
            ReversePath(Pos(y1), Pos(x2));
        }
    }

    /** Replaces the removed tour edges by the added ones when the result is one tour through every
     *  city, as at most three reversals; clears the don't-look bits of their ends. */
    template <size_t R> bool Reconnect(const std::array<Edge, R>& removed, const std::array<Edge, R>& added) {
        // An edge both removed and added stays: what is left is a 2-opt or a pure 3-opt move.
        std::array<Edge, 3> rem{};
        std::array<Edge, 3> add{};
        size_t k = 0;
        for (const Edge& r : removed) {
            bool kept = false;
            for (const Edge& x : added) {
                kept = kept || SameEdge(x, r[0], r[1]);
            }
            if (!kept) {
                rem[k++] = r;
            }
        }
        size_t m = 0;
        for (const Edge& x : added) {
            if (x[0] == x[1]) {
                return false;
            }
            bool kept = false;
            for (const Edge& r : removed) {
                kept = kept || SameEdge(r, x[0], x[1]);
            }
            if (!kept) {
                add[m++] = x;
            }
        }
        if (k != m || k < 2) {
            return false;
        }
        // Each removed edge as (u, v) with v after u, in the order of u along the tour.
        std::array<int32_t, 3> u{};
        std::array<int32_t, 3> v{};
        for (size_t i = 0; i < k; ++i) {
            if (Succ(rem[i][0]) == rem[i][1]) {
                u[i] = rem[i][0];
                v[i] = rem[i][1];
            } else if (Succ(rem[i][1]) == rem[i][0]) {
                u[i] = rem[i][1];
                v[i] = rem[i][0];
            } else {
                return false;
            }
        }
        for (size_t i = 1; i < k; ++i) {
            for (size_t j = i; j > 0 && Pos(u[j]) < Pos(u[j - 1]); --j) {
                std::swap(u[j], u[j - 1]);
                std::swap(v[j], v[j - 1]);
            }
        }
        for (size_t i = 1; i < k; ++i) {
            if (u[i] == u[i - 1]) {
                return false;
            }
        }
        auto has = [&add, m](int32_t p, int32_t q) {
            for (size_t i = 0; i < m; ++i) {
                if (SameEdge(add[i], p, q)) {
                    return true;
                }
            }
            return false;
        };
        if (k == 2) {
            if (!has(u[0], u[1]) || !has(v[0], v[1])) {
                return false; // two cycles
            }
            Move(u[0], v[0], u[1]);
        } else {
            // The tour is u0 v0..u1 v1..u2 v2..u0: segments S0 = v0..u1, S1 = v1..u2, S2 = v2..u0.
            if (has(u[1], v[2]) && has(u[0], v[1]) && has(u[2], v[0])) {
                // S0 S2 S1: the segments swapped, as three reversals that leave the longest alone.
                auto length = [this](int32_t from, int32_t to) {
                    const int32_t l = Pos(to) - Pos(from);
                    return (l < 0 ? l + m_n : l) + 1;
                };
                const std::array<int32_t, 3> len{length(v[0], u[1]), length(v[1], u[2]), length(v[2], u[0])};
                const size_t r = len[0] >= len[1] && len[0] >= len[2] ? 0 : (len[1] >= len[2] ? 1 : 2);
                std::rotate(u.begin(), u.begin() + static_cast<std::ptrdiff_t>(r), u.end());
                std::rotate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(r), v.end());
                Move(u[1], v[1], u[0]);
                Move(u[1], u[0], v[2]);
                Move(u[0], u[2], v[1]);
            } else if (has(v[1], v[0]) && has(u[0], u[2]) && has(u[1], v[2])) {
                // S0 and S2 reversed in place.
                Move(u[0], v[0], u[1]);
                Move(u[2], v[2], u[0]);
            } else if (has(u[0], u[1]) && has(v[0], u[2]) && has(v[1], v[2])) {
                // S0 and S1 reversed in place.
                Move(u[0], v[0], u[1]);
                Move(v[0], v[1], u[2]);
            } else if (has(u[1], u[2]) && has(v[1], u[0]) && has(v[2], v[0])) {
                // S1 and S2 reversed in place.
                Move(u[1], v[1], u[2]);
                Move(v[1], v[2], u[0]);
            } else {
                return false; // not one tour
            }
        }
        for (size_t i = 0; i < m; ++i) {
            if (Succ(add[i][0]) != add[i][1] && Pred(add[i][0]) != add[i][1]) {
                throw std::logic_error("Local search: a move did not give the tour it was meant to");
            }
        }
        for (size_t i = 0; i < R; ++i) {
            for (const int32_t c : {removed[i][0], removed[i][1], added[i][0], added[i][1]}) {
                m_dlb[static_cast<size_t>(c)] = 0;
            }
        }
        return true;
    }

    // The tour walked forward (Dir 0) or backward (Dir 1).
    template <int Dir> int32_t Next(int32_t c) const {
        return Dir == 0 ? Succ(c) : Pred(c);
    }
    template <int Dir> int32_t Prev(int32_t c) const {
        return Dir == 0 ? Pred(c) : Succ(c);
    }
    /** Steps from position px to position py walking in direction Dir. */
    template <int Dir> int32_t Steps(int32_t px, int32_t py) const {
        const int32_t steps = Dir == 0 ? py - px : px - py;
        return steps < 0 ? steps + m_n : steps;
    }

    /** 2-opt moves from a, and with depth3 the sequential 3-opt moves: remove (a,b), add (a,c),
     *  remove (c,d), then either close with (b,d) or add (d,e), remove (e,f) and close with (f,b);
     *  each added edge must keep the partial gain above eps. */
    bool Sequential(int32_t a, bool depth3) {
        return SequentialFrom<0>(a, depth3) || SequentialFrom<1>(a, depth3);
    }

    template <int Dir> bool SequentialFrom(int32_t a, bool depth3) {
        const int32_t* list = m_nl.Of(a);
        const double* dist = m_nl.DistOf(a);
        const int32_t size = m_nl.Size(a);
        const int32_t b = Next<Dir>(a);
        const double g0 = m_d(a, b);
        for (int32_t i = 0; i < size; ++i) {
            const int32_t c = list[i];
            const double g1 = g0 - dist[i];
            if (!(g1 > m_eps)) {
                break;
            }
            if (c == b) {
                continue;
            }
            // side 0: d follows c as b follows a, so (b, d) closes a 2-opt move.
            const int32_t d0 = Next<Dir>(c);
            if (d0 != a) {
                const double g1b = g1 + m_d(c, d0);
                if (g1b - m_d(b, d0) > m_eps && Reconnect<2>({Edge{a, b}, Edge{c, d0}}, {Edge{a, c}, Edge{b, d0}})) {
                    return true;
                }
                if (depth3 && ThirdAfter<Dir>(a, b, c, d0, g1b)) {
                    return true;
                }
            }
            const int32_t d1 = Prev<Dir>(c);
            if (depth3 && d1 != a && ThirdBefore<Dir>(a, b, c, d1, g1 + m_d(c, d1))) {
                return true;
            }
        }
        return false;
    }

    /** The third exchange, d after c: a b..c d..a with (a,b), (c,d) removed and (a,c) added leaves
     *  the path b..c a..d, closed by removing the edge after e on it. */
    template <int Dir> bool ThirdAfter(int32_t a, int32_t b, int32_t c, int32_t d, double g1b) {
        const int32_t* list = m_nl.Of(d);
        const double* dist = m_nl.DistOf(d);
        const int32_t size = m_nl.Size(d);
        const int32_t pb = Pos(b);
        const int32_t pd = Pos(d);
        const int32_t bc = Steps<Dir>(pb, Pos(c));
        const int32_t da = Steps<Dir>(pd, Pos(a));
        for (int32_t i = 0; i < size; ++i) {
            const int32_t e = list[i];
            const double g2 = g1b - dist[i];
            if (!(g2 > m_eps)) {
                break;
            }
            if (e == c || e == d) {
                continue;
            }
            const int32_t pe = Pos(e);
            int32_t f = -1;
            if (Steps<Dir>(pb, pe) < bc) {
                f = Next<Dir>(e);
            } else if (Steps<Dir>(pd, pe) <= da) {
                f = Prev<Dir>(e);
            }
            if (f >= 0 && f != b && g2 + m_d(e, f) - m_d(f, b) > m_eps &&
                Reconnect<3>({Edge{a, b}, Edge{c, d}, Edge{e, f}}, {Edge{a, c}, Edge{d, e}, Edge{f, b}})) {
                return true;
            }
        }
        return false;
    }

    /** The third exchange, d before c: a b..d c..a leaves the path b..d and the cycle c..a, joined
     *  by removing either edge of e on the cycle. */
    template <int Dir> bool ThirdBefore(int32_t a, int32_t b, int32_t c, int32_t d, double g1b) {
        const int32_t* list = m_nl.Of(d);
        const double* dist = m_nl.DistOf(d);
        const int32_t size = m_nl.Size(d);
        const int32_t pc = Pos(c);
        const int32_t ca = Steps<Dir>(pc, Pos(a));
        for (int32_t i = 0; i < size; ++i) {
            const int32_t e = list[i];
            const double g2 = g1b - dist[i];
            if (!(g2 > m_eps)) {
                break;
            }
            if (e == c || e == d || Steps<Dir>(pc, Pos(e)) > ca) {
                continue;
            }
            for (const int32_t f : {e != a ? Next<Dir>(e) : -1, Prev<Dir>(e)}) {
                if (f >= 0 && f != b && g2 + m_d(e, f) - m_d(f, b) > m_eps &&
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
        const double* dist = m_nl.DistOf(a);
        for (int32_t i = 0, size = m_nl.Size(a); i < size; ++i) {
            const int32_t c = list[i];
            for (const int32_t x : {Succ(c), Pred(c)}) {
                if (c == a || x == a || (c == p && x == s) || (c == s && x == p)) {
                    continue;
                }
                const double cost = dist[i] + m_d(a, x) - m_d(c, x);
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
    const Neighbours& m_nl;
    double m_eps;
    int32_t m_n;
    std::vector<int32_t> m_pos;
    std::vector<uint8_t> m_dlb;
};

double TourLength(const std::vector<int32_t>& tour, const DenseDist& d) {
    double sum = 0.0;
    for (size_t i = 0; i < tour.size(); ++i) {
        sum += d(tour[i], tour[(i + 1) % tour.size()]);
    }
    return sum;
}

} // namespace

namespace {} // namespace

const char* LocalSearchName(int32_t kind) {
    return ChoiceNames::LocalSearch(kind);
}

int32_t LocalSearchFromName(const std::string& text) {
    return ChoiceNames::LocalSearchFrom(text);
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
bool ImproveTour(std::vector<int32_t>& tour, int32_t kind, const DenseDist& d, const Neighbours* nl) {
    if (kind == LS_NONE || tour.size() < 5) {
        return false;
    }
    if (!d.Symmetric && kind != LS_2OPT) {
        throw std::invalid_argument(std::string("Local search: ") + LocalSearchName(kind) +
                                    " needs an instance whose distances are the same both ways");
    }
    const double eps = CLocalSearch::Epsilon(TourLength(tour, d), static_cast<int32_t>(tour.size()));
    if (!d.Symmetric) {
        return AsymmetricTwoOpt(tour, d.D.data(), *nl->Lists, eps);
    }
    Search search(tour, d, *nl, eps);
    return search.Run(kind);
}

/** ImproveAnt with the distances and lists of the ant's graph built beforehand; writes only ant. */
void ImproveAntWith(CAnt& ant, int32_t kind, const DenseDist& d, const Neighbours* nl) {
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

} // namespace

bool CLocalSearch::Improve(std::vector<int32_t>& tour, int32_t kind, const CColonyGraph& graph, int32_t k) {
    if (kind == LS_NONE || tour.size() < 5) {
        return false;
    }
    const DenseDist& d = DenseDist::For(graph);
    return ImproveTour(tour, kind, d, Runs(d, kind) ? &Neighbours::For(graph, d, k) : nullptr);
}

void CLocalSearch::ImproveAnt(CAnt& ant, int32_t kind, int32_t k) {
    const CColonyGraph& g = ant.Graph;
    if (kind == LS_NONE || ant.Travel_Path.size() != static_cast<size_t>(g.VertexCount()) + 1 || g.VertexCount() < 5) {
        return;
    }
    const DenseDist& d = DenseDist::For(g);
    ImproveAntWith(ant, kind, d, Runs(d, kind) ? &Neighbours::For(g, d, k) : nullptr);
}

void CLocalSearch::ImproveColony(CColony& colony) {
    const ProcessSettings& s = colony.Context->Settings;
    if (s.LocalSearch == LS_NONE) {
        return;
    }
    const uint64_t stamp = colony.Ant(0).Graph.Topology().Stamp;
    bool shared = true;
    for (int32_t i = 1; i < kAntsNumber && shared; ++i) {
        shared = colony.Ant(i).Graph.Topology().Stamp == stamp;
    }
    if (!shared) {
        // Ants on graphs of their own (only a damaged or hand-made colony): each with its own tables.
        for (int32_t i = 0; i < kAntsNumber; ++i) {
            ImproveAnt(colony.Ant(i), s.LocalSearch, s.LsNeighbours);
        }
        return;
    }
    const CColonyLocalSearch search(colony.Ant(0).Graph, *colony.Context);
    colony.Context->Threads.RunForEachAnt(colony.Ant(0).Graph.VertexCount(),
                                          [&colony, &search](int32_t i) { search.Improve(colony.Ant(i)); });
}

struct CColonyLocalSearch::Tables {
    int32_t Kind = LS_NONE;
    const DenseDist* Dist = nullptr;
    std::shared_ptr<const OwnedNeighbours> Lists; // null when the kind cannot run on these distances
};

CColonyLocalSearch::CColonyLocalSearch(const CColonyGraph& graph, RunContext& context)
    : m_t(std::make_unique<Tables>()) {
    const ProcessSettings& s = context.Settings;
    m_t->Kind = s.LocalSearch;
    if (m_t->Kind == LS_NONE) {
        return;
    }
    const DenseDist& d = DenseDist::For(graph);
    m_t->Dist = &d;
    if (Runs(d, m_t->Kind)) {
        // The search's lists with their distances, owned by the context rather than per thread, for
        // the workers of a colony's epoch: the caller's own per-thread lists serve the choice rule.
        const int32_t k = s.LsNeighbours;
        m_t->Lists = context.Caches.Get<OwnedNeighbours>(RunCaches::SearchNeighbours, graph.Topology().Stamp, k, [&] {
            return std::make_shared<const OwnedNeighbours>(graph, d, k);
        });
    }
}

CColonyLocalSearch::~CColonyLocalSearch() = default;

void CColonyLocalSearch::Improve(CAnt& ant) const {
    if (m_t->Kind == LS_NONE || ant.Graph.VertexCount() < 5) {
        return;
    }
    ImproveAntWith(ant, m_t->Kind, *m_t->Dist, m_t->Lists ? &m_t->Lists->View : nullptr);
}
