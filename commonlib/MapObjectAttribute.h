// One row of the map-object attribute table: what kind of prop a map-object
// name is, how it is drawn and damaged, and which cells it takes up.
#pragma once

#include <cstdint>
#include <string>

namespace QZCommonLib {

struct MapObjectAttribute {
    enum Kind : std::int32_t { kPack = 0, kDestroy = 1, kLoop = 2, kNonHitrect = 3 };

    bool singleModel = false;  // one model file name.gdt
    std::string name;
    std::int32_t kind = kPack;
    // Animation frame ranges of the damage stages 0..2 (the table's value x 160).
    std::int32_t stageStart[3] = {0, 0, 0};
    std::int32_t stageEnd[3] = {0, 0, 0};
    float hitPoints = 0.0f;
    // The object moves to stage k + 1 when its hit points fall below threshold k.
    float thresholds[3] = {0.0f, 0.0f, 0.0f};
    float lodDistances[3] = {0.0f, 0.0f, 0.0f};
    bool walkThrough = false;  // units enter its cells
    bool obstacle = false;     // impassable without walkThrough, knocked over with it
    // Cell offsets from the object's cell: x-begin, z-begin, x-end, z-end (ends excluded).
    std::int32_t footprint[4] = {0, 0, 0, 0};

    // Units walking in knock it over.
    bool collidable() const { return walkThrough && obstacle; }
};

}  // namespace QZCommonLib
