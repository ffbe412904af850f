#include "tests/support/FakeFieldCatalogs.h"

#include "commonlib/field/AStarNodeAttr.h"
#include "commonlib/field/FieldFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>

using QZCommonLib::FieldFileData;
using QZCommonLib::HeightMap;
using QZCommonLib::readFieldFile;
using QZCommonLib::writeFieldFile;

namespace {

// n x n blocks of V vertices a side, cell size 10, heights by a function of
// the vertex column and row; laid out as the map lays its vertices out.
FieldFileData makeField(std::uint32_t n, std::uint32_t v, std::function<float(int, int)> height) {
    FieldFileData field;
    field.blocksPerSide = n;
    field.blockVertices = v;
    field.cellSize = 10.0f;
    const int side = static_cast<int>(n * (v - 1) + 1);
    const float half = 10.0f * static_cast<float>(side - 1) / 2.0f;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i)
            field.vertices.emplace_back(10.0f * static_cast<float>(i) - half, height(i, j), 10.0f * static_cast<float>(j) - half);
    }
    field.blocks.resize(static_cast<std::size_t>(n) * n);
    return field;
}

std::unique_ptr<HeightMap> read(const std::string& bytes, int textures = 4) {
    std::istringstream in(bytes);
    return readFieldFile(in, FakeFieldCatalogs::factory(textures));
}

// Two blocks of four cells a side with a house, a tree, a road and textures.
FieldFileData sampleField() {
    FieldFileData field = makeField(2, 5, [](int i, int j) { return static_cast<float>(i + 2 * j); });
    field.objectCatalog = "objects.txt";
    field.textureCatalog = "textures.txt";
    field.names = {"house", "tree", "unknown"};
    field.blocks[0].objects = {{{-35.0f, 99.0f, -35.0f}, 0}, {{-35.0f, 0.0f, -35.0f}, 0}};  // the same house twice
    field.blocks[1].objects = {{{-15.0f, 0.0f, 25.0f}, 1}, {{5.0f, 0.0f, 5.0f}, 2}};         // a tree; an unknown name
    field.blocks[1].texture = 2;
    field.blocks[1].rotation = 3;
    field.blocks[2].objects = {{{25.0f, 0.0f, 25.0f}, 1}};  // listed under block (1, 0), standing in (1, 1)
    field.blocks[2].texture = 9;                             // beyond the catalogue: untextured
    field.roads = {{{-40.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 0.0f}}, {}};
    return field;
}

std::size_t placements(const HeightMap& map) {
    std::size_t count = 0;
    for (int z = 0; z < map.blocksPerSide(); ++z) {
        for (int x = 0; x < map.blocksPerSide(); ++x) count += map.getBlock(x, z)->placements().size();
    }
    return count;
}

}  // namespace

// Each version carries what it adds: names (6), textures (5), heights only
// (4, else full triples taken as stored), roads (3), objects (2), a block
// count after the version word (1, else the first word).
TEST(FieldFile, ReadsEveryVersion) {
    for (std::uint32_t version = 0; version <= 7; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        QZCommonLib::fieldCatalogNames() = {};
        FieldFileData field = sampleField();
        field.vertices[6].x += 3.0f;  // taken as stored before version 4 only
        auto map = read(writeFieldFile(field, version));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->blocksPerSide(), 2);
        EXPECT_EQ(map->cellsPerBlockSide(), 4);
        EXPECT_EQ(map->cellSize(), 10.0f);
        EXPECT_EQ(map->fieldWidth(), 80.0f);
        EXPECT_EQ(map->vertex(3, 5).y, 13.0f);
        EXPECT_EQ(map->vertex(6, 0).x, version < 4 ? 23.0f : 20.0f);
        EXPECT_EQ(placements(*map), version >= 2 ? 3u : 0u);
        EXPECT_EQ(map->getBlock(0, 1)->textureIndex(), version >= 5 ? 2 : -1);
        EXPECT_EQ(map->getBlock(0, 1)->textureRotation(), version >= 5 ? 3 : 0);
        EXPECT_EQ(map->getBlock(1, 0)->textureIndex(), -1);
        EXPECT_EQ(map->roads().size(), version >= 3 ? 2u : 0u);
        EXPECT_EQ(QZCommonLib::fieldCatalogNames().objects, version >= 6 ? "objects.txt" : "catalog.txt");
        EXPECT_EQ(QZCommonLib::fieldCatalogNames().textures, version >= 6 ? "textures.txt" : "catalog.txt");
    }
    QZCommonLib::fieldCatalogNames() = {};
}

// Objects stand on the ground, in the block their position lies in; the same
// name at the same spot is placed once; cells and the path grid are built.
TEST(FieldFile, PlacesObjectsOnTheGroundAndBuildsTheirCells) {
    auto map = read(writeFieldFile(sampleField()));
    const auto& houses = map->getBlock(0, 0)->placements();
    ASSERT_EQ(houses.size(), 1u);
    EXPECT_EQ(houses[0].position, D3DXVECTOR3(-35.0f, map->getHeight(houses[0].position), -35.0f));
    ASSERT_EQ(map->getBlock(0, 1)->placements().size(), 1u);
    ASSERT_EQ(map->getBlock(1, 1)->placements().size(), 1u);
    EXPECT_TRUE(map->getBlock(1, 0)->placements().empty());
    EXPECT_EQ(map->cellAt(0, 0).flags(), HeightMap::kImpassable | HeightMap::kObjectHere);
    EXPECT_EQ(map->cellAt(1, 1).flags(), HeightMap::kImpassable | HeightMap::kObjectHere);
    EXPECT_EQ(map->cellAt(2, 0).flags(), 0);
    EXPECT_EQ(map->cellAt(2, 6).flags(), HeightMap::kObjectHere);
    EXPECT_EQ(map->cellAt(2, 6).value(), 100);
    EXPECT_EQ(map->cellAt(0, 0).pathNode()->size(), 1);
    EXPECT_FALSE(map->pathNodes().empty());
}

// A damaged file is refused with an error, whatever is wrong with it; a
// name slot without a name drops only its object.
TEST(FieldFile, RefusesDamagedFiles) {
    const std::string good = writeFieldFile(sampleField());
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_THROW(read(good.substr(0, length)), std::runtime_error) << "cut at " << length;

    auto withWord = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>(value >> (8 * k) & 0xFF);
        return bytes;
    };
    // version 6 header: 0, 6, "objects.txt" (4 + 11), "textures.txt" (4 + 12), n, V, cell size
    const std::size_t n = 8 + 15 + 16, v = n + 4, cell = v + 4;
    const std::size_t names = cell + 4 + 81 * 4;
    float nan = std::numeric_limits<float>::quiet_NaN();
    std::uint32_t nanBits;
    std::memcpy(&nanBits, &nan, 4);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a huge block count", withWord(n, 0x40000000)},
        {"no vertices", withWord(v, 0)},
        {"one vertex a block side", withWord(v, 1)},
        {"more vertices than 16-bit indices reach", withWord(v, 257)},
        {"cell size 0", withWord(cell, 0)},
        {"cell size not a number", withWord(cell, nanBits)},
        {"a huge name table", withWord(names, 0xFFFFFFFF)},
        {"a huge name", withWord(names + 4, 0xFFFFFFF0)},
    };
    for (const auto& c : cases) EXPECT_THROW(read(c.bytes), std::runtime_error) << c.name;

    FieldFileData field = sampleField();
    field.blocks[3].objects = {{{25.0f, 0.0f, 25.0f}, 7}, {{15.0f, 0.0f, 15.0f}, 1}};
    auto map = read(writeFieldFile(field));
    EXPECT_EQ(map->getBlock(1, 1)->placements().size(), 2u);  // the tree listed under (1, 0) and this one
}

// A file that begins with two zero words is a version-0 file whose block
// count is the first word: a field of no blocks, its third and fourth words V
// and the cell size, then its one vertex. A later version may hold no blocks
// too.
TEST(FieldFile, AFieldOfNoBlocksIsNoError) {
    std::string bytes;
    auto word = [&](std::uint32_t value) {
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>(value >> (8 * k) & 0xFF));
    };
    auto real = [&](float value) { word(std::bit_cast<std::uint32_t>(value)); };
    word(0), word(0), word(5), real(10.0f);
    real(1.0f), real(2.0f), real(3.0f);
    const std::string versionSix = writeFieldFile(makeField(0, 5, [](int, int) { return 2.0f; }));
    for (const std::string& file : {bytes, versionSix}) {
        auto map = read(file);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->blocksPerSide(), 0);
        EXPECT_EQ(map->cellsPerBlockSide(), 4);
        EXPECT_EQ(map->cellSize(), 10.0f);
        EXPECT_EQ(map->verticesPerSide(), 1);
        EXPECT_EQ(map->getBlock(0, 0), nullptr);
        // The ground queries find no cell, even just before the one vertex.
        for (const D3DXVECTOR3& at : {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(-1, 0, -1)}) {
            EXPECT_EQ(map->getHeight(at), 0.0f);
            D3DXVECTOR3 normal;
            map->getNormal(&normal, at);
            EXPECT_EQ(normal, D3DXVECTOR3(0, 1, 0));
        }
    }
}

// A texture pair's rotation is kept whatever its value; the drawing turns
// 4 and above like 3.
TEST(FieldFile, KeepsEveryBlockTextureRotation) {
    FieldFileData field = sampleField();
    field.blocks[1].rotation = 7;
    field.blocks[3].texture = 1;
    field.blocks[3].rotation = 4;
    auto map = read(writeFieldFile(field));
    EXPECT_EQ(map->getBlock(0, 1)->textureIndex(), 2);
    EXPECT_EQ(map->getBlock(0, 1)->textureRotation(), 7);
    EXPECT_EQ(map->getBlock(1, 1)->textureIndex(), 1);
    EXPECT_EQ(map->getBlock(1, 1)->textureRotation(), 4);
    EXPECT_TRUE(map->getBlock(1, 1)->isDirty());
}
