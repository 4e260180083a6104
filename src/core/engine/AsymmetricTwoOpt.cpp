#include "engine/AsymmetricTwoOpt.h"

#include <algorithm>

#include "engine/NeighbourLists.h"

namespace {

class Search {
public:
    Search(std::vector<int32_t>& tour, const double* dist, const NeighbourLists& lists, double eps)
        : m_t(tour), m_dist(dist), m_lists(lists), m_eps(eps), m_n(static_cast<int32_t>(tour.size())) {
        m_pos.assign(static_cast<size_t>(m_n), 0);
        m_fwd.assign(static_cast<size_t>(m_n) + 1, 0.0);
        m_back.assign(static_cast<size_t>(m_n) + 1, 0.0);
        m_dlb.assign(static_cast<size_t>(m_n), 0);
        Index();
    }

    bool Run() {
        bool changed = false;
        // Every move gains more than eps, so the search ends; the cap only guards against a fault.
        int64_t budget = 1000LL * m_n + 1000;
        // A reversal reprices every move whose path runs over it, not only those of the cities it
        // touched: the don't-look bits steer the search, and a last round with all of them clear
        // and no move found is what makes the tour a local optimum.
        bool round = true;
        while (round && budget > 0) {
            round = false;
            std::fill(m_dlb.begin(), m_dlb.end(), uint8_t{0});
            bool progress = true;
            while (progress && budget > 0) {
                progress = false;
                for (int32_t a = 0; a < m_n && budget > 0; ++a) {
                    if (m_dlb[static_cast<size_t>(a)] != 0) {
                        continue;
                    }
                    if (TryFrom(a)) {
                        progress = round = changed = true;
                        --budget;
                    } else {
                        m_dlb[static_cast<size_t>(a)] = 1;
                    }
                }
            }
        }
        return changed;
    }

private:
    double D(int32_t u, int32_t v) const {
        return m_dist[static_cast<size_t>(u) * static_cast<size_t>(m_n) + static_cast<size_t>(v)];
    }
    int32_t At(int32_t p) const {
        return m_t[static_cast<size_t>(p % m_n)];
    }
    int32_t Pos(int32_t c) const {
        return m_pos[static_cast<size_t>(c)];
    }

    /** Positions, and the sums of the tour's edges walked forwards and backwards up to each position. */
    void Index() {
        for (int32_t i = 0; i < m_n; ++i) {
            m_pos[static_cast<size_t>(m_t[static_cast<size_t>(i)])] = i;
        }
        for (int32_t i = 0; i < m_n; ++i) {
            const int32_t u = At(i);
            const int32_t v = At(i + 1);
            m_fwd[static_cast<size_t>(i) + 1] = m_fwd[static_cast<size_t>(i)] + D(u, v);
            m_back[static_cast<size_t>(i) + 1] = m_back[static_cast<size_t>(i)] + D(v, u);
        }
    }

    /** The path from position p forwards to position q (cyclic), summed along sums. */
    double Path(const std::vector<double>& sums, int32_t p, int32_t q) const {
        const auto at = [&sums](int32_t i) { return sums[static_cast<size_t>(i)]; };
        return p <= q ? at(q) - at(p) : at(m_n) - at(p) + at(q);
    }

    bool TryFrom(int32_t a) {
        const int32_t i = Pos(a);
        const int32_t b = At(i + 1);
        const int32_t pb = (i + 1) % m_n;
        const double ab = D(a, b);
        const int32_t* list = m_lists.Of(a);
        for (int32_t k = 0, size = m_lists.Size(a); k < size; ++k) {
            const int32_t c = list[k];
            const int32_t j = Pos(c);
            const int32_t d = At(j + 1);
            if (c == b || d == a) {
                continue;
            }
            const double gain = ab + D(c, d) - D(a, c) - D(b, d) + Path(m_fwd, pb, j) - Path(m_back, pb, j);
            if (gain > m_eps) {
                Apply(pb, j);
                for (const int32_t x : {a, b, c, d}) {
                    m_dlb[static_cast<size_t>(x)] = 0;
                }
                return true;
            }
        }
        return false;
    }

    /** Reverses the cities at positions p..q (cyclic). */
    void Apply(int32_t p, int32_t q) {
        int32_t len = (q - p + m_n) % m_n + 1;
        for (int32_t x = p, y = q; len > 1; len -= 2) {
            std::swap(m_t[static_cast<size_t>(x)], m_t[static_cast<size_t>(y)]);
            x = x + 1 == m_n ? 0 : x + 1;
            y = y == 0 ? m_n - 1 : y - 1;
        }
        for (int32_t x = p;; x = x + 1 == m_n ? 0 : x + 1) {
            m_dlb[static_cast<size_t>(m_t[static_cast<size_t>(x)])] = 0;
            if (x == q) {
                break;
            }
        }
        Index();
    }

    std::vector<int32_t>& m_t;
    const double* m_dist;
    const NeighbourLists& m_lists;
    double m_eps;
    int32_t m_n;
    std::vector<int32_t> m_pos;
    std::vector<double> m_fwd;
    std::vector<double> m_back;
    std::vector<uint8_t> m_dlb;
};

} // namespace

bool AsymmetricTwoOpt(std::vector<int32_t>& tour, const double* dist, const NeighbourLists& lists, double eps) {
    if (tour.size() < 4) {
        return false;
    }
    Search search(tour, dist, lists, eps);
    return search.Run();
}
