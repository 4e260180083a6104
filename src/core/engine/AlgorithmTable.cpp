/*
 * Keeps one constant table that ties each algorithm kind to its name, parameter table and factory,
 * and answers queries from it. Lookups by kind or name scan the table itself, while the names text
 * and the combined settings list go through pointers sorted by kind.
 */
#include "engine/AlgorithmTable.h"

#include <algorithm>

#include "engine/CACSTravel.h"
#include "engine/CASETravel.h"
#include "engine/CASTravel.h"
#include "engine/CBWASTravel.h"
#include "engine/CMMASTravel.h"
#include "engine/CRASTravel.h"
#include "params/ParamTables.h"

namespace {

template <typename Alg> std::unique_ptr<CASTravelBase> Make() {
    return std::make_unique<Alg>();
}

constexpr AlgorithmDef kAlgorithms[] = {
    {AlgKind::ACS, "Ant Colony System", &Params::AcsTable, &Make<CACSTravel>},
    {AlgKind::MMAS, "Min-Max Ant System", &Params::MmasTable, &Make<CMMASTravel>},
    {AlgKind::BWAS, "Best-Worst Ant System", &Params::BwasTable, &Make<CBWASTravel>},
    {AlgKind::RAS, "Ranked Ant System", &Params::RasTable, &Make<CRASTravel>},
    {AlgKind::EAS, "Elitist Ant System", &Params::EasTable, &Make<CASETravel>},
    {AlgKind::AS, "Ant System", &Params::AsTable, &Make<CASTravel>},
};

} // namespace

namespace Params {

std::span<const AlgorithmDef> Algorithms() {
    return kAlgorithms;
}

std::vector<const AlgorithmDef*> AlgorithmsByKind() {
    std::vector<const AlgorithmDef*> algs;
    for (const AlgorithmDef& a : kAlgorithms) {
        algs.push_back(&a);
    }
    // Sorts by the enum's values, so AS comes first and ACS last; only the pointers move, the
    // table keeps its order.
    std::ranges::sort(algs, {}, &AlgorithmDef::Kind);
    return algs;
}

const AlgorithmDef& Algorithm(AlgKind kind) {
    for (const AlgorithmDef& a : kAlgorithms) {
        if (a.Kind == kind) {
            return a;
        }
    }
    // A kind without an entry yields the last one, AS, so that entry must stay at the end.
    return kAlgorithms[std::size(kAlgorithms) - 1];
}

const AlgorithmDef* FindAlgorithm(const std::string& name) {
    for (const AlgorithmDef& a : kAlgorithms) {
        if (name == a.Name) {
            return &a;
        }
    }
    return nullptr;
}

std::string AlgorithmNamesText() {
    std::string text;
    for (const AlgorithmDef* a : AlgorithmsByKind()) {
        // The first name adds 'Ant System', each later one a comma and a space before its quote.
        text += std::string(text.empty() ? "'" : ", '") + a->Name + "'";
    }
    return text;
}

ParamTable SettingsTable() {
    // Built once, on the first call, and kept for the program's life, so the returned table can
    // refer to its elements.
    static const std::vector<const ParamDef*> settings = [] {
        std::vector<const ParamDef*> all;
        for (const AlgorithmDef* alg : AlgorithmsByKind()) {
            // Params() runs twice here, so both calls must return ranges over the same storage.
            all.insert(all.end(), alg->Params().begin(), alg->Params().end());
        }
        for (ParamTable group : {MutationTable(), ResetTable(), StatisticsTable(), ResearchTable()}) {
            all.insert(all.end(), group.begin(), group.end());
        }
        return all;
    }();
    return settings;
}

} // namespace Params
