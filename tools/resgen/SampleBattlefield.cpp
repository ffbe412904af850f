#include "tools/resgen/SampleBattlefield.h"

#include "tools/resgen/Generators.h"
#include "tools/resgen/Noise.h"
#include "tools/resgen/Painting.h"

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
// The landscape's blocks lie within a ring of open blocks, one block wide,
// that widens the field to the 3200 units the battle's map picture and clamp
// assume. The ground runs on under the ring; nothing stands on it.
constexpr std::uint32_t kRing = 1;
constexpr std::uint32_t kBlocks = kLandscapeBlocks + 2 * kRing;
constexpr float kHalf = kBlocks * kLandscapeBlockSize / 2.0f;  // 1600
constexpr float kLandscapeHalf = -kLandscapeEdge;               // 1280
static_assert(kLandscapeHalf == kLandscapeBlocks * kLandscapeBlockSize / 2.0f);

// ---------------------------------------------------------------- the shape

// The village: houses round two streets crossing at its centre, on level ground.
constexpr float kTownX = 650.0f, kTownZ = 500.0f, kTownHalf = 250.0f;
float townDistance(float x, float z) { return std::max(std::fabs(x - kTownX), std::fabs(z - kTownZ)); }

// The half width of the river's deep bed wanders along its course; the
// shallows, a strip of beach and the bank follow it out.
float riverBedHalf(float x) { return 50.0f + 12.0f * fieldNoise(x, 0.0f, 8, 2, 201); }
constexpr float kShallows = 40.0f, kBeach = 40.0f;
// The bank widens with the height it climbs, so that it stays as gentle.
float bankWidth(float landHeight) { return 160.0f + 1.5f * std::max(0.0f, landHeight - 60.0f); }
float bankFoot(float x) { return riverBedHalf(x) + kShallows + kBeach; }
float riverBankEnd(float x, float landHeight) { return bankFoot(x) + bankWidth(landHeight); }
// The ford where the south road crosses: the shallows' depth right across.
constexpr float kFordX = 330.0f, kFordHalf = 40.0f, kShallowDepth = -4.0f;

// The longest gap between two points of a road.
constexpr float kRoadStep = 40.0f;

// A round hill: height at its top, falling off smoothly over about its radius.
struct Hill {
    float x, z, radius, height;
};
constexpr Hill kHills[] = {{-950.0f, 950.0f, 420.0f, 80.0f},  // the high hill of the north-west
                           {1050.0f, -150.0f, 330.0f, 50.0f},
                           {-1000.0f, -320.0f, 280.0f, 40.0f},
                           {1000.0f, 1050.0f, 300.0f, 35.0f}};

// The rolling ground: long, low waves that cross the open ground as knolls
// and hollows to walk round, every one many cells wide.
float rolling(float x, float z) {
    return 35.0f * std::sin(x / 310.0f + 0.7f) * std::cos(z / 270.0f - 0.3f) + 18.0f * std::sin((x + z) / 190.0f) +
           10.0f * std::cos((x - 2.0f * z) / 140.0f);
}

// The ridge down the west, its crest wandering about x = -650, and the pass
// where the west road crosses it.
float ridgeX(float z) { return -650.0f + 40.0f * std::sin(z / 250.0f); }
constexpr float kRidgeHeight = 70.0f, kRidgeHalf = 120.0f, kPassZ = 150.0f, kPassHalf = 130.0f;
// The dry valley running north behind the open ground.
float valleyX(float z) { return 180.0f + 90.0f * std::sin(z / 260.0f); }
constexpr float kValleyDepth = 24.0f, kValleyHalf = 130.0f;

// The open ground in the middle, where the battle is fought; it stays free
// of objects.
constexpr float kOpenWest = -450.0f, kOpenEast = 350.0f, kOpenSouth = -350.0f, kOpenNorth = 420.0f;
bool inOpenGround(float x, float z) { return x > kOpenWest && x < kOpenEast && z > kOpenSouth && z < kOpenNorth; }
// 1 on the open ground, fading to 0 a block beyond it.
float openGround(float x, float z) {
    const float beyond = std::max({kOpenWest - x, x - kOpenEast, kOpenSouth - z, z - kOpenNorth});
    return 1.0f - smoothstep(0.0f, kLandscapeBlockSize, beyond);
}

// The ground stands on a base this far above the water line (height 0, where
// the scene renderer's water lies): its lowest dips stay dry, so that only
// the river's bed lies under the water.
constexpr float kLandBase = 60.0f;

float bell(float distance, float half) { return std::exp(-(distance / half) * (distance / half)); }

// The land before the village is levelled and the river cut into it: rolling
// ground (raised and roughened by noise but on the open ground, whose shape
// the battle's routes and sight lines are laid out on), the hills, the ridge
// with its pass and the valley. Every feature is many cells wide, so that the
// drawn triangles follow it smoothly.
float land(float x, float z) {
    const float beyondOpenGround = 1.0f - openGround(x, z);
    float h = kLandBase + rolling(x, z) + (15.0f + 10.0f * fieldNoise(x, z, 6, 2, 202)) * beyondOpenGround;
    for (const Hill& hill : kHills) h += hill.height * bell(std::hypot(x - hill.x, z - hill.z), hill.radius * 0.7f);
    const float alongRidge = smoothstep(-520.0f, -300.0f, z) * (1.0f - smoothstep(1050.0f, 1250.0f, z));
    const float pass = 1.0f - 0.8f * bell(z - kPassZ, kPassHalf);
    h += kRidgeHeight * (1.0f + 0.2f * fieldNoise(x, z, 10, 2, 204)) * alongRidge * pass *
         bell(x - ridgeX(z), kRidgeHalf);
    // The valley cuts less where the land is low already, so that its floor stays dry.
    h -= kValleyDepth * smoothstep(550.0f, 800.0f, z) * bell(x - valleyX(z), kValleyHalf) * smoothstep(10.0f, 50.0f, h);
    return h;
}

// Across the river from its middle: the deep bed, the shallows shelf, the
// beach just above the water, then the bank up to the land, each part two
// cells wide or more. At the ford the bed rises to the shallows' depth.
float riverProfile(float x, float distance, float landHeight) {
    const float bed = riverBedHalf(x);
    float water = -26.0f + 6.0f * smoothstep(0.0f, bed, distance);
    water += (kShallowDepth - water) * smoothstep(bed - 40.0f, bed + 30.0f, distance);
    water += (kShallowDepth - water) * (1.0f - smoothstep(kFordHalf, kFordHalf + 50.0f, std::fabs(x - kFordX)));
    const float beach = water + 10.0f * smoothstep(bed + kShallows - 20.0f, bed + kShallows + 20.0f, distance);
    const float foot = bankFoot(x);
    return beach + (landHeight - beach) * smoothstep(foot, foot + bankWidth(landHeight), distance);
}

float groundHeight(float x, float z) {
    float h = land(x, z);
    // The village stands on level ground that blends into the land round it.
    h += (land(kTownX, kTownZ) - h) * (1.0f - smoothstep(kTownHalf, kTownHalf + 120.0f, townDistance(x, z)));
    const float riverDistance = std::fabs(z - sampleRiverZ(x));
    if (riverDistance < riverBankEnd(x, h)) h = riverProfile(x, riverDistance, h);
    return h;
}

// The steepness of the ground (rise per unit across), for where rocks lie.
float groundSlope(float x, float z) {
    constexpr float d = 5.0f;
    return std::hypot(groundHeight(x + d, z) - groundHeight(x - d, z), groundHeight(x, z + d) - groundHeight(x, z - d)) /
           (2.0f * d);
}

// ---------------------------------------------------------------- the places

struct Wood {
    float x, z, radius;
    int trees;
    float spruce, birch;  // shares of the kinds, the rest broadleaf
};
constexpr Wood kWoods[] = {{-800.0f, 300.0f, 250.0f, 110, 0.1f, 0.25f},   // on the ridge's west flank
                           {-1000.0f, 950.0f, 240.0f, 90, 0.8f, 0.15f},  // spruce on the high hill
                           {-320.0f, 960.0f, 190.0f, 60, 0.2f, 0.5f},
                           {820.0f, -260.0f, 190.0f, 70, 0.35f, 0.2f}};
// A wood's ragged edge: its radius stretched or shrunk by noise at the point.
float woodEdge(const Wood& wood, float x, float z) { return wood.radius * (1.0f + 0.35f * fieldNoise(x, z, 24, 2, 205)); }

// Fruit trees in rows, the rows turned to the lie of the land.
struct Orchard {
    float x, z, angle;
    int rows, columns;
};
constexpr Orchard kOrchards[] = {{400.0f, 880.0f, 0.35f, 5, 6}, {1060.0f, 330.0f, -0.3f, 4, 6}, {990.0f, 860.0f, 0.15f, 5, 5}};
constexpr float kOrchardRow = 30.0f, kOrchardColumn = 26.0f;


float distanceToRoad(const D3DXVECTOR3* points, std::size_t count, float x, float z) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const float ax = points[i].x, az = points[i].z;
        const float dx = points[i + 1].x - ax, dz = points[i + 1].z - az;
        const float length2 = dx * dx + dz * dz;
        const float t = length2 > 0.0f ? std::clamp(((x - ax) * dx + (z - az) * dz) / length2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, std::hypot(x - ax - t * dx, z - az - t * dz));
    }
    return best;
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
        field_.names = {"house01", "tree01", "bush01", "rock01",  "wall01",
                        "tree02",  "tree03", "rock02", "rock03", "fence01"};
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
        const auto bx = static_cast<std::uint32_t>((x + kHalf) / kLandscapeBlockSize);
        const auto bz = static_cast<std::uint32_t>((z + kHalf) / kLandscapeBlockSize);
        field_.blocks[bx * kBlocks + bz].objects.push_back({{x, 0.0f, z}, slot});
    }
    void texture(std::uint32_t bx, std::uint32_t bz, std::uint32_t texture) {
        field_.blocks[bx * kBlocks + bz].texture = texture;
        field_.blocks[bx * kBlocks + bz].rotation = 0;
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
    float roadDistance(float x, float z) const {
        float best = 1e9f;
        for (const auto& road : field_.roads) best = std::min(best, distanceToRoad(road.data(), road.size(), x, z));
        return best;
    }

    QZCommonLib::FieldFileData take() { return std::move(field_); }

private:
    QZCommonLib::FieldFileData field_;
};

// Where a tree, bush or rock may stand: in the landscape, off the open
// ground, the village, the roads and the water.
bool freeForPlants(const FieldBuilder& field, float x, float z, float roadClearance) {
    if (std::max(std::fabs(x), std::fabs(z)) > kLandscapeHalf - 20.0f || inOpenGround(x, z)) return false;
    if (townDistance(x, z) < kTownHalf + 20.0f || groundHeight(x, z) < 1.0f) return false;
    return field.roadDistance(x, z) > roadClearance;
}

// Houses fill 40 x 40 from their position, which lies just inside the south
// west corner of their first cell, so that their 2 x 2 cells are the ones
// they stand on. They stand in uneven rows along both sides of the two
// streets, set back by one to three cells, with gaps of a half to one
// house width, then farmsteads behind the rows; no two closer than a cell, so
// that alleys run between them.
class Village {
public:
    Village(FieldBuilder& field, Dice& dice) : field_(field), dice_(dice) {}

    void build() {
        // Along the main street (z = kTownZ), north and south side.
        for (const float side : {1.0f, -1.0f}) {
            for (float x = kTownX - kTownHalf + 10.0f; x < kTownX + kTownHalf - 40.0f; x += 60.0f + 20.0f * static_cast<float>(dice_.below(3))) {
                const float setback = 20.0f + 20.0f * static_cast<float>(dice_.below(3));
                tryHouse(x, side > 0 ? kTownZ + setback : kTownZ - setback - 40.0f);
            }
        }
        // Along the cross street (x = kTownX), east and west side.
        for (const float side : {1.0f, -1.0f}) {
            for (float z = kTownZ - kTownHalf + 10.0f; z < kTownZ + kTownHalf - 40.0f; z += 60.0f + 20.0f * static_cast<float>(dice_.below(3))) {
                const float setback = 20.0f + 20.0f * static_cast<float>(dice_.below(3));
                tryHouse(side > 0 ? kTownX + setback : kTownX - setback - 40.0f, z);
            }
        }
        for (int tries = 0; tries < 60; ++tries) {
            const float x = kTownX - kTownHalf + 20.0f * static_cast<float>(dice_.below(23));
            const float z = kTownZ - kTownHalf + 20.0f * static_cast<float>(dice_.below(23));
            if (std::fabs(x + 20.0f - kTownX) > 80.0f && std::fabs(z + 20.0f - kTownZ) > 80.0f) tryHouse(x, z);
        }
        fenceTheEnds();
    }

private:
    struct Lot {
        float x, z;  // south-west corner
    };

    // A house at the corner (x, z), on the cell grid, when it keeps a cell
    // from every other house and from the streets' middles.
    void tryHouse(float x, float z) {
        x = 20.0f * std::round(x / 20.0f);
        z = 20.0f * std::round(z / 20.0f);
        if (std::fabs(x + 20.0f - kTownX) < 40.0f || std::fabs(z + 20.0f - kTownZ) < 40.0f) return;
        for (const Lot& lot : lots_) {
            if (std::fabs(lot.x - x) < 60.0f && std::fabs(lot.z - z) < 60.0f) return;
        }
        lots_.push_back({x, z});
        field_.place(kHouse, x + 0.5f, z + 0.5f);
    }

    // Fences where the village ends in the north and the south, in runs of
    // three to seven cells with gaps between, open where the cross street
    // leaves. Fences run along x, one a cell.
    void fenceTheEnds() {
        for (const float z : {kTownZ + kTownHalf + 20.0f, kTownZ - kTownHalf - 20.0f}) {
            float x = kTownX - kTownHalf + 10.0f;
            while (x < kTownX + kTownHalf) {
                const int run = 3 + static_cast<int>(dice_.below(5));
                for (int k = 0; k < run && x < kTownX + kTownHalf; ++k, x += 20.0f) {
                    if (std::fabs(x - kTownX) > 30.0f) field_.place(kFence, x, z);
                }
                x += 20.0f * static_cast<float>(1 + dice_.below(3));
            }
        }
    }

    FieldBuilder& field_;
    Dice& dice_;
    std::vector<Lot> lots_;
};

// A wood's trees thrown at random within its ragged edge, none closer than
// kTreeSpacing to another, of its kinds by their shares; bushes round its
// edge. Then single trees, bushes and rocks over the land: rocks where the
// ground is steep or on the river's beach.
class Planting {
public:
    Planting(FieldBuilder& field, Dice& dice) : field_(field), dice_(dice) {}

    void woods() {
        for (const Wood& wood : kWoods) {
            int planted = 0;
            for (int tries = 0; planted < wood.trees && tries < wood.trees * 40; ++tries) {
                const float x = wood.x + dice_.range(-1.4f, 1.4f) * wood.radius;
                const float z = wood.z + dice_.range(-1.4f, 1.4f) * wood.radius;
                if (std::hypot(x - wood.x, z - wood.z) > woodEdge(wood, x, z) || !tryTree(x, z)) continue;
                const float kind = dice_.real();
                field_.place(kind < wood.spruce ? kSpruce : kind < wood.spruce + wood.birch ? kBirch : kTree, x, z);
                ++planted;
            }
            for (int k = 0; k < wood.trees / 3; ++k) {
                const float angle = dice_.range(0.0f, 6.2831853f);
                const float x = wood.x + wood.radius * std::cos(angle), z = wood.z + wood.radius * std::sin(angle);
                const float out = woodEdge(wood, x, z) / wood.radius * dice_.range(0.85f, 1.15f);
                plant(kBush, wood.x + out * wood.radius * std::cos(angle), wood.z + out * wood.radius * std::sin(angle));
            }
        }
    }

    void orchards() {
        for (const Orchard& orchard : kOrchards) {
            const float c = std::cos(orchard.angle), s = std::sin(orchard.angle);
            for (int row = 0; row < orchard.rows; ++row) {
                for (int column = 0; column < orchard.columns; ++column) {
                    if (dice_.below(9) == 0) continue;  // a tree gone
                    const float a = kOrchardColumn * (static_cast<float>(column) - 0.5f * static_cast<float>(orchard.columns - 1));
                    const float b = kOrchardRow * (static_cast<float>(row) - 0.5f * static_cast<float>(orchard.rows - 1));
                    const float x = orchard.x + a * c - b * s + dice_.range(-3.0f, 3.0f);
                    const float z = orchard.z + a * s + b * c + dice_.range(-3.0f, 3.0f);
                    if (tryTree(x, z)) field_.place(kTree, x, z);
                }
            }
        }
    }

    void scattered() {
        static constexpr SampleFieldObject kRocks[] = {kRock, kBoulder, kStoneSlab};
        for (int placed = 0, tries = 0; placed < 120 && tries < 6000; ++tries) {
            const float x = dice_.range(-kLandscapeHalf, kLandscapeHalf);
            const float z = dice_.range(-kLandscapeHalf, kLandscapeHalf);
            const std::uint32_t kind = dice_.below(3);
            const float distance = std::fabs(z - sampleRiverZ(x)) - riverBedHalf(x) - kShallows;
            const bool beach = distance > 0.0f && distance < kBeach;
            if (groundSlope(x, z) > 0.25f || (beach && kind == 0)) {
                placed += plant(kRocks[dice_.below(3)], x, z);
            } else if (kind == 1 && tryTree(x, z)) {
                field_.place(dice_.below(2) == 0 ? kTree : kBirch, x, z);
                ++placed;
            } else if (kind == 2) {
                placed += plant(kBush, x, z);
            }
        }
    }

private:
    static constexpr float kTreeSpacing = 15.0f;

    bool plant(SampleFieldObject slot, float x, float z) {
        if (!freeForPlants(field_, x, z, 12.0f)) return false;
        field_.place(slot, x, z);
        return true;
    }
    // A tree's place, kept free of the next tree's, when it is free.
    bool tryTree(float x, float z) {
        if (!freeForPlants(field_, x, z, 14.0f)) return false;
        for (const auto& [tx, tz] : trees_) {
            if (std::fabs(tx - x) < kTreeSpacing && std::hypot(tx - x, tz - z) < kTreeSpacing) return false;
        }
        trees_.emplace_back(x, z);
        return true;
    }

    FieldBuilder& field_;
    Dice& dice_;
    std::vector<std::pair<float, float>> trees_;
};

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
    // West from the ridge's pass over the open ground through the village's
    // main street and on east.
    field.road({{-1250.0f, 0.0f, 60.0f},
                {-800.0f, 0.0f, 120.0f},
                {-300.0f, 0.0f, 200.0f},
                {100.0f, 0.0f, 380.0f},
                {kTownX - kTownHalf, 0.0f, kTownZ},
                {kTownX + kTownHalf, 0.0f, kTownZ},
                {1250.0f, 0.0f, 560.0f}});
    // South down the cross street, over the ford and away.
    field.road({{kTownX, 0.0f, kTownZ + kTownHalf},
                {kTownX, 0.0f, kTownZ - kTownHalf},
                {480.0f, 0.0f, -150.0f},
                {kFordX, 0.0f, sampleRiverZ(kFordX)},
                {260.0f, 0.0f, -1250.0f}});
}

// Each landscape block its own painted ground; the ring keeps the first
// kind, grass.
void buildTextures(FieldBuilder& field) {
    for (std::uint32_t bx = 0; bx < kLandscapeBlocks; ++bx) {
        for (std::uint32_t bz = 0; bz < kLandscapeBlocks; ++bz) field.texture(bx + kRing, bz + kRing, landscapeGroundTexture(bx, bz));
    }
}

std::string sampleText(const GeneratorContext& context, const char* path) {
    std::ifstream in(context.sampleData / path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read sample-data/") + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

float sampleRiverZ(float x) { return -700.0f + 180.0f * std::sin(x / 400.0f); }

float fieldNoise(float x, float z, int cells, int octaves, std::uint32_t seed) {
    return fractalNoise((x + kHalf) / (2.0f * kHalf), (z + kHalf) / (2.0f * kHalf), cells, octaves, 0.5f, seed);
}

// ---------------------------------------------------------------- the cover

SampleGround::SampleGround(const QZCommonLib::FieldFileData& field)
    : side_(static_cast<int>(field.blocksPerSide * (field.blockVertices - 1) + 1)),
      cell_(field.cellSize),
      half_(field.cellSize * static_cast<float>((field.blocksPerSide * (field.blockVertices - 1)) / 2)) {
    heights_.reserve(field.vertices.size());
    for (const D3DXVECTOR3& v : field.vertices) heights_.push_back(v.y);
    // Each vertex's slope from its neighbours either side.
    gradients_.resize(heights_.size() * 2);
    for (int j = 0; j < side_; ++j) {
        for (int i = 0; i < side_; ++i) {
            const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, side_ - 1);
            const int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, side_ - 1);
            const std::size_t k = static_cast<std::size_t>(j) * side_ + i;
            gradients_[2 * k] = (heights_[j * side_ + i1] - heights_[j * side_ + i0]) / (cell_ * (i1 - i0));
            gradients_[2 * k + 1] = (heights_[j1 * side_ + i] - heights_[j0 * side_ + i]) / (cell_ * (j1 - j0));
        }
    }
    for (const auto& road : field.roads) {
        roadPoints_.insert(roadPoints_.end(), road.begin(), road.end());
        roadEnds_.push_back(roadPoints_.size());
    }
}

// One value a vertex (every stride-th from offset) at (x, z), between the
// four vertices round it.
float SampleGround::between(const std::vector<float>& values, int stride, int offset, float x, float z) const {
    const float fx = std::clamp((x + half_) / cell_, 0.0f, static_cast<float>(side_ - 1) - 1e-3f);
    const float fz = std::clamp((z + half_) / cell_, 0.0f, static_cast<float>(side_ - 1) - 1e-3f);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float u = fx - static_cast<float>(ix), v = fz - static_cast<float>(iz);
    auto at = [&](int di, int dj) { return values[stride * (static_cast<std::size_t>(iz + dj) * side_ + ix + di) + offset]; };
    return (at(0, 0) * (1 - u) + at(1, 0) * u) * (1 - v) + (at(0, 1) * (1 - u) + at(1, 1) * u) * v;
}

// The height, so that the kinds that follow it (the water line, the beach)
// meet in smooth curves, and the slope, running on smoothly from cell to
// cell as the drawn normals do.
float SampleGround::heightAt(float x, float z) const { return between(heights_, 1, 0, x, z); }
float SampleGround::slopeAt(float x, float z) const {
    return std::hypot(between(gradients_, 2, 0, x, z), between(gradients_, 2, 1, x, z));
}

float SampleGround::roadDistance(float x, float z) const {
    float best = 1e9f;
    std::size_t start = 0;
    for (const std::size_t end : roadEnds_) {
        best = std::min(best, distanceToRoad(roadPoints_.data() + start, end - start, x, z));
        start = end;
    }
    return best;
}

GroundCover SampleGround::at(float x, float z) const {
    const float h = heightAt(x, z);
    GroundCover cover;
    // Dry grass on the high ground and in patches, meadows in the low.
    cover.dryGrass = smoothstep(0.0f, 0.4f, fieldNoise(x, z, 8, 3, 302) + (h - 95.0f) / 50.0f);
    cover.meadow = (1.0f - cover.dryGrass) * smoothstep(0.05f, 0.35f, fieldNoise(x, z, 10, 3, 301)) *
                   (1.0f - smoothstep(80.0f, 110.0f, h));
    for (const Wood& wood : kWoods) {
        const float edge = woodEdge(wood, x, z);
        cover.woodland = std::max(cover.woodland, 1.0f - smoothstep(edge - 40.0f, edge + 15.0f, std::hypot(x - wood.x, z - wood.z)));
    }
    // Trodden earth in the village, grass between; earth along the roads.
    const float village = 1.0f - smoothstep(kTownHalf - 20.0f, kTownHalf + 30.0f, townDistance(x, z) + 25.0f * fieldNoise(x, z, 40, 2, 303));
    cover.earth = std::max(village * (0.45f + 0.55f * smoothstep(-0.2f, 0.3f, fieldNoise(x, z, 30, 3, 304))),
                           1.0f - smoothstep(6.0f, 16.0f, roadDistance(x, z)));
    cover.rock = smoothstep(0.55f, 0.8f, slopeAt(x, z)) * smoothstep(-1.0f, 1.0f, h);
    // Gravel and sand in the shallows, the ford and on the beach by the
    // river; wet mud down in the bed and along the water line.
    const float nearRiver = 1.0f - smoothstep(bankFoot(x) + 100.0f, bankFoot(x) + 160.0f, std::fabs(z - sampleRiverZ(x)));
    cover.gravel = nearRiver * smoothstep(-8.0f, -6.0f, h) * (1.0f - smoothstep(6.5f, 11.0f, h));
    cover.mud = std::max(1.0f - smoothstep(-6.5f, -4.5f, h), 0.6f * smoothstep(-3.0f, -1.0f, h) * (1.0f - smoothstep(0.0f, 1.5f, h)));
    return cover;
}

QZCommonLib::FieldFileData sampleBattlefield() {
    FieldBuilder field;
    Dice dice(20261231);
    buildRoads(field);
    Village(field, dice).build();
    Planting planting(field, dice);
    planting.woods();
    planting.orchards();
    planting.scattered();
    buildObstacleBand(field);
    buildTextures(field);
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
