#pragma once

#include "commands/CFileCommand.h"
#include "chart/CChartContainerData.h"
#include "params/ProcessSettings.h"
#include "stats/CStartCitiesTarget.h"

#include <optional>
#include <vector>

/** What a load replaced, kept until the Apply that follows it has worked. */
struct CLoadUndoState {
    CitiesTable Cities;
    float CitiesExtent = 1.0f;
    CColonyGraph CityGraph;
    CColony Colony;
    ProcessSettings Settings;
    std::unique_ptr<CASTravelBase> Algorithm;
    CChartContainerData Charts;
    std::vector<StartCityBar> Bars;
    float OffsetX = 0.0f;
    float OffsetY = 0.0f;
    bool ChartsNew = true;
    bool ViewChartsEnabled = false;
    bool HasAlgorithm = false; ///< Algorithm, Charts and the bars were replaced too
};

/**
 * A load entry of the cities-source selector. Run returns true when the new data were loaded; the
 * window then applies them at once. Should that Apply fail, Undo puts back everything the load
 * replaced, so a file is never left half applied.
 */
class CLoadCommand : public CFileCommand {
public:
    virtual bool Run() = 0;
    /** Puts back what the last successful Run replaced; nothing when there is nothing to undo. */
    void Undo();
    /** The Apply after the load worked: what it replaced is let go. */
    void Forget() {
        m_saved.reset();
    }

protected:
    using CFileCommand::CFileCommand;
    /** Keeps what a load is about to replace; the colony and the city graph are moved aside and
     *  left empty for the Apply that follows. */
    void Remember();

    using Saved = CLoadUndoState;
    std::optional<Saved> m_saved;
};

/** "Load Cities From File": a cities file into the cities table and its extent. */
class CLoadCitiesCommand : public CLoadCommand {
public:
    /** Shown when a name without the extension was chosen. */
    static constexpr const char* MsgFailed = "Failure to load the file ";

    explicit CLoadCitiesCommand(CFileCommandContext& context);
    bool Run() override;
};

/** "Load Configuration From File": a configuration graph file into the city graph, which takes
 *  alpha, beta and evaporation from the sliders and its name from the current algorithm. */
class CLoadConfigCommand : public CLoadCommand {
public:
    static constexpr const char* MsgFailedStart = "Failed to load the file ";
    static constexpr const char* MsgFailedEnd = "\nIt might be broken or is of wrong type";

    explicit CLoadConfigCommand(CFileCommandContext& context);
    bool Run() override;
};

/** "Load Graph From File": a colony graph file with its companions, and the window set from it. */
class CLoadGraphCommand : public CLoadCommand {
public:
    static constexpr const char* MsgFailed = "Failed to load file ";

    explicit CLoadGraphCommand(CFileCommandContext& context);
    bool Run() override;
    /** The load once the path is chosen (the extension already checked). */
    bool LoadFrom(const QString& path);

private:
    void SetControls();
};
