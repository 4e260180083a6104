#include "engine/ColonyApply.h"

#include <algorithm>
#include <stdexcept>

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
        RandomPlacement(cities, r.CitiesNum, r.Extent, colony.Engines().Cities);
        break;
    case GEN_MANUAL:
        r.CitiesNum = static_cast<int32_t>(cities.size());
        r.Extent = s.Extent;
        break;
    case GEN_LOAD_CITIES:
        r.CitiesNum = static_cast<int32_t>(cities.size());
        r.Extent = std::max(s.FileExtent, CitiesBound(cities));
        break;
    case GEN_EXISTING:
        r.CitiesNum = s.LastCitiesNum;
        r.Extent = s.LastExtent;
        break;
    default:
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
    if (colony.Curr_Epoch == 0) {
        colony.MutRstCnt = 0;
        PrepareSettingsForNewRun(colony.Settings(), colony.Graph.VertexCount());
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
    r.Extent = std::clamp(std::max(CitiesBound(loaded), cityGraph.Props().CitiesExtent), 1.0f, 100.0f);
    r.StartPher = cityGraph.Props().StartPher;
    // Built aside: a graph the colony refuses changes nothing.
    CColony started;
    started.Context = colony.Context;
    started.StagnationCount = colony.StagnationCount; // it survives InitRun
    started.InitRun(maxTests, cityGraph);
    colony = std::move(started);
    cities = std::move(loaded);
    colony.MutRstCnt = 0;
    PrepareSettingsForNewRun(colony.Settings(), colony.Graph.VertexCount());
    return r;
}

ColonyApplyResult ApplyLoadedGraph(float extent, const CitiesTable& cities, CColony& colony) {
    ColonyApplyResult r;
    r.CitiesNum = static_cast<int32_t>(cities.size());
    r.Extent = extent;
    r.StartPher = colony.Graph.Props().StartPher;
    if (colony.Curr_Epoch == 0) {
        colony.MutRstCnt = 0;
        PrepareSettingsForNewRun(colony.Settings(), colony.Graph.VertexCount());
    }
    return r;
}

ColonyApplyResult ApplyCitiesStep(const ColonyApplySettings& settings, CitiesTable& cities, CColonyGraph& cityGraph,
                                  CColony& colony) {
    switch (settings.GenType) {
    case GEN_LOAD_CONFIG:
        return ApplyLoadedConfig(settings.MaxTests, cityGraph, cities, colony);
    case GEN_LOAD_GRAPH:
        return ApplyLoadedGraph(settings.Extent, cities, colony);
    default:
        return ApplyColony(settings, cities, cityGraph, colony);
    }
}
