/*
 * Puts an ant back to a tour that has only its first city, and writes its counters as one line of
 * text.
 */
#include "engine/CAnt.h"

#include <iomanip>
#include <sstream>

void CAnt::ResetNamed(int32_t id, const CColonyGraph& graph, bool resetEpoch) {
    AntID = id;
    Travel_Path.clear();
    Graph = graph;
    Graph.Props().GraphID = id;
    Graph.Props().StartID = 0;
    TravelLength = kNoTourLength;
    if (resetEpoch) {
        Curr_Epoch = 0;
    }
    CurrCity = 0;
    StartCity = 0;
    // An empty graph has no city 0 to mark, so the path then stays empty.
    if (Graph.VertexCount() > 0) {
        Graph.SetVisited(0, true);
        Travel_Path.PushVertex(Graph, 0);
    }
}

std::string CAnt::AntText(const std::string& name) const {
    std::ostringstream s;
    // The precision set near the end affects only the length: 12345.6 prints as 1.235e+04.
    s << "Ant data: Name = " << name << ", "
      << "Idx = " << AntID << ", "
      << "Start City Idx = " << StartCity << ", "
      << "Curr. City Idx = " << CurrCity << ", "
      << "Curr. Epoch = " << Curr_Epoch << ", "
      << "Travel Length = " << std::setprecision(4) << TravelLength << "\n";
    return s.str();
}
