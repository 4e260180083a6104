#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct CliRunOptions;

/** One run of a sweep as `myrvex-cli run --row` prints it: the options that describe the run and
 *  its result, with the best-to-date length of every epoch for the convergence chart. */
struct SweepRow {
    std::string Alg, Seed, Alpha, Beta, Evap, Epochs, Cities, Extent, Sets, Instance;
    double Best = 0.0;
    int32_t BestEpoch = 0;
    std::optional<double> Optimum;
    std::optional<double> Excess;
    double Seconds = 0.0;
    std::vector<double> Curve;

    /** The options without the seed: the runs of one combination share it. */
    std::vector<std::string> Options() const {
        return {Alg, Alpha, Beta, Evap, Epochs, Cities, Extent, Sets, Instance};
    }
    /** The options with the seed: one run. */
    std::string RunKey() const;
};

/** What the memory of one run grows with. */
struct SweepRunMemory {
    int64_t Cities = 0;
    bool ColonySystem = false;    ///< the ant colony system keeps more per pair of cities
    bool ExplicitWeights = false; ///< an instance's weight matrix stays beside the graph
    int32_t SearchThreads = 0;    ///< threads of a local search, each with a distance table; 0 without one
    int32_t Candidates = 0;
    int32_t LsNeighbours = 0;
};

/**
 * `myrvex-cli sweep` and `myrvex-cli summarize`: every combination of list-valued run options as
 * an independent run, in parallel, with one CSV row per run and a summary per combination.
 *
 * Each run is a child process forked from the sweep that does exactly what `myrvex-cli run` does
 * in a fresh process (the colony's settings and random engines are process-wide), so a row is the
 * one `run --row` prints with the same options, and memory grows with the jobs, not the runs.
 */
class CliSweep {
public:
    /** The names of the option columns of a row, then the result columns. */
    static const std::vector<std::string>& OptionNames();
    static std::string RowHeader();
    static std::string FormatRow(const SweepRow& row);
    /** False (with a message naming the column) for a line that is no row a run prints: a
     *  number that is not finite, a negative length, a seed that is no number, no epochs, or a
     *  curve cut short. The header line is no row either. */
    static bool ParseRow(const std::string& line, SweepRow& row, std::string& error);

    /** The values of a list option: comma-separated, and for --seed also ranges A..B. Throws
     *  CliUsageError naming the option. */
    static std::vector<std::string> ExpandList(const std::string& option, const std::string& text);
    /** The argument lists of `run` for every combination, in a fixed order (the last list option
     *  varies fastest). Throws CliUsageError. */
    static std::vector<std::vector<std::string>> Combinations(const std::vector<std::string>& runArgs);

    /** The option columns of the row a run with these options prints. */
    static SweepRow RowOptions(const CliRunOptions& options);

    /** The summary table of rows: one line per combination of the non-seed options. */
    static std::string SummaryTable(const std::vector<SweepRow>& rows);

    /** What a run with these options needs (an instance's size is read from its header). */
    static SweepRunMemory RunMemoryOf(const CliRunOptions& options);
    /** A generous estimate of the peak memory of such a run, in bytes. */
    static uint64_t RunMemoryBytes(const SweepRunMemory& needs);
    /** How many of jobs runs of runBytes each fit into available bytes at once: at least one,
     *  and jobs when the available memory is unknown. */
    static size_t JobsThatFit(size_t jobs, uint64_t runBytes, std::optional<uint64_t> available);
    /** MemAvailable of /proc/meminfo in bytes, or what SetAvailableMemory set. */
    static std::optional<uint64_t> AvailableMemory();
    /** Stands in for the machine's available memory (tests); nullopt reads it again. */
    static void SetAvailableMemory(std::optional<uint64_t> bytes);

    /** `sweep ARGS`: returns the exit code (0, 1 failure, 2 usage, 130 interrupted, 128 + the
     *  signal for SIGTERM and SIGHUP). */
    static int Sweep(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    /** The text of `summarize --help`. */
    static std::string SummarizeUsage();
    /** `summarize FILE... [--summary FILE] [--plot FILE.png]`. */
    static int Summarize(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    /** Asks a running sweep to stop launching runs (Ctrl+C does the same). */
    static void RequestStop();
    /** Called after each finished run with the number done so far (tests). */
    static void SetRowHook(std::function<void(size_t)> hook);

    static std::string Usage();
};
