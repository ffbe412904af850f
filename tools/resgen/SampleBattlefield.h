// The benchmark's battlefield, "Resource\Benchmark\MapData1.map": 10 x 10
// blocks of 16 cells of 20 units (3200 units a side), a landscape of the
// middle 8 x 8 blocks within a ring of open blocks. Rolling hills above
// the water line (height 0); a river valley across the south, its floor 25
// under the water; a small town of houses along two streets in the
// north-east; woods in the west, the north-west and the south-east; open
// ground in the middle, where the battle is fought, crossed from south to
// north by a band of walls with one gap; roads through the town, west to the
// open ground and south over the river.
#pragma once

#include "commonlib/field/FieldFile.h"

namespace resgen {

// Object-name slots of the field, matching the rows of objectAttr.csv.
enum SampleFieldObject : std::uint32_t { kHouse, kTree, kBush, kRock, kWall };

// The wall band across the open ground: one wall a cell along x = 100..120,
// over the open ground's whole depth but for the gap, so that a unit walking
// from one side to the other has to find its way round.
struct SampleObstacleBand {
    static constexpr float kX = 110.0f;  // the walls' cell centres
    static constexpr float kSouth = -350.0f, kNorth = 420.0f;
    static constexpr float kGapSouth = 120.0f, kGapNorth = 180.0f;
};

// Block texture indexes into the map-texture catalogue.
enum SampleFieldTexture : std::uint32_t { kGrassTexture, kTownTexture, kRiverTexture, kWoodTexture };

// The same on every run.
QZCommonLib::FieldFileData sampleBattlefield();

}  // namespace resgen
