/*
 * Keeps one constant table that ties each algorithm's kind and name to the function returning its
 * parameters, and answers lookups by kind or by exact name from it. The references and pointers
 * handed out stay valid for the whole run.
 */
#include "params/AlgorithmTable.h"

#include <array>

#include "params/ParamTables.h"

namespace {

constexpr std::array<AlgorithmDef, 6> kAlgorithms{{
    {AlgKind::ACS, "Ant Colony System", &Params::AcsTable},
    {AlgKind::MMAS, "Min-Max Ant System", &Params::MmasTable},
    {AlgKind::BWAS, "Best-Worst Ant System", &Params::BwasTable},
    {AlgKind::RAS, "Ranked Ant System", &Params::RasTable},
    {AlgKind::EAS, "Elitist Ant System", &Params::EasTable},
    {AlgKind::AS, "Ant System", &Params::AsTable},
}};

} // namespace

namespace Params {

std::span<const AlgorithmDef> Algorithms() {
    return kAlgorithms;
}

const AlgorithmDef& Algorithm(AlgKind kind) {
    for (const AlgorithmDef& a : kAlgorithms) {
        if (a.Kind == kind) {
            return a;
        }
    }
    // A kind without a table entry gets the last one, "Ant System".
    return kAlgorithms.back();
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
    for (size_t i = 0; i < kAlgorithms.size(); ++i) {
        // The counter is cast to a kind, so the kinds must stay numbered 0 to 5 without gaps.
        text += std::string(text.empty() ? "'" : ", '") + Algorithm(static_cast<AlgKind>(i)).Name + "'";
    }
    return text;
}

} // namespace Params
