/*
 * Checks the bearing of one unit from another in three tables of cases: distance, direction and
 * signed half angle computed from two unit doubles, the factor read from the distance alone, and
 * the helpers that wrap an angle into a full turn or a signed range. The tests share nothing but
 * the value of pi.
 */
#include "tests/support/GameDoubles.h"

#include "game/units/TargetBearing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

TEST(TargetBearing, IsHalfTheTurnTowardTheOtherSignedByItsSide) {
    FakeCommandUnit from, to;
    from.heading = 0;  // facing -z
    const struct {
        float x, z, distance, angle;
    } cases[] = {
        {0, -100, 100, 0},          // straight ahead
        {-100, 0, 100, kPi / 4},    // a quarter turn to the left (heading grows)
        {100, 0, 100, -kPi / 4},    // to the right
        {0, 100, 100, kPi / 2},     // behind: the half turn's half
        {0.3f, -0.4f, 1, NAN},      // under 1 away: the distance floor, the direction scaled by 1
    };
    for (const auto& c : cases) {
        to.position = D3DXVECTOR3(c.x, 50, c.z);  // heights do not count
        TargetBearing bearing;
        bearing.compute(from, to);
        EXPECT_FLOAT_EQ(bearing.distance, c.distance) << c.x << "," << c.z;
        // NAN marks the case whose angle is left open; a comparison with NAN would fail whatever
        // the result.
        if (!std::isnan(c.angle)) {
            EXPECT_NEAR(std::fabs(bearing.angle), std::fabs(c.angle), 1e-3) << c.x << "," << c.z;
            // At x = 0 the other unit is straight ahead or behind, where either sign describes the
            // same turn, so only the size is checked.
            if (c.x != 0) {
                EXPECT_EQ(bearing.angle > 0, c.angle > 0) << c.x;
            }
        }
        EXPECT_FLOAT_EQ(bearing.direction.x, c.x / c.distance);
        EXPECT_FLOAT_EQ(bearing.direction.z, c.z / c.distance);
    }
}

TEST(TargetBearing, RangeFactorEdges) {
    // The points from 13 to 17 fit ((17 - d) / 5) squared: at 15, (2 / 5) squared is 0.16.
    // Distance 1 gives the same 0.64 as 13, and just past 17 the factor jumps from 0 to 1.
    const struct {
        float distance, factor;
    } cases[] = {{1, 0.64f}, {13, 0.64f}, {15, 0.16f}, {17, 0}, {17.01f, 1}, {400, 1}};
    for (const auto& c : cases) {
        TargetBearing bearing;
        bearing.distance = c.distance;
        EXPECT_NEAR(bearing.rangeFactor(), c.factor, 1e-5) << c.distance;
    }
}

TEST(TargetBearing, AnglesAreBroughtIntoAFullTurnByThousandthsOfADegree) {
    const struct {
        float in, normalised, signedIn;
    } cases[] = {
        {0, 0, 0},
        {-0.5f, 2 * kPi - 0.5f, -0.5f},
        {2 * kPi + 0.25f, 0.25f, 0.25f},
        {3 * kPi / 2, 3 * kPi / 2, -kPi / 2},
        {-3 * kPi / 2, kPi / 2, kPi / 2},
    };
    for (const auto& c : cases) {
        // A thousandth of a degree is about 0.0000175 radians, so the dropped remainder stays
        // inside this tolerance.
        EXPECT_NEAR(normaliseAngle(c.in), c.normalised, 1e-4) << c.in;
        EXPECT_NEAR(signedAngle(c.in), c.signedIn, 1e-4) << c.in;
    }
    // Whole thousandths of a degree: 0.0004 degrees is dropped.
    EXPECT_EQ(normaliseAngle(0.0004f * 0.017453292f), 0);
}
