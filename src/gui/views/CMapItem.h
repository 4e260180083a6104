#pragma once

#include <QString>

#include <cstdint>

/** One city of the map's display list, at its pixel position in the control. */
struct CMapItem {
    int32_t id = -1;
    QString name;
    bool visited = false;
    float x = 0.0f;
    float y = 0.0f;
};
