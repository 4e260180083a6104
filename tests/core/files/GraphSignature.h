/*
 * Turns a graph into text by writing its properties, then each vertex followed by its out-edges in
 * index order, so two graphs give the same string when these values and their order agree.
 */
#pragma once

#include <bit>
#include <sstream>
#include <string>

#include "engine/CColonyGraph.h"

namespace filetest {

/** Everything a graph holds, as text with reals bit for bit, so two graphs compare in one step. */
inline std::string GraphSignature(const CColonyGraph& g) {
    std::ostringstream s;
    const CGraphProps& p = g.Props();
    // Reals go out as their bit patterns: a decimal print could round two neighbours to one text,
    // and 0.0 would equal -0.0 under ==.
    s << "props " << p.SymMut << p.SymDist << ' ' << p.GraphID << ' ' << p.StartID << ' '
      << std::bit_cast<uint64_t>(p.StartPher) << ' ' << std::bit_cast<uint64_t>(p.Alpha) << ' '
      << std::bit_cast<uint64_t>(p.Beta) << ' ' << std::bit_cast<uint64_t>(p.Evap) << ' '
      << std::bit_cast<uint32_t>(p.CitiesExtent) << " '" << p.GraphName << "'\n";
    for (int32_t u = 0; u < g.VertexCount(); ++u) {
        const CVertex v = g.Vertex(u);
        s << "v " << v.id << " '" << v.name << "' " << v.visited << ' ' << std::bit_cast<uint32_t>(v.x) << ' '
          << std::bit_cast<uint32_t>(v.y) << '\n';
        for (int32_t e = g.OutBegin(u); e < g.OutEnd(u); ++e) {
            s << "  e " << g.Target(e) << ' ' << g.Traveled(e) << ' ' << std::bit_cast<uint64_t>(g.Dist(e)) << ' '
              << std::bit_cast<uint64_t>(g.Pher(e)) << '\n';
        }
    }
    return s.str();
}

} // namespace filetest
