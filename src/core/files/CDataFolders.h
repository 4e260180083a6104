#pragma once

#include <string>

/**
 * The folders the file dialogs of the save and load commands propose, built from where the program
 * runs: the folder whose name contains "Myrvex" nearest to the root, followed by the data folder of
 * the command's kind of file (FileKindDef::Folder). Nothing is created. Also the names under which
 * the folder last used for the kinds of a data folder is remembered.
 */
class CDataFolders {
public:
    static constexpr const char* ProgramName = "Myrvex";

    /**
     * The folder proposed for subfolder, given the full path of the running executable: its folder
     * is searched, letter case included, for "Myrvex"; the path is cut just after the first "/" at
     * or after where the name begins (a "/" is appended when there is none) and subfolder appended.
     * Empty when the name does not occur: no folder is proposed.
     */
    static std::string Propose(const std::string& executablePath, const std::string& subfolder);

    /** The setting that keeps the folder last used for the kinds of a data folder (their saves and
     *  loads share it), or, given a command's former name, the one that command once kept. */
    static std::string LastFolderKey(const std::string& name);
};
