// The unit's aim toward a target: melee and ranged turns, the per-call torso
// limit, the arm pitch of direct and arcing weapons.
#include "tests/support/ActionBattle.h"

#include "game/units/TargetBearing.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Aim : testing::Test {
    ActionBattle battle;
    ActionUnitSpec kind;  // turn speeds of 90 degrees per second

    // Card group 1 gives a melee weapon, 0 a direct one, and 2 with type 4 an arcing one. The type
    // is written to the weapon record once the unit exists, while the group has to be in the spec
    // beforehand.
    CommandUnit& shooter(int32_t cardGroup, int32_t type = 0) {
        kind.cardGroup = cardGroup;
        CommandUnit& unit = battle.addUnit(0, 0, 0, kind);
        unit.currentWeaponRecord()->spec.type = type;
        return unit;
    }
};

}  // namespace

TEST_F(Aim, AMeleeWeaponLowersTheArmAndTurnsTorsoAndHeadingByTheBearing) {
    CommandUnit& unit = shooter(1);
    CommandUnit& target = battle.addUnit(1, 0, -100);
    unit.setArmPitch(0.5f);
    TargetBearing bearing;
    bearing.angle = 0.4f;
    unit.solveAim(bearing, target, 0, 1, 0.1f);
    // The arm drops at the turn speed: pi/2 x 0.1 s, about 0.157. The torso takes bearing x time,
    // 0.4 x 0.1 = 0.04, and the heading that times pi/2, about 0.063.
    EXPECT_NEAR(unit.getArmPitch(), 0.5f - kPi / 2 * 0.1f, 1e-5);
    EXPECT_NEAR(unit.getTorsoYaw(), 0.04f, 1e-5);
    EXPECT_NEAR(unit.heading, kPi / 2 * 0.4f * 0.1f, 1e-4);
    // 0.05 is less than one step of 0.157, so an unclamped arm would go below 0.
    unit.setArmPitch(0.05f);
    unit.solveAim(bearing, target, 0, 1, 0.1f);
    EXPECT_EQ(unit.getArmPitch(), 0);  // stops at 0
}

TEST_F(Aim, TheTorsoTurnsAtMostTheConvertedRatePerCallWhateverTheTick) {
    CommandUnit& unit = shooter(0);
    CommandUnit& target = battle.addUnit(1, 100, -100);  // 45 degrees to the right
    // About 0.0274 a call, far short of the 0.785 that 45 degrees needs, so the limit decides at
    // each of the three ticks.
    const float limit = kPi / 2 * 0.017453292f;
    for (float dt : {0.01f, 0.1f, 1.0f}) {
        unit.setTorsoYaw(0);
        // The bearing is left empty: a ranged aim works out the turn from the target's position. A
        // turn to the right is negative.
        unit.solveAim(TargetBearing{}, target, 0, 0, dt);
        EXPECT_NEAR(unit.getTorsoYaw(), -limit, 1e-6) << dt;
    }
}

TEST_F(Aim, TheArmRisesTowardTheLedPointByTheFractionAndDropsForATargetBehind) {
    CommandUnit& unit = shooter(0);
    CommandUnit& ahead = battle.addUnit(1, 0, -12);  // the aim point 12 up: 45 degrees
    // With a fraction of 0 the arm stays put even though the target is 45 degrees up.
    unit.solveAim(TargetBearing{}, ahead, 0, 0, 0.1f);
    EXPECT_EQ(unit.getArmPitch(), 0);
    unit.solveAim(TargetBearing{}, ahead, 0, 0.5f, 0.1f);
    const float half = unit.getArmPitch();
    EXPECT_GT(half, 0.05f);
    // Back to the same start, so that the full fraction can be compared with the half.
    unit.setArmPitch(0);
    unit.solveAim(TargetBearing{}, ahead, 0, 1, 0.1f);
    EXPECT_NEAR(unit.getArmPitch(), 2 * half, 1e-5);

    CommandUnit& behind = battle.addUnit(1, 0, 100);
    unit.setArmPitch(0.3f);
    unit.solveAim(TargetBearing{}, behind, 0, 1, 0.1f);
    EXPECT_NEAR(unit.getArmPitch(), 0.3f - kPi / 2 * 0.1f, 1e-5);
}

TEST_F(Aim, AnArcingPitchPastAQuarterTurnIsSetTo0_7504916) {
    CommandUnit& unit = shooter(2, 4);
    CommandUnit& near = battle.addUnit(1, 0, -50);
    CommandUnit& far = battle.addUnit(1, 0, -5000);  // out of reach at 600
    unit.solveAim(TargetBearing{}, near, 0, 1, 0.1f);
    // A target within reach gets a solved pitch, strictly below the fixed one used for the far
    // target.
    EXPECT_GT(unit.getArmPitch(), 0);
    EXPECT_LT(unit.getArmPitch(), 0.7504916f);
    unit.solveAim(TargetBearing{}, far, 0, 1, 0.1f);
    EXPECT_FLOAT_EQ(unit.getArmPitch(), 0.7504916f);
}

TEST_F(Aim, NothingMovesWhileTheWeaponReloads) {
    CommandUnit& unit = shooter(0);
    CommandUnit& target = battle.addUnit(1, 100, -100);
    unit.currentWeaponRecord()->spec.stiffTime = 0.5f;
    unit.currentWeaponRecord()->reloadTimer = 0.6f;
    // Not 0, so that a drop of the arm would show as well as a rise.
    unit.setArmPitch(0.2f);
    unit.solveAim(TargetBearing{}, target, 0, 1, 0.1f);
    EXPECT_EQ(unit.getTorsoYaw(), 0);
    EXPECT_EQ(unit.getArmPitch(), 0.2f);
    unit.currentWeaponRecord()->reloadTimer = 0.5f;  // down to the stiff time: aims again
    unit.solveAim(TargetBearing{}, target, 0, 1, 0.1f);
    EXPECT_NE(unit.getTorsoYaw(), 0);
}
