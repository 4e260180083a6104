/*
 * Settles the cities, the extent and the start pheromone, and makes the colony ready to run.
 * ApplyCitiesStep chooses the path by generation type: a graph is built or taken over, InitRun
 * starts the colony on it, and the settings are then prepared for a new run. A loaded colony graph
 * skips InitRun and keeps its progress. The configuration and instance paths work on local objects
 * and hand them over only after InitRun has accepted the graph, while ApplyColony fills cities and
 * cityGraph in place.
 */
#include "engine/ColonyApply.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/CityPlacement.h"
#include "engine/MutationReset.h"

ColonyApplyResult ApplyColony(const ColonyApplySettings& s, CitiesTable& cities, CColonyGraph& cityGraph,
                              CColony& colony) {
    ColonyApplyResult r;
    switch (s.GenType) {
    case GEN_AUTOMATIC:
        r.CitiesNum = s.CitiesNum;
        r.Extent = s.Extent;
        AutomaticPlacement(cities, r.CitiesNum, r.Extent);
        break;
    case GEN_RANDOM:
        r.CitiesNum = s.CitiesNum;
        r.Extent = s.Extent;
        // Draws from the run's own cities engine, so a second call without reseeding continues the
        // sequence and gives another map.
        RandomPlacement(cities, r.CitiesNum, r.Extent, colony.Context->Engines.Cities);
        break;
    case GEN_MANUAL:
        r.CitiesNum = static_cast<int32_t>(cities.size());
        r.Extent = s.Extent;
        break;
    case GEN_LOAD_CITIES:
        r.CitiesNum = static_cast<int32_t>(cities.size());
        // The larger value keeps every city inside the extent: a FileExtent of 10 with a largest
        // coordinate of 42 gives 42.
        r.Extent = std::max(s.FileExtent, CitiesBound(cities));
        break;
    case GEN_EXISTING:
        r.CitiesNum = s.LastCitiesNum;
        r.Extent = s.LastExtent;
        break;
    default:
        // Thrown before cities, cityGraph or colony has been touched.
        throw std::invalid_argument("ApplyColony: this generation type brings its own graph");
    }

    CityGraphSettings gs;
    gs.Extent = r.Extent;
    gs.Symmetric = s.Symmetric;
    gs.Alpha = s.Alpha;
    gs.Beta = s.Beta;
    gs.Evap = s.Evap;
    gs.AlgName = s.AlgName;
    cityGraph = BuildCityGraph(cities, gs);
    r.StartPher = cityGraph.Props().StartPher;
    colony.InitRun(s.MaxTests, cityGraph);
    // Only a colony with no epoch behind it gets fresh mutation counting and settings.
    if (colony.Curr_Epoch == 0) {
        colony.MutRstCnt = 0;
        PrepareSettingsForNewRun(colony.Context->Settings, colony.Graph.VertexCount());
    }
    return r;
}

ColonyApplyResult ApplyLoadedConfig(int32_t maxTests, const CColonyGraph& cityGraph, CitiesTable& cities,
                                    CColony& colony) {
    CitiesTable loaded;
    for (int32_t i = 0; i < cityGraph.VertexCount(); ++i) {
        CVertex city = cityGraph.Vertex(i);
        city.visited = false;
        loaded[i] = std::move(city);
    }
    ColonyApplyResult r;
    r.CitiesNum = cityGraph.VertexCount();
    // A bound of 60 with a CitiesExtent of 40 gives 60; a CitiesExtent of 250 is cut to 100.
    // CitiesBound throws here for cities beyond the map, while the caller's objects are still
    // unchanged.
    r.Extent = std::clamp(std::max(CitiesBound(loaded), cityGraph.Props().CitiesExtent), 1.0f, 100.0f);
    r.StartPher = cityGraph.Props().StartPher;
    // Built aside: a graph the colony refuses changes nothing.
    CColony started;
    started.Context = colony.Context;
    started.StagnationCount = colony.StagnationCount; // it survives InitRun
    started.InitRun(maxTests, cityGraph);
    // The context was copied into started beforehand, so colony.Context is still valid after this
    // move, when the settings are prepared through it.
    colony = std::move(started);
    cities = std::move(loaded);
    colony.MutRstCnt = 0;
    PrepareSettingsForNewRun(colony.Context->Settings, colony.Graph.VertexCount());
    return r;
}

ColonyApplyResult ApplyLoadedGraph(float extent, const CitiesTable& cities, CColony& colony) {
    ColonyApplyResult r;
    r.CitiesNum = static_cast<int32_t>(cities.size());
    r.Extent = extent;
    r.StartPher = colony.Graph.Props().StartPher;
    // A colony saved in the middle of a run keeps its mutation count and settings, so that it can
    // continue where it stopped.
    if (colony.Curr_Epoch == 0) {
        colony.MutRstCnt = 0;
        PrepareSettingsForNewRun(colony.Context->Settings, colony.Graph.VertexCount());
    }
    return r;
}

void SetUpInstanceGraph(CColonyGraph& graph, float q, std::shared_ptr<const InstanceInfo> info, double alpha,
                        double beta, double evap, const std::string& algName) {
    CGraphProps props;
    props.SymMut = true;
    // info is read here and moved into the graph at the end; moving it earlier would leave a null
    // pointer to read.
    props.SymDist = !info->Asymmetric;
    props.GraphID = -1;
    props.StartID = -1;
    props.CitiesExtent = q;
    props.StartPher = StartPheromone(q, graph.VertexCount());
    props.Alpha = alpha;
    props.Beta = beta;
    props.Evap = evap;
    props.GraphName = algName;
    graph.SetProps(props);
    // The props only record the start value; the edges hold pheromone of their own and must be set
    // as well.
    graph.SetAllPher(props.StartPher);
    graph.SetInstance(std::move(info));
}

ColonyApplyResult StartInstanceColony(CColonyGraph graph, CitiesTable table, int32_t maxTests, CitiesTable& cities,
                                      CColonyGraph& cityGraph, CColony& colony) {
    CColony fresh;
    fresh.Context = colony.Context;
    // InitRun may refuse the graph by throwing, so it runs on a separate colony before the
    // settings or the caller's objects change.
    fresh.InitRun(maxTests, graph);
    PrepareSettingsForNewRun(colony.Context->Settings, graph.VertexCount());
    ColonyApplyResult r;
    r.CitiesNum = graph.VertexCount();
    r.Extent = kInstanceMapExtent;
    r.StartPher = graph.Props().StartPher;
    cities.swap(table);
    // The result has taken its numbers from graph by now; after this move graph no longer holds
    // them.
    cityGraph = std::move(graph);
    colony = std::move(fresh);
    return r;
}

ColonyApplyResult ApplyOnInstanceGraph(const CColonyGraph& instanceGraph, const ColonyApplySettings& s,
                                       CitiesTable& cities, CColonyGraph& cityGraph, CColony& colony) {
    const InstanceInfo* tag = instanceGraph.Instance();
    const int32_t n = instanceGraph.VertexCount();
    // The standard complete layout is required because the distances below are looked up through
    // StandardEdge.
    if (tag == nullptr || !instanceGraph.Topology().StandardComplete() || n < 10) {
        throw std::invalid_argument("Apply: the city graph is not that of an instance");
    }
    std::vector<CVertex> vertices;
    CitiesTable table;
    for (int32_t i = 0; i < n; ++i) {
        CVertex v = instanceGraph.Vertex(i);
        v.visited = false;
        vertices.push_back(v);
        table.emplace(i, v);
    }
    const GraphTopology& t = instanceGraph.Topology();
    CColonyGraph graph = CColonyGraph::Complete(
        vertices, [&t](int32_t u, int32_t v) { return t.Dist[static_cast<size_t>(t.StandardEdge(u, v))]; }, 0.0);
    // Q is carried over from the old props and can differ from the extent reported for drawing,
    // which is kInstanceMapExtent. Alpha, beta, evaporation and name come from the new settings.
    SetUpInstanceGraph(graph, instanceGraph.Props().CitiesExtent, t.Instance, s.Alpha, s.Beta, s.Evap, s.AlgName);
    return StartInstanceColony(std::move(graph), std::move(table), s.MaxTests, cities, cityGraph, colony);
}

ColonyApplyResult ApplyCitiesStep(const ColonyApplySettings& settings, CitiesTable& cities, CColonyGraph& cityGraph,
                                  CColony& colony) {
    switch (settings.GenType) {
    case GEN_LOAD_CONFIG:
        return ApplyLoadedConfig(settings.MaxTests, cityGraph, cities, colony);
    case GEN_LOAD_GRAPH: {
        ColonyApplyResult r = ApplyLoadedGraph(settings.Extent, cities, colony);
        if (colony.Graph.Instance() != nullptr) {
            // A colony graph file of an instance: its cities are drawn in the instance's map square.
            r.Extent = kInstanceMapExtent;
        }
        return r;
    }
    case GEN_EXISTING:
        if (cityGraph.Instance() != nullptr) {
            // "Use existing map" on an imported instance builds its colony again.
            const CColonyGraph instanceGraph = cityGraph;
            return ApplyOnInstanceGraph(instanceGraph, settings, cities, cityGraph, colony);
        }
        return ApplyColony(settings, cities, cityGraph, colony);
    default:
        return ApplyColony(settings, cities, cityGraph, colony);
    }
}
