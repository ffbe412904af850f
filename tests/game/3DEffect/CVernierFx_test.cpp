// The thruster flames over logic time (nothing without thrusters, the shape
// of each thrust phase, when and how many fire sprites it sprays) and on the
// offscreen device (the layers' brightness and direction).
#include "EffectPacks.h"
#include "EffectScene.h"
#include "HitArt.h"

#include "game/3DEffect/CParticleSystem.h"
#include "game/3DEffect/CVernierFx.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/VernierArt.h"
#include "tools/resgen/ImageWriter.h"
#include "tests/support/GameDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr float kDt = 0.01f;

int spritesAdded(const std::vector<QZCommonLib::AutonomousObject*>& added) {
    int n = 0;
    for (QZCommonLib::AutonomousObject* object : added) n += dynamic_cast<CParticleSystem*>(object) != nullptr;
    return n;
}

struct Flames {
    explicit Flames(int nozzles) : model(nozzles), flames(&unit, &model) {
        seedEffectRandom(33);
        unit.drawnPosition = {100, 20, 50};
    }
    void tick(float dt = kDt) { flames.update(list, dt); }

    FakeCommandUnit unit;
    FakeThrusterModel model;
    CVernierFx flames;
    RecordingList list;
};

}  // namespace

TEST(CVernierFx, WithoutThrustersNothingHappensAndTheModeClockStands) {
    Flames f(0);
    f.flames.setThrustMode(1);
    for (int i = 0; i < 50; ++i) f.tick();
    EXPECT_EQ(f.flames.nozzleCount(), 0);
    EXPECT_FLOAT_EQ(f.flames.modeTime(), 0);
    EXPECT_FLOAT_EQ(f.flames.length(CVernierFx::kCore), 0);
    f.flames.placeNozzles();
    EXPECT_TRUE(f.list.added.empty());
    // A flame with no model at all does nothing either.
    CVernierFx bare(&f.unit, nullptr);
    bare.setThrustMode(1);
    bare.update(f.list, kDt);
    EXPECT_FLOAT_EQ(bare.modeTime(), 0);
}

TEST(CVernierFx, TheCoreFollowsTheThrustPhases) {
    Flames f(4);
    f.flames.setThrustMode(1);
    // Wind-up: up by dt x 4 x 20 a tick until 4.
    float expected = 0;
    for (int i = 0; i < 5; ++i) {
        f.tick();
        expected = std::min(expected + kDt * 4 * 20, 4.f);
        EXPECT_NEAR(f.flames.length(CVernierFx::kCore), expected, 1e-5f) << i;
    }
    EXPECT_EQ(f.flames.nozzleCount(), 4);
    while (f.flames.modeTime() < 0.1f) f.tick();
    EXPECT_NEAR(f.flames.length(CVernierFx::kCore), 4, 1e-5f);
    // The burst from 0.1 s: up by dt x 30 x 20 toward 30.
    float before = f.flames.length(CVernierFx::kCore);
    f.tick();
    EXPECT_NEAR(f.flames.length(CVernierFx::kCore), std::min(before + kDt * 30 * 20, 30.f), 1e-4f);
    while (f.flames.modeTime() < 0.3f) f.tick();
    EXPECT_NEAR(f.flames.length(CVernierFx::kCore), 30, 1e-4f);
    // Sustained from 0.3 s: down by (length - 15) x dt x 2 toward 15.
    for (int i = 0; i < 3; ++i) {
        before = f.flames.length(CVernierFx::kCore);
        f.tick();
        EXPECT_NEAR(f.flames.length(CVernierFx::kCore), before - (before - 15) * kDt * 2, 1e-4f);
    }
    // Setting mode 1 again restarts the clock and the wind-up shape.
    f.flames.setThrustMode(1);
    EXPECT_FLOAT_EQ(f.flames.modeTime(), 0);
    f.tick();
    EXPECT_LT(f.flames.length(CVernierFx::kCore), before);
    // Off: everything shrinks to nothing at rate 2.
    f.flames.setThrustMode(0);
    for (int i = 0; i < 2000; ++i) f.tick();
    for (auto layer : {CVernierFx::kCore, CVernierFx::kGlow, CVernierFx::kTip}) {
        EXPECT_LT(f.flames.length(layer), 0.01f) << layer;
        EXPECT_LT(f.flames.radius(layer), 0.01f) << layer;
    }
}

TEST(CVernierFx, SpraysTwoSpritesPerPlacedNozzleAndFiveFromTheBurstTime) {
    Flames f(4);
    f.flames.setThrustMode(1);
    // Before any draw placed the nozzles there is nowhere to spray from.
    f.tick();
    EXPECT_EQ(spritesAdded(f.list.takeAdded()), 0);
    f.flames.placeNozzles();
    // Core 0.8 now, above 0.1: two a nozzle.
    f.tick();
    EXPECT_EQ(spritesAdded(f.list.takeAdded()), 8);
    for (int i = 0; i < 30 * 100; ++i) {
        f.tick();
        if (i % 100 == 0) f.list.clear();
    }
    f.list.clear();
    f.list.takeAdded();
    ASSERT_GE(f.flames.modeTime(), 30.f);
    f.tick();
    EXPECT_EQ(spritesAdded(f.list.takeAdded()), 20);
}

TEST(CVernierFx, NoSpritesWhileTheCoreIsAtMostATenth) {
    Flames f(2);
    // Mode 0 from the start: the core stays 0.
    for (int i = 0; i < 10; ++i) f.tick();
    f.flames.placeNozzles();
    f.tick();
    EXPECT_EQ(spritesAdded(f.list.takeAdded()), 0);
    // A single tick of 0.00125 s: the core grows to exactly 0.1.
    f.flames.setThrustMode(1);
    f.tick(0.1f / 80);
    EXPECT_NEAR(f.flames.length(CVernierFx::kCore), 0.1f, 1e-6f);
    EXPECT_EQ(spritesAdded(f.list.takeAdded()), 0);
    f.tick();
    EXPECT_EQ(spritesAdded(f.list.takeAdded()), 4);
}

TEST(CVernierFx, NozzlesStandAtTheirThrusterNodesTurnedWithTheUnit) {
    Flames f(1);
    f.model.places[0] = {0, 10, 4};
    f.unit.drawnHeading = 3.14159265f / 2;
    f.flames.setThrustMode(1);
    f.tick();
    f.flames.placeNozzles();
    f.tick();
    const std::vector<QZCommonLib::AutonomousObject*> added = f.list.takeAdded();
    ASSERT_EQ(spritesAdded(added), 2);
    // (0, 10, 4) turned a quarter about y is (4, 10, 0); then at the unit.
    auto* sprite = dynamic_cast<CParticleSystem*>(added[0]);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->points().size(), 1u);
    EXPECT_NEAR(sprite->points()[0].x, 104, 1e-4f);
    EXPECT_NEAR(sprite->points()[0].y, 30, 1e-4f);
    EXPECT_NEAR(sprite->points()[0].z, 50, 1e-4f);
    EXPECT_EQ(sprite->points()[0].colour, 0x78FFFFFFu);
}

namespace {

std::string solidBmp(uint32_t rgb) {
    resgen::Picture picture{8, 8, std::vector<uint32_t>(64, 0xFF000000u | rgb)};
    return resgen::bmpImage(picture, false);
}

// A unit standing at the origin with one thruster 20 up, seen from its right
// side (+x), the flame long and steady.
class FlameDrawing : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        lookAt({60, 10, 0}, {0, 10, 0}, {0, 1, 0});
        flames.model.count = 1;
        flames.model.places[0] = {0, 20, 0};
        flames.unit.drawnPosition = {0, 0, 0};
    }
    void TearDown() override {
        // The sprites and the flames' buffers go while the device lives.
        flamesOwner.reset();
        VernierArt::release();
        EffectScene::TearDown();
    }
    std::vector<D3DCOLOR> drawnAfter(float seconds) {
        flames.flames.setThrustMode(1);
        for (float t = 0; t < seconds; t += kDt) flames.tick();
        clear(0xFF000000);
        device->BeginScene();
        flames.flames.drawTranslucent();
        device->EndScene();
        return pixels();
    }
    static int brightness(D3DCOLOR c) { return int(c >> 16 & 0xFF) + int(c >> 8 & 0xFF) + int(c & 0xFF); }

    std::unique_ptr<Flames> flamesOwner = std::make_unique<Flames>(1);
    Flames& flames = *flamesOwner;
};

}  // namespace

TEST_F(FlameDrawing, TheCoreOutshinesTheGlowAndTheFlamePointsDownAndBack) {
    const MountedPacks packs(PackEntries{{"Resource/effect/vernier/fire01.bmp", solidBmp(0xFFFFFF)},
                                         {"Resource/effect/vernier/vernier01.bmp", solidBmp(0x8080FF)},
                                         {"Resource/effect/vernier/vernier02.bmp", solidBmp(0xFF8040)}});
    const std::vector<D3DCOLOR> image = drawnAfter(1.5f);  // core 15, glow 20, radii 1.7
    const D3DXVECTOR3 nozzle(0, 20, 0), axis(0, -0.98480775f, 0.17364818f), across(0, 0.17364818f, 0.98480775f);
    const D3DXVECTOR2 core = project(nozzle + axis * 5), glow = project(nozzle + axis * 5 + across * 3);
    // The glow alone is dim blue light: some, but less than the core's white.
    EXPECT_GT(brightness(at(image, core)), 2 * brightness(at(image, glow)));
    EXPECT_GT(brightness(at(image, glow)), 6) << std::hex << at(image, glow);
    EXPECT_GT(at(image, glow) & 0xFF, at(image, glow) >> 16 & 0xFF);
    // Along the axis, down and back, it is lit far from the nozzle; mirrored
    // forward, or above the nozzle, nothing.
    EXPECT_TRUE(lit(at(image, project(nozzle + axis * 14))));
    EXPECT_FALSE(lit(at(image, project(nozzle + D3DXVECTOR3(0, axis.y, -axis.z) * 14))));
    EXPECT_FALSE(lit(at(image, project(nozzle - axis * 8))));
    // States set back: culling counter-clockwise, z writes on, fog on.
    DWORD value = 0;
    device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, DWORD(D3DCULL_CCW));
    device->GetRenderState(D3DRS_ZWRITEENABLE, &value);
    EXPECT_EQ(value, DWORD(TRUE));
    device->GetRenderState(D3DRS_FOGENABLE, &value);
    EXPECT_EQ(value, DWORD(TRUE));
}

TEST_F(FlameDrawing, AfterTheJumpTheFlameShrinksToNothing) {
    const MountedPacks packs(MountedPacks::generatedArt());
    const std::vector<D3DCOLOR> during = drawnAfter(0.5f);
    EXPECT_GT(std::count_if(during.begin(), during.end(), lit), 0);
    flames.flames.setThrustMode(0);
    for (int i = 0; i < 1000; ++i) flames.tick();
    clear(0xFF000000);
    flames.flames.drawTranslucent();
    const std::vector<D3DCOLOR> after = pixels();
    EXPECT_EQ(std::count_if(after.begin(), after.end(), lit), 0);
}
