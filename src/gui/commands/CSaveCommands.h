#pragma once

#include "commands/CFileCommand.h"

/** "Save Cities": the cities table and its extent into a cities file. Never deferred. */
class CSaveCitiesCommand : public CFileCommand {
public:
    static constexpr const char* MsgNoCities = "There are no cities to save.\n"
                                               "First, select the cities generation method,\n"
                                               "and number of cities and click 'Apply'";

    explicit CSaveCitiesCommand(CFileCommandContext& context);
    /** True when the file was written. */
    bool Run();
};

/** "Save Graph": the colony graph file and its companions (charts, start-cities chart). */
class CSaveGraphCommand : public CFileCommand {
public:
    static constexpr const char* MsgNotEnoughVertices = "Colony Graph is empty or has not enough vertices\n"
                                                        "First, set the session and click 'Apply' to init the graph";

    explicit CSaveGraphCommand(CFileCommandContext& context);
    /** True only when the graph was saved: false when refused, cancelled or failed, so that a
     *  caller about to discard the colony can keep it. A save tells the context's GraphSaved. */
    bool Run();
    /** The save once the path is chosen (the extension already checked). */
    bool SaveTo(const QString& path);
};

/** "Save Configuration": the colony's graph as a configuration graph file. */
class CSaveConfigCommand : public CFileCommand {
public:
    explicit CSaveConfigCommand(CFileCommandContext& context);
    bool Run();
};

/** "Save Col. Ants": the fifteen ants of the colony into a colony ants file. */
class CSaveAntsCommand : public CFileCommand {
public:
    explicit CSaveAntsCommand(CFileCommandContext& context);
    bool Run();
};

/** "Save Charts": the main window's charts (all of them, or the selected one alone). */
class CSaveChartsCommand : public CFileCommand {
public:
    static constexpr const char* MsgNotEnoughData = "Not enough data to save charts.\nNeed at least 3 data points";

    explicit CSaveChartsCommand(CFileCommandContext& context);
    /** The precondition, checked before the command is deferred: at least 3 epochs of chart data,
     *  else the message. */
    bool HasEnoughData() const;
    bool Run();
};
