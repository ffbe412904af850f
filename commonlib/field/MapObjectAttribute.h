// One row of the map-object attribute table: what kind of prop a map-object
// name is, how it is drawn and damaged, and which cells it takes up.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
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

// "Resource\field\mapobjects\objectAttr.csv"
inline constexpr const char* kMapObjectAttributeFile = "Resource\\field\\mapobjects\\objectAttr.csv";

// Reads the attribute file: rows of up to 21 comma-separated columns, one a
// line, each row stored when its line ends (a row the file ends in without a
// line feed is dropped); "# ..." rows are comments; an optional "!version,1"
// row may stand anywhere. Columns: name (a word that is no keyword), kind
// (pack, destroy, loop or nonHitrect), the frame ranges of stages 0..2 (x 160;
// "asGDT" in column 3, 5 or 7 makes a single-model object and ends the row),
// hit points, three thresholds, three LOD distances, walk-through and obstacle
// (TRUE/true, FALSE/false), and the footprint. Empty columns keep their
// defaults. Throws std::runtime_error with the file's messages: "CSV VERSION
// ERROR", "Illegal command mode in CVS", "CSV name field error", "CSV animType
// field error (...)", "field type error.", "CSV field size error",
// "MapObjectAttribute has same name tag".
std::map<std::string, MapObjectAttribute> readMapObjectAttributes(std::istream& in);

}  // namespace QZCommonLib
