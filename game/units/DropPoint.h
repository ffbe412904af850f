// A place where the battle puts a unit down, as the map's drop-point list
// gives it.
#pragma once

#include <cstdint>

struct DropPoint {
    int32_t id = 0;  // the unit's entry index in its platoon
    float x = 0;
    float y = 0;  // the terrain height
    float z = 0;
    int32_t headingDegrees = 0;  // whole degrees
    int32_t group = 0;  // the platoon's group
    bool flag = false;
};
