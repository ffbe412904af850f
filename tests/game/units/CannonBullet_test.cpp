/*
 * Steps cannon shells by hand and checks their fall, guidance, muzzle flash, smoke and the ways
 * they end. The fixture's fire helper builds a shell for the shared shooter and weapon, updates
 * push effects into a list, and the tests read back that list, the damage noted by the placed
 * units and the result noted by the shooter. Those results are 1 for a spent shell, 2 for a unit
 * struck and 4 for the ground.
 */
#include "game/units/CannonBullet.h"

#include "tests/support/BulletFlight.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/GeneralHitExplosion.h"
#include "game/3DEffect/Ignition.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The trail puffs are single particles, the muzzle smoke 16.
constexpr uint32_t kTrailPuff = 1, kMuzzleSmoke = 16;

class ShellFlight : public BulletFlight {
protected:
    ShellFlight() { seedEffectRandom(5); }

    // The default side mode 0 lets the blast reach friends and enemies alike; the caller owns the
    // shell.
    std::unique_ptr<CannonBullet> fire(const D3DXVECTOR3& from, const D3DXVECTOR3& velocity,
                                       ICommandUnit* target = nullptr, int32_t mode = 0) {
        auto shell = std::make_unique<CannonBullet>(&shooter, weapon, from, velocity, target);
        shell->setSideMode(mode);
        return shell;
    }
    // Tells the two kinds of smoke apart by particle count alone, so it must follow the two
    // constants above. It reads only the fixture's list, not a list local to a test.
    int burstsOf(uint32_t count) const {
        int n = 0;
        for (const Ignition* burst : list.all<Ignition>()) n += burst->param().count == count;
        return n;
    }
};

TEST_F(ShellFlight, FiredLevelItFallsAbout245UnitsInItsFirstSecond) {
    const auto shell = fire({0, 300, 0}, {0, 0, -600});
    for (int i = 0; i < 100; ++i) shell->update(list, 0.01f);
    ASSERT_FALSE(shell->isFinished());
    // Gravity is 490, so one second drops 490 / 2 = 245. Stepping by 0.01 s can miss that by about
    // 490 x 0.01 / 2 = 2.45, which the tolerance of 5 covers.
    EXPECT_NEAR(shell->getPosition().y, 300 - 245, 5);
    EXPECT_NEAR(shell->getVelocity().y, -490, 1e-2);
    EXPECT_NEAR(shell->getPosition().z, -600, 1e-2);
}

TEST_F(ShellFlight, GuidanceFirstActsOnceTheShellDescends) {
    SphereUnit& foe = place(1, {300, -100, -1200});
    const auto shell = fire({0, 0, 0}, {0, 300, -600}, &foe);
    // Guidance is on from the start, so the zero x speed during the climb shows that it waits, not
    // that it is off.
    ASSERT_TRUE(shell->getGuidance().enabled);
    // Rising at 300 against a gravity of 490, the shell turns downward after about 0.61 s, which
    // ends the loop.
    while (shell->getVelocity().y >= 0) {
        EXPECT_EQ(shell->getVelocity().x, 0) << shell->getAge();
        shell->update(list, 0.01f);
    }
    shell->update(list, 0.01f);
    EXPECT_GT(shell->getVelocity().x, 0);
}

TEST_F(ShellFlight, TheMuzzleFlashGrowsAndFadesOnlyForItsFirstFifteenHundredths) {
    const auto shell = fire({0, 300, 0}, {0, 0, -600});
    float size = shell->getFlashSize(), alpha = shell->getFlashAlpha();
    EXPECT_EQ(size, 5);
    EXPECT_EQ(alpha, 1);
    for (int i = 0; i < 40; ++i) {
        shell->update(list, 0.01f);
        shell->onSnapshot();
        // Taken from the shell's own age, so rounding near 0.15 falls the same way here as in the
        // shell. While flashing, a step adds 1 to the size and keeps 98 percent of the alpha: 5
        // and 1 become 6 and 0.98, then 7 and 0.9604. Afterwards both stay frozen.
        const bool flashing = shell->getAge() <= 0.15f;
        EXPECT_EQ(shell->drawsFlash(), flashing) << shell->getAge();
        EXPECT_NEAR(shell->getFlashSize(), flashing ? size + 1 : size, 1e-4) << shell->getAge();
        EXPECT_NEAR(shell->getFlashAlpha(), flashing ? alpha * 0.98f : alpha, 1e-6) << shell->getAge();
        size = shell->getFlashSize();
        alpha = shell->getFlashAlpha();
    }
}

TEST_F(ShellFlight, ItPuffsEveryHundredthAndRollsOutTheMuzzleSmokeOnceAtATenth) {
    const auto shell = fire({0, 300, 0}, {0, 0, -600});
    int puffs = 0;
    for (int i = 0; i < 50; ++i) {
        // Steps of 0.015 s exceed the puff interval of 0.01 s, yet an update still makes one puff,
        // not two to catch up. The muzzle smoke comes with the seventh step, at 0.105 s.
        shell->update(list, 0.015f);
        EXPECT_EQ(burstsOf(kMuzzleSmoke), shell->getAge() >= 0.1f ? 1 : 0) << shell->getAge();
        const int now = burstsOf(kTrailPuff);
        EXPECT_EQ(now - puffs, 1) << "one puff at every update further apart than 0.01 s";
        puffs = now;
    }
    std::vector<Ignition*> smoke;
    for (Ignition* burst : list.all<Ignition>())
        if (burst->param().count == kMuzzleSmoke) smoke.push_back(burst);
    ASSERT_EQ(smoke.size(), 1u);
    // At the muzzle, rolling forward and up: against the drift (v.x / 3,
    // (v.y + 100) / 3, v.z / 3).
    EXPECT_EQ(smoke[0]->origin(), D3DXVECTOR3(0, 300, 0));
    // Built from the launch velocity, whose y is 0: by 0.105 s the shell already falls at about
    // 51, which would give another direction. The common division by 3 drops out when normalised.
    D3DXVECTOR3 drift(0, 100, -600);
    D3DXVec3Normalize(&drift, &drift);
    EXPECT_NEAR(smoke[0]->direction().y, -drift.y, 1e-5);
    EXPECT_NEAR(smoke[0]->direction().z, -drift.z, 1e-5);
}

TEST_F(ShellFlight, ADirectHitBlastsEveryOtherUnitWithin120AndOneBeyond100TakesOnePoint) {
    SphereUnit& struck = place(1, {0, 0, -150});
    // Beside the impact point (about 12 short of the struck unit's centre).
    SphereUnit& near = place(0, {50, 0, -138});
    SphereUnit& edge = place(1, {-110, 0, -138});
    SphereUnit& far = place(1, {130, 0, -138});
    const auto shell = fire({0, 0, 0}, {0, 0, -1500});
    // Registered so that the end of the shell can be seen to clear the shooter's pointer.
    shooter.registerLiveBullet(shell.get());
    // Level ground below: gravity barely bends a shell this fast over 150.
    fly(*shell, 0.002f, 1000);
    ASSERT_TRUE(shell->isFinished());
    EXPECT_EQ(shooter.lastShotResult, 2);
    // One call only: the struck unit takes the direct blow and is left out of the blast that
    // follows.
    EXPECT_EQ(struck.damageCalls, 1);
    EXPECT_FALSE(struck.lastBlast);
    EXPECT_EQ(struck.damageReceived, 100);
    EXPECT_EQ(near.damageCalls, 1);
    EXPECT_TRUE(near.lastBlast);
    EXPECT_GT(near.damageReceived, 1);
    EXPECT_EQ(edge.damageCalls, 1);
    // At 110 the unit lies past 100 but inside 120, where the damage is down to a single point.
    EXPECT_EQ(edge.damageReceived, 1);
    EXPECT_EQ(far.damageCalls, 0);
    EXPECT_EQ(list.countOf<GeneralHitExplosion>(), 1);
    // At its end the shooter forgets it.
    EXPECT_EQ(shooter.liveBullet, nullptr);
}

TEST_F(ShellFlight, AGroundBlastPassesTheSideFilter) {
    struct Case {
        int32_t mode;
        bool friendBlasted, enemyBlasted;
    };
    // Mode 0 blasts both sides, 1 only enemies of the shooter and 2 only its friends.
    for (const Case& c : {Case{0, true, true}, Case{1, false, true}, Case{2, true, false}}) {
        SCOPED_TRACE(c.mode);
        KeepingObjectList hits;
        // Either side of where the fall of 200 meets the ground.
        SphereUnit& mate = place(0, {40, -100, -541});
        SphereUnit& foe = place(1, {-40, -100, -541});
        // A fall of 200 takes sqrt(400 / 490), about 0.90 s, and 600 a second carries the shell
        // some 541 forward. It passes between the two units, 40 to either side, without touching
        // them.
        const auto shell = fire({0, 100, 0}, {0, 0, -600}, nullptr, c.mode);
        for (int i = 0; i < 1000 && !shell->isFinished(); ++i) shell->update(hits, 0.005f);
        ASSERT_TRUE(shell->isFinished());
        EXPECT_EQ(shooter.lastShotResult, 4);
        EXPECT_NEAR(shell->getPosition().z, -541, 5);
        EXPECT_EQ(mate.damageCalls, c.friendBlasted ? 1 : 0);
        EXPECT_EQ(foe.damageCalls, c.enemyBlasted ? 1 : 0);
        EXPECT_EQ(hits.countOf<GeneralHitExplosion>(), 1);
        // Units of this case stay in the battle, so they are switched off before the next case
        // places its own at the same spots.
        mate.active = foe.active = false;
    }
}

TEST_F(ShellFlight, PastThreeRangesTheShellIsSpentWithoutDropping) {
    weapon.maxRange = 50;
    // Ground this far down cannot end the flight before the range does.
    groundAt(-100000);
    const auto shell = fire({0, 0, 0}, {0, 0, -600});
    const int steps = fly(*shell, 0.01f, 1000);
    ASSERT_TRUE(shell->isFinished());
    EXPECT_EQ(shooter.lastShotResult, 1);
    EXPECT_EQ(steps, 25);  // 6 a step (and a fall): three ranges, 150, at the 25th
}

}  // namespace
