// The water surface on the offscreen device with the shipped "water.fxo" and
// "wave.bmp": a bright object above the water shows mirrored in it, the
// wave textures take turns and keep moving, wave.bmp must be 256 x 256, and
// the surface's vertices follow the ripple grid and the camera's target.
#include "tests/support/OffscreenFramework.h"
#include "tests/support/TempDir.h"
#include "tests/support/DeviceFixture.h"

#include "commonlib/3Denv/ReflectionView.h"
#include "commonlib/3Denv/WaterPlane2.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/resources/PackFileSystem.h"
#include "commonlib/render/RenderValues.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/ImageWriter.h"

#include <cmath>
#include <memory>
#include <numeric>

using namespace QZCommonLib;

namespace {

// ---------------------------------------------------------------- surface vertices (no device)

TEST(WaterSurfaceVertices, FollowTheGridTheBobAndTheCentreAndScrollTheirTexture) {
    WaterRippleGrid grid;
    const D3DXVECTOR3 centre(500.f, 0.f, -300.f);
    // Under cell (48, 48) and (10, 20).
    ASSERT_TRUE(grid.stamp(8.f, D3DXVECTOR3(centre.x - 1000.f + 48 * 40.f + 20.f, -5.f, centre.z - 1000.f + 48 * 40.f + 20.f), centre));
    ASSERT_TRUE(grid.stamp(4.f, D3DXVECTOR3(centre.x - 1000.f + 20 * 40.f + 20.f, -5.f, centre.z - 1000.f + 10 * 40.f + 20.f), centre));
    std::vector<WaterSurfaceVertex> v(kWaterSurfaceVertices);
    resetSurfaceTexCoords(v.data());
    fillSurfaceVertices(v.data(), grid, 0.2f, centre, D3DXVECTOR2(0.f, 0.f));

    const auto cell = [&](int row, int column) { return &v[(row * 50 + column) * 4]; };
    // Cell (10, 20): corners at its own height and those of the next row and column.
    const WaterSurfaceVertex* c = cell(10, 20);
    EXPECT_FLOAT_EQ(c[0].x, centre.x - 1000.f + 800.f);
    EXPECT_FLOAT_EQ(c[0].z, centre.z - 1000.f + 400.f);
    EXPECT_FLOAT_EQ(c[3].x, c[0].x + 40.f);
    EXPECT_FLOAT_EQ(c[3].z, c[0].z + 40.f);
    EXPECT_FLOAT_EQ(c[0].y, 4.f + 0.2f);
    EXPECT_FLOAT_EQ(c[1].y, grid.height(11, 20) + 0.2f);
    EXPECT_FLOAT_EQ(c[2].y, grid.height(10, 21) + 0.2f);
    EXPECT_FLOAT_EQ(c[3].y, grid.height(11, 21) + 0.2f);
    EXPECT_EQ(c[1].ny, 1.f);
    // Row 49 and column 49 take the heights of row and column 48.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cell(49, 30)[i].y, cell(48, 30)[i].y) << i;
        EXPECT_EQ(cell(30, 49)[i].y, cell(30, 48)[i].y) << i;
        EXPECT_EQ(cell(49, 49)[i].y, cell(48, 48)[i].y) << i;
    }
    EXPECT_FLOAT_EQ(cell(49, 49)[0].y, 8.f + 0.2f);
    EXPECT_FLOAT_EQ(cell(49, 49)[3].x, centre.x + 1000.f);

    // The texture coordinates keep their sums from fill to fill.
    EXPECT_EQ(c[2].u, 1.f);
    EXPECT_EQ(c[2].v, 0.f);
    fillSurfaceVertices(v.data(), grid, 0.f, centre, D3DXVECTOR2(0.5f, -0.25f));
    fillSurfaceVertices(v.data(), grid, 0.f, centre, D3DXVECTOR2(0.5f, -0.25f));
    EXPECT_FLOAT_EQ(c[2].u, 2.f);
    EXPECT_FLOAT_EQ(c[2].v, -0.5f);
    EXPECT_FLOAT_EQ(c[1].v, 0.5f);
}

// ---------------------------------------------------------------- on the device

std::vector<D3DCOLOR> readTexture(IDirect3DDevice9* device, IDirect3DTexture9* texture) {
    IDirect3DSurface9* surface = nullptr;
    texture->GetSurfaceLevel(0, &surface);
    std::vector<D3DCOLOR> pixels = d3d9test::readSurface(device, surface);
    surface->Release();
    return pixels;
}

// A wave texel's height: red the high byte, green the low one.
double waveHeight(D3DCOLOR c) { return (((c >> 16) & 0xFF) * 256.0 + ((c >> 8) & 0xFF)) / 65535.0; }

int red(D3DCOLOR c) { return static_cast<int>((c >> 16) & 0xFF); }
int green(D3DCOLOR c) { return static_cast<int>((c >> 8) & 0xFF); }
int blue(D3DCOLOR c) { return static_cast<int>(c & 0xFF); }

class WaterPlane : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        camera.setPerspective(60.f, 4.f / 3.f, 1.f, 2000.f);
        camera.setLookAt(D3DXVECTOR3(0, 0, 40), D3DXVECTOR3(0, 40, -120), D3DXVECTOR3(0, 1, 0));
        camera.updateView();
        currentRenderCamera = &camera;
        camera.apply();
    }
    void TearDown() override {
        water.reset();
        currentRenderCamera = nullptr;
        PackFileSystem::instance().unmountAll();
        OffscreenFramework::TearDown();
    }

    // The shipped effects and wave.bmp in packs; extra loose files beside them.
    void shipData(bool waveImage = true) {
        resgen::ResourceOutput output;
        resgen::generateEffects({CORVANTIS_SAMPLE_DATA}, output);
        if (waveImage) resgen::generateWaterTextures({CORVANTIS_SAMPLE_DATA}, output);
        output.write(dir.path());
        PackFileSystem::instance().mount("Resource");
    }
    void makeWater() {
        platform::installMessageBoxRecorder();
        water = std::make_unique<WaterPlane2>();
    }

    // Where a world point shows on the 1024 x 768 back buffer.
    POINT onScreen(const D3DXVECTOR3& p) const {
        const D3DXMATRIX vp = camera.getViewMatrix() * camera.getProjectionMatrix();
        D3DXVECTOR3 ndc;
        D3DXVec3TransformCoord(&ndc, &p, &vp);
        return {static_cast<LONG>((ndc.x + 1.f) * 512.f), static_cast<LONG>((1.f - ndc.y) * 384.f)};
    }

    // A red wall standing on the water, facing the eye: x -15..15, y 2..30, z 40.
    void drawRedWall() {
        const d3d9test::ColorVertex wall[4] = {{-15, 30, 40, 0xFFFF2020}, {15, 30, 40, 0xFFFF2020},
                                               {-15, 2, 40, 0xFFFF2020}, {15, 2, 40, 0xFFFF2020}};
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        framework->setWorldMatrix(identity);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetFVF(d3d9test::kColorFvf);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, wall, sizeof(d3d9test::ColorVertex));
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    }

    // One frame as the renderer draws it: the reflection pass into the
    // water's target, then the scene and the water surface on the back buffer.
    void drawFrame() {
        water->setPass(1);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00FFFFFF, 1.f, 0);
        camera.apply();
        ReflectionView reflection;
        reflection.begin(camera);
        drawRedWall();
        reflection.end();
        water->setPass(0);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
        camera.apply();
        drawRedWall();
        water->update(1.f / 60.f);
        water->drawSurface();
    }

    AbstractCamera camera;
    TempDir dir;
    std::unique_ptr<WaterPlane2> water;
};

TEST_F(WaterPlane, ABrightObjectAboveTheWaterShowsMirroredInIt) {
    shipData();
    makeWater();
    ASSERT_TRUE(water->hasWaveTextures());
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
    IDirect3DSurface9* backBuffer = nullptr;
    device->GetRenderTarget(0, &backBuffer);
    drawFrame();
    // The reflection pass left the back buffer bound again.
    IDirect3DSurface9* bound = nullptr;
    device->GetRenderTarget(0, &bound);
    EXPECT_EQ(bound, backBuffer);
    bound->Release();
    backBuffer->Release();

    const std::vector<D3DCOLOR> frame = d3d9test::readTarget(device);
    const auto at = [&](POINT p) { return frame[static_cast<size_t>(p.y) * 1024 + p.x]; };
    // The wall itself, and its mirror image under the water line (y -2..-30).
    const POINT wall = onScreen({0, 16, 40});
    const POINT mirror = onScreen({0, -16, 40});
    const POINT beside = onScreen({60, -16, 40});
    ASSERT_GT(mirror.y, wall.y + 40);
    EXPECT_GT(red(at(wall)), 200);
    EXPECT_LT(green(at(wall)), 60);
    // Reflected red, shaded: red well above green and blue.
    EXPECT_GT(red(at(mirror)), 120);
    EXPECT_GT(red(at(mirror)), green(at(mirror)) + 60);
    EXPECT_GT(red(at(mirror)), blue(at(mirror)) + 60);
    // Beside it the water reflects the white clear colour: no red cast.
    EXPECT_GT(green(at(beside)), 120);
    EXPECT_LT(std::abs(red(at(beside)) - green(at(beside))), 40);
    // Over the horizon (nothing drawn there but the black clear) stays black.
    EXPECT_EQ(at({20, 20}) & 0xFFFFFF, 0u);
}

TEST_F(WaterPlane, EachFrameRewritesTheSurfaceUnderTheCamerasTarget) {
    shipData();
    makeWater();
    // The surface spans 1000 units each way from the target: after a move of
    // 1500, only this frame's vertices cover what the camera sees.
    for (const float x : {0.f, 1500.f, -1500.f}) {
        camera.setLookAt(D3DXVECTOR3(x, 0, 40), D3DXVECTOR3(x, 40, -120), D3DXVECTOR3(0, 1, 0));
        camera.updateView();
        drawFrame();
        const POINT water = onScreen({x + 60, -16, 40});
        const D3DCOLOR seen = d3d9test::pixelAt(device, water.x, water.y);
        EXPECT_GT(green(seen), 120) << x;  // the white the reflection was cleared to
    }
}

TEST_F(WaterPlane, TheWaveTexturesTakeTurnsAndKeepMoving) {
    shipData();
    makeWater();
    ASSERT_TRUE(water->hasWaveTextures());
    // Each starts as wave.bmp: grey, heights around the rest level 0.5.
    const std::vector<D3DCOLOR> start = readTexture(device, water->waveTexture(0));
    const auto mean = [](const std::vector<D3DCOLOR>& texels) {
        double sum = 0.0;
        for (D3DCOLOR c : texels) sum += waveHeight(c);
        return sum / static_cast<double>(texels.size());
    };
    EXPECT_NEAR(mean(start), 0.5, 0.05);
    EXPECT_EQ(readTexture(device, water->waveTexture(1)), start);
    const int first = WaterPlane2::waveIndex();

    drawFrame();
    drawFrame();
    EXPECT_EQ(WaterPlane2::waveIndex(), (first + 2) % 3);
    drawFrame();
    EXPECT_EQ(WaterPlane2::waveIndex(), first);
    std::vector<D3DCOLOR> previous = readTexture(device, water->waveTexture((first + 2) % 3));
    EXPECT_NE(previous, start);
    for (int frame = 0; frame < 57; ++frame) drawFrame();
    const std::vector<D3DCOLOR> later = readTexture(device, water->waveTexture((first + 2) % 3));
    EXPECT_NE(later, previous);

    // After 60 steps the waves neither die out nor run away: the heights
    // keep their mean and spread over a range well inside 0..1.
    double low = 1.0, high = 0.0;
    for (D3DCOLOR c : later) {
        low = std::min(low, waveHeight(c));
        high = std::max(high, waveHeight(c));
    }
    EXPECT_NEAR(mean(later), mean(start), 0.01);
    EXPECT_GT(high - low, 0.04);
    EXPECT_GT(low, 0.05);
    EXPECT_LT(high, 0.95);

    // The normal map is not flat: its x and z parts vary around 128.
    const std::vector<D3DCOLOR> normals = readTexture(device, water->normalTexture());
    int tilted = 0;
    for (D3DCOLOR c : normals) tilted += std::abs(red(c) - 128) > 8 || std::abs(blue(c) - 128) > 8;
    EXPECT_GT(tilted, 1000);
    for (D3DCOLOR c : normals) ASSERT_GT(green(c), 128);  // facing up

    // A device reset makes the targets again, the wave textures from the image.
    water->onLostDevice();
    EXPECT_EQ(water->waveTexture(0), nullptr);
    EXPECT_EQ(water->reflectionTexture(), nullptr);
    water->onResetDevice();
    ASSERT_NE(water->waveTexture(0), nullptr);
    EXPECT_EQ(readTexture(device, water->waveTexture(2)), start);
    drawFrame();
    EXPECT_NE(readTexture(device, water->normalTexture()), normals);
}

TEST_F(WaterPlane, AWaveImageNotOf256By256IsRefusedAndTheWaterIsNotDrawn) {
    shipData(false);
    struct Case {
        const char* what;
        uint32_t width, height;
        const char* message;
    };
    for (const Case& c : {Case{"smaller", 128, 128, "is 128 x 128; it must be 256 x 256"},
                          Case{"wider", 512, 256, "is 512 x 256; it must be 256 x 256"},
                          Case{"missing", 0, 0, "cannot be read"}}) {
        std::filesystem::remove_all("Resource/effect/WaterPlaneTex");
        if (c.width != 0) {
            resgen::Picture picture{c.width, c.height, std::vector<uint32_t>(c.width * c.height, 0xFF808080)};
            dir.write("Resource/effect/WaterPlaneTex/wave.bmp", resgen::bmpImage(picture, false));
        }
        makeWater();
        EXPECT_FALSE(water->hasWaveTextures()) << c.what;
        const auto boxes = platform::recordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].caption, "WaterPlane2");
        EXPECT_NE(boxes[0].text.find(c.message), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("The water is not drawn"), std::string::npos) << boxes[0].text;

        // The frame runs; the surface leaves the back buffer as cleared.
        const int index = WaterPlane2::waveIndex();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
        water->drawSurface();
        EXPECT_EQ(d3d9test::pixelAt(device, 512, 700) & 0xFFFFFF, 0u) << c.what;
        EXPECT_EQ(WaterPlane2::waveIndex(), index);
        water.reset();
    }
}

TEST_F(WaterPlane, RipplesAndUpdatesWorkOnTheSquareAroundTheCameraTarget) {
    shipData();
    makeWater();
    const auto changed = [&] {
        const auto& h = water->ripples().heights();
        return std::count_if(h.begin(), h.end(), [](float x) { return x != 0.f; });
    };
    // The target is (0, 0, 40): cell (25, 25) lies under (20, 0, 60).
    water->makeRipples(6.f, D3DXVECTOR3(20.f, 0.2f, 60.f));
    EXPECT_EQ(changed(), 0);
    water->makeRipples(6.f, D3DXVECTOR3(20.f, -5.f, 60.f));
    EXPECT_EQ(changed(), 9);
    EXPECT_EQ(water->ripples().height(25, 25), 6.f);
    // The square's far edge: column 50, refused.
    water->makeRipples(6.f, D3DXVECTOR3(1000.f, 0.f, 40.f));
    EXPECT_EQ(changed(), 9);

    WaterRippleGrid expected = water->ripples();
    expected.step(0.02f);
    water->update(0.5f);
    EXPECT_EQ(water->ripples().heights(), expected.heights());
    EXPECT_NEAR(water->bob().phase(), 0.5f / 6.f, 1e-6f);
}

TEST_F(WaterPlane, ThePassSwitchBindsTheReflectionTargetAndPutsTheOldOneBack) {
    shipData();
    makeWater();
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* backDepth = nullptr;
    device->GetRenderTarget(0, &backBuffer);
    device->GetDepthStencilSurface(&backDepth);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    water->setPass(1);
    EXPECT_EQ(water->passMode(), 1);
    IDirect3DSurface9* bound = nullptr;
    device->GetRenderTarget(0, &bound);
    IDirect3DSurface9* reflection = nullptr;
    water->reflectionTexture()->GetSurfaceLevel(0, &reflection);
    EXPECT_EQ(bound, reflection);
    D3DSURFACE_DESC desc;
    bound->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 1024u);
    EXPECT_EQ(desc.Height, 1024u);
    bound->Release();
    reflection->Release();
    DWORD cull = 0;
    device->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_CCW));
    // What the pass draws lands in the reflection texture.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.f, 0);

    water->setPass(0);
    EXPECT_EQ(water->passMode(), 0);
    device->GetRenderTarget(0, &bound);
    EXPECT_EQ(bound, backBuffer);
    bound->Release();
    device->GetDepthStencilSurface(&bound);
    EXPECT_EQ(bound, backDepth);
    bound->Release();
    backBuffer->Release();
    backDepth->Release();
    EXPECT_EQ(readTexture(device, water->reflectionTexture())[5000] & 0xFFFFFF, 0x00FF00u);

    // The overlay shows it at (500, 0) to (756, 256).
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
    water->drawOverlay();
    EXPECT_EQ(d3d9test::pixelAt(device, 600, 100) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(d3d9test::pixelAt(device, 400, 100) & 0xFFFFFF, 0u);
    EXPECT_EQ(d3d9test::pixelAt(device, 600, 300) & 0xFFFFFF, 0u);
}

}  // namespace
