// The launch angle of an arcing weapon, found by bisection: the angle whose
// ballistic flight over ground at height - target height reaches a wanted
// horizontal distance. A local record of one aim.
#pragma once

struct LaunchSolver {
    static constexpr int kSteps = 12;

    float speed = 0;
    float gravity = 490.0f;
    float range = 0;       // horizontal distance reached by the last tried angle
    float flightTime = 0;
    float apex = 0;        // highest point above launch, plus the height difference
    float height = 0;      // launch height minus target height
    float angle = 0;       // radians, the angle being tried
    float error = 0;       // range minus the wanted distance
    float step = 0;        // radians

    // Twelve halvings from pi/4 in steps of pi/4; the last angle tried.
    float solve(float distance);
};
