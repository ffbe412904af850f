#include "tools/resgen/SampleBattlefield.h"

#include "tools/resgen/Generators.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace resgen {

namespace {

constexpr std::uint32_t kBlockVertices = 17;
constexpr float kCellSize = 20.0f;
constexpr float kBlockSize = (kBlockVertices - 1) * kCellSize;  // 320
// The landscape's 8 x 8 blocks lie within a ring of open blocks, one block
// wide, that widens the field to the 3200 units the battle's map picture
// and clamp assume. The hills run on under the ring; nothing stands on it.
constexpr std::uint32_t kLandscapeBlocks = 8;
constexpr std::uint32_t kRing = 1;
constexpr std::uint32_t kBlocks = kLandscapeBlocks + 2 * kRing;
constexpr float kHalf = kBlocks * kBlockSize / 2.0f;                     // 1600
constexpr float kLandscapeHalf = kLandscapeBlocks * kBlockSize / 2.0f;  // 1280

// The town: a square of houses round two streets crossing at its centre.
constexpr float kTownX = 650.0f, kTownZ = 500.0f, kTownHalf = 250.0f;
// The river's course and the half width of its valley floor and banks.
float riverZ(float x) { return -700.0f + 180.0f * std::sin(x / 400.0f); }
constexpr float kRiverFloor = 50.0f, kRiverBank = 170.0f;
// The longest gap between two points of a road.
constexpr float kRoadStep = 40.0f;

struct Wood {
    float x, z, radius;
    int trees;
};
constexpr Wood kWoods[] = {{-800.0f, 300.0f, 260.0f, 90}, {-300.0f, 950.0f, 200.0f, 50}, {800.0f, -250.0f, 180.0f, 40}};
// The open ground in the middle stays free of objects.
bool inOpenGround(float x, float z) { return x > -450.0f && x < 350.0f && z > -350.0f && z < 420.0f; }

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float hills(float x, float z) {
    return 35.0f * std::sin(x / 310.0f + 0.7f) * std::cos(z / 270.0f - 0.3f) + 18.0f * std::sin((x + z) / 190.0f) +
           10.0f * std::cos((x - 2.0f * z) / 140.0f);
}

// The hills stand on a base this far above the water line (height 0, where
// the scene renderer's water lies): their lowest dips stay dry, so that only
// the river's bed lies under the water.
constexpr float kLandBase = 60.0f;

float groundHeight(float x, float z) {
    float h = kLandBase + hills(x, z);
    // The town stands on level ground that blends into the hills round it.
    const float townDistance = std::max(std::fabs(x - kTownX), std::fabs(z - kTownZ));
    h += (kLandBase + hills(kTownX, kTownZ) - h) * (1.0f - smoothstep(kTownHalf, kTownHalf + 120.0f, townDistance));
    // The river valley, its floor under the water.
    const float riverDistance = std::fabs(z - riverZ(x));
    h += (-25.0f - h) * (1.0f - smoothstep(kRiverFloor, kRiverBank, riverDistance));
    return h;
}

// A fixed-seed generator with its own scaling, so the field is the same with
// every standard library.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    float real() { return static_cast<float>(engine_() >> 8) / 16777216.0f; }  // [0, 1)
    float range(float low, float high) { return low + (high - low) * real(); }
    std::uint32_t below(std::uint32_t n) { return engine_() % n; }

private:
    std::mt19937 engine_;
};

class FieldBuilder {
public:
    FieldBuilder() {
        field_.blocksPerSide = kBlocks;
        field_.blockVertices = kBlockVertices;
        field_.cellSize = kCellSize;
        field_.names = {"house01", "tree01", "bush01", "rock01", "wall01"};
        field_.blocks.resize(kBlocks * kBlocks);
        const int side = static_cast<int>(kBlocks * (kBlockVertices - 1) + 1);
        for (int j = 0; j < side; ++j) {
            for (int i = 0; i < side; ++i) {
                const float x = kCellSize * static_cast<float>(i) - kHalf;
                const float z = kCellSize * static_cast<float>(j) - kHalf;
                field_.vertices.emplace_back(x, groundHeight(x, z), z);
            }
        }
    }

    // Objects are listed under the block their position lies in.
    void place(SampleFieldObject slot, float x, float z) {
        const auto bx = static_cast<std::uint32_t>((x + kHalf) / kBlockSize);
        const auto bz = static_cast<std::uint32_t>((z + kHalf) / kBlockSize);
        field_.blocks[bx * kBlocks + bz].objects.push_back({{x, 0.0f, z}, slot});
    }
    void texture(std::uint32_t bx, std::uint32_t bz, SampleFieldTexture texture, std::uint32_t rotation) {
        field_.blocks[bx * kBlocks + bz].texture = texture;
        field_.blocks[bx * kBlocks + bz].rotation = rotation;
    }
    // The road through its corners, with points put in along each leg at
    // most kRoadStep apart: the ribbon laid along them follows the ground
    // closely enough to stay above it, where a long leg's ribbon would cut
    // into the hills between its samples.
    void road(const std::vector<D3DXVECTOR3>& corners) {
        std::vector<D3DXVECTOR3> points;
        for (size_t i = 0; i + 1 < corners.size(); ++i) {
            const D3DXVECTOR3 leg = corners[i + 1] - corners[i];
            const int pieces = std::max(1, static_cast<int>(std::ceil(D3DXVec3Length(&leg) / kRoadStep)));
            for (int k = 0; k < pieces; ++k) points.push_back(corners[i] + leg * (static_cast<float>(k) / pieces));
        }
        if (!corners.empty()) points.push_back(corners.back());
        field_.roads.push_back(std::move(points));
    }

    QZCommonLib::FieldFileData take() { return std::move(field_); }

private:
    QZCommonLib::FieldFileData field_;
};

// A house takes 2 x 2 cells from its own cell: houses stand on cell corners
// (plus a little, so that the corner cell is theirs) 80 units apart, in rows
// on both sides of the streets, with a gap here and there.
void buildTown(FieldBuilder& field, Dice& dice) {
    for (int gx = -3; gx <= 3; ++gx) {
        for (int gz = -3; gz <= 3; ++gz) {
            if (gx == 0 || gz == 0 || dice.below(6) == 0) continue;  // the streets; gaps
            const float x = kTownX + 80.0f * static_cast<float>(gx) - 20.0f + 0.5f;
            const float z = kTownZ + 80.0f * static_cast<float>(gz) - 20.0f + 0.5f;
            field.place(kHouse, x, z);
        }
    }
}

void buildWoods(FieldBuilder& field, Dice& dice) {
    for (const Wood& wood : kWoods) {
        for (int k = 0; k < wood.trees; ++k) {
            const float angle = dice.range(0.0f, 6.2831853f);
            const float distance = wood.radius * std::sqrt(dice.real());
            field.place(kTree, wood.x + distance * std::cos(angle), wood.z + distance * std::sin(angle));
        }
        for (int k = 0; k < wood.trees / 3; ++k) {
            const float angle = dice.range(0.0f, 6.2831853f);
            const float distance = (wood.radius + 60.0f) * std::sqrt(dice.real());
            field.place(kBush, wood.x + distance * std::cos(angle), wood.z + distance * std::sin(angle));
        }
    }
    // Rocks and bushes strewn over the hills, away from the town, the river
    // floor and the open ground.
    for (int placed = 0; placed < 60;) {
        const float x = dice.range(-kLandscapeHalf + 20.0f, kLandscapeHalf - 20.0f);
        const float z = dice.range(-kLandscapeHalf + 20.0f, kLandscapeHalf - 20.0f);
        const bool inTown = std::max(std::fabs(x - kTownX), std::fabs(z - kTownZ)) < kTownHalf + 40.0f;
        if (inTown || inOpenGround(x, z) || std::fabs(z - riverZ(x)) < kRiverFloor) continue;
        field.place(placed % 2 == 0 ? kRock : kBush, x, z);
        ++placed;
    }
}

// The walls stand on cell centres, one cell each, so the band is one cell
// thick and the gap three cells wide.
void buildObstacleBand(FieldBuilder& field) {
    using Band = SampleObstacleBand;
    for (float z = Band::kSouth + kCellSize / 2; z < Band::kNorth; z += kCellSize) {
        if (z > Band::kGapSouth && z < Band::kGapNorth) continue;
        field.place(kWall, Band::kX, z);
    }
}

void buildRoads(FieldBuilder& field) {
    // West from the open ground through the town's main street and on east.
    field.road({{-1250.0f, 0.0f, 60.0f},
                {-800.0f, 0.0f, 120.0f},
                {-300.0f, 0.0f, 200.0f},
                {100.0f, 0.0f, 380.0f},
                {kTownX - kTownHalf, 0.0f, kTownZ},
                {kTownX + kTownHalf, 0.0f, kTownZ},
                {1250.0f, 0.0f, 560.0f}});
    // South down the cross street, over the river and away.
    field.road({{kTownX, 0.0f, kTownZ + kTownHalf},
                {kTownX, 0.0f, kTownZ - kTownHalf},
                {480.0f, 0.0f, -150.0f},
                {330.0f, 0.0f, riverZ(330.0f)},
                {260.0f, 0.0f, -1250.0f}});
}

// The ring keeps the blocks' first texture, grass, unturned.
void buildTextures(FieldBuilder& field, Dice& dice) {
    for (std::uint32_t bx = 0; bx < kLandscapeBlocks; ++bx) {
        for (std::uint32_t bz = 0; bz < kLandscapeBlocks; ++bz) {
            const float x = -kLandscapeHalf + kBlockSize * (static_cast<float>(bx) + 0.5f);
            const float z = -kLandscapeHalf + kBlockSize * (static_cast<float>(bz) + 0.5f);
            SampleFieldTexture texture = kGrassTexture;
            if (std::max(std::fabs(x - kTownX), std::fabs(z - kTownZ)) < kTownHalf) texture = kTownTexture;
            else if (std::fabs(z - riverZ(x)) < kRiverBank) texture = kRiverTexture;
            for (const Wood& wood : kWoods) {
                if (std::hypot(x - wood.x, z - wood.z) < wood.radius) texture = kWoodTexture;
            }
            field.texture(bx + kRing, bz + kRing, texture, dice.below(4));
        }
    }
}

std::string sampleText(const GeneratorContext& context, const char* path) {
    std::ifstream in(context.sampleData / path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read sample-data/") + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

QZCommonLib::FieldFileData sampleBattlefield() {
    FieldBuilder field;
    Dice dice(20261231);
    buildTown(field, dice);
    buildWoods(field, dice);
    buildObstacleBand(field);
    buildRoads(field);
    buildTextures(field, dice);
    return field.take();
}

void generateField(const GeneratorContext& context, ResourceOutput& output) {
    output.packed(1, "Resource\\Benchmark\\MapData1.map", QZCommonLib::writeFieldFile(sampleBattlefield()));
    for (const char* name : {"objectAttr.csv", "catalog.txt"}) {
        const std::string source = std::string("Resource/field/mapobjects/") + name;
        output.packed(1, std::string("Resource\\field\\mapobjects\\") + name, dataText(sampleText(context, source.c_str()), true));
    }
}

}  // namespace resgen
