/*
 * Steps heavy shells through a small battle by hand and checks what they leave in the effect list:
 * one muzzle fire, smoke at intervals of distance, and a blast at the end. Shells come from the
 * fixture's fire helper, and the shooter records how a shot ended. The smoke puff is then tested
 * alone, because its lifetime depends on an animation table held in a shared store.
 */
#include "game/units/CannonBullet180mm.h"

#include "tests/support/BulletFlight.h"

#include "game/3DEffect/BazookaMuzzleFx.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/GeneralHitExplosion.h"
#include "game/3DEffect/PowderMagazine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class HeavyShellFlight : public BulletFlight {
protected:
    HeavyShellFlight() { seedEffectRandom(9); }

    std::unique_ptr<CannonBullet180mm> fire(const D3DXVECTOR3& velocity, ICommandUnit* target = nullptr) {
        auto shell = std::make_unique<CannonBullet180mm>(&shooter, weapon, D3DXVECTOR3(0, 10, 0), velocity, target);
        shell->setSideMode(1);
        return shell;
    }
};

TEST_F(HeavyShellFlight, ItLightsTheMuzzleFireOnceAndLeavesSmokeEveryTenUnits) {
    struct Case {
        float dt;
        int steps;
        int puffs;
    };
    // At 300 a second: 12 units a step puffs at every step; 3 a step at
    // every fourth (12 units, the rest dropped).
    for (const Case& c : {Case{0.04f, 12, 12}, Case{0.01f, 40, 10}}) {
        SCOPED_TRACE(c.dt);
        // A list for this case alone, so the counts start from zero.
        KeepingObjectList effects;
        const auto shell = fire({0, 0, -300});
        for (int i = 0; i < c.steps; ++i) shell->update(effects, c.dt);
        ASSERT_FALSE(shell->isFinished());
        EXPECT_EQ(effects.countOf<BazookaMuzzleFx>(), 1);
        // Both step counts end on a puffing step (12 of 12, and 40 = 10 x 4), so the last puff can
        // be compared with the shell's final position.
        const auto puffs = effects.all<CannonBullet180mmSmoke>();
        ASSERT_EQ(static_cast<int>(puffs.size()), c.puffs);
        // Each where the shell was, along its path.
        EXPECT_NEAR(puffs.back()->getPosition().z, shell->getPosition().z, 1e-3);
        EXPECT_EQ(puffs.back()->getDirection(), D3DXVECTOR3(0, 0, -1));
    }
}

TEST_F(HeavyShellFlight, AShellEndingWithinTenUnitsLeavesNoSmokeAndMakesItsBlast) {
    SphereUnit& foe = place(1, {0, 10, -20});
    const auto shell = fire({0, 0, -300}, &foe);
    fly(*shell, 0.01f, 100);
    ASSERT_TRUE(shell->isFinished());
    EXPECT_EQ(shooter.lastShotResult, 2);
    EXPECT_EQ(foe.damageCalls, 1);
    EXPECT_FALSE(foe.lastBlast);
    EXPECT_EQ(list.countOf<CannonBullet180mmSmoke>(), 0);
    EXPECT_EQ(list.countOf<GeneralHitExplosion>(), 1);
}

TEST_F(HeavyShellFlight, ItIsGuidedTowardItsTarget) {
    SphereUnit& foe = place(1, {200, 10, -600});
    const auto shell = fire({0, 0, -300}, &foe);
    // The shell starts with no sideways speed, so an x above 0 after 0.1 s can only come from
    // guidance.
    for (int i = 0; i < 10; ++i) shell->update(list, 0.01f);
    EXPECT_GT(shell->getVelocity().x, 0);
}

TEST(HeavyShellSmoke, DriftsBackAlongThePathAndEndsWithItsAnimation) {
    seedEffectRandom(2);
    // No animation table loaded: it ends at its first update.
    CannonBullet180mmSmoke bare({0, 0, 0}, {0, 0, -5});
    KeepingObjectList list;
    bare.update(list, 0.5f);
    EXPECT_TRUE(bare.isFinished());
    EXPECT_EQ(bare.getDirection(), D3DXVECTOR3(0, 0, -1));
    // The drift is 0.2 a second against the unit direction: 0.5 s gives +0.1, whatever the length
    // of the vector passed in.
    EXPECT_NEAR(bare.getPosition().z, 0.1f, 1e-6);
    EXPECT_GE(bare.getWidth(), 15);
    EXPECT_LE(bare.getWidth(), 20);
    // With its table it lives as long as the table runs.
    PowderMagazine& store = *PowderMagazine::getInstance();
    store.cannon01Frames = {{0, 0.2f, 1, 0}, {1, 0.1f, 1, 0}};
    CannonBullet180mmSmoke puff({0, 0, 0}, {0, 0, -1});
    // The store is shared, so the table is emptied again at once; the puff already built still
    // runs its 0.2 + 0.1 s.
    store.cannon01Frames.clear();
    for (int i = 0; i < 2; ++i) {
        puff.update(list, 0.1f);
        EXPECT_FALSE(puff.isFinished()) << i;
    }
    // 0.11 brings the age to 0.31, clear of rounding at the table's end of 0.3.
    puff.update(list, 0.11f);
    EXPECT_TRUE(puff.isFinished());
    // A null direction is kept as it is.
    CannonBullet180mmSmoke still({1, 2, 3}, {0, 0, 0});
    still.update(list, 1);
    EXPECT_EQ(still.getPosition(), D3DXVECTOR3(1, 2, 3));
}

}  // namespace
