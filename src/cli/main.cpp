#include <iostream>
#include <string>
#include <vector>

#include "cli/CliRunner.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    CliRunner runner(std::cout, std::cerr);
    return runner.Main(std::vector<std::string>(argv + 1, argv + argc));
}
