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
#include "engine/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "engine/RoundTo.h"
#include "files/CTsplibColony.h"
#include "params/AlgorithmTable.h"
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
    T value{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if constexpr (std::is_integral_v<T>) {
        if (ec == std::errc::result_out_of_range && ptr == last) {
            throw CliUsageError{option + ": out of range, allowed " + (range.empty() ? TypeRange<T>() : range)};
        }
    }
    if (text.empty() || ec != std::errc() || ptr != last) {
        throw CliUsageError{option + ": '" + text + "' is not a number"};
    }
    return value;
}

/** value when it lies in the range of p, otherwise a usage error naming the option and the range. */
template <typename T> T CheckRange(const std::string& option, T value, const ParamDef& p, const std::string& range) {
    if (!(value >= static_cast<T>(p.Lo) && value <= static_cast<T>(p.Hi))) {
        throw CliUsageError{option + ": out of range, allowed " + range};
    }
    return value;
}

template <typename T> T CheckRange(const std::string& option, T value, const ParamDef& p) {
    return CheckRange(option, value, p, Params::RangeText(p, 0));
}

/** The usage line of an option that sets one of the main window's sliders. */
std::string SliderUsage(const ParamDef& p, const char* metavar) {
    std::string line = std::string("  --") + p.Option + " " + metavar;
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
    size_t lineStart = 0;
    for (size_t i = 0; i < algs.size(); ++i) {
        std::string name = std::string("\"") + algs[i]->Name + "\"";
        if (algs[i]->Name == CliRunOptions().Alg) {
            name += " (default)";
        }
        // The names are joined by commas, the last two by "or".
        if (i + 2 < algs.size()) {
            name += ",";
        }
        if (i + 1 == algs.size() && i > 0) {
            text += " or ";
        } else if (i > 0 && text.size() - lineStart + 1 + name.size() > kWidth) {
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

std::string Format17(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

/** Appends v as "%.17g" writes it (to_chars with a precision formats as printf does). */
void Append17(std::string& line, double v) {
    char buf[40];
    line.append(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17).ptr);
}

void AppendInt(std::string& line, int32_t v) {
    char buf[16];
    line.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

/** Writes text to the command's standard output; a refused write ends the command, since its
 *  output is lost. */
void Put(std::ostream& out, const std::string& text) {
    out << text;
    if (!out) {
        throw CliFileError{CliFiles::WriteError("standard output", CliFiles::OutputErrno(out))};
    }
}

void Flush(std::ostream& out) {
    out.flush();
    if (!out) {
        throw CliFileError{CliFiles::WriteError("standard output", CliFiles::OutputErrno(out))};
    }
}

} // namespace

CliRunner::CliRunner(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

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

CliRunOptions CliRunner::ParseRun(const std::vector<std::string>& args) {
    CliRunOptions o;
    std::string generatedOption; // an option of generated cities, which --tsp replaces
    std::string colonyOption;    // an option of a new colony, which a loaded graph brings itself
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (colonyOption.empty() &&
            (a == "--alg" || a == "--placement" || a == "--symmetric" || a == "--cities-file" || a == "--tsp" ||
             a == Option(Params::CitiesNum) || a == Option(Params::CitiesExtent) || a == Option(Params::Alpha) ||
             a == Option(Params::Beta) || a == Option(Params::Evap) || a == Option(Params::Epochs))) {
            colonyOption = a;
        }
        if (a == "--cities" || a == "--placement" || a == "--extent" || a == "--symmetric" || a == "--cities-file" ||
            a == "--load-graph") {
            generatedOption = a;
        }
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
            o.Cities = CheckRange(a, ParseNumber<int32_t>(a, value(), Params::RangeText(Params::CitiesNum, 0)),
                                  Params::CitiesNum);
        } else if (a == Option(Params::CitiesExtent)) {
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
            const std::string range = ">= " + Params::NumberText(Params::Epochs.Lo);
            o.Epochs = CheckRange(a, ParseNumber<int32_t>(a, value(), range), Params::Epochs, range);
        } else if (a == "--seed") {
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
            CliFiles::ParseOption(a, value(), o.Files);
        } else if (a == "--set") {
            const std::string& kv = value();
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
    if (o.Optimum && o.Tsp.empty() && o.Files.LoadGraph.empty()) {
        throw CliUsageError{"--optimum: needs --tsp or --load-graph"};
    }
    // Check every --set now, against the final --cities wherever it stood (an instance's size is
    // known only once it is read; Run checks again then).
    ProcessSettings scratch;
    for (const auto& [key, text] : o.Sets) {
        CliSettings::Apply(key, text, {o.Tsp.empty() ? o.Cities : kMaxTsplibCities}, scratch);
    }
    return o;
}

int CliRunner::Run(const CliRunOptions& o) {
    // Start-up: the registry, and a colony whose context holds the engines and the settings at
    // their defaults.
    const CAlgRegistry& registry = CAlgRegistry::Instance();
    CColony colony;
    ProcessSettings& settings = colony.Settings();
    if (o.Seed) {
        colony.Engines().Seed(*o.Seed);
    } else {
        colony.Engines().SeedFromClock();
    }
    std::unique_ptr<CASTravelBase> alg = registry.Create(o.Alg);
    if (o.Threads) {
        colony.Context->Threads.Set(*o.Threads);
    }
    const bool loadGraph = !o.Files.LoadGraph.empty();
    TsplibInstance instance;
    if (!o.Tsp.empty()) {
        instance = CliTsplib::LoadInstance(o.Tsp);
    }
    const int32_t citiesNum = o.Tsp.empty() ? o.Cities : instance.Dimension;
    // The settings as the dialogs leave them before Apply; a loaded graph brings its own first.
    if (!loadGraph) {
        for (const auto& [key, text] : o.Sets) {
            CliSettings::Apply(key, text, {citiesNum}, settings);
        }
    }

    // Apply: the cities, the city graph and the colony, as the window does.
    ColonyApplySettings as;
    as.GenType = o.Automatic ? GEN_AUTOMATIC : GEN_RANDOM;
    as.CitiesNum = o.Cities;
    as.Extent = o.Extent;
    as.MaxTests = o.Epochs;
    as.Symmetric = o.Symmetric;
    as.Alpha = o.Alpha;
    as.Beta = o.Beta;
    as.Evap = o.Evap;
    as.AlgName = alg->GetName();
    CitiesTable cities;
    CColonyGraph cityGraph;
    CChartContainerData charts;
    CStartCitiesData citiesChart;
    bool chartsLoaded = false;
    if (loadGraph) {
        // "Load Graph From File", then Apply: the colony is taken as loaded.
        chartsLoaded =
            CliFiles::LoadGraph(o.Files.LoadGraph, cityGraph, cities, alg, colony, charts, citiesChart, m_err);
        for (const auto& [key, text] : o.Sets) {
            CliSettings::Apply(key, text, {colony.Graph.VertexCount()}, settings);
        }
    } else if (!o.Tsp.empty()) {
        TsplibColonySettings ts;
        ts.Alpha = o.Alpha;
        ts.Beta = o.Beta;
        ts.Evap = o.Evap;
        ts.AlgName = alg->GetName();
        ts.MaxTests = o.Epochs;
        if (o.Optimum) {
            ts.Optimum = o.Optimum;
        } else {
            std::string warning;
            ts.Optimum = CTsplibColony::FindOptimum(instance, o.Tsp, nullptr, &warning);
            if (!warning.empty()) {
                m_err << "myrvex-cli: " << warning << "\n";
            }
        }
        CTsplibColony::Apply(instance, ts, cities, cityGraph, colony);
    } else {
        if (!o.Files.CitiesFile.empty()) {
            CliFiles::LoadCities(o.Files.CitiesFile, cities, as.FileExtent);
            as.GenType = GEN_LOAD_CITIES;
        }
        ApplyColony(as, cities, cityGraph, colony);
    }
    // The statistics feed the charts that a saved colony graph takes along, and the CSV files.
    const bool withCharts = !o.Files.SaveGraph.empty() || !o.StatsCsv.empty() || !o.StartCitiesCsv.empty();
    CStatistics stats;
    CliStartCitiesTee citiesTotal(citiesChart);
    if (withCharts) {
        // As a user who declines the reset question.
        if (CStatistics::DropResetsIfNotAllowed(settings)) {
            m_err << "myrvex-cli: StatMask: resets are not allowed (RstAllowed=false): " << CStatistics::MsgNoResetMode
                  << ", the Resets statistic is left out\n";
        }
        stats.SetStartCitiesTarget(&citiesTotal);
        // The start-city histogram is taken for its file without changing the mask a graph file stores.
        stats.Create(settings.StatMask | (o.StartCitiesCsv.empty() ? 0 : StatBit(STAT_CITIES)), settings);
        if (chartsLoaded) {
            stats.TakeOverCharts(charts);
        } else {
            stats.CreateCharts(charts);
        }
        stats.PrepareForRun(colony.MaxRun);
    }
    int32_t refreshed = colony.Curr_Epoch;

    if (settings.LocalSearch != LS_NONE && settings.LocalSearch != LS_2OPT &&
        !CLocalSearch::SymmetricDistances(colony.Graph)) {
        throw CliUsageError{std::string("--set LocalSearch=") + LocalSearchName(settings.LocalSearch) +
                            ": the local search needs distances that are the same both ways (not an ATSP instance; "
                            "2-opt takes one)"};
    }
    std::optional<double> stopAt;
    if (o.StopAtOptimum) {
        const InstanceInfo* in = colony.Graph.Instance();
        stopAt = o.Optimum ? o.Optimum : (in ? in->Optimum : std::nullopt);
        if (!stopAt) {
            throw CliUsageError{"--stop-at-optimum: no optimum is known (give --optimum L)"};
        }
    }
    // Every file the run writes at its end is checked now, not after a run of hours.
    std::vector<CliOutput> outputs{{"--stats-csv", o.StatsCsv},
                                   {"--start-cities-csv", o.StartCitiesCsv},
                                   {"--save-tour", o.SaveTour, CliTsplib::MsgSaveTourFailed}};
    for (CliOutput& save : CliFiles::SaveOutputs(o.Files, stats.Map().count(STAT_CITIES) != 0)) {
        outputs.push_back(std::move(save));
    }
    CliFiles::CheckOutputs(outputs);
    CliFiles::CheckGraphSavable(o.Files.SaveGraph, colony);

    // Run: epochs until Curr_Epoch reaches the next multiple of MaxRun, or a reset ends the run.
    if (!o.Row) {
        Put(m_out, "epoch,best,best_to_date,worst,worst_to_date,best_after_reset,resets,last_reset\n");
    }
    // What a sweep row keeps: the best-to-date length of every epoch, and when it was last improved.
    std::vector<double> curve;
    int32_t bestEpoch = colony.Curr_Epoch;
    double bestSoFar = colony.AntAt(Ant_BestToDate).TravelLength;
    const auto started = std::chrono::steady_clock::now();
    CEpochStep step;
    step.StartRun();
    int32_t done = 0;
    std::string line;
    for (int32_t i = colony.Curr_Epoch % colony.MaxRun; i < colony.MaxRun; ++i) {
        // The run engine's epoch, refreshed where the desktop program pauses.
        const EpochOutcome out = RunEpoch(step, colony, *alg, withCharts ? &stats : nullptr, {}).Outcome;
        if (withCharts && IsRefreshEpoch(colony.Curr_Epoch, colony.MaxRun)) {
            stats.RefreshCharts(charts, colony.Init_Epoch);
            refreshed = colony.Curr_Epoch;
        }
        ++done;
        // One line per epoch, formatted without the stream's per-number overhead.
        line.clear();
        AppendInt(line, colony.Curr_Epoch);
        for (const int32_t key : {static_cast<int32_t>(Ant_LastIterBest), static_cast<int32_t>(Ant_BestToDate),
                                  static_cast<int32_t>(Ant_LastIterWorst), static_cast<int32_t>(Ant_WorstToDate),
                                  static_cast<int32_t>(Ant_BestAfterReset)}) {
            line += ',';
            Append17(line, colony.AntAt(key).TravelLength);
        }
        line += ',';
        AppendInt(line, colony.NumOfResets);
        line += ',';
        AppendInt(line, colony.LastReset);
        line += '\n';
        if (o.Row) {
            const double best = colony.AntAt(Ant_BestToDate).TravelLength;
            if (best < bestSoFar) {
                bestSoFar = best;
                bestEpoch = colony.Curr_Epoch;
            }
            curve.push_back(best);
        } else {
            Put(m_out, line);
        }
        if (o.Progress && colony.Curr_Epoch % 100 == 0) {
            m_err << "epoch " << colony.Curr_Epoch << ": best to date " << colony.AntAt(Ant_BestToDate).TravelLength
                  << '\n';
        }
        if (out.ResetCode == RST_END_RUN) {
            break;
        }
        if (stopAt && colony.AntAt(Ant_BestToDate).TravelLength <= *stopAt) {
            const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            m_err << "optimum " << Format17(*stopAt) << " reached in epoch " << colony.Curr_Epoch << " after " << at
                  << " s\n";
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    m_err << "epochs: " << done << ", best length: " << Format17(colony.AntAt(Ant_BestToDate).TravelLength)
          << ", time: " << seconds << " s, epochs per second: " << (seconds > 0 ? done / seconds : 0.0);
    if (const InstanceInfo* in = colony.Graph.Instance()) {
        m_err << CliTsplib::ExcessText(colony.AntAt(Ant_BestToDate).TravelLength, o.Optimum ? o.Optimum : in->Optimum);
    }
    m_err << '\n';
    if (o.Row) {
        SweepRow row = CliSweep::RowOptions(o);
        row.Best = colony.AntAt(Ant_BestToDate).TravelLength;
        row.BestEpoch = bestEpoch;
        if (const InstanceInfo* in = colony.Graph.Instance()) {
            row.Optimum = o.Optimum ? o.Optimum : in->Optimum;
            if (row.Optimum) {
                row.Excess = ExcessPercent(row.Best, *row.Optimum);
            }
        }
        row.Seconds = seconds;
        row.Curve = std::move(curve);
        Put(m_out, CliSweep::FormatRow(row) + '\n');
    }
    // The run's own output is complete before any file is written.
    Flush(m_out);
    if (withCharts && refreshed != colony.Curr_Epoch) {
        stats.RefreshCharts(charts, colony.Init_Epoch);
    }
    if (!o.StatsCsv.empty()) {
        CliStatsCsv::WriteStats(o.StatsCsv, stats, charts);
    }
    if (!o.StartCitiesCsv.empty()) {
        CliStatsCsv::WriteStartCities(o.StartCitiesCsv, citiesTotal.Total());
    }
    const bool tourSaved = o.SaveTour.empty() || CliTsplib::SaveTour(o.SaveTour, colony, alg->GetName(), m_err);
    if (o.Files.SavesAny() && !CliFiles::SaveAll(o.Files, cities, colony, alg.get(), charts, citiesChart, m_err)) {
        return 1;
    }
    return tourSaved ? 0 : 1;
}

int CliRunner::Main(const std::vector<std::string>& args) {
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
            for (const std::string& a : rest) {
                if (a == "--help" || a == "-h") {
                    m_out << Usage();
                    return 0;
                }
                if (a == "--version") {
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
            if (args.size() != 2) {
                throw CliUsageError{"info: expected one FILE"};
            }
            return CliTsplib::IsTsplibPath(args[1]) ? CliTsplib::Info(args[1], m_out, m_err)
                                                    : CliFiles::Info(args[1], m_out, m_err);
        }
        throw CliUsageError{"unknown command '" + args[0] + "'"};
    } catch (const CliUsageError& e) {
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
