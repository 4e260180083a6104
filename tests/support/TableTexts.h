#pragma once

// The texts that list the rows of the algorithm and statistics tables, as the tests pin them for the
// six algorithms and seven statistics, widened by whatever rows the tables have beyond those.

#include <string>

#include "engine/AlgorithmTable.h"
#include "stats/StatisticTable.h"

namespace tabletexts {

/** How the messages list the six algorithms. */
inline constexpr const char* kSixAlgorithms = "'Ant System', 'Elitist Ant System', 'Ranked Ant System', "
                                              "'Min-Max Ant System', 'Best-Worst Ant System', 'Ant Colony System'";

/** text with its list of the six algorithms followed by the algorithms the table has besides. */
inline std::string WithAddedAlgorithms(std::string text) {
    const std::string six = kSixAlgorithms;
    std::string added;
    for (const AlgorithmDef* alg : Params::AlgorithmsByKind()) {
        const std::string quoted = std::string("'") + alg->Name + "'";
        if (six.find(quoted) == std::string::npos) {
            added += ", " + quoted;
        }
    }
    if (const size_t at = text.find(six); at != std::string::npos) {
        text.insert(at + six.size(), added);
    }
    return text;
}

/** text with the StatMask range of the seven statistics, "1..127", reaching to every statistic of
 *  the table. */
inline std::string WithAddedStatistics(std::string text) {
    const std::string seven = "1..127 ";
    if (const size_t at = text.find(seven); at != std::string::npos) {
        text.replace(at, seven.size(), "1.." + std::to_string(Stats::FullMask()) + " ");
    }
    return text;
}

} // namespace tabletexts
