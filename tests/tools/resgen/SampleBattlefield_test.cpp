#include "tests/support/FakeFieldCatalogs.h"
#include "tests/support/LiteralAStar.h"
#include "tests/support/TempDir.h"

#include <commonlib/field/AStarNodeAttr.h>
#include <commonlib/field/AStarPathFinder.h>
#include <commonlib/resources/ArcStream.h>
#include <commonlib/field/FieldCatalogs.h>
#include <commonlib/field/FieldFile.h>
#include <commonlib/field/MapObject3D.h>
#include <commonlib/field/MappedRoad.h>
#include <commonlib/resources/PackFileSystem.h>
#include <tools/resgen/Generators.h>
#include <tools/resgen/SampleBattlefield.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

using namespace QZCommonLib;

namespace {

std::map<std::string, MapObjectAttribute> shippedAttributes() {
    std::ifstream in(std::string(CORVANTIS_SAMPLE_DATA) + "/Resource/field/mapobjects/objectAttr.csv");
    return readMapObjectAttributes(in);
}

std::unique_ptr<HeightMap> battlefield() {
    std::istringstream in(writeFieldFile(resgen::sampleBattlefield()));
    return readFieldFile(in, FakeFieldCatalogs::factory(shippedAttributes(), 4));
}

class SampleBattlefield : public ::testing::Test {
protected:
    static void SetUpTestSuite() { map_ = battlefield().release(); }
    static void TearDownTestSuite() {
        delete map_;
        map_ = nullptr;
    }
    static HeightMap* map_;
};
HeightMap* SampleBattlefield::map_ = nullptr;

}  // namespace

// The pack holds the field and the attribute table the catalogue reads; the
// field loads through the resource name.
TEST(ResgenBattlefield, ShipsTheBattlefieldInAPack) {
    TempDir dir;
    PackFileSystem::instance().unmountAll();
    resgen::ResourceOutput output;
    resgen::generateField({CORVANTIS_SAMPLE_DATA}, output);
    output.write(dir.path());
    PackFileSystem::instance().mount("Resource");
    auto map = loadFieldFile("Resource\\Benchmark\\MapData1.map", FakeFieldCatalogs::factory(shippedAttributes(), 4));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->blocksPerSide(), 10);
    EXPECT_EQ(map->cellsPerBlockSide(), 16);
    EXPECT_EQ(map->fieldWidth(), 3200.0f);
    iweakstream attributes(kMapObjectAttributeFile, std::ios::in);
    EXPECT_EQ(readMapObjectAttributes(attributes).size(), 10u);  // the field's five kinds and five more
    EXPECT_EQ(loadFieldFile("Resource\\Benchmark\\MapData2.map", nullptr), nullptr);
    PackFileSystem::instance().unmountAll();
}

// With the map's own catalogues every object finds its attribute row and its
// models; a bullet meets a house where the house's model stands; the other
// names of the catalogue load too.
TEST(ResgenBattlefield, LoadsWithItsOwnCataloguesAndModels) {
    TempDir dir;
    PackFileSystem::instance().unmountAll();
    fieldCatalogNames() = {};
    resgen::ResourceOutput output;
    const resgen::GeneratorContext context{CORVANTIS_SAMPLE_DATA};
    resgen::generateModels(context, output);
    resgen::generateField(context, output);
    resgen::generateMapObjectModels(context, output);
    output.write(dir.path());
    PackFileSystem::instance().mount("Resource");
    auto map = loadFieldFile("Resource\\Benchmark\\MapData1.map");
    ASSERT_NE(map, nullptr);
    std::size_t placed = 0;
    const HeightMap::MapObjectPlacement* house = nullptr;
    for (int z = 0; z < 10; ++z) {
        for (int x = 0; x < 10; ++x) {
            for (const auto& placement : map->getBlock(x, z)->placements()) {
                ++placed;
                if (house == nullptr && placement.instance.attribute()->name == "house01") house = &placement;
            }
        }
    }
    std::size_t listed = 0;
    for (const auto& block : resgen::sampleBattlefield().blocks) listed += block.objects.size();
    EXPECT_EQ(placed, listed);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(dynamic_cast<FieldCatalogs*>(map->catalogs())->textureCount(), 0);  // no map textures yet

    const D3DXVECTOR3 start = house->position + D3DXVECTOR3(-10.0f, 10.0f, 20.0f);
    D3DXVECTOR3 end = house->position + D3DXVECTOR3(20.0f, 10.0f, 20.0f);
    float power = 10.0f;
    EXPECT_TRUE(map->intersectSegment(start, &end, &power));
    EXPECT_NEAR(end.x, house->position.x, 1e-3f);
    EXPECT_EQ(house->instance.hitPoints(), 40.0f);

    // Every name of the catalogue, placed or not, loads with all its models.
    std::ifstream names(std::string(CORVANTIS_SAMPLE_DATA) + "/Resource/field/mapobjects/catalog.txt");
    int count = 0;
    for (std::string name; std::getline(names, name); ++count) {
        const int index = map->catalogs()->registerObject(name);  // a missing file throws
        ASSERT_GE(index, 0) << name;
        ASSERT_NE(map->catalogs()->objectModels(index), nullptr) << name;
        EXPECT_NE(map->catalogs()->objectModels(index)->model(0), nullptr) << name;
    }
    EXPECT_EQ(count, 10);
    PackFileSystem::instance().unmountAll();
}

// Hills, a river valley below the water line, a level village of houses
// that block the cells their models fill, fenced at its ends, woods of three
// kinds of tree, orchards, rocks of each shape, and open ground without
// objects but the band of walls. The houses are not laid out on a grid: their
// corners fall at many places along either axis.
TEST_F(SampleBattlefield, HasTheLandscapeTheBattleNeeds) {
    HeightMap& map = *map_;
    std::map<std::string, int> count;
    std::set<int> houseColumns, houseRows;
    auto impassable = [&](const D3DXVECTOR3& at) {
        GridAddress cell;
        map.toGridAddress(&cell, at);
        return map.getBlockOf(cell)->isImpassable();
    };
    for (int z = 0; z < 10; ++z) {
        for (int x = 0; x < 10; ++x) {
            for (const auto& placement : map.getBlock(x, z)->placements()) {
                const std::string& name = placement.instance.attribute()->name;
                const D3DXVECTOR3& at = placement.position;
                ++count[name];
                if (name == "house01") {
                    // Its model fills 40 x 40 from its position, just inside a cell corner.
                    EXPECT_EQ(std::fmod(at.x + 1600.0f, 20.0f), 0.5f) << at.x;
                    EXPECT_EQ(std::fmod(at.z + 1600.0f, 20.0f), 0.5f) << at.z;
                    for (const float dx : {5.0f, 35.0f}) {
                        for (const float dz : {5.0f, 35.0f}) EXPECT_TRUE(impassable(at + D3DXVECTOR3(dx, 0.0f, dz)));
                    }
                    houseColumns.insert(static_cast<int>(at.x + 1600.0f) % 80);
                    houseRows.insert(static_cast<int>(at.z + 1600.0f) % 80);
                }
                if (name == "wall01") continue;
                EXPECT_FALSE(at.x > -450.0f && at.x < 350.0f && at.z > -350.0f && at.z < 420.0f)
                    << name << " in the open ground";
            }
        }
    }
    EXPECT_GT(count["house01"], 20);
    EXPECT_GE(houseColumns.size(), 3u);
    EXPECT_GE(houseRows.size(), 3u);
    EXPECT_GT(count["fence01"], 20);
    EXPECT_GT(count["tree01"] + count["tree02"] + count["tree03"], 250);
    EXPECT_GT(count["tree02"], 40);
    EXPECT_GT(count["tree03"], 40);
    for (const char* rock : {"rock01", "rock02", "rock03"}) EXPECT_GT(count[rock], 3) << rock;
    EXPECT_LT(map.getHeight(D3DXVECTOR3(0.0f, 0.0f, -700.0f)), -20.0f);  // the river bed
    EXPECT_EQ(map.getHeight(D3DXVECTOR3(650.0f, 0.0f, 500.0f)), map.getHeight(D3DXVECTOR3(550.0f, 0.0f, 400.0f)));
    EXPECT_EQ(map.roads().size(), 2u);
}

// The landscape of 8 x 8 blocks lies in the middle of a ring of open blocks
// one block wide: grass, unturned, with no objects, over the hills running on.
// Each landscape block names its own painted ground, unturned.
TEST(ResgenBattlefield, TheLandscapeLiesInARingOfOpenBlocks) {
    const FieldFileData field = resgen::sampleBattlefield();
    ASSERT_EQ(field.blocksPerSide, 10u);
    ASSERT_EQ(field.cellSize, 20.0f);
    int ringObjects = 0;
    std::set<std::uint32_t> landscapeTextures;
    for (std::uint32_t bx = 0; bx < 10; ++bx) {
        for (std::uint32_t bz = 0; bz < 10; ++bz) {
            const auto& block = field.blocks[bx * 10 + bz];
            const bool ring = bx == 0 || bz == 0 || bx == 9 || bz == 9;
            for (const auto& object : block.objects) {
                ringObjects += ring;
                // Listed under the block it stands in.
                EXPECT_EQ(static_cast<std::uint32_t>((object.position.x + 1600.0f) / 320.0f), bx);
                EXPECT_EQ(static_cast<std::uint32_t>((object.position.z + 1600.0f) / 320.0f), bz);
            }
            if (ring) {
                EXPECT_EQ(block.texture, resgen::kGrassTexture) << bx << "," << bz;
                EXPECT_EQ(block.rotation, 0u) << bx << "," << bz;
            } else {
                EXPECT_EQ(block.texture, resgen::landscapeGroundTexture(bx - 1, bz - 1)) << bx << "," << bz;
                EXPECT_EQ(block.rotation, 0u) << bx << "," << bz;
                landscapeTextures.insert(block.texture);
            }
        }
    }
    EXPECT_EQ(ringObjects, 0);
    EXPECT_EQ(landscapeTextures.size(), 64u);
    EXPECT_EQ(field.vertices.front(), D3DXVECTOR3(-1600.0f, field.vertices.front().y, -1600.0f));
    EXPECT_EQ(field.vertices.back(), D3DXVECTOR3(1600.0f, field.vertices.back().y, 1600.0f));
    // The ground runs on from the landscape's edge into the ring without a step.
    const int side = 161;
    for (int i = 0; i < side; i += 8) {
        const float inside = field.vertices[static_cast<size_t>(16) * side + i].y;
        const float ring = field.vertices[static_cast<size_t>(15) * side + i].y;
        EXPECT_LT(std::fabs(inside - ring), 15.0f) << i;
    }
}

// The water lies at height 0: under it is the river's bed alone, one run of
// vertices across each column of the field from west to east, in the south;
// the hills, the town and the open ground stand above it.
TEST(ResgenBattlefield, OnlyTheRiverBedLiesUnderTheWaterLine) {
    const FieldFileData field = resgen::sampleBattlefield();
    const int side = static_cast<int>(field.blocksPerSide * (field.blockVertices - 1) + 1);
    ASSERT_EQ(field.vertices.size(), static_cast<size_t>(side) * side);
    for (int i = 0; i < side; ++i) {
        int first = -1, last = -1, under = 0;
        for (int j = 0; j < side; ++j) {
            const D3DXVECTOR3& v = field.vertices[static_cast<size_t>(j) * side + i];
            if (v.y >= 0.0f) continue;
            if (first < 0) first = j;
            last = j;
            ++under;
            EXPECT_LT(v.z, -300.0f) << v.x << ", " << v.z;
        }
        ASSERT_GE(first, 0) << "column " << i;
        EXPECT_EQ(under, last - first + 1) << "column " << i;  // one run
        EXPECT_GE(under, 3) << "column " << i;
        EXPECT_LE(under, 16) << "column " << i;  // a valley, not a lake
    }
}

// The roads' ribbons lie 0.1 above the ground at their vertices; between
// them, at the middle of every edge of their triangles (along the road and
// across it), they may cut into a bend of the ground by no more than a
// shaving, not by the half unit and more that shows as gaps in the road.
TEST_F(SampleBattlefield, RoadRibbonsFollowTheGroundBetweenTheirVertices) {
    HeightMap& map = *map_;
    ASSERT_FALSE(map.roads().empty());
    for (const std::vector<D3DXVECTOR3>& points : map.roads()) {
        PolyLineObject ribbon;
        ribbon.build(points, RoadGenFilter(map), MappedRoad::kWidth);
        const std::vector<PolyLineVertex>& v = ribbon.vertices();
        ASSERT_GT(v.size(), 2u);
        float lowest = 1.0f;
        for (size_t i = 0; i + 2 < v.size(); ++i) {
            for (size_t a = i; a < i + 3; ++a) {
                for (size_t b = a + 1; b < i + 3; ++b) {
                    const D3DXVECTOR3 mid((v[a].x + v[b].x) / 2, (v[a].y + v[b].y) / 2, (v[a].z + v[b].z) / 2);
                    lowest = std::min(lowest, mid.y - map.getHeight(mid));
                }
            }
        }
        EXPECT_GT(lowest, -0.3f);
    }
}

// A route through the town keeps to the streets and alleys: no node of it
// holds a house's cell, and it is no shorter than the straight line.
TEST_F(SampleBattlefield, RoutesThroughTheTownAvoidItsHouses) {
    HeightMap& map = *map_;
    int blocked = 0;
    for (int z = 0; z < map.cellsPerSide(); ++z) {
        for (int x = 0; x < map.cellsPerSide(); ++x) blocked += map.cellAt(x, z).isImpassable();
    }
    EXPECT_GT(blocked, 80);  // houses take 2 x 2 cells
    GridAddress from, to;
    map.toGridAddress(&from, D3DXVECTOR3(350.0f, 0.0f, 250.0f));  // south-west of the town
    map.toGridAddress(&to, D3DXVECTOR3(950.0f, 0.0f, 750.0f));    // north-east of it
    AStarNodeAttr* start = map.getBlockOf(from)->pathNode();
    AStarNodeAttr* goal = map.getBlockOf(to)->pathNode();
    AStarPathFinder finder;
    finder.setStart(start);
    finder.setGoal(goal);
    ASSERT_TRUE(finder.search());
    for (const IAStarNode* step : finder.path()) {
        const auto* node = static_cast<const AStarNodeAttr*>(step);
        for (int dz = 0; dz < node->size(); ++dz) {
            for (int dx = 0; dx < node->size(); ++dx)
                EXPECT_FALSE(map.cellAt(node->x() + dx, node->z() + dz).isImpassable()) << node->x() << "," << node->z();
        }
    }
    EXPECT_GE(goal->g, static_cast<int>(std::hypot(600.0f, 500.0f)) - 40);
}

// The band of walls blocks its cells from the south of the open ground to the
// north but for the gap, and a route from one side to the other goes through
// the gap.
TEST_F(SampleBattlefield, TheWallBandLeavesOneGapAcrossTheOpenGround) {
    using Band = resgen::SampleObstacleBand;
    HeightMap& map = *map_;
    auto impassable = [&](float x, float z) {
        GridAddress cell;
        map.toGridAddress(&cell, D3DXVECTOR3(x, 0.0f, z));
        return map.getBlockOf(cell)->isImpassable();
    };
    for (float z = Band::kSouth + 10; z < Band::kNorth; z += 20) {
        const bool gap = z > Band::kGapSouth && z < Band::kGapNorth;
        EXPECT_EQ(impassable(Band::kX, z), !gap) << z;
        EXPECT_FALSE(impassable(Band::kX - 20, z)) << z;
        EXPECT_FALSE(impassable(Band::kX + 20, z)) << z;
    }
    GridAddress from, to;
    map.toGridAddress(&from, D3DXVECTOR3(-200.0f, 0.0f, 0.0f));
    map.toGridAddress(&to, D3DXVECTOR3(250.0f, 0.0f, 0.0f));
    AStarPathFinder finder;
    finder.setStart(map.getBlockOf(from)->pathNode());
    finder.setGoal(map.getBlockOf(to)->pathNode());
    ASSERT_TRUE(finder.search());
    // Where the route crosses the band's line, between two of its nodes.
    int crossings = 0;
    const std::vector<IAStarNode*>& path = finder.path();
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const D3DXVECTOR3 a = static_cast<const AStarNodeAttr*>(path[i])->position();
        const D3DXVECTOR3 b = static_cast<const AStarNodeAttr*>(path[i + 1])->position();
        if ((a.x < Band::kX) == (b.x < Band::kX)) continue;
        ++crossings;
        const float z = a.z + (b.z - a.z) * (Band::kX - a.x) / (b.x - a.x);
        EXPECT_GT(z, Band::kGapSouth - 10) << z;
        EXPECT_LT(z, Band::kGapNorth + 10) << z;
    }
    EXPECT_EQ(crossings, 1);
}

// The heap-ordered search takes the routes of the stably re-sorted list here too.
TEST_F(SampleBattlefield, RoutesAreThoseOfTheStablySortedSearch) {
    EXPECT_EQ(firstRouteDifference(*map_, 5, 40), -1);
}

// The shape a player recognises: a ridge down the west whose crest stands
// well above the pass the west road takes, a valley running north, the
// river's deep bed between shallows, and a ford where the south road
// crosses, shallow right across.
TEST_F(SampleBattlefield, HasARidgeWithAPassAValleyAndARiverWithAFord) {
    HeightMap& map = *map_;
    auto height = [&](float x, float z) { return map.getHeight(D3DXVECTOR3(x, 0.0f, z)); };
    const float pass = height(-577.0f, 150.0f);
    EXPECT_GT(height(-600.0f, 650.0f), pass + 30.0f);   // the crest north of the pass
    EXPECT_GT(height(-620.0f, -200.0f), pass + 30.0f);  // and south of it
    EXPECT_GT(pass, height(-577.0f - 300.0f, 150.0f) - 15.0f);
    EXPECT_LT(height(180.0f + 90.0f * std::sin(1000.0f / 260.0f), 1000.0f), height(500.0f, 1000.0f) - 10.0f);
    const auto riverZ = resgen::sampleRiverZ;
    for (float x = -1200.0f; x <= 1200.0f; x += 100.0f) {
        SCOPED_TRACE(x);
        // Walking north from the river's middle: deeper water, then the
        // shallows (under the water, no deeper than 6), then the dry bank.
        int shallow = 0;
        for (float z = riverZ(x); z < riverZ(x) + 300.0f; z += 5.0f) shallow += height(x, z) < 0.0f && height(x, z) > -6.0f;
        EXPECT_GE(shallow, 4);
        const bool ford = std::fabs(x - 330.0f) < 40.0f;
        EXPECT_EQ(height(x, riverZ(x)) > -6.0f, ford);
    }
}

// Near the drop points the ground is gentle, so that the units land and form
// up there; over the dry ground (the water hides the bed) no two neighbouring
// vertex normals turn by more than 24 degrees (the sharpest are the river
// banks' tops), so that the light runs smoothly over the cells and no
// triangle shows as a facet.
TEST_F(SampleBattlefield, IsGentleAtTheDropPointsAndSmoothAcrossItsCells) {
    HeightMap& map = *map_;
    for (const float z : {300.0f, -300.0f}) {
        for (float x = -150.0f; x <= 150.0f; x += 20.0f) {
            D3DXVECTOR3 normal;
            map.getNormal(&normal, D3DXVECTOR3(x, 0.0f, z));
            EXPECT_GT(normal.y, 0.98f) << x << "," << z;
        }
    }
    const int side = map.cellsPerSide() + 1;
    float widest = 1.0f;
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            const D3DXVECTOR3& n = map.vertexNormal(i, j);
            if (map.vertex(i, j).y <= 0.0f) continue;
            for (const auto& [di, dj] : {std::pair{1, 0}, {0, 1}}) {
                if (map.vertex(i + di, j + dj).y > 0.0f) widest = std::min(widest, D3DXVec3Dot(&n, &map.vertexNormal(i + di, j + dj)));
            }
        }
    }
    EXPECT_GT(widest, std::cos(24.0f * 3.14159265f / 180.0f));
}
