#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliFiles.h"
#include "engine/ColonyApply.h"
#include "engine/AlgorithmTable.h"

/** The options of `myrvex-cli run`; the defaults are the main window's. */
struct CliRunOptions {
    std::string Alg = Params::Algorithm(AlgKind::AS).Name;
    bool Automatic = false; ///< automatic placement on a circle instead of random placement
    int32_t Cities = ColonyApplySettings{}.CitiesNum;
    float Extent = ColonyApplySettings{}.Extent;
    double Alpha = ColonyApplySettings{}.Alpha;
    double Beta = ColonyApplySettings{}.Beta;
    double Evap = ColonyApplySettings{}.Evap;
    bool Symmetric = false;
    int32_t Epochs = ColonyApplySettings{}.MaxTests;
    std::optional<uint32_t> Seed;
    bool Progress = false;
    /** --set KEY=VALUE pairs in command-line order. */
    std::vector<std::pair<std::string, std::string>> Sets;
    /** Files read before the run and written after it. */
    CliFileOptions Files;
    /** --stats-csv and --start-cities-csv: the statistics of the run as CSV files. */
    std::string StatsCsv;
    std::string StartCitiesCsv;
    /** --tsp: the colony of a TSPLIB instance instead of generated cities. */
    std::string Tsp;
    /** --optimum: the optimal tour length the excess is measured against. */
    std::optional<double> Optimum;
    /** End the run at the epoch whose best tour reaches the optimum. */
    bool StopAtOptimum = false;
    /** --save-tour: the best-to-date tour as a TSPLIB tour file. */
    std::string SaveTour;
    /** --threads: how many threads improve the ants' tours at once (the result is the same). */
    std::optional<int32_t> Threads;
    /** --row: one sweep row instead of the per-epoch lines. */
    bool Row = false;
};

/** A usage error: exit code 2 with a message naming the option. */
struct CliUsageError {
    std::string Message;
};

/**
 * The headless runner: parses the command line and runs a colony exactly as the desktop program
 * does on Apply followed by one Run without pauses.
 */
class CliRunner {
public:
    CliRunner(std::ostream& out, std::ostream& err);

    /** The whole program: returns the exit code (0 success, 2 usage, 1 any other failure). */
    int Main(const std::vector<std::string>& args);

    /** Parses the arguments after "run"; throws CliUsageError. */
    static CliRunOptions ParseRun(const std::vector<std::string>& args);

    /** Runs a parsed command; throws std::exception on failure. */
    int Run(const CliRunOptions& options);

    static std::string Usage();

private:
    std::ostream& m_out;
    std::ostream& m_err;
};
