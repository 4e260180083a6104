/*
 * Looks up the best known tour length of a library instance in a fixed table. The search is linear
 * and gives std::nullopt when no row matches.
 */
#include "files/TsplibOptima.h"

namespace {

struct Optimum {
    const char* Name;
    int32_t Dimension;
    double Length;
};

// Facts of the library: the proven optimal tour lengths.
constexpr Optimum kOptima[] = {
    {"burma14", 14, 3323},  {"ulysses16", 16, 6859},  {"ulysses22", 22, 7013}, {"att48", 48, 10628},
    {"eil51", 51, 426},     {"berlin52", 52, 7542},   {"st70", 70, 675},       {"eil76", 76, 538},
    {"gr96", 96, 55209},    {"kroA100", 100, 21282},  {"rd100", 100, 7910},    {"ch130", 130, 6110},
    {"ch150", 150, 6528},   {"d198", 198, 15780},     {"a280", 280, 2579},     {"lin318", 318, 42029},
    {"pcb442", 442, 50778}, {"att532", 532, 27686},   {"rat783", 783, 8806},   {"pcb1173", 1173, 56892},
    {"d1291", 1291, 50801}, {"pr2392", 2392, 378032},
};

} // namespace

std::optional<double> PublishedOptimum(std::string_view name, int32_t dimension) {
    for (const Optimum& o : kOptima) {
        // Name and size must both match, letter case included: "eil51" with 51 cities gives 426,
        // with 52 nothing.
        if (name == o.Name && dimension == o.Dimension) {
            return o.Length;
        }
    }
    return std::nullopt;
}
