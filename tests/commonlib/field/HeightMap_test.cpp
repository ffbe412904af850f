#include "tests/support/FakeFieldCatalogs.h"

#include "commonlib/field/FieldFile.h"
#include "commonlib/field/HeightMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using QZCommonLib::FieldFileData;
using QZCommonLib::GridAddress;
using QZCommonLib::HeightMap;

namespace {

// 2 x 2 blocks of 4 x 4 cells of 10 units: the field spans -40..40 and cell
// (x, z) in cells over the field has its centre at (10 x - 35, 10 z - 35).
struct Field {
    FieldFileData data;

    Field() {
        data.blocksPerSide = 2;
        data.blockVertices = 5;
        data.cellSize = 10.0f;
        data.vertices.resize(81, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
        data.blocks.resize(4);
        data.names = {"house", "shed", "tree", "bush", "sign"};
    }
    D3DXVECTOR3& vertex(int i, int j) { return data.vertices[j * 9 + i]; }
    // An object in the cell (x, z) over the field, at its centre.
    void place(std::uint32_t slot, int x, int z) {
        const D3DXVECTOR3 at(10.0f * x - 35.0f, 0.0f, 10.0f * z - 35.0f);
        data.blocks[(x / 4) * 2 + z / 4].objects.push_back({at, slot});
    }
    std::unique_ptr<HeightMap> load() const {
        std::istringstream in(QZCommonLib::writeFieldFile(data));
        return QZCommonLib::readFieldFile(in, FakeFieldCatalogs::factory());
    }
};

enum Slot : std::uint32_t { kHouse, kShed, kTree, kBush, kSign };

D3DXVECTOR3 centre(int x, int z) { return {10.0f * x - 35.0f, 0.0f, 10.0f * z - 35.0f}; }

}  // namespace

// ---------------------------------------------------------------- heights and normals

TEST(HeightMap, HeightsAndNormalsFollowTheTrianglesOfTheFile) {
    Field field;
    field.vertex(4, 4).y = 20.0f;  // a peak at the centre of the field, (0, 0)
    field.vertex(8, 4).y = 30.0f;  // and one on the east edge
    auto map = field.load();
    struct Case {
        float x, z, height;
    } cases[] = {
        {0.0f, 0.0f, 20.0f},     // on the vertex
        {-5.0f, 0.0f, 10.0f},    // halfway along an edge
        {-2.5f, -2.5f, 10.0f},   // the far triangle of cell (3, 3), which has the peak
        {-7.5f, -7.5f, 0.0f},    // its near triangle has only flat corners
        {2.5f, 2.5f, 10.0f},     // the near triangle of cell (4, 4)
        {-10.0f, -10.0f, 0.0f},
        {39.0f, 0.0f, 27.0f},
        {40.0f, 0.0f, 0.0f},     // the right edge is off the grid
        {-40.0f, -40.0f, 0.0f},  // the first vertex is on it
        {500.0f, 3.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(map->getHeight(D3DXVECTOR3(c.x, 99.0f, c.z)), c.height) << c.x << "," << c.z;

    D3DXVECTOR3 normal;
    map->getNormal(&normal, D3DXVECTOR3(-2.5f, 0.0f, -2.5f));  // rises by 2 a unit to +x and +z
    EXPECT_NEAR(normal.x, -2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(normal.y, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(normal.z, -2.0f / 3.0f, 1e-6f);
    map->getNormal(&normal, D3DXVECTOR3(-30.0f, 0.0f, 30.0f));
    EXPECT_EQ(normal, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    map->getNormal(&normal, D3DXVECTOR3(90.0f, 0.0f, 0.0f));
    EXPECT_EQ(normal, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
}

// On a plane every vertex normal is the plane's.
TEST(HeightMap, VertexNormalsOfAPlaneAreItsNormal) {
    Field field;
    for (int j = 0; j < 9; ++j) {
        for (int i = 0; i < 9; ++i) field.vertex(i, j).y = 2.0f * static_cast<float>(i) + static_cast<float>(j);
    }
    auto map = field.load();
    const float length = std::sqrt(0.2f * 0.2f + 1.0f + 0.1f * 0.1f);
    for (int j : {0, 3, 8}) {
        for (int i : {0, 5, 8}) {
            const D3DXVECTOR3& n = map->vertexNormal(i, j);
            EXPECT_NEAR(n.x, -0.2f / length, 1e-5f) << i << "," << j;
            EXPECT_NEAR(n.y, 1.0f / length, 1e-5f) << i << "," << j;
            EXPECT_NEAR(n.z, -0.1f / length, 1e-5f) << i << "," << j;
        }
    }
}

TEST(HeightMap, AddressesCellsFromTheOneOrigin) {
    auto map = Field().load();
    GridAddress a;
    map->toGridAddress(&a, D3DXVECTOR3(5.0f, 0.0f, -39.0f));
    EXPECT_EQ(a.blockX, 1);
    EXPECT_EQ(a.cellX, 0);
    EXPECT_EQ(a.blockZ, 0);
    EXPECT_EQ(a.cellZ, 0);
    D3DXVECTOR3 back;
    map->getGridPosition(&back, a);
    EXPECT_EQ(back, D3DXVECTOR3(5.0f, 0.0f, -35.0f));

    map->toGridAddress(&a, D3DXVECTOR3(-45.0f, 0.0f, 0.0f));  // truncated toward zero: cell 0
    EXPECT_EQ(a.blockX, 0);
    EXPECT_EQ(a.cellX, 0);
    map->toGridAddress(&a, D3DXVECTOR3(-55.0f, 0.0f, 0.0f));
    EXPECT_FALSE(a.isValid());
    EXPECT_EQ(map->getBlockOf(a), nullptr);
    map->toGridAddress(&a, D3DXVECTOR3(45.0f, 0.0f, 0.0f));
    EXPECT_EQ(a.blockX, 2);
    EXPECT_EQ(map->getBlockOf(a), nullptr);
    EXPECT_EQ(map->getBlock(2, 0), nullptr);
    EXPECT_EQ(map->getBlock(-1, 0), nullptr);
}

// ---------------------------------------------------------------- units

// A unit in an impassable cell goes onto the edge toward the free side; the
// side code says where.
TEST(HeightMap, PushesUnitsOutOfImpassableCells) {
    Field field;
    field.place(kShed, 4, 4);
    field.place(kShed, 5, 4);
    auto map = field.load();
    struct Case {
        D3DXVECTOR3 at;
        int side;
        D3DXVECTOR3 out;
    } cases[] = {
        {{7.0f, 0.0f, 4.0f}, 4, {7.0f, 0.0f, 0.0f}},     // nearer +x, which is walled: out along z
        {{1.0f, 0.0f, 4.0f}, 1, {0.0f, 0.0f, 4.0f}},     // nearer the -x side, which is free
        {{5.0f, 0.0f, 5.0f}, 8, {5.0f, 0.0f, 10.0f}},    // the exact centre with a walled +x side
        {{18.0f, 0.0f, 4.0f}, 2, {20.0f, 0.0f, 4.0f}},
        {{-3.0f, 0.0f, 4.0f}, 0, {-3.0f, 0.0f, 4.0f}},   // a free cell
        {{-50.0f, 0.0f, 4.0f}, 0, {-50.0f, 0.0f, 4.0f}}, // off the field
    };
    for (const Case& c : cases) {
        D3DXVECTOR3 p = c.at;
        EXPECT_EQ(map->collideUnit(&p), c.side) << c.at.x << "," << c.at.z;
        EXPECT_EQ(p, c.out) << c.at.x << "," << c.at.z;
    }
}

// A tree in a passable cell is knocked over by the unit walking in, once.
TEST(HeightMap, UnitsKnockOverWalkThroughObstacles) {
    Field field;
    field.place(kTree, 1, 1);
    field.place(kBush, 2, 1);
    auto map = field.load();
    D3DXVECTOR3 p = centre(1, 1) + D3DXVECTOR3(2.0f, 0.0f, -1.0f);
    EXPECT_EQ(map->collideUnit(&p), 0);
    const auto& tree = map->getBlock(0, 0)->placements()[0].instance;
    EXPECT_TRUE(tree.isToppling());
    EXPECT_EQ(tree.pushDirection(), D3DXVECTOR3(2.0f, 0.0f, -1.0f));
    p = centre(1, 1) + D3DXVECTOR3(-3.0f, 0.0f, 0.0f);
    map->collideUnit(&p);
    EXPECT_EQ(tree.pushDirection(), D3DXVECTOR3(2.0f, 0.0f, -1.0f));  // already falling
    p = centre(2, 1);
    map->collideUnit(&p);
    EXPECT_FALSE(map->getBlock(0, 0)->placements()[1].instance.isToppling());
}

// ---------------------------------------------------------------- bullets

// A shot from the west at the height of the houses, along z = -35 (the row
// of cells 0). Houses are boxes 20 wide, 30 high round their position.
TEST(HeightMap, BulletsHitTheGroundObjectsOrNothing) {
    Field field;
    field.vertex(8, 8).y = 50.0f;  // a hill in the north-east corner
    field.place(kHouse, 2, 0);
    field.place(kShed, 6, 0);  // 3 hit points
    auto map = field.load();
    const D3DXVECTOR3 west(-39.0f, 10.0f, -35.0f);

    // Into the house: stopped at its west face; 50 hit points take the power.
    D3DXVECTOR3 end(0.0f, 10.0f, -35.0f);
    float power = 20.0f;
    EXPECT_TRUE(map->intersectSegment(west, &end, &power));
    EXPECT_NEAR(end.x, -25.0f, 1e-4f);
    EXPECT_EQ(power, 0.0f);
    const auto& house = map->getBlock(0, 0)->placements()[0].instance;
    EXPECT_EQ(house.hitPoints(), 30.0f);

    // Over everything: a miss.
    end = D3DXVECTOR3(39.0f, 35.0f, -35.0f);
    power = 20.0f;
    EXPECT_FALSE(map->intersectSegment(D3DXVECTOR3(-39.0f, 35.0f, -35.0f), &end, &power));
    EXPECT_EQ(end, D3DXVECTOR3(39.0f, 35.0f, -35.0f));
    EXPECT_EQ(power, 20.0f);

    // Into the hill: the end comes up onto the ground.
    end = D3DXVECTOR3(38.0f, 0.0f, 38.0f);
    EXPECT_TRUE(map->intersectSegment(D3DXVECTOR3(0.0f, 40.0f, 0.0f), &end, &power));
    EXPECT_FLOAT_EQ(end.y, 30.0f);

    // The shed stands in the east block: a shot from the west block reaches it
    // and, with 5 against 3 hit points, destroys it and keeps 2; it ends at
    // the shed, above the ground. The shed's cell is free again, and the shed
    // is not hit again.
    EXPECT_TRUE(map->cellAt(6, 0).isImpassable());
    const D3DXVECTOR3 start(-4.0f, 10.0f, -35.0f);  // past the house
    end = D3DXVECTOR3(39.0f, -1.0f, -35.0f);
    power = 5.0f;
    EXPECT_FALSE(map->intersectSegment(start, &end, &power));
    EXPECT_EQ(power, 2.0f);
    EXPECT_NEAR(end.x, 15.0f, 1e-4f);
    EXPECT_TRUE(map->getBlock(1, 0)->placements()[0].instance.isDestroyed());
    EXPECT_FALSE(map->cellAt(6, 0).isImpassable());
    end = D3DXVECTOR3(39.0f, 10.0f, -35.0f);
    EXPECT_FALSE(map->intersectSegment(start, &end, &power));
    EXPECT_EQ(power, 2.0f);
}

// A unit stops at an obstacle's cell and walks on once the obstacle is shot
// down; a cell that two obstacles cover stays blocked until both are down.
TEST(HeightMap, DestroyedObstaclesFreeOnlyTheCellsNoOtherObstacleHolds) {
    Field field;
    field.place(kShed, 1, 0);   // box x -35..-15
    field.place(kHouse, 0, 0);  // cells 0..1 x 0..1, over the shed's; box x -45..-25
    auto map = field.load();
    auto shootDown = [&](float x) {  // from above, onto z = -35
        D3DXVECTOR3 end(x, 5.0f, -35.0f);
        float power = 100.0f;
        map->intersectSegment(D3DXVECTOR3(x, 60.0f, -35.0f), &end, &power);
    };
    auto blocked = [&](int x, int z) {
        D3DXVECTOR3 p = centre(x, z) + D3DXVECTOR3(-1.0f, 0.0f, 0.5f);
        return map->collideUnit(&p) != 0;
    };
    const auto& placements = map->getBlock(0, 0)->placements();
    ASSERT_TRUE(blocked(1, 0));
    shootDown(-43.0f);
    EXPECT_TRUE(placements[1].instance.isDestroyed());  // the house
    EXPECT_TRUE(blocked(1, 0));                         // the shed still holds its cell
    EXPECT_FALSE(blocked(0, 0));
    EXPECT_FALSE(blocked(1, 1));
    shootDown(-17.0f);
    EXPECT_TRUE(placements[0].instance.isDestroyed());  // the shed
    EXPECT_FALSE(blocked(1, 0));
}

// ---------------------------------------------------------------- self-shadow

TEST(HeightMap, AWallShadowsTheGroundBehindItAndNeverRowZero) {
    Field field;
    for (int i = 0; i < 9; ++i) field.vertex(i, 4).y = 40.0f;  // a ridge along z = 0
    auto map = field.load();
    // Light from the -z sky, a little off the grid lines (a ray along a line
    // only grazes the cells' edges).
    map->castTerrainShadows(D3DXVECTOR3(0.3f, 1.0f, -1.0f));
    EXPECT_TRUE(map->isShadowed(4, 6));   // behind the ridge (+z of it)
    EXPECT_FALSE(map->isShadowed(4, 2));  // in front of it
    EXPECT_FALSE(map->isShadowed(4, 8));  // far behind: the ray clears the ridge
    map->castTerrainShadows(D3DXVECTOR3(0.3f, 1.0f, 1.0f));
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(map->isShadowed(i, 0));
    EXPECT_TRUE(map->isShadowed(4, 2));
}
