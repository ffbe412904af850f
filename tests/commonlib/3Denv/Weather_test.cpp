// Rain and snow around the camera: particle counts from the intensity, the
// square they fill and follow, the falls and re-spawns of one update, the
// snow texture taken only from a loose file, and both drawn on the offscreen
// framework over a cleared target.
#include "tests/support/OffscreenFramework.h"
#include "tests/support/TempDir.h"
#include "tests/support/DeviceFixture.h"

#include "commonlib/3Denv/CEffectRain.h"
#include "commonlib/3Denv/CEffectSnow.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/resources/PackFileSystem.h"
#include "tools/resgen/Generators.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace QZCommonLib;

namespace {

// A flat field of 2000 x 2000 units centred on the origin, and a camera whose
// square holds nothing 700 units or more from its eye.
struct Scene {
    // The members below are built before this body runs, so place can already use the camera. The
    // eye stands 100 units behind the target and level with it.
    Scene() { place(D3DXVECTOR3(0, 100, -100), D3DXVECTOR3(0, 100, 0)); }
    // Takes the eye first while setLookAt takes the target first, so the two swap places in the
    // call. Effects are given a pointer to this camera, so a later place moves the square they
    // follow at their next update.
    void place(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
        camera.setPerspective(60.f, 4.f / 3.f, 1.f, 2000.f);
        camera.setLookAt(target, eye, D3DXVECTOR3(0, 1, 0));
        camera.updateView();
    }
    // Also lifts the ground under effects that already exist, as they are given the address of
    // this terrain. The 101 vertices a side are 4 * 25 = 100 cells plus the closing edge.
    void raiseGround(float height) {
        for (int j = 0; j < 101; ++j)
            for (int i = 0; i < 101; ++i) terrain.vertex(i, j).y = height;
    }
    HeightMap terrain{4, 25};
    AbstractCamera camera;
};

bool inSquareAround(const D3DXVECTOR3& centre, float x, float z) {
    // A streak or flake placed at the square's edge may have drifted a little past it.
    return std::fabs(x - centre.x) <= 351.f && std::fabs(z - centre.z) <= 351.f;
}

}  // namespace

TEST(Weather, IntensityIsClampedAndGivesTheParticleCountsAndSnowSpeed) {
    struct Case {
        int intensity, streaks, flakes;
        float speed;
    };
    // A point of intensity is worth 200 streaks and 100 flakes, and the fall speed is 5 + 0.25 *
    // intensity: 50 gives 10000, 5000 and 17.5. The rows 150 and -5 must come out as 100 and 0
    // would.
    for (const Case& c : {Case{150, 20000, 10000, 30.f}, Case{100, 20000, 10000, 30.f}, Case{1, 200, 100, 5.25f},
                          Case{-5, 0, 0, 5.f}, Case{50, 10000, 5000, 17.5f}}) {
        Scene scene;
        CEffectRain rain(&scene.terrain, &scene.camera, c.intensity);
        CEffectSnow snow(&scene.terrain, &scene.camera, c.intensity);
        EXPECT_EQ(rain.particleCount(), c.streaks) << c.intensity;
        EXPECT_EQ(rain.vertices().size(), 2u * static_cast<size_t>(c.streaks)) << c.intensity;
        EXPECT_EQ(snow.particleCount(), c.flakes) << c.intensity;
        EXPECT_EQ(snow.flakes().size(), static_cast<size_t>(c.flakes)) << c.intensity;
        EXPECT_FLOAT_EQ(snow.fallSpeed(), c.speed) << c.intensity;
        // Without a device there is no buffer and drawing is refused.
        EXPECT_FALSE(rain.hasVertexBuffer());
        EXPECT_EQ(rain.fillVertexBuffer(), E_FAIL);
    }
}

TEST(Weather, RainStartsInTheSquareAroundTheTargetAndStreaksFallWithTheirDrift) {
    Scene scene;
    // Eye and target are 100 apart in z, so rain spread around the eye (z -250 to 450) would in
    // part fail the check against the square around the target (z -150 to 550).
    scene.place(D3DXVECTOR3(300, 100, 100), D3DXVECTOR3(300, 100, 200));
    CEffectRain rain(&scene.terrain, &scene.camera, 10);
    // A copy, because update moves the vertices and the old positions are compared below.
    const std::vector<CEffectRain::Vertex> before = rain.vertices();
    for (size_t i = 0; i < before.size(); i += 2) {
        const CEffectRain::Vertex& low = before[i];
        const CEffectRain::Vertex& high = before[i + 1];
        ASSERT_TRUE(inSquareAround(scene.camera.getTarget(), low.x, low.z)) << i;
        ASSERT_GE(low.y, 0.f);
        ASSERT_LT(low.y, 200.f);
        ASSERT_GE(low.driftX, -2.5f);
        ASSERT_LE(low.driftX, 2.4f);
        ASSERT_EQ(low.colour, CEffectRain::kLowerColour);
        ASSERT_EQ(high.colour, CEffectRain::kUpperColour);
        // The upper end lies 50 up and one second of drift back: a lower end at x 10 with driftX 2
        // has its upper end at x 8.
        ASSERT_FLOAT_EQ(high.x, low.x - low.driftX);
        ASSERT_FLOAT_EQ(high.y, low.y + 50.f);
        ASSERT_FLOAT_EQ(high.z, low.z - low.driftZ);
    }
    // Every streak is within 700 of the eye and above the ground: all fall.
    rain.update(0.1f);
    // The farthest start corner is 350 across and 450 along from the eye with at most 100 of
    // height between, about 579 in all, so the 700 limit moves nothing here. In 0.1 s a streak
    // falls 30. One starting at y 10 is expected at -20, so a lower end passing y 0 in this update
    // causes no re-spawn.
    for (size_t i = 0; i < before.size(); i += 2) {
        const CEffectRain::Vertex& low = rain.vertices()[i];
        ASSERT_FLOAT_EQ(low.y, before[i].y - 30.f) << i;
        ASSERT_FLOAT_EQ(low.x, before[i].x + 0.1f * before[i].driftX) << i;
        ASSERT_FLOAT_EQ(low.z, before[i].z + 0.1f * before[i].driftZ) << i;
        ASSERT_FLOAT_EQ(rain.vertices()[i + 1].y, low.y + 50.f) << i;
    }
}

TEST(Weather, ParticlesLeftFarBehindAreBroughtIntoTheSquareAroundTheEye) {
    Scene scene;
    CEffectRain rain(&scene.terrain, &scene.camera, 5);
    CEffectSnow snow(&scene.terrain, &scene.camera, 5);
    const D3DXVECTOR3 eye(900, 100, 900);
    // Moved after both effects are built. The rain lies within 350 of the old target in x and z,
    // and its nearest corner is about 778 from the new eye, past the 700 limit. The new target is
    // 400 ahead of the eye, so streaks put around it (z 950 to 1650) would in part miss the eye's
    // square (z 550 to 1250).
    scene.place(eye, D3DXVECTOR3(900, 100, 1300));
    rain.update(0.01f);
    snow.update(0.01f);
    for (size_t i = 0; i < rain.vertices().size(); i += 2)
        ASSERT_TRUE(inSquareAround(eye, rain.vertices()[i].x, rain.vertices()[i].z)) << i;
    for (const CEffectSnow::Flake& flake : snow.flakes()) ASSERT_TRUE(inSquareAround(eye, flake.x, flake.z));
}

TEST(Weather, AStreakStillUnderTheGroundAfterMovingIsRespawnedWhole) {
    Scene scene;
    CEffectRain rain(&scene.terrain, &scene.camera, 5);
    // Raised after the streaks are placed, so they begin the update under the ground, their tops
    // below 250.
    scene.raiseGround(1000.f);  // above every streak's top, wherever it is moved
    rain.update(0.1f);
    for (size_t i = 0; i < rain.vertices().size(); i += 2) {
        const CEffectRain::Vertex& low = rain.vertices()[i];
        // A re-spawned lower end is 0 to 200 above the ground, the same span as at the start. The
        // upper end must be placed anew with it, or the line would reach from the new place down
        // to the old one.
        ASSERT_GE(low.y, 1000.f) << i;
        ASSERT_LT(low.y, 1200.f) << i;
        ASSERT_TRUE(inSquareAround(scene.camera.getEye(), low.x, low.z)) << i;
        ASSERT_FLOAT_EQ(rain.vertices()[i + 1].y, low.y + 50.f) << i;
    }
}

// The eye is at y 100, so flakes start between 150 and 250 and the band runs from 0 to 200. One at
// 230 is put somewhere in the band, while one at 170 with a fall speed of 6 goes to 169.4.
TEST(Weather, FlakesOutsideTheEyesBandArePutBackWithoutMovingOthersFall) {
    Scene scene;
    CEffectSnow snow(&scene.terrain, &scene.camera, 10);
    const std::vector<CEffectSnow::Flake> before = snow.flakes();
    const float eyeY = scene.camera.getEye().y;
    snow.update(0.1f);
    int putBack = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const CEffectSnow::Flake& was = before[i];
        const CEffectSnow::Flake& now = snow.flakes()[i];
        ASSERT_GE(was.y, eyeY + 50.f);
        ASSERT_LT(was.y, eyeY + 150.f);
        if (was.y > eyeY + 100.f) {
            ++putBack;
            EXPECT_GE(now.y, eyeY - 100.f) << i;
            EXPECT_LT(now.y, eyeY + 100.f) << i;
            EXPECT_EQ(now.x, was.x) << i;
            EXPECT_EQ(now.z, was.z) << i;
            EXPECT_EQ(now.age, was.age) << i;
        } else {
            // Age grows by the time step: 0.5 becomes 0.6, while 0.95 would reach 1.05 and starts
            // again at 0.
            EXPECT_FLOAT_EQ(now.y, was.y - 0.1f * was.fallSpeed) << i;
            // A flake whose drift is a second old takes a new one.
            EXPECT_FLOAT_EQ(now.age, was.age + 0.1f >= 1.f ? 0.f : was.age + 0.1f) << i;
        }
    }
    // With none or all of the flakes put back, one of the two branches above would have checked
    // nothing.
    EXPECT_GT(putBack, 0);
    EXPECT_LT(putBack, static_cast<int>(before.size()));
}

// ---------------------------------------------------------------- drawn

namespace {

class WeatherDrawn : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so without this return the
        // lines below would go on without a usable device.
        if (HasFatalFailure()) return;
        scene.camera.apply();
        device->SetTransform(D3DTS_VIEW, &scene.camera.getViewMatrix());
        device->SetTransform(D3DTS_PROJECTION, &scene.camera.getProjectionMatrix());
    }

    // Pixels brighter than the clear colour after the draw; when it drew,
    // the states it leaves behind are checked.
    size_t brightened(IWeatherEffect& effect) {
        // Colour and depth are both reset, so a second call in the same test counts its own draw
        // alone.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.f, 0);
        device->BeginScene();
        effect.draw();
        device->EndScene();
        size_t n = 0;
        for (D3DCOLOR p : d3d9test::readTarget(device)) {
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // The clear colour has 0x10 in the three channels, and a pixel counts from 0x13 up in
            // all of them.
            n += r > 0x10 + 2 && g > 0x10 + 2 && b > 0x10 + 2;
        }
        if (n == 0) return n;  // nothing drawn, no states set
        DWORD value = 0;
        for (auto [state, expected] : {std::pair{D3DRS_LIGHTING, TRUE}, std::pair{D3DRS_ZWRITEENABLE, TRUE},
                                       std::pair{D3DRS_FOGENABLE, TRUE}, std::pair{D3DRS_ALPHABLENDENABLE, FALSE},
                                       std::pair{D3DRS_POINTSPRITEENABLE, FALSE}}) {
            device->GetRenderState(state, &value);
            EXPECT_EQ(value, static_cast<DWORD>(expected)) << state;
        }
        return n;
    }

    static constexpr D3DCOLOR kClear = 0xFF101010;
    TempDir dir;
    Scene scene;
};

}  // namespace

TEST_F(WeatherDrawn, RainStreaksShowOverTheClearedTarget) {
    CEffectRain rain(&scene.terrain, &scene.camera, 20);
    ASSERT_TRUE(rain.hasVertexBuffer());
    EXPECT_GT(brightened(rain), 200u);
    CEffectRain none(&scene.terrain, &scene.camera, 0);
    EXPECT_EQ(brightened(none), 0u);
}

// Each streak is one line from its lower to its upper end: every pixel the
// rain lights lies on one of them (read with the wrong stride, lines would
// join the ends of different streaks across the picture).
TEST_F(WeatherDrawn, EachRainStreakIsDrawnFromItsLowerToItsUpperEnd) {
    // Placed before the rain is built, since the start square is taken from the target then. The
    // streaks lie roughly 1150 to 1850 ahead, between the near plane at 1 and the far plane at
    // 2000, so both ends can be projected. No update runs, so the 700 limit does not move them.
    scene.place(D3DXVECTOR3(0, 150, -1500), D3DXVECTOR3(0, 100, 0));  // every streak far in front
    scene.camera.apply();
    // SetUp gave the device the matrices of the old place, so both are set again.
    device->SetTransform(D3DTS_VIEW, &scene.camera.getViewMatrix());
    device->SetTransform(D3DTS_PROJECTION, &scene.camera.getProjectionMatrix());
    CEffectRain rain(&scene.terrain, &scene.camera, 1);
    ASSERT_EQ(rain.vertices().size(), 400u);
    const D3DXMATRIX viewProjection = scene.camera.getViewMatrix() * scene.camera.getProjectionMatrix();
    auto screen = [&](const CEffectRain::Vertex& v) {
        D3DXVECTOR3 p;
        const D3DXVECTOR3 world(v.x, v.y, v.z);
        D3DXVec3TransformCoord(&p, &world, &viewProjection);
        // Maps -1 to 1 with y up onto 1024 x 768 pixels with y down: (0, 0) becomes (512, 384),
        // and y = 1 becomes 0, the top.
        return D3DXVECTOR2((p.x * 0.5f + 0.5f) * 1024.f, (0.5f - p.y * 0.5f) * 768.f);
    };
    std::vector<std::pair<D3DXVECTOR2, D3DXVECTOR2>> segments;
    for (size_t i = 0; i < rain.vertices().size(); i += 2)
        segments.emplace_back(screen(rain.vertices()[i]), screen(rain.vertices()[i + 1]));
    auto nearASegment = [&](float x, float y) {
        for (const auto& [a, b] : segments) {
            const D3DXVECTOR2 ab = b - a, ap = D3DXVECTOR2(x, y) - a;
            // t is the nearest point along the segment, held between its ends, so a pixel beyond
            // an end is measured from that end. For a (0, 0), b (0, 10) and the point (2, 15), t
            // is 1.5 cut to 1 and the distance about 5.4, too far. The 1e-6 avoids dividing by
            // zero for a segment of no length.
            const float t = std::clamp(D3DXVec2Dot(&ap, &ab) / std::max(D3DXVec2Dot(&ab, &ab), 1e-6f), 0.f, 1.f);
            const D3DXVECTOR2 off = ap - ab * t;
            if (D3DXVec2Length(&off) < 2.5f) return true;
        }
        return false;
    };
    ASSERT_GT(brightened(rain), 50u);
    const std::vector<D3DCOLOR> pixels = d3d9test::readTarget(device);
    int lit = 0, astray = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            // Alpha is masked off. A change of one step in one channel counts as lit here,
            // stricter than in brightened, so faint pixels off the lines are caught too.
            if ((pixels[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF) == (kClear & 0xFFFFFF)) continue;
            ++lit;
            // The half moves from the pixel's corner to its centre.
            astray += !nearASegment(x + 0.5f, y + 0.5f);
        }
    EXPECT_GT(lit, 50);
    EXPECT_EQ(astray, 0);
}

TEST_F(WeatherDrawn, SnowFlakesShowWithAndWithoutTheLooseTexture) {
    CEffectSnow plain(&scene.terrain, &scene.camera, 20);
    EXPECT_FALSE(plain.hasTexture());
    const size_t untextured = brightened(plain);
    EXPECT_GT(untextured, 200u);

    // The file has to be written before the second effect is built, as hasTexture is asked right
    // after its constructor.
    resgen::ResourceOutput output;
    resgen::generateWeatherTextures({CORVANTIS_SAMPLE_DATA}, output);
    output.write(dir.path());
    CEffectSnow textured(&scene.terrain, &scene.camera, 20);
    EXPECT_TRUE(textured.hasTexture());
    EXPECT_GT(brightened(textured), 200u);
}

TEST_F(WeatherDrawn, ALostDeviceDropsTheBufferAndAResetRefillsIt) {
    CEffectRain rain(&scene.terrain, &scene.camera, 20);
    // The handlers are called directly, with no real reset of the device. No update runs before
    // the last draw, so onResetDevice alone has to fill the buffer again.
    rain.onLostDevice();
    EXPECT_FALSE(rain.hasVertexBuffer());
    EXPECT_EQ(brightened(rain), 0u);
    rain.onResetDevice();
    EXPECT_TRUE(rain.hasVertexBuffer());
    EXPECT_GT(brightened(rain), 200u);
}

TEST_F(WeatherDrawn, ASnowTextureInAPackAloneIsNotUsed) {
    resgen::ResourceOutput loose;
    resgen::generateWeatherTextures({CORVANTIS_SAMPLE_DATA}, loose);
    loose.write(dir.path());
    const std::filesystem::path file = dir.path() / "Resource/effect/weather/snow.dds";
    std::string flake;
    {
        // The block closes the stream before the file is removed, which Windows can refuse while
        // it is open. A file that cannot be opened leaves flake empty, and the ASSERT below stops
        // there.
        std::ifstream in(file, std::ios::binary);
        flake.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(flake.empty());
    std::filesystem::remove(file);
    resgen::ResourceOutput packedOnly;
    packedOnly.packed(3, snowTexturePath, flake);
    packedOnly.write(dir.path());
    // The pack is mounted while the effect is built, so the texture can be found there if packs
    // are searched. It is unmounted before the checks, so the shared PackFileSystem does not carry
    // it into a later test.
    PackFileSystem::instance().mount("Resource");
    CEffectSnow snow(&scene.terrain, &scene.camera, 20);
    PackFileSystem::instance().unmountAll();
    EXPECT_FALSE(snow.hasTexture());
    EXPECT_GT(brightened(snow), 200u);
}
