#include "game/units/LaunchSolver.h"

#include <gtest/gtest.h>

#include <cmath>

// The lower of the two closed-form launch angles that reach (x, y) from the
// origin at speed v under gravity g; NaN when out of reach.
static double closedForm(double x, double y, double v, double g) {
    const double v2 = v * v;
    const double root = v2 * v2 - g * (g * x * x + 2 * y * v2);
    return root < 0 ? NAN : std::atan((v2 - std::sqrt(root)) / (g * x));
}

TEST(LaunchSolver, BisectionMeetsTheBallisticSolutionOverAGrid) {
    for (float speed : {400.0f, 600.0f}) {
        // The bisection reaches -pi/4 at the lowest: targets no steeper below.
        for (float distance = 100; distance <= 300; distance += 50) {
            for (float height : {0.0f, 20.0f, 60.0f}) {  // launch minus target
                const double expected = closedForm(distance, -height, speed, 490.0);
                ASSERT_FALSE(std::isnan(expected));
                LaunchSolver solver;
                solver.speed = speed;
                solver.height = height;
                const float angle = solver.solve(distance);
                // Twelve halvings of pi/4 leave about 2e-4 radians.
                EXPECT_NEAR(angle, expected, 4e-4) << speed << " " << distance << " " << height;
                EXPECT_EQ(solver.angle, angle);
            }
        }
    }
}

// A try whose rise stays below the target falls as on level ground: a target
// above the shot's apex is aimed at as if it stood at the launch height.
TEST(LaunchSolver, ATargetAboveTheApexIsAimedAtAsOnLevelGround) {
    LaunchSolver solver;
    solver.speed = 400;
    solver.height = -60;
    const float angle = solver.solve(50);
    EXPECT_NEAR(angle, 0.5 * std::asin(490.0 * 50 / (400.0 * 400.0)), 4e-4);
    EXPECT_LT(solver.apex, 0);
}

// Every try falls short, so every step raises the angle: past the vertical,
// to about 3 pi / 4 (the aim's clamp of arcing pitches takes it from there).
TEST(LaunchSolver, OutOfReachEveryStepRaisesTheAngle) {
    LaunchSolver solver;
    solver.speed = 100;  // reaches about 20 on level ground
    EXPECT_NEAR(solver.solve(1000), 0.7853982f * 3, 1e-3);
    EXPECT_LT(solver.error, 0);
}
