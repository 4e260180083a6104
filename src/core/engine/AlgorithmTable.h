#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "params/ParamDef.h"

class CASTravelBase;

/** The algorithms, in the order the usage text and messages list them. */
enum class AlgKind : int32_t { AS, EAS, RAS, MMAS, BWAS, ACS };

/** One algorithm: the name the selector, the files and `--alg` use, its parameter table and how
 *  an object of it is made. */
struct AlgorithmDef {
    AlgKind Kind;
    const char* Name;
    ParamTable (*Params)();
    std::unique_ptr<CASTravelBase> (*Create)();
};

namespace Params {

/** Every algorithm in registration order: "Ant Colony System" first, "Ant System" last (the
 *  selector lists them from the last registered, so "Ant System" is the initial choice). This table
 *  is the one list of the algorithms; everything that enumerates them walks it. */
std::span<const AlgorithmDef> Algorithms();
/** The same algorithms in the order of their kinds. */
std::vector<const AlgorithmDef*> AlgorithmsByKind();
/** The algorithm of a kind. */
const AlgorithmDef& Algorithm(AlgKind kind);
/** The algorithm named exactly name, or null. */
const AlgorithmDef* FindAlgorithm(const std::string& name);
/** The names as messages list them: "'Ant System', 'Elitist Ant System', ...", in the order of
 *  their kinds. */
std::string AlgorithmNamesText();

/** Everything `--set` reaches: the tables of the algorithms in the order of their kinds, then the
 *  mutations, resets, statistics and research options. */
ParamTable SettingsTable();

} // namespace Params
