/*
 * Reads the command line of the console program, carries out one colony run and turns failures
 * into exit codes. An argument list is first parsed into an options structure, which throws on bad
 * input before any colony exists. A helper object then takes those options through fixed stages:
 * seeding, building the colony, creating statistics, checking, running epochs, summarizing and
 * writing files. The stages share the colony, its charts and the epoch bookkeeping as member
 * state, so each relies on those before it. Errors travel as exceptions up to the entry point,
 * which prints them and picks the status; a failed save may instead come back as false.
 */
#include "cli/CliRunner.h"

#include <charconv>
#include <limits>
#include <type_traits>
#include <memory>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "MyrvexVersion.h"
#include "cli/CliFiles.h"
#include "cli/CliSettings.h"
#include "cli/CliStatsCsv.h"
#include "cli/CliSweep.h"
#include "cli/CliTsplib.h"
#include "chart/CChartContainerData.h"
#include "engine/CAlgRegistry.h"
#include "engine/CColony.h"
#include "engine/CityPlacement.h"
#include "engine/ColonyApply.h"
#include "engine/EpochStep.h"
#include "engine/LocalSearch.h"
#include "engine/MutationReset.h"
#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "engine/RoundTo.h"
#include "files/CTsplibColony.h"
#include "engine/AlgorithmTable.h"
#include "files/FileKindTable.h"
#include "params/ParamTables.h"
#include "run/RunEpoch.h"
#include "stats/CStartCitiesData.h"
#include "stats/CStatistics.h"
#include "stats/StatRegistry.h"

namespace {

/** The whole range of an integer type as the messages show it, "0..4294967295". */
template <typename T> std::string TypeRange() {
    return std::to_string(std::numeric_limits<T>::min()) + ".." + std::to_string(std::numeric_limits<T>::max());
}

/** Parses text whole. A whole number too large for T is out of range (allowed: range, or T's own
 *  range); anything else that does not parse is not a number. */
template <typename T> T ParseNumber(const std::string& option, const std::string& text, const std::string& range = {}) {
    // from_chars skips no leading blanks and takes no plus sign, so " 5" and "+5" are refused as
    // not numbers. For an unsigned T a minus sign is refused in the same way.
    T value{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if constexpr (std::is_integral_v<T>) {
        // On overflow from_chars still moves ptr past all the digits, so ptr == last tells a
        // number that is merely too large from one with trailing text. For int32_t, "99999999999"
        // is out of range but "99999999999x" is not a number. A floating-point overflow such as
        // "1e999" skips this branch and is reported as not a number.
        if (ec == std::errc::result_out_of_range && ptr == last) {
            throw CliUsageError{option + ": out of range, allowed " + (range.empty() ? TypeRange<T>() : range)};
        }
    }
    // ptr != last catches a valid start followed by something else: "5x" parses as 5 but stops at
    // the x, and is refused rather than cut short.
    if (text.empty() || ec != std::errc() || ptr != last) {
        throw CliUsageError{option + ": '" + text + "' is not a number"};
    }
    return value;
}

/** value when it lies in the range of p, otherwise a usage error naming the option and the range. */
template <typename T> T CheckRange(const std::string& option, T value, const ParamDef& p, const std::string& range) {
    // The test is the negation of "inside" rather than "below or above" because every comparison
    // with NaN is false: from_chars accepts "nan", and this form refuses it.
    if (!(value >= static_cast<T>(p.Lo) && value <= static_cast<T>(p.Hi))) {
        throw CliUsageError{option + ": out of range, allowed " + range};
    }
    return value;
}

// Takes the range text from the parameter's own table entry. The overload above is for callers
// that word the range themselves, as --epochs does.
template <typename T> T CheckRange(const std::string& option, T value, const ParamDef& p) {
    return CheckRange(option, value, p, Params::RangeText(p, 0));
}

/** The usage line of an option that sets one of the main window's sliders. */
std::string SliderUsage(const ParamDef& p, const char* metavar) {
    std::string line = std::string("  --") + p.Option + " " + metavar;
    // Pads the option to the column where the descriptions start, so "  --cities N" with its 12
    // characters gains 12 blanks. resize would also cut a longer text, so option and metavar must
    // stay under 24 characters together.
    line.resize(24, ' ');
    line += Params::RangeText(p, 0) + " (default " + Params::NumberText(Params::Default(p)) + ")";
    if (p.Precision == 1) {
        line += ", rounded to one decimal";
    } else if (p.Precision > 1) {
        line += ", rounded to " + std::to_string(p.Precision) + " decimals";
    }
    return line + "\n";
}

/** The --alg lines: the names in the order of their kinds, wrapped as the rest of the usage text. */
std::string AlgUsage() {
    constexpr size_t kIndent = 24;
    constexpr size_t kWidth = 96;
    const std::vector<const AlgorithmDef*> algs = Params::AlgorithmsByKind();
    std::string text = "  --alg NAME            ";
    // Index in text where the current output line begins; text.size() - lineStart is therefore the
    // length of that line so far.
    size_t lineStart = 0;
    for (size_t i = 0; i < algs.size(); ++i) {
        std::string name = std::string("\"") + algs[i]->Name + "\"";
        // A default-constructed options object supplies the default name, so the mark follows the
        // default that ParseRun starts from.
        if (algs[i]->Name == CliRunOptions().Alg) {
            name += " (default)";
        }
        // The names are joined by commas, the last two by "or".
        if (i + 2 < algs.size()) {
            name += ",";
        }
        // Tested before the wrap, so the last name follows " or " on the same line. With three
        // names the result is "A", "B" or "C"; with a single name i is 0 and no separator is
        // written.
        if (i + 1 == algs.size() && i > 0) {
            text += " or ";
        } else if (i > 0 && text.size() - lineStart + 1 + name.size() > kWidth) {
            // One is added for the line break appended next, so the new line starts after it. The
            // 1 in the condition is the joining blank: a line of 80 characters takes a name of 15
            // (96 in all) but wraps for one of 16.
            lineStart = text.size() + 1;
            text += "\n" + std::string(kIndent, ' ');
        } else if (i > 0) {
            text += " ";
        }
        text += name;
    }
    return text + "\n";
}

std::string Option(const ParamDef& p) {
    return std::string("--") + p.Option;
}

// 17 significant digits are enough to read the same double back. The longest such text, like
// -1.2345678901234567e-308, has 24 characters and fits the buffer with its terminator.
std::string Format17(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

/** Appends v as "%.17g" writes it (to_chars with a precision formats as printf does). */
void Append17(std::string& line, double v) {
    char buf[40];
    // to_chars writes no terminator; its ptr marks the end of the text and closes the range that
    // append copies. The error code needs no check because 40 bytes hold any double at this
    // precision.
    line.append(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17).ptr);
}

void AppendInt(std::string& line, int32_t v) {
    char buf[16];
    // The longest int32_t, -2147483648, has 11 characters, so the 16 bytes suffice.
    line.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

/** Writes text to the command's standard output; a refused write ends the command, since its
 *  output is lost. */
void Put(std::ostream& out, const std::string& text) {
    // The stream may buffer the text, so a full disk can go unnoticed here and show up at a later
    // Put or at the Flush that ends the summary.
    out << text;
    if (!out) {
        throw CliFileError{CliFiles::WriteError("standard output", CliFiles::OutputErrno(out))};
    }
}

// Pushes out what Put left in the buffer and reports a failure in the same way. Without it a late
// write error could pass and the command still return 0.
void Flush(std::ostream& out) {
    out.flush();
    if (!out) {
        throw CliFileError{CliFiles::WriteError("standard output", CliFiles::OutputErrno(out))};
    }
}

} // namespace

// Holds references to both streams, so they must outlive the runner.
CliRunner::CliRunner(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

// Ranges, defaults and algorithm names are taken from the parameter tables that ParseRun checks
// against, so a change there shows up here by itself. Limits written out in the text, such as
// 1..1024 for --threads, must be kept in step by hand.
std::string CliRunner::Usage() {
    return "Usage: myrvex-cli run [OPTIONS]\n"
           "  or:  myrvex-cli info FILE\n"
           "  or:  myrvex-cli sweep [RUN OPTIONS WITH LISTS] (see myrvex-cli sweep --help)\n"
           "  or:  myrvex-cli summarize FILE...\n"
           "  or:  myrvex-cli --version\n"
           "Runs one colony of ten ants on the travelling-salesman problem, as Apply followed by one\n"
           "Run does in the desktop program, and prints one CSV line per completed epoch:\n"
           "  epoch,best,best_to_date,worst,worst_to_date,best_after_reset,resets,last_reset\n"
           "A summary goes to standard error.\n"
           "\n"
           "Options:\n" +
           AlgUsage() +
           "  --set KEY=VALUE       an algorithm parameter, mutation or reset setting by the key the graph\n"
           "                        files use, with the value as they store it (repeatable), e.g.\n"
           "                        RasNmb=8, MmasUpdateMode=Best To Date Ant, MutAllowed=true,\n"
           "                        RstAction=End_Run; values outside the dialogs' ranges are refused\n"
           "  --placement KIND      automatic | random (default random)\n" +
           SliderUsage(Params::CitiesNum, "N") + SliderUsage(Params::CitiesExtent, "E") +
           SliderUsage(Params::Alpha, "A") + SliderUsage(Params::Beta, "B") + SliderUsage(Params::Evap, "R") +
           "  --symmetric           symmetrical paths\n"
           "  --epochs M            epochs of the run, M >= " +
           Params::NumberText(Params::Epochs.Lo) + " (default " + Params::NumberText(Params::Default(Params::Epochs)) +
           ")\n"
           "  --seed S              uint32 seed of the start-up seeding (default: the clock)\n"
           "  --progress            print progress to standard error\n"
           "  --cities-file FILE    take the cities from a cities file (the extent is the larger of the\n"
           "                        file's and the cities' bound)\n"
           "  --load-graph FILE     continue a colony graph file (with its companion files) from its\n"
           "                        saved epoch with its algorithm and settings; --set applies after it,\n"
           "                        and the options of a new colony (--alg, --cities, --epochs, ...) are refused\n"
           "  --save-cities FILE    at the end, write the cities file\n"
           "  --save-config FILE    at the end, write the configuration graph file\n"
           "  --save-graph FILE     at the end, write the colony graph file with its companions\n"
           "  --save-ants FILE      at the end, write the colony ants file\n"
           "  --stats-csv FILE      write the charts of the statistics chosen by StatMask (--set\n"
           "                        StatMask=N, default 1; BranchTrsh=X for the branch factor): epoch,\n"
           "                        then one column per chart (Best,BestToDate,...), one row per epoch\n"
           "  --start-cities-csv FILE  write how often each city was a start city in the run: city,starts\n"
           "  --tsp FILE            the cities and distances of a TSPLIB instance (TSP or ATSP), in place of\n"
           "                        --cities, --placement, --extent, --symmetric and --cities-file\n"
           "  --optimum L           the optimal tour length for the excess in the summary (default: the\n"
           "                        published optimum by the instance's NAME, else NAME.opt.tour beside it)\n"
           "  --save-tour FILE      at the end, write the best-to-date tour as a TSPLIB tour file\n"
           "  --stop-at-optimum     end the run in the epoch whose best tour reaches the optimum, and print\n"
           "                        that epoch and the time\n"
           "  --threads N           threads that improve the ants' tours at once with --set LocalSearch,\n"
           "                        1..1024 (default: the cores, at most one per ant, but one below " +
           std::to_string(kPoolMinCities) +
           "\n"
           "                        cities); the output is the same\n"
           "  --row                 print one sweep row (see sweep --help) instead of the epoch lines\n"
           "  --help                this text\n"
           "  --version             print the program's version\n"
           "\n"
           "info prints the kind and a summary of a file of this program or of a TSPLIB file (.tsp,\n"
           ".atsp, .tour), or the reader's message.\n"
           "\n"
           "Exit status: 0 success, 2 usage error or value out of range, 1 any other failure.\n";
}

// Expects the arguments after the word "run" and throws CliUsageError at the first problem. A
// repeated option overwrites its earlier value, except --set, whose pairs are collected in order.
// Conflicts between options are tested after the loop, so the order on the command line does not
// matter for them.
CliRunOptions CliRunner::ParseRun(const std::vector<std::string>& args) {
    CliRunOptions o;
    std::string generatedOption; // an option of generated cities, which --tsp replaces
    std::string colonyOption;    // an option of a new colony, which a loaded graph brings itself
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Keeps the first such option, which the message for a conflict with --load-graph then
        // names. An option that a loaded colony would override has to be added to this list, or it
        // would be ignored without a word.
        if (colonyOption.empty() &&
            (a == "--alg" || a == "--placement" || a == "--symmetric" || a == "--cities-file" || a == "--tsp" ||
             a == Option(Params::CitiesNum) || a == Option(Params::CitiesExtent) || a == Option(Params::Alpha) ||
             a == Option(Params::Beta) || a == Option(Params::Evap) || a == Option(Params::Epochs))) {
            colonyOption = a;
        }
        // Unlike colonyOption this keeps the last match, since it is overwritten each time.
        if (a == "--cities" || a == "--placement" || a == "--extent" || a == "--symmetric" || a == "--cities-file" ||
            a == "--load-graph") {
            generatedOption = a;
        }
        // Takes the next argument and advances i, so the loop does not read it as an option too; a
        // branch must therefore call this once at most. The argument is taken as it stands, even
        // if it begins with dashes: in "--seed --progress" the seed is "--progress" and fails as a
        // number. The reference a still names the option after i has moved.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw CliUsageError{a + ": missing value"};
            }
            return args[++i];
        };
        if (a == "--alg") {
            o.Alg = value();
            if (Params::FindAlgorithm(o.Alg) == nullptr) {
                throw CliUsageError{"--alg: '" + o.Alg + "' is not allowed, allowed one of " +
                                    Params::AlgorithmNamesText()};
            }
        } else if (a == "--placement") {
            const std::string& v = value();
            if (v == "automatic") {
                o.Automatic = true;
            } else if (v == "random") {
                o.Automatic = false;
            } else {
                throw CliUsageError{"--placement: '" + v + "' is neither automatic nor random"};
            }
        } else if (a == Option(Params::CitiesNum)) {
            // The slider's range is passed to the parser as well, so a count too large for int32_t
            // gives the same message as one just outside the range.
            o.Cities = CheckRange(a, ParseNumber<int32_t>(a, value(), Params::RangeText(Params::CitiesNum, 0)),
                                  Params::CitiesNum);
        } else if (a == Option(Params::CitiesExtent)) {
            // Rounding comes before the range check, so the check applies to the value the run
            // will use: an input slightly beyond a limit that rounds onto it is accepted. Alpha,
            // beta and evaporation below are treated alike.
            const auto e = RoundTo(Params::CitiesExtent.Precision, ParseNumber<float>(a, value()));
            o.Extent = CheckRange(a, e, Params::CitiesExtent);
        } else if (a == Option(Params::Alpha)) {
            o.Alpha = CheckRange(a, RoundTo(Params::Alpha.Precision, ParseNumber<double>(a, value())), Params::Alpha);
        } else if (a == Option(Params::Beta)) {
            o.Beta = CheckRange(a, RoundTo(Params::Beta.Precision, ParseNumber<double>(a, value())), Params::Beta);
        } else if (a == Option(Params::Evap)) {
            o.Evap = CheckRange(a, RoundTo(Params::Evap.Precision, ParseNumber<double>(a, value())), Params::Evap);
        } else if (a == "--symmetric") {
            o.Symmetric = true;
        } else if (a == Option(Params::Epochs)) {
            // The text shows the lower bound alone, as the usage does, and also serves a number
            // that overflows int32_t.
            const std::string range = ">= " + Params::NumberText(Params::Epochs.Lo);
            o.Epochs = CheckRange(a, ParseNumber<int32_t>(a, value(), range), Params::Epochs, range);
        } else if (a == "--seed") {
            // No range text is given, so 4294967296 is answered with the type's own range,
            // 0..4294967295, and -1 is not a number.
            o.Seed = ParseNumber<uint32_t>(a, value());
        } else if (a == "--progress") {
            o.Progress = true;
        } else if (a == "--stats-csv") {
            o.StatsCsv = value();
        } else if (a == "--start-cities-csv") {
            o.StartCitiesCsv = value();
        } else if (a == "--stop-at-optimum") {
            o.StopAtOptimum = true;
        } else if (a == "--tsp") {
            o.Tsp = value();
        } else if (a == "--optimum") {
            o.Optimum = ParseNumber<double>(a, value());
            // The negated test also refuses NaN, and the upper bound refuses infinity, both of
            // which from_chars can return.
            if (!(*o.Optimum > 0.0 && *o.Optimum < 1e300)) {
                throw CliUsageError{"--optimum: out of range, allowed > 0"};
            }
        } else if (a == "--save-tour") {
            o.SaveTour = value();
        } else if (a == "--row") {
            o.Row = true;
        } else if (a == "--threads") {
            o.Threads = ParseNumber<int32_t>(a, value(), "1..1024");
            if (*o.Threads < 1 || *o.Threads > 1024) {
                throw CliUsageError{"--threads: out of range, allowed 1..1024"};
            }
        } else if (CliFiles::IsOption(a)) {
            // The file options are recognized and stored by CliFiles; one added there needs no
            // branch here.
            CliFiles::ParseOption(a, value(), o.Files);
        } else if (a == "--set") {
            const std::string& kv = value();
            // The first '=' separates key and value, so "A=B=C" gives key A and value "B=C". "A="
            // passes this test with an empty value, while "=B" has no key and is refused.
            const auto eq = kv.find('=');
            if (eq == std::string::npos || eq == 0) {
                throw CliUsageError{"--set: expected KEY=VALUE, got '" + kv + "'"};
            }
            o.Sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else {
            throw CliUsageError{"unknown option '" + a + "'"};
        }
    }
    if (!o.Files.LoadGraph.empty() && !colonyOption.empty()) {
        // The loaded colony goes on with its own; an option silently ignored would mislead.
        throw CliUsageError{colonyOption +
                            ": not with --load-graph, whose colony brings its algorithm, cities, parameters and "
                            "epochs a run (--set applies after it)"};
    }
    if (!o.Tsp.empty() && !generatedOption.empty()) {
        throw CliUsageError{generatedOption + ": not with --tsp, whose instance brings the cities"};
    }
    // The optimum is compared with an instance's tour length, and a loaded graph may also carry an
    // instance, so either source will do.
    if (o.Optimum && o.Tsp.empty() && o.Files.LoadGraph.empty()) {
        throw CliUsageError{"--optimum: needs --tsp or --load-graph"};
    }
    // Check every --set now, against the final --cities wherever it stood (an instance's size is
    // known only once it is read; Run checks again then).
    ProcessSettings scratch;
    // The settings written here are thrown away; the loop is run for its exceptions, so that a bad
    // key or value is refused before any file is read. One scratch object takes all pairs in
    // order, as ApplySets later does with the real settings. For an instance the largest allowed
    // size stands in until its dimension is known.
    for (const auto& [key, text] : o.Sets) {
        CliSettings::Apply(key, text, {o.Tsp.empty() ? o.Cities : kMaxTsplibCities}, scratch);
    }
    return o;
}

namespace {

/**
 * One `myrvex-cli run`, step by step as the desktop program goes: start-up, Apply, the statistics
 * of Apply, one Run, and the files saved at its end.
 */
class ColonyRun {
public:
    // Keeps a reference to the options, so the caller's object must live as long as the run.
    ColonyRun(const CliRunOptions& options, std::ostream& out, std::ostream& err)
        : m_o(options), m_out(out), m_err(err) {}

    /** The registry, the engines of the colony's context seeded, the algorithm. */
    void StartUp();
    /** The cities, the city graph and the colony, as Apply makes them in the window, with the --set
     *  options where the dialogs would set them. */
    void Apply();
    /** Lets the city graph go once the colony is made. */
    void ReleaseCityGraph();
    /** The statistics Apply creates, which feed the charts a saved colony graph takes along and
     *  the CSV files. */
    void CreateStatistics();
    /** Refuses now what would fail the run or its end, not after a run of hours. */
    void CheckBeforeRun();
    /** Epochs until Curr_Epoch reaches the next multiple of MaxRun, or a reset or the optimum ends
     *  the run, with one line each on standard output (or one sweep row at the end). */
    void RunEpochs();
    /** The summary on standard error, and the sweep row. */
    void Summarize();
    /** The files the options name; false when one could not be written. */
    bool WriteFiles();

private:
    void ApplySets(int32_t citiesNum);
    ColonyApplySettings ApplySettings() const;
    void ImportInstance(const TsplibInstance& instance);
    void CheckResearchOptions() const;
    void CheckOutputs();
    void TakeEpoch(std::string& line, double& bestSoFar);
    std::optional<double> Optimum() const;

    const CliRunOptions& m_o;
    std::ostream& m_out;
    std::ostream& m_err;
    CColony m_colony;
    // Created from --alg in StartUp and handed to LoadGraph when a graph is loaded, because that
    // colony continues with its own algorithm. Code that needs the algorithm should read it after
    // Apply.
    std::unique_ptr<CASTravelBase> m_alg;
    CitiesTable m_cities;
    // Needed only while Apply builds the colony; empty from ReleaseCityGraph on.
    CColonyGraph m_cityGraph;
    CChartContainerData m_charts;
    CStartCitiesData m_citiesChart;
    // Whether LoadGraph brought charts; CreateStatistics then continues them instead of starting
    // new ones.
    bool m_chartsLoaded = false;
    // Set when a requested output needs statistics. When false, no statistics are created and the
    // epochs run without them.
    bool m_withCharts = false;
    CStatistics m_stats;
    // The statistics send the start cities here; its total fills the start-cities CSV, while
    // m_citiesChart goes to the saved graph. It is built from m_citiesChart and so must be
    // declared after it, since members are initialized in declaration order.
    CliStartCitiesTee m_citiesTotal{m_citiesChart};
    int32_t m_refreshed = 0; ///< the epoch the charts were last refreshed at
    // The length at which the run stops; stays empty without --stop-at-optimum.
    std::optional<double> m_stopAt;
    // What the run leaves for the summary and the sweep row.
    int32_t m_done = 0;
    double m_seconds = 0.0;
    // Filled only with --row and moved into the row by Summarize, so it is empty afterwards.
    std::vector<double> m_curve; ///< the best-to-date length of every epoch
    int32_t m_bestEpoch = 0;     ///< when it was last improved
};

// With --seed the engines start from the given value, otherwise from the clock. The thread count
// is set only when given, which leaves the default in force otherwise.
void ColonyRun::StartUp() {
    const CAlgRegistry& registry = CAlgRegistry::Instance();
    if (m_o.Seed) {
        m_colony.Context->Engines.Seed(*m_o.Seed);
    } else {
        m_colony.Context->Engines.SeedFromClock();
    }
    m_alg = registry.Create(m_o.Alg);
    if (m_o.Threads) {
        m_colony.Context->Threads.Set(*m_o.Threads);
    }
}

// Writes the --set pairs, in command-line order, into the settings the colony itself uses.
// citiesNum is the real number of cities, so a value that passed ParseRun against an instance's
// upper limit can still be refused here.
void ColonyRun::ApplySets(int32_t citiesNum) {
    for (const auto& [key, text] : m_o.Sets) {
        CliSettings::Apply(key, text, {citiesNum}, m_colony.Context->Settings);
    }
}

ColonyApplySettings ColonyRun::ApplySettings() const {
    ColonyApplySettings as;
    // Assumes generated cities; Apply replaces the kind when they come from a graph, an instance
    // or a cities file.
    as.GenType = m_o.Automatic ? GEN_AUTOMATIC : GEN_RANDOM;
    as.CitiesNum = m_o.Cities;
    as.Extent = m_o.Extent;
    as.MaxTests = m_o.Epochs;
    as.Symmetric = m_o.Symmetric;
    // Rounded to the sliders' precision when the options were read.
    as.Alpha = m_o.Alpha;
    as.Beta = m_o.Beta;
    as.Evap = m_o.Evap;
    as.AlgName = m_alg->GetName();
    return as;
}

void ColonyRun::ImportInstance(const TsplibInstance& instance) {
    TsplibColonySettings ts;
    // A given --optimum wins and skips the lookup, and with it the warning the lookup may raise. A
    // warning is printed and does not stop the run.
    if (m_o.Optimum) {
        ts.Optimum = m_o.Optimum;
    } else {
        std::string warning;
        ts.Optimum = CTsplibColony::FindOptimum(instance, m_o.Tsp, nullptr, &warning);
        if (!warning.empty()) {
            m_err << "myrvex-cli: " << warning << "\n";
        }
    }
    m_cityGraph = CTsplibColony::BuildGraph(instance, ts);
    m_cities = CTsplibColony::Cities(instance);
}

void ColonyRun::Apply() {
    // The instance is read before anything else because its dimension is needed to check the --set
    // options, which come before the colony is built.
    TsplibInstance instance;
    if (!m_o.Tsp.empty()) {
        instance = CliTsplib::LoadInstance(m_o.Tsp);
    }
    ColonyApplySettings as = ApplySettings();
    if (!m_o.Files.LoadGraph.empty()) {
        // "Load Graph From File", then Apply: the colony is taken as loaded, and the --set options
        // are what the dialogs change after it.
        m_chartsLoaded = CliFiles::LoadGraph(m_o.Files.LoadGraph, m_cityGraph, m_cities, m_alg, m_colony, m_charts,
                                             m_citiesChart, m_err);
        as.GenType = GEN_LOAD_GRAPH;
        ApplyCitiesStep(as, m_cities, m_cityGraph, m_colony);
        // Here the --set options follow the colony, the reverse of the order for a new one:
        // applied earlier, they would meet the settings the loaded graph brings. The city count is
        // that of the loaded graph, not of --cities.
        ApplySets(m_colony.Graph.VertexCount());
        ReleaseCityGraph();
        return;
    }
    // The settings as the dialogs leave them before Apply.
    ApplySets(m_o.Tsp.empty() ? m_o.Cities : instance.Dimension);
    if (!m_o.Tsp.empty()) {
        // The instance is imported as the window imports it, and Apply builds its colony on the
        // existing map.
        ImportInstance(instance);
        as.GenType = GEN_EXISTING;
    } else if (!m_o.Files.CitiesFile.empty()) {
        // Fills both the city table and the extent stored in the file, which the cities step then
        // weighs against the cities themselves.
        CliFiles::LoadCities(m_o.Files.CitiesFile, m_cities, as.FileExtent);
        as.GenType = GEN_LOAD_CITIES;
    }
    ApplyCitiesStep(as, m_cities, m_cityGraph, m_colony);
    ReleaseCityGraph();
}

void ColonyRun::ReleaseCityGraph() {
    // The colony holds all the run reads; the map's graph would keep its start pheromone, a
    // second array of every edge, alive beside it to the end.
    m_cityGraph = CColonyGraph();
}

void ColonyRun::CreateStatistics() {
    // Three outputs need statistics: a saved colony graph, the statistics CSV and the start-cities
    // CSV. Any one of them turns collecting on.
    m_withCharts =
        !m_o.Files.SavePath(FileKind::ColonyGraph).empty() || !m_o.StatsCsv.empty() || !m_o.StartCitiesCsv.empty();
    if (m_withCharts) {
        ProcessSettings& settings = m_colony.Context->Settings;
        // As a user who declines the reset question.
        if (CStatistics::DropResetsIfNotAllowed(settings)) {
            m_err << "myrvex-cli: StatMask: resets are not allowed (RstAllowed=false): " << CStatistics::MsgNoResetMode
                  << ", the Resets statistic is left out\n";
        }
        m_stats.SetStartCitiesTarget(&m_citiesTotal);
        // The start-city histogram is taken for its file without changing the mask a graph file stores.
        m_stats.Create(settings.StatMask | (m_o.StartCitiesCsv.empty() ? 0 : StatBit(STAT_CITIES)), settings);
        if (m_chartsLoaded) {
            m_stats.TakeOverCharts(m_charts);
        } else {
            m_stats.CreateCharts(m_charts);
        }
        m_stats.PrepareForRun(m_colony.MaxRun);
    }
    // Taken from the colony rather than set to 0, since a loaded colony starts at its saved epoch.
    // WriteFiles compares against it to decide on a last refresh.
    m_refreshed = m_colony.Curr_Epoch;
}

void ColonyRun::CheckResearchOptions() const {
    const ProcessSettings& settings = m_colony.Context->Settings;
    // The two cheap comparisons come first, so the distances are examined only for a local search
    // that depends on their symmetry.
    if (settings.LocalSearch != LS_NONE && settings.LocalSearch != LS_2OPT &&
        !CLocalSearch::SymmetricDistances(m_colony.Graph)) {
        throw CliUsageError{std::string("--set LocalSearch=") + LocalSearchName(settings.LocalSearch) +
                            ": the local search needs distances that are the same both ways (not an ATSP instance; "
                            "2-opt takes one)"};
    }
}

std::optional<double> ColonyRun::Optimum() const {
    const InstanceInfo* in = m_colony.Graph.Instance();
    // The option takes precedence over the optimum stored with the instance; the result is empty
    // when neither exists.
    return m_o.Optimum ? m_o.Optimum : (in ? in->Optimum : std::nullopt);
}

void ColonyRun::CheckOutputs() {
    std::vector<CliOutput> outputs{{"--stats-csv", m_o.StatsCsv},
                                   {"--start-cities-csv", m_o.StartCitiesCsv},
                                   {"--save-tour", m_o.SaveTour, FileKinds::Of(FileKind::TsplibTour).SaveFailed}};
    // Whether the start-cities statistic exists affects which companion files are listed, so
    // CreateStatistics must have run. The returned list is a temporary that lives through the
    // loop, which allows its entries to be moved out.
    for (CliOutput& save : CliFiles::SaveOutputs(m_o.Files, m_stats.Map().count(STAT_CITIES) != 0)) {
        outputs.push_back(std::move(save));
    }
    CliFiles::CheckOutputs(outputs);
    CliFiles::CheckSavable(m_o.Files, m_colony);
}

void ColonyRun::CheckBeforeRun() {
    CheckResearchOptions();
    if (m_o.StopAtOptimum) {
        m_stopAt = Optimum();
        if (!m_stopAt) {
            throw CliUsageError{"--stop-at-optimum: no optimum is known (give --optimum L)"};
        }
    }
    CheckOutputs();
}

// Reports the epoch just run: as a CSV line, or with --row as one more point of the curve. The
// caller passes the same string each time, so its memory is reused, and bestSoFar carries the best
// length from one call to the next.
void ColonyRun::TakeEpoch(std::string& line, double& bestSoFar) {
    // One line per epoch, formatted without the stream's per-number overhead.
    line.clear();
    AppendInt(line, m_colony.Curr_Epoch);
    // The keys follow the column order of the header RunEpochs prints; change both together.
    for (const int32_t key : {static_cast<int32_t>(Ant_LastIterBest), static_cast<int32_t>(Ant_BestToDate),
                              static_cast<int32_t>(Ant_LastIterWorst), static_cast<int32_t>(Ant_WorstToDate),
                              static_cast<int32_t>(Ant_BestAfterReset)}) {
        line += ',';
        Append17(line, m_colony.AntAt(key).TravelLength);
    }
    line += ',';
    AppendInt(line, m_colony.NumOfResets);
    line += ',';
    AppendInt(line, m_colony.LastReset);
    line += '\n';
    if (m_o.Row) {
        const double best = m_colony.AntAt(Ant_BestToDate).TravelLength;
        // Strictly smaller, so an equal length later on leaves the epoch of the first improvement
        // in place.
        if (best < bestSoFar) {
            bestSoFar = best;
            m_bestEpoch = m_colony.Curr_Epoch;
        }
        m_curve.push_back(best);
    } else {
        Put(m_out, line);
    }
}

void ColonyRun::RunEpochs() {
    if (!m_o.Row) {
        Put(m_out, "epoch,best,best_to_date,worst,worst_to_date,best_after_reset,resets,last_reset\n");
    }
    // Start values for a colony that may already have a history: if a loaded best is never
    // improved, the row names the epoch the run started from.
    m_bestEpoch = m_colony.Curr_Epoch;
    double bestSoFar = m_colony.AntAt(Ant_BestToDate).TravelLength;
    const auto started = std::chrono::steady_clock::now();
    CEpochStep step;
    step.StartRun();
    std::string line;
    // Completes the current block of MaxRun epochs. With MaxRun 100, a colony saved at epoch 250
    // starts with i = 50 and runs 50 epochs to 300; one saved at 300 starts with i = 0 and runs a
    // full 100.
    for (int32_t i = m_colony.Curr_Epoch % m_colony.MaxRun; i < m_colony.MaxRun; ++i) {
        // The run engine's epoch, refreshed where the desktop program pauses.
        const EpochOutcome out = RunEpoch(step, m_colony, *m_alg, m_withCharts ? &m_stats : nullptr, {}).Outcome;
        // Refreshing is tied to certain epochs, not done each time; m_refreshed records the last
        // one so that WriteFiles can catch up if the run ends in between.
        if (m_withCharts && IsRefreshEpoch(m_colony.Curr_Epoch, m_colony.MaxRun)) {
            m_stats.RefreshCharts(m_charts, m_colony.Init_Epoch);
            m_refreshed = m_colony.Curr_Epoch;
        }
        // Counting and reporting come before both tests that end the loop, so the epoch that ends
        // the run is still counted and printed.
        ++m_done;
        TakeEpoch(line, bestSoFar);
        // Goes by the colony's epoch number, not by the epochs of this run: a colony continued
        // from 250 first reports at 300.
        if (m_o.Progress && m_colony.Curr_Epoch % 100 == 0) {
            m_err << "epoch " << m_colony.Curr_Epoch << ": best to date " << m_colony.AntAt(Ant_BestToDate).TravelLength
                  << '\n';
        }
        if (out.ResetCode == RST_END_RUN) {
            break;
        }
        // Tests the best to date after an epoch has run, so a loaded colony already at the optimum
        // still runs one epoch before it stops.
        if (m_stopAt && m_colony.AntAt(Ant_BestToDate).TravelLength <= *m_stopAt) {
            const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            m_err << "optimum " << Format17(*m_stopAt) << " reached in epoch " << m_colony.Curr_Epoch << " after " << at
                  << " s\n";
            break;
        }
    }
    // Reached from both breaks and from the normal end. The time includes writing the epoch lines
    // and refreshing the charts.
    m_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void ColonyRun::Summarize() {
    const double best = m_colony.AntAt(Ant_BestToDate).TravelLength;
    // The rate is given as 0 when the clock measured no time, which avoids a division by zero.
    m_err << "epochs: " << m_done << ", best length: " << Format17(best) << ", time: " << m_seconds
          << " s, epochs per second: " << (m_seconds > 0 ? m_done / m_seconds : 0.0);
    if (m_colony.Graph.Instance() != nullptr) {
        m_err << CliTsplib::ExcessText(best, Optimum());
    }
    m_err << '\n';
    if (m_o.Row) {
        SweepRow row = CliSweep::RowOptions(m_o);
        row.Best = best;
        row.BestEpoch = m_bestEpoch;
        if (m_colony.Graph.Instance() != nullptr) {
            // Optimum and excess stay unset in the row for a colony without an instance, and the
            // excess also when no optimum is known.
            row.Optimum = Optimum();
            if (row.Optimum) {
                row.Excess = ExcessPercent(row.Best, *row.Optimum);
            }
        }
        row.Seconds = m_seconds;
        row.Curve = std::move(m_curve);
        Put(m_out, CliSweep::FormatRow(row) + '\n');
    }
    // The run's own output is complete before any file is written.
    Flush(m_out);
}

bool ColonyRun::WriteFiles() {
    // The charts lag behind when a reset or the optimum ended the run between two refresh epochs;
    // the files below need them up to date.
    if (m_withCharts && m_refreshed != m_colony.Curr_Epoch) {
        m_stats.RefreshCharts(m_charts, m_colony.Init_Epoch);
    }
    if (!m_o.StatsCsv.empty()) {
        CliStatsCsv::WriteStats(m_o.StatsCsv, m_stats, m_charts);
    }
    if (!m_o.StartCitiesCsv.empty()) {
        CliStatsCsv::WriteStartCities(m_o.StartCitiesCsv, m_citiesTotal.Total());
    }
    // A tour that cannot be saved does not keep the other files from being written; the result is
    // held back and returned at the end. Without --save-tour it counts as saved.
    const bool tourSaved = m_o.SaveTour.empty() || CliTsplib::SaveTour(m_o.SaveTour, m_colony, m_alg->GetName(), m_err);
    if (m_o.Files.SavesAny() &&
        !CliFiles::SaveAll(m_o.Files, m_cities, m_colony, m_alg.get(), m_charts, m_citiesChart, m_err)) {
        return false;
    }
    return tourSaved;
}

} // namespace

// The order is fixed: Apply needs the seeded engines and the algorithm, the checks look at the
// colony and its statistics, and they must pass before the long part begins. Failures arrive as
// exceptions or as false from WriteFiles, which gives status 1 after the results have been
// printed.
int CliRunner::Run(const CliRunOptions& o) {
    ColonyRun run(o, m_out, m_err);
    run.StartUp();
    run.Apply();
    run.CreateStatistics();
    run.CheckBeforeRun();
    run.RunEpochs();
    run.Summarize();
    return run.WriteFiles() ? 0 : 1;
}

// Expects the arguments without the program's name, so args[0] is the command. Exceptions derived
// from std::exception and the two command-line error types are turned into a message and a status
// here.
int CliRunner::Main(const std::vector<std::string>& args) {
    // Help that was asked for goes to standard output with status 0; a call without arguments gets
    // the same text on standard error with status 2.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        (args.empty() ? m_err : m_out) << Usage();
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        m_out << "myrvex-cli " << MyrvexVersion << "\n";
        return 0;
    }
    try {
        if (args[0] == "run") {
            const std::vector<std::string> rest(args.begin() + 1, args.end());
            // Looks for help and version before parsing, so "run --bogus --help" prints the usage
            // instead of an error. Whichever comes first decides, even where it stands as another
            // option's value.
            for (const std::string& a : rest) {
                if (a == "--help" || a == "-h") {
                    m_out << Usage();
                    return 0;
                }
                if (a == "--version") {
                    // Calls itself with the single argument, so the version text exists in one
                    // place.
                    return Main({a});
                }
            }
            const CliRunOptions options = ParseRun(rest);
            return Run(options);
        }
        if (args[0] == "sweep") {
            return CliSweep::Sweep(std::vector<std::string>(args.begin() + 1, args.end()), m_out, m_err);
        }
        if (args[0] == "summarize") {
            return CliSweep::Summarize(std::vector<std::string>(args.begin() + 1, args.end()), m_out, m_err);
        }
        if (args[0] == "info") {
            // Thrown inside the try block, so it ends in the handler below like any other usage
            // error.
            if (args.size() != 2) {
                throw CliUsageError{"info: expected one FILE"};
            }
            return CliFiles::Info(args[1], m_out, m_err);
        }
        throw CliUsageError{"unknown command '" + args[0] + "'"};
    } catch (const CliUsageError& e) {
        // Status 2 is for usage errors, including those CheckBeforeRun raises once the colony is
        // built. The handlers below give 1 for files and for everything else.
        m_err << "myrvex-cli: " << e.Message << "\n";
        return 2;
    } catch (const CliFileError& e) {
        m_err << "myrvex-cli: " << e.Message << "\n";
        return 1;
    } catch (const std::exception& e) {
        m_err << "myrvex-cli: " << e.what() << "\n";
        return 1;
    }
}
