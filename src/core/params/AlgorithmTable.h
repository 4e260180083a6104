#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "params/ParamDef.h"

/** The six algorithms, in the order the usage text and messages list them. */
enum class AlgKind : int32_t { AS, EAS, RAS, MMAS, BWAS, ACS };

/** One algorithm: the name the selector, the files and `--alg` use, and its parameter table. */
struct AlgorithmDef {
    AlgKind Kind;
    const char* Name;
    ParamTable (*Params)();
};

namespace Params {

/** Every algorithm in registration order: "Ant Colony System" first, "Ant System" last (the
 *  selector lists them from the last registered, so "Ant System" is the initial choice). */
std::span<const AlgorithmDef> Algorithms();
/** The algorithm of a kind. */
const AlgorithmDef& Algorithm(AlgKind kind);
/** The algorithm named exactly name, or null. */
const AlgorithmDef* FindAlgorithm(const std::string& name);
/** The names as messages list them: "'Ant System', 'Elitist Ant System', ...", in the order of
 *  their kinds. */
std::string AlgorithmNamesText();

} // namespace Params
