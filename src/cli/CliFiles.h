#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "engine/CColonyGraph.h"
#include "engine/CVertex.h"

class CChartContainerData;
class CStartCitiesData;

/** The file options of `myrvex-cli run`: what is read before the run and written after it. */
struct CliFileOptions {
    std::string CitiesFile; ///< --cities-file: the cities come from a cities file
    std::string LoadGraph;  ///< --load-graph: the colony comes from a colony graph file
    std::string SaveCities; ///< --save-cities
    std::string SaveConfig; ///< --save-config
    std::string SaveGraph;  ///< --save-graph (with its companion files)
    std::string SaveAnts;   ///< --save-ants

    bool SavesAny() const {
        return !SaveCities.empty() || !SaveConfig.empty() || !SaveGraph.empty() || !SaveAnts.empty();
    }
};

/** A file the command line names could not be read or written: exit 1 with its messages. */
struct CliFileError {
    std::string Message;
};

/**
 * The files of the command-line runner: `myrvex-cli info FILE` and the reading and writing that
 * `run` does with them, each as the desktop program's command does it.
 */
class CliFiles {
public:
    /** Whether option is one of the file options. */
    static bool IsOption(const std::string& option);
    /** Takes one --cities-file, --load-graph or --save-* option with its value; false when the
     *  option is none of them. Throws CliUsageError for a name without the ".xml" extension. */
    static bool ParseOption(const std::string& option, const std::string& value, CliFileOptions& files);

    /** "info": recognises the file kind by its root, reads it with the system's reader and prints
     *  a summary to out; the reader's message goes to err. Returns the exit code (0 or 1). */
    static int Info(const std::string& path, std::ostream& out, std::ostream& err);

    /** Reads a cities file; throws CliFileError with the reader's message. */
    static void LoadCities(const std::string& path, CitiesTable& cities, float& extent);

    /** "Load Graph From File": the colony graph file, committed into the targets, then its
     *  companions into charts and citiesChart. Returns true when the file brought its own charts.
     *  Companions that could not be read are named on err with their readers' messages.
     *  Throws CliFileError with the reader's message. */
    static bool LoadGraph(const std::string& path, CColonyGraph& cityGraph, CitiesTable& cities,
                          std::unique_ptr<CASTravelBase>& alg, CColony& colony, CChartContainerData& charts,
                          CStartCitiesData& citiesChart, std::ostream& err);

    /** Writes every file the options name, as the menu commands write them. Messages of failed
     *  writes go to err; returns false when any write failed. */
    static bool SaveAll(const CliFileOptions& files, const CitiesTable& cities, const CColony& colony,
                        const CASTravelBase* alg, const CChartContainerData& charts,
                        const CStartCitiesData& citiesChart, std::ostream& err);

    /** Refuses, before anything runs, an output file that could not be written: a path that is a
     *  folder or lies in a missing folder, or a file or folder without write permission (a new
     *  file and the temporary file of a safe write need the folder). Throws CliFileError naming
     *  option and path. */
    static void CheckOutputPath(const std::string& option, const std::string& path);
};
