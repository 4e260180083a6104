#pragma once

#include <cstdint>
#include <vector>

class NeighbourLists;

/**
 * 2-opt for distances that differ by direction. A move removes (a, b) and (c, d), adds (a, c) and
 * (b, d) and walks the path b..c backwards, so its gain counts that path in both directions; the
 * prefix sums of the tour's edges both ways price it in constant time. Every city of a reversed
 * path has its don't-look bit cleared, since all its edges turned round; the search ends with a
 * round over every city that finds no move.
 *
 * dist is the n x n table of distances (row u: from u); a move is taken when it shortens the tour
 * by more than eps. With neighbour lists of every other city the result has no 2-opt move left
 * that gains more than eps. Returns true when the tour changed.
 */
bool AsymmetricTwoOpt(std::vector<int32_t>& tour, const double* dist, const NeighbourLists& lists, double eps);
