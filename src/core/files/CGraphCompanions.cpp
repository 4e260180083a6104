#include "files/CGraphCompanions.h"

#include <system_error>

#include "chart/CChartContainerData.h"
#include "files/CChartsFile.h"
#include "files/CColonyGraphFile.h"
#include "files/CStartCitiesFile.h"
#include "stats/CStartCitiesData.h"

namespace {

constexpr int32_t kStartCitiesBit = 0x20;

std::filesystem::path WithSuffix(const std::filesystem::path& graphPath, const char* suffix) {
    std::filesystem::path p = graphPath.parent_path();
    return p / (graphPath.stem().string() + suffix);
}

} // namespace

std::filesystem::path CGraphCompanions::ChartsPath(const std::filesystem::path& graphPath) {
    return WithSuffix(graphPath, ChartsSuffix);
}

std::filesystem::path CGraphCompanions::CitiesChartPath(const std::filesystem::path& graphPath) {
    return WithSuffix(graphPath, CitiesChartSuffix);
}

bool CGraphCompanions::HasXmlExtension(const std::filesystem::path& path) {
    return path.extension() == ".xml";
}

CGraphCompanions::SaveOutcome CGraphCompanions::Save(const std::filesystem::path& graphPath, const CColony& colony,
                                                     const CASTravelBase* alg, const CChartContainerData& charts,
                                                     const CStartCitiesData& citiesChart) {
    SaveOutcome out;
    out.Failure = CColonyGraphFile::WriteFile(graphPath, colony, alg);
    if (!out.Failure.Ok()) {
        return out;
    }
    out.GraphWritten = true;

    const auto chartsPath = ChartsPath(graphPath);
    const auto citiesPath = CitiesChartPath(graphPath);
    std::error_code ec;
    std::filesystem::remove(chartsPath, ec);
    std::filesystem::remove(citiesPath, ec);

    const auto& all = charts.GetCharts();
    if (all.empty() || !all.begin()->second.HasPoints()) {
        return out;
    }
    out.Failure = CChartsFile::WriteFile(chartsPath, charts, charts.GetChartName(charts.GetSelectedIdx()), true);
    if (!out.Failure.Ok()) {
        return out;
    }
    out.ChartsWritten = true;

    if (citiesChart.Bars().size() != static_cast<size_t>(colony.Graph.VertexCount())) {
        return out;
    }
    out.Failure = CStartCitiesFile::WriteFile(citiesPath, colony.Graph, citiesChart);
    out.CitiesChartWritten = out.Failure.Ok();
    return out;
}

CGraphCompanions::LoadOutcome CGraphCompanions::Load(const std::filesystem::path& graphPath, CColony& colony,
                                                     int32_t& statMask, CChartContainerData& charts,
                                                     CStartCitiesData& citiesChart) {
    LoadOutcome out;
    if (colony.Curr_Epoch == 0) {
        citiesChart.Clear();
        return out;
    }
    const auto chartsPath = ChartsPath(graphPath);
    std::error_code ec;
    if (!std::filesystem::exists(chartsPath, ec)) {
        colony.Init_Epoch = colony.Curr_Epoch;
        return out;
    }

    float offsX = 0.0f;
    float offsY = 0.0f;
    std::vector<StartCityBar> bars;
    if ((statMask & kStartCitiesBit) != 0) {
        const auto citiesPath = CitiesChartPath(graphPath);
        bool read = false;
        if (std::filesystem::exists(citiesPath, ec)) {
            const FileResult r = CStartCitiesFile::ReadFile(citiesPath, offsX, offsY, bars);
            read = r.Ok();
            if (!read && r.Kind != FileMessageKind::None) {
                out.Messages.push_back(r);
            }
        }
        if (!read) {
            statMask &= ~kStartCitiesBit;
            citiesChart.Clear();
        }
    }

    CChartContainerData loaded;
    const FileResult r = CChartsFile::ReadFile(chartsPath, loaded);
    if (!r.Ok()) {
        if (r.Kind != FileMessageKind::None) {
            out.Messages.push_back(r);
        }
        return out;
    }
    charts.CopyFrom(loaded);
    colony.Init_Epoch = colony.Curr_Epoch;
    out.ChartsLoaded = true;
    if ((statMask & kStartCitiesBit) != 0) {
        citiesChart.SetOffsets(offsX, offsY);
        citiesChart.Replace(std::move(bars));
        out.CitiesChartLoaded = true;
    } else {
        citiesChart.Clear();
    }
    return out;
}
