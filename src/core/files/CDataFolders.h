#pragma once

#include <string>

/**
 * The folders the file dialogs of the save and load commands propose, built from where the program
 * runs: the folder whose name contains "Myrvex" nearest to the root, followed by the command's
 * subfolder. Nothing is created.
 */
class CDataFolders {
public:
    static constexpr const char* ProgramName = "Myrvex";

    // The commands' subfolders.
    static constexpr const char* Cities = "Cities";
    static constexpr const char* Graphs = "Graphs";
    static constexpr const char* ConfigGraphs = "ConfigGraphs";
    static constexpr const char* Ants = "Ants";
    static constexpr const char* Charts = "Charts";
    static constexpr const char* AntGraphs = "AntGraphs";

    /**
     * The folder proposed for subfolder, given the full path of the running executable: its folder
     * is searched, letter case included, for "Myrvex"; the path is cut just after the first "/" at
     * or after where the name begins (a "/" is appended when there is none) and subfolder appended.
     * Empty when the name does not occur: no folder is proposed.
     */
    static std::string Propose(const std::string& executablePath, const std::string& subfolder);
};
