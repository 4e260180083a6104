#pragma once

#include <string>
#include <vector>

/**
 * The folders the file dialogs of the save and load commands propose, built from where the program
 * runs: the folder whose name contains "Myrvex" nearest to the root, followed by the command's
 * subfolder. Nothing is created. Also the names under which the folder last used for each kind of
 * file is remembered.
 */
class CDataFolders {
public:
    static constexpr const char* ProgramName = "Myrvex";

    // The commands' subfolders, which also name the kinds of file.
    static constexpr const char* Cities = "Cities";
    static constexpr const char* Graphs = "Graphs";
    static constexpr const char* ConfigGraphs = "ConfigGraphs";
    static constexpr const char* Ants = "Ants";
    static constexpr const char* Charts = "Charts";
    static constexpr const char* AntGraphs = "AntGraphs";
    /** TSPLIB instances and tours: a kind with a remembered folder but no subfolder of the rule. */
    static constexpr const char* Tsplib = "Tsplib";

    /**
     * The folder proposed for subfolder, given the full path of the running executable: its folder
     * is searched, letter case included, for "Myrvex"; the path is cut just after the first "/" at
     * or after where the name begins (a "/" is appended when there is none) and subfolder appended.
     * Empty when the name does not occur: no folder is proposed.
     */
    static std::string Propose(const std::string& executablePath, const std::string& subfolder);

    /** The setting that keeps the folder last used for a kind of file; its save and load share it. */
    static std::string LastFolderKey(const std::string& kind);
    /**
     * The settings in which earlier versions kept the folder of each command of a kind, the save's
     * first: read while the kind's own setting is missing. Empty for a kind that had none.
     */
    static std::vector<std::string> FormerLastFolderKeys(const std::string& kind);
};
