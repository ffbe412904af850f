#include "tests/support/ActionBattle.h"

#include "game/units/ArenaBoundary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

TEST(ArenaBoundary, IsTheUnionOfFiveCircles) {
    const ArenaBoundary& arena = ArenaBoundary::instance();
    ASSERT_EQ(arena.circles().size(), 5u);
    const ArenaCircle& centre = arena.circles()[0];
    const struct {
        float x, z, outside;
    } cases[] = {
        {0, 899, 0},        // in the centre circle
        {700, 700, 0},      // beyond it, inside the small circle round (400, 400)
        {1000, 0, 100},     // outside all: to the centre circle's rim
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(centre.distanceOutside(c.x, c.z), c.outside, 1e-3) << c.x << "," << c.z;
    }
    for (const ArenaCircle& circle : arena.circles()) {
        EXPECT_EQ(circle.others.size(), 4u);
        EXPECT_GT(circle.distanceOutside(-1000, -1000), 0);
    }
}

TEST(ArenaBoundary, SetsAUnitOutsideBackOnTheNearestRimUnlessItHeadsBackIn) {
    ActionBattle battle;
    const struct {
        float x, z, heading;
        bool placed;
        float rimX, rimZ;
    } cases[] = {
        {300, 300, 0, false, 300, 300},                           // inside: untouched
        {1000, 0, -kPi / 2, true, 900, 0},                        // facing outward
        {1000, 0, 0, true, 900, 0},                               // facing along the rim
        {1000, 0, kPi / 2, false, 1000, 0},                       // heading back in
        {1000, 1000, -3 * kPi / 4, true, 400 + 500 * 0.70710678f, 400 + 500 * 0.70710678f},  // nearest: a small circle
    };
    for (const auto& c : cases) {
        CommandUnit& unit = battle.addUnit(0, c.x, c.z);
        unit.setHeading(c.heading);
        EXPECT_FALSE(ArenaBoundary::instance().steer(unit, 1, 0.1f));  // 9 degrees a tick never turns
        EXPECT_NEAR(unit.position.x, c.rimX, 1e-2) << c.x << "," << c.z << " " << c.heading;
        EXPECT_NEAR(unit.position.z, c.rimZ, 1e-2) << c.x << "," << c.z << " " << c.heading;
        EXPECT_EQ(ArenaBoundary::instance().nearest() != nullptr, c.x > 900) << c.x;
    }
}

// The turn is taken only at 60 degrees or more after the clamp to the turn
// speed (and the scaling by dt below 1 s).
TEST(ArenaBoundary, TurnsOnlyWhenTheClampedTurnReachesSixtyDegrees) {
    ActionBattle battle;
    const struct {
        float turnSpeed, dt;
        bool turns;
    } cases[] = {{90, 0.1f, false}, {90, 0.5f, false}, {900, 0.5f, false}, {59, 1.0f, false}, {90, 1.0f, true}, {90, 2.0f, true}};
    for (const auto& c : cases) {
        ActionUnitSpec kind;
        kind.turnSpeed = c.turnSpeed;
        CommandUnit& unit = battle.addUnit(0, 1000, 0, kind);
        // Outward and away from the rim's tangent (0, 0, -1): 135 degrees from
        // it, so the half-angle turn is 67.5 degrees before the clamp.
        unit.setHeading(-3 * kPi / 4);
        const float heading = unit.heading;
        EXPECT_EQ(ArenaBoundary::instance().steer(unit, 1, c.dt), c.turns) << c.turnSpeed << " " << c.dt;
        EXPECT_EQ(unit.heading != heading, c.turns) << c.turnSpeed << " " << c.dt;
        EXPECT_FALSE(ArenaBoundary::instance().steer(unit, 0, c.dt));  // no side: no steering
    }
}
