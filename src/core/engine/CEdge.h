#pragma once

/** The edge property: what one directed edge carries. */
struct CEdge {
    bool Traveled = false;
    double Dist = 0.0;
    double Pher = 0.0;

    bool operator==(const CEdge&) const = default;
};
