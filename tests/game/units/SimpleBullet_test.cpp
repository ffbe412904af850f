#include "game/units/SimpleBullet.h"

#include "tests/support/BoxUnitModel.h"
#include "tests/support/CardDoubles.h"
#include "tests/support/CountingObjectList.h"
#include "tests/support/GameDoubles.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/units/CommandUnit.h"
#include "game/units/MeleeTrackBullets.h"
#include "game/units/PlatoonInfo.h"
#include "game/units/RangeDrop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A shooter at the origin and units with box models down the -z axis, on
// flat ground (no height map: nothing below 0 is ground).
struct Flight : testing::Test {
    FakeGameInformation game;
    FakeCommandUnit shooter{0, &game};
    PlatoonInfo platoon{&game, 0, 0, 4};
    VantorSpec spec{};
    WeaponSpec weapon{};
    std::vector<std::unique_ptr<CommandUnit>> units;
    CountingObjectList list;

    Flight() {
        spec.hp = 1000;
        weapon.power = 100;
        // No distance term: a plain blow takes 100 hit points.
        weapon.optimalRange = 0;
        game.playerPlatoon = &platoon;
        shooter.setUnitNumber(30);
    }
    CommandUnit* place(int32_t side, float z) {
        DropPoint drop;
        drop.z = z;
        units.push_back(std::make_unique<CommandUnit>(&game, spec, drop, side));
        CommandUnit* unit = units.back().get();
        unit->setModel(new BoxUnitModel);
        unit->setUnitNumber(static_cast<int32_t>(units.size()));
        game.addUnit(unit);
        return unit;
    }
    std::unique_ptr<SimpleBullet> fire(const D3DXVECTOR3& velocity, int32_t mode = 0, float y = 10) {
        auto bullet = std::make_unique<SimpleBullet>(&shooter, weapon, D3DXVECTOR3(0, y, 0), velocity, nullptr);
        bullet->setSideMode(mode);
        return bullet;
    }
    // Updates until the bullet finishes or n steps have run.
    int fly(SimpleBullet& bullet, float dt, int n) {
        int steps = 0;
        while (!bullet.isFinished() && steps < n) {
            bullet.update(list, dt);
            ++steps;
        }
        return steps;
    }
};

TEST_F(Flight, AStraightBulletStrikesTheFirstUnitOnItsStepsAndReportsTheSide) {
    CommandUnit* foe = place(1, -200);
    const auto bullet = fire({0, 0, -600});
    fly(*bullet, 0.05f, 100);  // 30 a step
    ASSERT_TRUE(bullet->isFinished());
    EXPECT_EQ(shooter.lastShotResult, 2);
    EXPECT_NEAR(bullet->getPosition().z, -194, 1e-3);
    EXPECT_EQ(foe->getHp(), 900);
    // A friend struck is a friend hit.
    foe->setSide(0);
    const auto second = fire({0, 0, -600});
    fly(*second, 0.05f, 100);
    EXPECT_EQ(shooter.lastShotResult, 3);
}

TEST_F(Flight, TheStepIsTestedWithoutADrawAndTheBulletTimesOutInItsUpdate) {
    // Each step is tested from where the last ended: a unit behind the
    // bullet's start is not struck on a later step.
    CommandUnit* behind = place(1, 20);
    const auto bullet = fire({0, 0, -100});
    EXPECT_EQ(fly(*bullet, 0.1f, 1000), 51);  // past 5 s
    EXPECT_EQ(shooter.lastShotResult, 1);
    EXPECT_EQ(behind->getHp(), 1000);
    EXPECT_GT(bullet->getAge(), SimpleBullet::kLifetime);
}

TEST_F(Flight, BelowTheWaterTheBulletRemembersIt) {
    // No field: it falls through to the timeout, marked below zero, and a
    // beam loses three tenths of its damage there.
    weapon.bulletType = 4;
    CommandUnit* foe = place(1, -100);
    foe->position.y = -30;
    const auto bullet = fire({0, 0, -300}, 0, -20);
    fly(*bullet, 0.05f, 100);
    EXPECT_EQ(shooter.lastShotResult, 2);
    EXPECT_EQ(foe->getHp(), 930);
}

TEST_F(Flight, MissesAndShotsWithoutUnitTestsFlyThrough) {
    CommandUnit* foe = place(1, -100);
    for (int32_t mode : {3, 4}) {
        const auto bullet = fire({0, 0, -600}, mode);
        fly(*bullet, 0.05f, 1000);
        EXPECT_EQ(shooter.lastShotResult, 1) << mode;
    }
    EXPECT_EQ(foe->getHp(), 1000);
}

TEST_F(Flight, GuidanceRunsOnlyWithATargetAndNotForMisses) {
    CommandUnit* foe = place(1, -300);
    for (int32_t mode : {0, 1, 2, 3, 4, 5}) {
        SimpleBullet guided(&shooter, weapon, {0, 10, 0}, {0, 0, -600}, foe);
        guided.setSideMode(mode);
        EXPECT_EQ(guided.getGuidance().enabled, mode != 3 && mode != 4) << mode;
    }
    SimpleBullet unguided(&shooter, weapon, {0, 10, 0}, {0, 0, -600}, nullptr);
    unguided.setSideMode(0);
    EXPECT_FALSE(unguided.getGuidance().enabled);
}

TEST_F(Flight, GuidanceBlendsTowardTheRaisedTargetByTheTurnRate) {
    FakeCommandUnit target(1, &game);
    target.position = {100, 0, -100};
    Guidance guidance;
    guidance.target = &target;
    guidance.enabled = true;
    // Flying along -z at 100; the aim point (100, 9, -100) lies 45 degrees
    // (nearly) to the side.
    const D3DXVECTOR3 v(0, 0, -100);
    const D3DXVECTOR3 steered = guidance.steer(0.5f, v, {0, 0, 0});
    D3DXVECTOR3 w(100, 9, -100);
    D3DXVec3Normalize(&w, &w);
    const float angle = std::acos(w.z * -1);
    const float f = 0.5f * std::atan(0.2f) / angle;
    const D3DXVECTOR3 expected = (D3DXVECTOR3(0, 0, -1) + f * (w - D3DXVECTOR3(0, 0, -1))) * 100;
    EXPECT_NEAR(steered.x, expected.x, 1e-3);
    EXPECT_NEAR(steered.y, expected.y, 1e-3);
    EXPECT_NEAR(steered.z, expected.z, 1e-3);
    EXPECT_NEAR(guidance.turnRate, std::atan(0.2f), 1e-6);
    EXPECT_FLOAT_EQ(guidance.elapsed, 0.5f);
    // A large turn parameter and step: the blend reaches the aim direction.
    const D3DXVECTOR3 full = guidance.steer(10, v, {0, 0, 0}, 1000);
    EXPECT_NEAR(full.x, w.x * 100, 1e-3);
    // The target's velocity leads the aim point by the flight time to the
    // raised target.
    target.velocity = {0, 0, 100};
    const D3DXVECTOR3 lead = guidance.steer(10, v, {0, 0, 0}, 1000);
    const float flight = std::sqrt(100 * 100 + 81 + 100 * 100) / 100;
    D3DXVECTOR3 led(100, 9, -100 + 100 * flight);
    D3DXVec3Normalize(&led, &led);
    EXPECT_NEAR(lead.x, led.x * 100, 1e-2);
    EXPECT_NEAR(lead.z, led.z * 100, 1e-2);
    // Past the target's distance from the launch point guidance ends.
    const D3DXVECTOR3 past = guidance.steer(0.5f, v, {0, 0, -200});
    EXPECT_EQ(past, v);
    EXPECT_FALSE(guidance.enabled);
    EXPECT_EQ(guidance.steer(0.5f, v, {0, 0, 0}), v);
}

TEST(RangeDropTest, DropsPastTheRangeAndEndsAtThreeTimesIt) {
    WeaponSpec weapon{};
    weapon.maxRange = 100;
    CardUnit shooter;
    RangeDrop drop;
    D3DXVECTOR3 v(0, 0, -100);
    EXPECT_FALSE(drop.update(0.1f, v, {0, 0, -99}, {0, 0, 0}, weapon, &shooter));
    EXPECT_FALSE(drop.dropping);
    EXPECT_EQ(v.y, 0);
    EXPECT_FALSE(drop.update(0.1f, v, {0, 0, -100}, {0, 0, 0}, weapon, &shooter));
    EXPECT_TRUE(drop.dropping);
    EXPECT_NEAR(v.y, -4.9f * 0.01f, 1e-6);
    EXPECT_FALSE(drop.update(0.1f, v, {0, 0, -299}, {0, 0, 0}, weapon, &shooter));
    EXPECT_NEAR(v.y, -4.9f * 0.01f - 4.9f * 0.04f, 1e-6);
    EXPECT_TRUE(drop.update(0.1f, v, {0, 0, -300}, {0, 0, 0}, weapon, &shooter));
    // The shooter's range cards stretch the range: +50 per cent.
    FakeCardEffects effects;
    effects.sums[kShotMaxRange] = 50;
    shooter.cardEffects = &effects;
    drop.reset();
    EXPECT_FALSE(drop.update(0.1f, v, {0, 0, -149}, {0, 0, 0}, weapon, &shooter));
    EXPECT_FALSE(drop.dropping);
    EXPECT_TRUE(drop.update(0.1f, v, {0, 0, -450}, {0, 0, 0}, weapon, &shooter));
}

// ------------------------------------------------------------ melee blows

TEST_F(Flight, ABladeBlowStrikesOnItsFirstUpdateAndAddsItsSlashHit) {
    CommandUnit* foe = place(1, -20);
    EffectNameHandle saber{nullptr, "SABER-PIN-V_HIT"};
    weapon.hitEffect = &saber;
    weapon.cardGroup = 1;
    BladeTrackFakeBullet blow(&shooter, weapon, {0, 10, 0}, {0, 0, 0}, foe);
    blow.setSideMode(0);
    blow.update(list, 0.016f);
    EXPECT_TRUE(blow.isFinished());
    // A melee weapon without a pilot's reaction: M = 115.
    EXPECT_EQ(foe->getHp(), 885);
    EXPECT_EQ(shooter.lastShotResult, 2);
    EXPECT_EQ(list.added, 1);
    // Against a shield: the shield pays, with no visual and no report.
    shooter.lastShotResult = 0;
    BladeTrackFakeBullet shieldBlow(&shooter, weapon, {0, 10, 0}, {0, 0, 0}, foe);
    shieldBlow.setSideMode(5);
    shieldBlow.update(list, 0.016f);
    EXPECT_EQ(foe->getHp(), 885);
    EXPECT_EQ(shooter.lastShotResult, 0);
    EXPECT_EQ(list.added, 1);
    // A hit-effect name of neither kind adds nothing.
    EffectNameHandle other{nullptr, "MG_HIT"};
    weapon.hitEffect = &other;
    BladeTrackFakeBullet plain(&shooter, weapon, {0, 10, 0}, {0, 0, 0}, foe);
    plain.update(list, 0.016f);
    EXPECT_EQ(list.added, 1);
    EXPECT_EQ(foe->getHp(), 770);
}

TEST_F(Flight, AHeatRodStrikesWhenTheWhipWrapsOrAfterItsTime) {
    CommandUnit* rod = place(0, 0);
    auto* model = new BoxUnitModel;
    rod->setModel(model);
    CommandUnit* foe = place(1, -100);
    game.platoons[rod] = &platoon;
    HeatRodTrackFakeBullet blow(rod, weapon, {0, 10, 0}, {0, 0, 0}, foe);
    blow.setSideMode(0);
    model->whip = 100;
    blow.update(list, 0.1f);
    model->whip = 250;
    blow.update(list, 0.1f);
    EXPECT_FALSE(blow.isFinished());
    model->whip = 120;  // shrinking: the cycle has wrapped
    blow.update(list, 0.1f);
    EXPECT_TRUE(blow.isFinished());
    EXPECT_LT(foe->getHp(), 1000);
    EXPECT_EQ(list.added, 1);
    // A steady whip strikes once 0.8 s have passed.
    const float hp = foe->getHp();
    HeatRodTrackFakeBullet late(rod, weapon, {0, 10, 0}, {0, 0, 0}, foe);
    int updates = 0;
    while (!late.isFinished()) late.update(list, 0.25f), ++updates;
    EXPECT_EQ(updates, 4);
    EXPECT_LT(foe->getHp(), hp);
    // A miss ends at once; a destroyed target ends by the clock untouched.
    HeatRodTrackFakeBullet miss(rod, weapon, {0, 10, 0}, {0, 0, 0}, foe);
    miss.setSideMode(3);
    miss.update(list, 0.01f);
    EXPECT_TRUE(miss.isFinished());
    foe->setLifeState(3);
    HeatRodTrackFakeBullet gone(rod, weapon, {0, 10, 0}, {0, 0, 0}, foe);
    updates = 0;
    while (!gone.isFinished()) gone.update(list, 0.25f), ++updates;
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(list.added, 2);
}

}  // namespace
