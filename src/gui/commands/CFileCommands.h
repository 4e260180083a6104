#pragma once

#include "commands/CFileCommand.h"
#include "commands/CLoadCommands.h"
#include "commands/CSaveCommands.h"

/** The eight save and load commands of the main window over one context. */
class CFileCommands {
public:
    explicit CFileCommands(const CFileCommandContext& context)
        : m_ctx(context), SaveCities(m_ctx), SaveGraph(m_ctx), SaveConfig(m_ctx), SaveAnts(m_ctx), SaveCharts(m_ctx),
          LoadCities(m_ctx), LoadConfig(m_ctx), LoadGraph(m_ctx) {}
    CFileCommands(const CFileCommands&) = delete;
    CFileCommands& operator=(const CFileCommands&) = delete;

private:
    CFileCommandContext m_ctx; // first: the commands keep a reference to it

public:
    CSaveCitiesCommand SaveCities;
    CSaveGraphCommand SaveGraph;
    CSaveConfigCommand SaveConfig;
    CSaveAntsCommand SaveAnts;
    CSaveChartsCommand SaveCharts;
    CLoadCitiesCommand LoadCities;
    CLoadConfigCommand LoadConfig;
    CLoadGraphCommand LoadGraph;
};
