#pragma once

#include <optional>
#include <string>

/** What a colony built from a library instance (TSPLIB) remembers of it. */
struct InstanceInfo {
    std::string Name;              ///< the instance's NAME
    bool Asymmetric = false;       ///< TYPE ATSP
    std::optional<double> Optimum; ///< the optimal tour length, when known

    bool operator==(const InstanceInfo&) const = default;
};

/** The excess of a tour length over the optimum in percent. */
inline double ExcessPercent(double length, double optimum) {
    return (length - optimum) / optimum * 100.0;
}
