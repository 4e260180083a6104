/*
 * Turns the out-edges of one source city into a table of transition probabilities and picks the
 * extreme edges by length, pheromone and probability. Compute has to run first, because
 * Probability and InfoText read what it stored. The extremes are kept as edge indices, so InfoText
 * needs the graph that Compute was given to look up their lengths and pheromone.
 */
#include "snapshot/CSourceStats.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <vector>

void CSourceStats::Compute(const CColonyGraph& g, int32_t s) {
    *this = CSourceStats();
    // The object is already reset here, so a bad index leaves Source at -1, for which InfoText
    // returns an empty string.
    if (s < 0 || s >= g.VertexCount()) {
        return;
    }
    Source = s;
    const CGraphProps& p = g.Props();
    const double q = static_cast<double>(p.CitiesExtent);
    std::vector<int32_t> edges;
    double sum = 0.0;
    for (int32_t e = g.OutBegin(s); e < g.OutEnd(s); ++e) {
        const int32_t t = g.Target(e);
        if (g.Traveled(e)) {
            Traveled = {t, e};
        }
        // The weight is (extent / length)^Beta * pheromone^Alpha. With extent 100, Beta 2 and
        // pheromone 1, lengths 50 and 100 give weights 4 and 1, which the later division by their
        // sum 5 turns into 0.8 and 0.2.
        const double w = std::pow(q / g.Dist(e), p.Beta) * std::pow(g.Pher(e), p.Alpha);
        ProbTable[e] = ProbEntry{s, t, w};
        sum += w;
        edges.push_back(e);
    }
    // minmax_element returns the end iterator for an empty range and the results are dereferenced
    // below, so a source without out-edges stops here with edges at -1 and values at 0.
    if (edges.empty()) {
        return;
    }
    auto edgeOf = [&](int32_t e) { return SourceEdge{g.Target(e), e}; };
    // minmax_element: the first of equal minima and the last of equal maxima.
    const auto [shortest, longest] =
        std::minmax_element(edges.begin(), edges.end(), [&](int32_t a, int32_t b) { return g.Dist(a) < g.Dist(b); });
    Shortest = edgeOf(*shortest);
    Longest = edgeOf(*longest);
    const auto [minPher, maxPher] =
        std::minmax_element(edges.begin(), edges.end(), [&](int32_t a, int32_t b) { return g.Pher(a) < g.Pher(b); });
    MinPher = edgeOf(*minPher);
    MaxPher = edgeOf(*maxPher);
    // This must precede the search for the probability extremes, since MinProbValue and
    // MaxProbValue are copied from the table and Prob holds raw weights until now.
    for (auto& [e, entry] : ProbTable) {
        entry.Prob /= sum;
    }
    const auto [minProb, maxProb] = std::minmax_element(
        edges.begin(), edges.end(), [&](int32_t a, int32_t b) { return ProbTable[a].Prob < ProbTable[b].Prob; });
    MinProb = edgeOf(*minProb);
    MaxProb = edgeOf(*maxProb);
    MinProbValue = ProbTable[*minProb].Prob;
    MaxProbValue = ProbTable[*maxProb].Prob;
}

double CSourceStats::Probability(int32_t edge) const {
    const auto it = ProbTable.find(edge);
    return it != ProbTable.end() ? it->second.Prob : 0.0;
}

std::string CSourceStats::InfoText(const CColonyGraph& g, int32_t target, const CityPlace* places, float scaleX,
                                   float scaleY) const {
    if (Source < 0 || Source >= g.VertexCount()) {
        return {};
    }
    // places is indexed by vertex without a bounds check, so it needs an entry for the source and
    // the target. A city drawn at X 110 with scale 2 converts back to (110 - 10) / 2 = 50.
    const bool laidOut = places != nullptr && scaleX != 0.0f && scaleY != 0.0f;
    auto coords = [&](int32_t v, float& x, float& y) {
        if (laidOut) {
            x = (places[v].X - MapOffset) / scaleX;
            y = (places[v].Y - MapOffset) / scaleY;
        } else {
            const CVertex c = g.Vertex(v);
            x = c.x;
            y = c.y;
        }
    };
    // Index -1 marks a missing edge and must not reach the graph; it prints as 0.
    auto valueOf = [](int32_t e, double (CColonyGraph::*get)(int32_t) const, const CColonyGraph& graph) {
        return e >= 0 ? (graph.*get)(e) : 0.0;
    };
    float x = 0.0f;
    float y = 0.0f;
    coords(Source, x, y);
    const std::string sourceName = g.Vertex(Source).name;
    std::ostringstream s;
    s << std::setprecision(4) << ":\n Source " << sourceName << ": "
      << "Coords X " << x << ", Y " << y << "\n";
    s << "   Min Edge Length " << valueOf(Shortest.Edge, &CColonyGraph::Dist, g) << ", Max "
      << valueOf(Longest.Edge, &CColonyGraph::Dist, g) << "\n";
    s << "   Min Edge Pher " << valueOf(MinPher.Edge, &CColonyGraph::Pher, g) << ", Max "
      << valueOf(MaxPher.Edge, &CColonyGraph::Pher, g) << "\n";
    s << std::setprecision(3) << "   Min Trans. Prob. " << MinProbValue << ", Max " << MaxProbValue << "\n\n";
    if (target >= 0 && target < g.VertexCount()) {
        const std::string targetName = g.Vertex(target).name;
        // A target equal to the source counts as having no edge, so the text then names the same
        // city twice.
        const int32_t e = target != Source ? g.FindEdge(Source, target) : -1;
        if (e >= 0) {
            coords(target, x, y);
            s << " Target " << targetName << ": "
              << "Coords X " << x << ", Y " << y << "\n";
            s << std::setprecision(4) << " Path to selected target:\n   Length " << g.Dist(e) << "\n   Pheromon "
              << g.Pher(e) << std::setprecision(3) << "\n   Probability of choice " << Probability(e) << "\n";
            // e is not negative here, so a Traveled.Edge of -1 cannot match.
            if (e == Traveled.Edge) {
                s << " Edge was traveled";
            }
        } else {
            s << "There is no edge between\nsource " << sourceName << " and target " << targetName;
        }
    }
    return s.str();
}
