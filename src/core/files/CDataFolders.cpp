#include "files/CDataFolders.h"

#include <array>

std::string CDataFolders::Propose(const std::string& executablePath, const std::string& subfolder) {
    const std::string::size_type slash = executablePath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : executablePath.substr(0, slash);
    const std::string::size_type name = folder.find(ProgramName);
    if (name == std::string::npos) {
        return {};
    }
    const std::string::size_type end = folder.find('/', name);
    std::string base = end == std::string::npos ? folder + '/' : folder.substr(0, end + 1);
    return base + subfolder;
}

std::string CDataFolders::LastFolderKey(const std::string& kind) {
    return "Folders/" + kind;
}

std::vector<std::string> CDataFolders::FormerLastFolderKeys(const std::string& kind) {
    // Each command once kept a folder of its own, under the command's name.
    struct Former {
        const char* kind;
        std::array<const char*, 2> commands;
    };
    static constexpr Former formers[] = {
        {Cities, {"SaveCities", "LoadCities"}},
        {Graphs, {"SaveGraph", "LoadGraph"}},
        {ConfigGraphs, {"SaveConfiguration", "LoadConfiguration"}},
        {Ants, {"SaveColonyAnts", nullptr}},
        {Charts, {"SaveCharts", nullptr}},
    };
    std::vector<std::string> keys;
    for (const Former& f : formers) {
        if (kind != f.kind) {
            continue;
        }
        for (const char* command : f.commands) {
            if (command != nullptr) {
                keys.push_back(LastFolderKey(command));
            }
        }
    }
    return keys;
}
