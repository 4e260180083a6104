/*
 * Works on path text alone, without touching the disk.
 */
#include "files/CDataFolders.h"

std::string CDataFolders::Propose(const std::string& executablePath, const std::string& subfolder) {
    // "/opt/Myrvex-2/bin/app" is searched as "/opt/Myrvex-2/bin", without the executable's own
    // name, and with "Data" gives "/opt/Myrvex-2/Data".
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

std::string CDataFolders::LastFolderKey(const std::string& name) {
    return "Folders/" + name;
}
