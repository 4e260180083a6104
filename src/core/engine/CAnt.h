#pragma once

#include <cstdint>
#include <string>

#include "engine/CAntPath.h"
#include "engine/CColonyGraph.h"

/** Travel length of an ant without a tour yet: half the largest double. */
inline constexpr double kNoTourLength = 8.988465674311579e307;

/** One ant ("Ant" in files): its private graph copy, its tour and its counters. */
class CAnt {
public:
    int32_t AntID = -1;
    CColonyGraph Graph;
    CAntPath Travel_Path;
    double TravelLength = kNoTourLength;
    int32_t CurrCity = 0;
    int32_t StartCity = 0;
    int32_t Curr_Epoch = 0;

    /** Puts a named ant back to the state of no tour yet, on a copy of graph. */
    void ResetNamed(int32_t id, const CColonyGraph& graph, bool resetEpoch);

    /** "Ant data: Name = ..." with the travel length to 4 significant digits, ending with "\n". */
    std::string AntText(const std::string& name) const;
};
