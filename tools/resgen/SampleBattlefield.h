// The benchmark's battlefield, "Resource\Benchmark\MapData1.map": 10 x 10
// blocks of 16 cells of 20 units (3200 units a side), a landscape of the
// middle 8 x 8 blocks within a ring of open blocks. Rolling ground above the
// water line (height 0) with a high hill in the north-west, lower ones in
// the south-west and the east, a ridge down the west crossed by the west
// road through a pass, and a dry valley running north; a river across the
// south, its bed under the water between shallows and banks, with a ford
// where the south road crosses it; a village round two streets in the
// north-east with its orchards; woods in the west, the north-west and the
// south-east; open ground in the middle, where the battle is fought, with
// low knolls and hollows, crossed from south to north by a band of walls
// with one gap; roads through the village, west to the open ground and
// south over the ford. Each landscape block's ground is painted for it
// from the kinds of the map-texture catalogue, blended where they meet.
#pragma once

#include "commonlib/field/FieldFile.h"

#include <vector>

namespace resgen {

// Object-name slots of the field, matching the rows of objectAttr.csv.
enum SampleFieldObject : std::uint32_t {
    kHouse, kTree, kBush, kRock, kWall, kSpruce, kBirch, kBoulder, kStoneSlab, kFence
};

// The wall band across the open ground: one wall a cell along x = 100..120,
// over the open ground's whole depth but for the gap, so that a unit walking
// from one side to the other has to find its way round.
struct SampleObstacleBand {
    static constexpr float kX = 110.0f;  // the walls' cell centres
    static constexpr float kSouth = -350.0f, kNorth = 420.0f;
    static constexpr float kGapSouth = 120.0f, kGapNorth = 180.0f;
};

// The map-texture catalogue: the ground kinds, then the painted ground of
// each landscape block.
enum SampleFieldTexture : std::uint32_t {
    kGrassTexture, kEarthTexture, kGravelTexture, kWoodTexture,
    kMeadowTexture, kDryGrassTexture, kMudTexture, kRockTexture,
    kGroundKinds
};
// The landscape's blocks a side (the ring's blocks stay plain grass).
constexpr std::uint32_t kLandscapeBlocks = 8;
// The catalogue index of landscape block (bx, bz)'s painted ground, both 0..7.
constexpr std::uint32_t landscapeGroundTexture(std::uint32_t bx, std::uint32_t bz) {
    return kGroundKinds + bx * kLandscapeBlocks + bz;
}
// The landscape's west (x) and south (z) edge.
constexpr float kLandscapeEdge = -1280.0f;
constexpr float kLandscapeBlockSize = 320.0f;

// What covers the ground at a point: the shares of the two grasses besides
// the lawn, and the kinds laid over the grass in this order, each by the
// amount (0..1) of the ground below it that it hides.
struct GroundCover {
    float meadow = 0, dryGrass = 0;
    float woodland = 0, earth = 0, rock = 0, gravel = 0, mud = 0;
};

// The ground cover of the sample field, read from its shape (the drawn
// triangles' heights, the slope) and the places of its woods, village,
// river and roads.
class SampleGround {
public:
    explicit SampleGround(const QZCommonLib::FieldFileData& field);
    GroundCover at(float x, float z) const;

private:
    float between(const std::vector<float>& values, int stride, int offset, float x, float z) const;
    float heightAt(float x, float z) const;
    float slopeAt(float x, float z) const;
    float roadDistance(float x, float z) const;

    int side_ = 0;
    float cell_ = 0, half_ = 0;
    std::vector<float> heights_;     // the field's vertex heights, rows of z
    std::vector<float> gradients_;   // per vertex, x then z slope
    std::vector<D3DXVECTOR3> roadPoints_;
    std::vector<std::size_t> roadEnds_;  // one past each road's last point
};

// Octaves of gradient noise at world position (x, z), repeating once across
// the field: cells lattice cells across it, each octave twice as fine and
// half as strong; about -1..1.
float fieldNoise(float x, float z, int cells, int octaves, std::uint32_t seed);

// The river's middle line: its z at x.
float sampleRiverZ(float x);

// The same on every run.
QZCommonLib::FieldFileData sampleBattlefield();

}  // namespace resgen
