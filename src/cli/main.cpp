#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/CliFiles.h"
#include "cli/CliRunner.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Standard output through a buffer that keeps the reason of a failed write for the message.
    CliOutputBuf out(STDOUT_FILENO);
    std::streambuf* const cout = std::cout.rdbuf(&out);
    CliRunner runner(std::cout, std::cerr);
    const int code = runner.Main(std::vector<std::string>(argv + 1, argv + argc));
    const int status = CliFiles::CloseStandardStreams(code, out);
    std::cout.rdbuf(cout);
    return status;
}
