// The thruster flames over logic time: nothing without thrusters, the shape
// of each thrust phase, when and how many fire sprites it sprays, and the
// sprites' fade.
#include "HitArt.h"

#include "game/3DEffect/CParticleSystem.h"
#include "game/3DEffect/CVernierFx.h"
#include "game/3DEffect/EffectRandom.h"
#include "tests/support/GameDoubles.h"

#include <gtest/gtest.h>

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

TEST(CParticleSystem, AStartAlphaOf120IsGoneLongBeforeItsLifetime) {
    CParticleSystem sprite(1, {0, 0, 0}, {1, 2, 3}, 0.1f, 1.5f, 120, true);
    QZCommonLib::AutonomousObjectList list(1);
    int ticks = 0;
    while (!sprite.isFinished() && ticks < 1000) {
        sprite.update(list, kDt);
        ++ticks;
    }
    // The drop grows with the age: 0.4 n (n - 1) > 120 after 18 ticks.
    EXPECT_EQ(ticks, 18);
    EXPECT_LT(static_cast<float>(ticks) * kDt, 1.5f);
    EXPECT_EQ(sprite.points()[0].colour >> 24, 0u);
    EXPECT_NEAR(sprite.points()[0].x, 0.18f, 1e-4f);
    EXPECT_NEAR(sprite.points()[0].z, 0.54f, 1e-4f);
}
