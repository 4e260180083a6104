/*
 * Detects a stagnating colony, shifts pheromone on randomly chosen edges, and converts the
 * settings of both to text and attribute lists and back. ResetTest counts stagnation on the colony
 * and returns an action without carrying it out. Mutate takes its step from MutationAmount and its
 * edges from ChooseMutationEdges; the edge choice and the up-or-down draws that follow share the
 * engine Context->Engines.Mutation, so the order of draws affects the result. The attribute lists
 * are driven by the Params tables, whose first entry is the group's switch.
 */
#include "engine/MutationReset.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "params/ProcessSettings.h"
#include "engine/RandomEngines.h"
#include "params/ChoiceNames.h"
#include "params/ParamTables.h"

// Call it only with resets enabled and an action set, since it throws otherwise. Successive calls
// that find at most RstTrsh differing edges are counted: with RstCntTrsh = 3 the third such call
// in a row returns RstAction, the earlier ones RST_NONE.
int32_t ResetTest(CColony& colony) {
    const ProcessSettings& s = colony.Context->Settings;
    if (!s.RstAllowed || s.RstAction == RST_NONE) {
        throw std::invalid_argument("ResetTest: resets are not enabled");
    }
    const int32_t d = colony.CountEdgesNotIn(Ant_BestToDate, Ant_LastIterWorst);
    const auto n = static_cast<double>(colony.Graph.VertexCount());
    if (static_cast<double>(s.RstTrsh) / n >= static_cast<double>(d) / n) {
        ++colony.StagnationCount;
        if (colony.StagnationCount >= s.RstCntTrsh) {
            // Starting again from zero makes the next action wait for a whole new series.
            colony.StagnationCount = 0;
            if (s.MutAllowed) {
                ++colony.MutRstCnt;
            }
            return s.RstAction;
        }
        return RST_NONE;
    }
    // One call with enough differing edges breaks the series, so only uninterrupted stagnation
    // counts.
    colony.StagnationCount = 0;
    return RST_NONE;
}

// The amount grows linearly with the epochs since the last reset. With MaxRun = 100, LastReset =
// 20 and Curr_Epoch = 60 the factor is 40 / 80, half of MutStrength * meanPher.
double MutationAmount(const CColony& colony, double meanPher) {
    const ProcessSettings& s = colony.Context->Settings;
    const int32_t sinceReset = colony.Curr_Epoch - colony.LastReset;
    int64_t span = static_cast<int64_t>(colony.MaxRun) - colony.LastReset;
    if (colony.LastReset >= colony.MaxRun && colony.MaxRun > 0) {
        // A continued run whose last reset lies beyond the first run: the amount grows over the
        // current run up to its end, the next multiple of MaxRun, as it does in the first run.
        const int64_t runs = (static_cast<int64_t>(colony.Curr_Epoch) + colony.MaxRun - 1) / colony.MaxRun;
        // For MaxRun = 100, LastReset = 120 and Curr_Epoch = 150, runs is 2 and span is 200 - 120
        // = 80, giving a factor of 30 / 80.
        span = runs * colony.MaxRun - colony.LastReset;
    }
    // Reached, for example, when the reset fell exactly on the end of a run and no epoch has
    // followed; it also keeps the division below from a zero span.
    if (span <= 0) {
        return 0.0;
    }
    return s.MutStrength * meanPher * (static_cast<double>(sinceReset) / static_cast<double>(span));
}

// Draws distinct pairs of different cities by rejection and returns them in the order drawn. When
// the graph is treated as symmetric, a pair is stored with the smaller city first, so (5, 2) and
// (2, 5) count as one.
std::vector<std::pair<int32_t, int32_t>> ChooseMutationEdges(const CColony& colony, int32_t count) {
    const int32_t n = colony.Graph.VertexCount();
    const bool symmetric = colony.Graph.Props().TreatedAsSymmetric();
    std::vector<std::pair<int32_t, int32_t>> chosen;
    if (n < 2 || count <= 0) {
        return chosen;
    }
    // Never ask for more pairs than exist: the draw below would not end.
    const int64_t possible = symmetric ? int64_t{n} * (n - 1) / 2 : int64_t{n} * (n - 1);
    count = static_cast<int32_t>(std::min<int64_t>(count, possible));
    std::vector<uint8_t> taken(static_cast<size_t>(n) * static_cast<size_t>(n), 0); // by u * n + v
    std::vector<int32_t> perCity(static_cast<size_t>(n), 0); // chosen pairs a source can still produce
    std::mt19937& engine = colony.Context->Engines.Mutation;
    chosen.reserve(static_cast<size_t>(count));
    while (static_cast<int32_t>(chosen.size()) < count) {
        const auto u = static_cast<int32_t>(UniformInt(engine, static_cast<uint32_t>(n)));
        // At n - 1 every pair with u is taken, and the inner loop, which keeps u and redraws only
        // v, would never end.
        if (perCity[static_cast<size_t>(u)] >= n - 1) {
            continue;
        }
        for (;;) {
            int32_t v = u;
            while (v == u) {
                v = static_cast<int32_t>(UniformInt(engine, static_cast<uint32_t>(n)));
            }
            std::pair<int32_t, int32_t> pair{u, v};
            if (symmetric && v < u) {
                pair = {v, u};
            }
            uint8_t& seen =
                taken[static_cast<size_t>(pair.first) * static_cast<size_t>(n) + static_cast<size_t>(pair.second)];
            if (seen == 0) {
                seen = 1;
                chosen.push_back(pair);
                if (symmetric) {
                    ++perCity[static_cast<size_t>(pair.first)];
                    // A symmetric pair uses up a partner for both of its cities, so both counts
                    // must rise for the test above to hold.
                    ++perCity[static_cast<size_t>(pair.second)];
                } else {
                    ++perCity[static_cast<size_t>(u)];
                }
                break;
            }
        }
    }
    return chosen;
}

void Mutate(CColony& colony) {
    const ProcessSettings& s = colony.Context->Settings;
    CColonyGraph& g = colony.Graph;
    // Computed before any pheromone is written, so every chosen edge moves by the same amount.
    const double amount = MutationAmount(colony, colony.BestTourMeanPher());
    const int64_t n = g.VertexCount();
    const bool symmetric = g.Props().TreatedAsSymmetric();
    int64_t edges = n * (n - 1);
    if (symmetric) {
        edges /= 2;
    }
    const double wanted = static_cast<double>(edges) * s.MutRate + 0.5;
    // Adding 0.5 and truncating rounds to nearest: 45 edges at MutRate 0.25 give 11.75, hence 11.
    // The clamp drops the extra half at rate 1.
    const auto count = static_cast<int32_t>(std::clamp(wanted, 0.0, static_cast<double>(edges)));
    const auto chosen = ChooseMutationEdges(colony, count);
    // Ascending source, and for one source the order chosen: a counting sort keeps that order.
    std::vector<size_t> start(static_cast<size_t>(n) + 1, 0);
    for (const auto& pair : chosen) {
        ++start[static_cast<size_t>(pair.first) + 1];
    }
    // After the running sum start[u] is the first slot for source u. Sources 2, 0, 2 with n = 3
    // give 0, 1, 1, 3: the pair from 0 takes slot 0, the others slots 1 and 2.
    for (size_t u = 1; u < start.size(); ++u) {
        start[u] += start[u - 1];
    }
    std::vector<std::pair<int32_t, int32_t>> pairs(chosen.size());
    for (const auto& pair : chosen) {
        pairs[start[static_cast<size_t>(pair.first)]++] = pair;
    }
    std::mt19937& engine = colony.Context->Engines.Mutation;
    double* pher = g.MutablePher();
    for (const auto& [u, v] : pairs) {
        // One draw per pair, in sorted order, so changing that order would give the edges
        // different draws.
        const double r = UniformReal(engine);
        const int32_t e = g.FindEdge(u, v);
        if (e < 0) {
            throw std::invalid_argument("Mutate: a chosen edge is missing from the graph");
        }
        double tau = pher[e];
        if (s.MutRndTrsh > r) {
            tau = tau + amount;
            // Written as a negation so that a NaN also ends up at the bound.
            if (!(s.MutMaxPher > tau)) {
                tau = s.MutMaxPher;
            }
        } else {
            tau = tau - amount;
            if (!(tau > s.MutMinPher)) {
                tau = s.MutMinPher;
            }
        }
        pher[e] = tau;
        if (symmetric) {
            const int32_t rev = g.FindEdge(v, u);
            if (rev < 0) {
                throw std::invalid_argument("Mutate: a reverse edge is missing from the graph");
            }
            // Both directions must keep equal pheromone on a graph treated as symmetric.
            pher[rev] = tau;
        }
    }
}

const char* ResetActionName(int32_t action) {
    return ChoiceNames::ResetAction(action);
}

const char* ResetActionText(int32_t action) {
    switch (action) {
    case RST_NO_PHER_RST:
        return "Action: No Pher. Reset";
    case RST_RESET:
        return "Action: Reset";
    case RST_END_RUN:
        return "Action: End Run";
    default:
        return "";
    }
}

std::string MutationText(const ProcessSettings& s, bool brief, int32_t mutRstCnt) {
    std::ostringstream t;
    if (!s.MutAllowed) {
        t << "Mutation not enabled\n";
        return t.str();
    }
    t << "Mutation enabled";
    if (brief) {
        t << "\n";
        return t.str();
    }
    // The switch, first in the table, is skipped because the text already says it is on.
    for (const ParamDef* p : Params::MutationTable().subspan(1)) {
        t << ", " << p->Key << " = ";
        if (p->Type == ParamType::Real) {
            t << Params::Get(*p, s);
        } else {
            t << static_cast<int32_t>(Params::Get(*p, s));
        }
    }
    t << ", " << Params::MutRstCnt.Key << " = " << mutRstCnt << "\n";
    return t.str();
}

std::string ResetText(const ProcessSettings& s, bool brief) {
    std::ostringstream t;
    if (!s.RstAllowed) {
        t << "Reset not enabled\n";
        return t.str();
    }
    t << "Restart enabled";
    if (brief) {
        t << "\n";
        return t.str();
    }
    t << ", " << Params::RstTrsh.Key << " = " << s.RstTrsh << ", " << Params::RstCntTrsh.Key << " = " << s.RstCntTrsh
      << ", " << Params::RstAction.Key << " = " << ResetActionName(s.RstAction) << "\n";
    return t.str();
}

namespace {

/** The list of a setting group: its switch, then the rest only when the switch is on. */
void WriteSwitchedList(ParamTable table, const ProcessSettings& s, AttrList& a) {
    a.clear();
    Params::WriteList(table.first(1), s, a);
    // A group that is switched off leaves just its switch in the list.
    if (Params::Get(*table.front(), s) != 0.0) {
        Params::WriteList(table.subspan(1), s, a);
    }
}

} // namespace

void WriteMutationSettings(const ProcessSettings& settings, AttrList& a, int32_t mutRstCnt) {
    WriteSwitchedList(Params::MutationTable(), settings, a);
    if (settings.MutAllowed) {
        // The count must stay last, where ReadMutationSettings looks for it.
        a.emplace_back(Params::MutRstCnt.Key, mutRstCnt);
    }
}

void ReadMutationSettings(const AttrList& a, ProcessSettings& settings, int32_t& mutRstCnt) {
    const ParamTable table = Params::MutationTable();
    // A list with only the switch is too short, so it leaves settings and count as they were.
    if (a.size() != table.size() + 1) {
        return;
    }
    // Convert everything first so that a bad value changes nothing.
    ProcessSettings s = settings;
    for (size_t i = 0; i < table.size(); ++i) {
        // Entries are matched by position and key together; one whose key differs is skipped, and
        // its setting keeps its value.
        if (a[i].first == table[i]->Key) {
            Params::FromAttr(*table[i], a[i].second, s);
        }
    }
    int32_t count = mutRstCnt;
    if (a.back().first == Params::MutRstCnt.Key) {
        count = AttrToInt(a.back().second);
    }
    settings = s;
    mutRstCnt = count;
}

void WriteResetSettings(const ProcessSettings& settings, AttrList& a) {
    WriteSwitchedList(Params::ResetTable(), settings, a);
}

void ReadResetSettings(const AttrList& a, ProcessSettings& settings) {
    Params::ReadList(Params::ResetTable(), a, settings);
}

void PrepareSettingsForNewRun(ProcessSettings& s, int32_t citiesNum) {
    if (!s.RstAllowed) {
        s.MutRstTrsh = 0;
    }
    // A tour has as many edges as cities, so a larger threshold could not make ResetTest any more
    // lenient: 80 on 52 cities becomes 52.
    if (s.RstTrsh > citiesNum) {
        s.RstTrsh = citiesNum;
    }
}
