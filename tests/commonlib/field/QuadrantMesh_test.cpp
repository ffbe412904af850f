// The sample battlefield drawn on the offscreen framework from a fixed camera
// high over the field: ground everywhere the field is (no holes between
// blocks), each block in the colours of the texture the catalogue gives it
// where its texels lie; the spiral's choice of blocks; the block geometry headless.
#include "tests/support/OffscreenFramework.h"
#include "SampleBattlefieldFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/DeviceFixture.h"

#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/field/FieldFile.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/field/MappedRoad.h"
#include "commonlib/resources/PackFileSystem.h"
#include "commonlib/field/QuadrantDrawResources.h"
#include "commonlib/field/QuadrantMesh.h"
#include "commonlib/textures/Texture.h"
#include "commonlib/maths/ViewFrustum.h"
#include "tools/resgen/MapTextures.h"
#include "tools/resgen/SampleBattlefield.h"
#include "platform/d3dx9/image_data.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

using namespace QZCommonLib;

namespace {

struct Rgb {
    int r, g, b;
};
Rgb rgbOf(D3DCOLOR c) { return {static_cast<int>(c >> 16 & 255), static_cast<int>(c >> 8 & 255), static_cast<int>(c & 255)}; }
int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The mean colour of the picture's rows from v0 to v1 (0..1).
Rgb meanOf(const resgen::Picture& picture, float v0 = 0.f, float v1 = 1.f) {
    long sum[3] = {};
    long count = 0;
    for (auto y = static_cast<uint32_t>(v0 * picture.height); y < static_cast<uint32_t>(v1 * picture.height); ++y)
        for (uint32_t x = 0; x < picture.width; ++x, ++count) {
            const Rgb c = rgbOf(picture.argb[static_cast<size_t>(y) * picture.width + x]);
            sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
        }
    return {static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count), static_cast<int>(sum[2] / count)};
}

class TerrainDraw : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        if (HasFatalFailure()) return;
        writeSampleBattlefieldFiles(dir.path());
        PackFileSystem::instance().mount("Resource");
        map = loadFieldFile("Resource\\Benchmark\\MapData1.map");
        ASSERT_NE(map, nullptr);
        map->setShadowColour(0xFFFFFFFF);  // the texture's own colours
    }
    void TearDown() override {
        map.reset();
        autoTerminationSweep();
        PackFileSystem::instance().unmountAll();
        OffscreenFramework::TearDown();
    }

    // Straight down over a point, north up; by default over the field's
    // centre with the whole field in view.
    void lookDown(const D3DXVECTOR3& over = D3DXVECTOR3(0, 0, 0), float altitude = 3400.f) {
        eye = over + D3DXVECTOR3(0, altitude, 0);
        // Fine depth steps: roads lie 0.1 above the ground.
        camera.setPerspective(60.f, 4.f / 3.f, altitude * 0.4f, altitude * 2.f);
        camera.setLookAt(over, eye, D3DXVECTOR3(0, 0, 1));
        camera.updateView();
        camera.apply();
        device->SetTransform(D3DTS_VIEW, &camera.getViewMatrix());
        device->SetTransform(D3DTS_PROJECTION, &camera.getProjectionMatrix());
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
    }

    std::vector<D3DCOLOR> frame(bool objects) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.f, 0);
        map->drawAround(nullptr, eye, objects, true);
        return d3d9test::readTarget(device, &width, &height);
    }

    // The pixel a point of the world lands on.
    std::pair<int, int> project(const D3DXVECTOR3& p) const {
        const D3DXMATRIX viewProjection = camera.getViewMatrix() * camera.getProjectionMatrix();
        D3DXVECTOR3 out;
        D3DXVec3TransformCoord(&out, &p, &viewProjection);
        return {static_cast<int>((out.x + 1.f) / 2.f * static_cast<float>(width)),
                static_cast<int>((1.f - out.y) / 2.f * static_cast<float>(height))};
    }
    D3DCOLOR at(const std::vector<D3DCOLOR>& pixels, std::pair<int, int> xy) const {
        return pixels[static_cast<size_t>(xy.second) * width + static_cast<size_t>(xy.first)];
    }
    // The mean of the pixels within radius of xy (a square): the textures'
    // detail averaged out.
    Rgb meanAround(const std::vector<D3DCOLOR>& pixels, std::pair<int, int> xy, int radius) const {
        int sum[3] = {}, count = 0;
        for (int y = xy.second - radius; y <= xy.second + radius; ++y)
            for (int x = xy.first - radius; x <= xy.first + radius; ++x, ++count) {
                const Rgb c = rgbOf(at(pixels, {x, y}));
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
            }
        return {sum[0] / count, sum[1] / count, sum[2] / count};
    }

    static constexpr D3DCOLOR kClear = 0xFFFF00FF;
    TempDir dir;
    AbstractCamera camera;
    D3DXVECTOR3 eye;
    std::unique_ptr<HeightMap> map;
    UINT width = 0, height = 0;
};

}  // namespace

TEST_F(TerrainDraw, TheWholeFieldIsCoveredAndEachBlockShowsItsCataloguedTexture) {
    lookDown();
    const std::vector<D3DCOLOR> pixels = frame(false);
    // The field's square on screen, a few pixels inside its edges: no hole.
    const float half = map->fieldWidth() / 2.f - 80.f;  // the edges' heights move them on screen
    const auto [left, top] = project(D3DXVECTOR3(-half, 0, half));
    const auto [right, bottom] = project(D3DXVECTOR3(half, 0, -half));
    ASSERT_LT(left, right);
    ASSERT_LT(top, bottom);
    size_t holes = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) holes += (at(pixels, {x, y}) & 0xFFFFFF) == (kClear & 0xFFFFFF);
    EXPECT_EQ(holes, 0u);
    EXPECT_EQ((at(pixels, {2, 2}) & 0xFFFFFF), kClear & 0xFFFFFF);  // outside the field: nothing

    // Each block shows its catalogued texture where it lies over the block:
    // at five points round its centre (a road may cross one of them), the
    // patch of pixels there against the texels the point's texture
    // coordinates fall among, rows along x and columns along z at rotation 0.
    // The pictures are the packed files' full-size level as the program reads them.
    std::vector<std::string> names;
    for (const resgen::MapTexturePicture& kind : resgen::mapTexturePictures()) names.push_back(kind.name);
    for (uint32_t bx = 0; bx < resgen::kLandscapeBlocks; ++bx)
        for (uint32_t bz = 0; bz < resgen::kLandscapeBlocks; ++bz) names.push_back(resgen::landscapeGroundName(bx, bz));
    std::map<std::string, std::string> files(resgen::mapTextureFiles().begin(), resgen::mapTextureFiles().end());
    std::vector<platform::d3dx::ImageLevel> pictures;
    for (const std::string& name : names) {
        const std::string& file = files.at("Resource\\field\\maptex\\" + name);
        platform::d3dx::Image image;
        ASSERT_TRUE(platform::d3dx::decodeImage({reinterpret_cast<const uint8_t*>(file.data()), file.size()}, image));
        pictures.push_back(image.levels.front());
    }
    const float blockSize = map->fieldWidth() / static_cast<float>(map->blocksPerSide());
    std::set<int> seen;
    for (int bz = 0; bz < map->blocksPerSide(); ++bz) {
        for (int bx = 0; bx < map->blocksPerSide(); ++bx) {
            const HeightMap::HeightQuadrant* block = map->getBlock(bx, bz);
            ASSERT_GE(block->textureIndex(), 0);
            ASSERT_LT(block->textureIndex(), static_cast<int>(pictures.size()));
            ASSERT_EQ(block->textureRotation(), 0);
            const platform::d3dx::ImageLevel& picture = pictures[static_cast<size_t>(block->textureIndex())];
            const float x0 = blockSize * static_cast<float>(bx) - map->fieldWidth() / 2.f;
            const float z0 = blockSize * static_cast<float>(bz) - map->fieldWidth() / 2.f;
            int matching = 0;
            for (const auto& [dx, dz] : {std::pair{0.f, 0.f}, {blockSize / 4, blockSize / 4}, {-blockSize / 4, blockSize / 4},
                                         {blockSize / 4, -blockSize / 4}, {-blockSize / 4, -blockSize / 4}}) {
                D3DXVECTOR3 p = block->bounds().centre + D3DXVECTOR3(dx, 0, dz);
                p.y = map->getHeight(p);
                const Rgb got = meanAround(pixels, project(p), 4);
                // The 9 x 9 pixels round the point span about 45 units of ground.
                const int row = static_cast<int>((p.x - x0) / blockSize * static_cast<float>(picture.height));
                const int column = static_cast<int>((p.z - z0) / blockSize * static_cast<float>(picture.width));
                const int reach = static_cast<int>(22.f / blockSize * static_cast<float>(picture.width));
                long sum[3] = {}, count = 0;
                for (int r = std::max(row - reach, 0); r < std::min(row + reach, static_cast<int>(picture.height)); ++r)
                    for (int c = std::max(column - reach, 0); c < std::min(column + reach, static_cast<int>(picture.width)); ++c, ++count) {
                        const Rgb t = rgbOf(picture.argb[static_cast<size_t>(r) * picture.width + static_cast<size_t>(c)]);
                        sum[0] += t.r, sum[1] += t.g, sum[2] += t.b;
                    }
                const Rgb expected{static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count), static_cast<int>(sum[2] / count)};
                matching += distance(got, expected) < 45;
            }
            EXPECT_GE(matching, 4) << "block " << bx << "," << bz;
            seen.insert(block->textureIndex());
        }
    }
    EXPECT_EQ(seen.size(), 65u);  // the ring's grass and each landscape block's own ground
}

TEST_F(TerrainDraw, MapObjectsStandOnTheGround) {
    lookDown();
    const std::vector<D3DCOLOR> ground = frame(false);
    const std::vector<D3DCOLOR> withObjects = frame(true);
    size_t changed = 0;
    for (size_t k = 0; k < ground.size(); ++k) changed += ground[k] != withObjects[k];
    EXPECT_GT(changed, 500u);
}

TEST_F(TerrainDraw, TheSpiralGathersTheBlocksInViewAndNothingFarOff) {
    lookDown();
    map->drawAround(nullptr, D3DXVECTOR3(0, 0, 0), false, false);
    const int side = map->blocksPerSide();
    const size_t blocks = static_cast<size_t>(side) * static_cast<size_t>(side);
    EXPECT_EQ(map->gatheredBlocks().size(), blocks);
    const std::vector<HeightMap::HeightQuadrant*> all = map->gatheredBlocks();
    EXPECT_EQ(std::set<HeightMap::HeightQuadrant*>(all.begin(), all.end()).size(), blocks);  // each once
    EXPECT_EQ(all.front(), map->getBlock(side / 2, side / 2));                               // the eye's block first

    // A narrow view from the south-west corner, looking north-east.
    camera.setPerspective(30.f, 1.f, 1.f, 800.f);
    camera.setLookAt(D3DXVECTOR3(-1000, 0, -1000), D3DXVECTOR3(-1270, 100, -1270), D3DXVECTOR3(0, 1, 0));
    camera.updateView();
    ViewFrustum frustum;
    extractFrustumPlanes(&frustum, camera.getProjectionMatrix(), camera.getViewMatrix());
    map->drawAround(&frustum, D3DXVECTOR3(-1270, 100, -1270), false, false);
    const std::vector<HeightMap::HeightQuadrant*> some = map->gatheredBlocks();
    EXPECT_GT(some.size(), 0u);
    EXPECT_LT(some.size(), blocks);  // only the new pass's blocks
    for (const HeightMap::HeightQuadrant* block : some) EXPECT_TRUE(frustum.containsSphere(block->bounds()));

    map->drawAround(nullptr, D3DXVECTOR3(1.0e9f, 0, -1.0e9f), false, false);
    EXPECT_TRUE(map->gatheredBlocks().empty());
}

TEST_F(TerrainDraw, TheImpassableOverlayTintsTheBlockedCells) {
    lookDown();
    const std::vector<D3DCOLOR> plain = frame(true);
    map->setShowImpassable(true);
    const std::vector<D3DCOLOR> overlaid = frame(true);
    size_t changed = 0;
    for (size_t k = 0; k < plain.size(); ++k) changed += plain[k] != overlaid[k];
    EXPECT_GT(changed, 200u);
    DWORD value = 0;
    device->GetRenderState(D3DRS_ZWRITEENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(TRUE));
}

TEST_F(TerrainDraw, ARoadGivesUpItsBufferOnALostDeviceAndRebuildsAfterTheReset) {
    const std::vector<D3DXVECTOR3>& points = map->roads().front();
    D3DXVECTOR3 middle = points[points.size() / 2];  // the curve passes through its points
    middle.y = map->getHeight(middle);
    lookDown(middle, 200.f);
    MappedRoad road(*map, map->roads().front());
    road.draw();
    EXPECT_TRUE(road.ribbon().hasBuffer());
    IUnManagedDeviceClient::lostAll();
    EXPECT_FALSE(road.ribbon().hasBuffer());
    IUnManagedDeviceClient::resetAll();
    road.draw();
    EXPECT_TRUE(road.ribbon().hasBuffer());
    // The roads are drawn with the ground: the colour of the road's middle
    // under the middle point.
    const std::vector<D3DCOLOR> pixels = frame(false);
    const Rgb got = meanAround(pixels, project(middle), 3);
    EXPECT_LT(distance(got, meanOf(resgen::roadPicture(), 0.4f, 0.6f)), 60);
}

// ---------------------------------------------------------------- headless

TEST(QuadrantIndices, TheStripCoversEveryCellOnceAndTheLineListsHaveTheirSizes) {
    for (int v : {2, 3, 17, 256}) {
        const std::vector<std::uint16_t> strip = QuadrantDrawResources::surfaceStrip(v);
        ASSERT_EQ(strip.size(), static_cast<size_t>(2 * v * v - 4)) << v;
        std::multiset<std::set<int>> triangles;
        for (size_t k = 0; k + 2 < strip.size(); ++k) {
            const std::set<int> t{strip[k], strip[k + 1], strip[k + 2]};
            if (t.size() == 3) triangles.insert(t);
        }
        EXPECT_EQ(triangles.size(), static_cast<size_t>(2 * (v - 1) * (v - 1))) << v;
        for (const std::set<int>& t : triangles) {
            EXPECT_EQ(triangles.count(t), 1u);
            EXPECT_LE(*t.rbegin() - *t.begin(), v + 1);  // within one cell
        }
        EXPECT_EQ(QuadrantDrawResources::gridLines(v).size(), static_cast<size_t>(4 * (v - 1) * (v - 2))) << v;
        const std::vector<std::uint16_t> outline = QuadrantDrawResources::outline(v);
        ASSERT_EQ(outline.size(), static_cast<size_t>(4 * v - 3)) << v;
        EXPECT_EQ(outline.front(), 0);
        EXPECT_EQ(outline.back(), 0);
        EXPECT_EQ(QuadrantDrawResources::firstColumn(v).back(), (v - 1) * v);
        EXPECT_EQ(*std::max_element(strip.begin(), strip.end()), v * v - 1);
    }
}

TEST(QuadrantVertices, RotationsTurnTheTextureAndUntexturedBlocksTakeTheHeight) {
    constexpr int v = 3;
    std::vector<D3DXVECTOR3> positions, normals(9, D3DXVECTOR3(0, 1, 0));
    for (int k = 0; k < 9; ++k) positions.emplace_back(static_cast<float>(k % 3), -16.f + 80.f * static_cast<float>(k), 0.f);
    std::vector<std::uint8_t> shadows(9, 0);
    shadows[4] = 1;
    const QuadrantMesh::Source source{positions.data(), normals.data(), shadows.data(), 3, 0xFF123456};
    QuadrantVertex out[9];
    // Vertex (row 0, column 1) for each rotation: (u, v).
    struct Case {
        int rotation;
        float u, v;
    };
    for (const Case& c : {Case{0, 0.f, 0.5f}, Case{1, 0.5f, 1.f}, Case{2, 1.f, 0.5f}, Case{3, 0.5f, 0.f}, Case{7, 0.5f, 0.f}}) {
        QuadrantMesh::fillVertices(out, v, source, 0, c.rotation);
        EXPECT_FLOAT_EQ(out[1].u, c.u) << c.rotation;
        EXPECT_FLOAT_EQ(out[1].v, c.v) << c.rotation;
    }
    EXPECT_EQ(out[4].colour, 0xFF123456u);
    EXPECT_EQ(out[3].colour, 0xFFFFFFFFu);
    QuadrantMesh::fillVertices(out, v, source, -1, 0);
    EXPECT_FLOAT_EQ(out[0].u, 0.1f);
    EXPECT_FLOAT_EQ(out[3].u, 0.2f);
    EXPECT_FLOAT_EQ(out[0].v, 0.f);           // height -16
    EXPECT_FLOAT_EQ(out[1].v, 0.5f);          // height 64
    EXPECT_FLOAT_EQ(out[8].v, 0.9f);          // high ground clamped
}
