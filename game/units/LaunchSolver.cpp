/*
 * Bisects on the computed range and overwrites the fields at each try, so one object serves one
 * aim at a time.
 */
#include "game/units/LaunchSolver.h"

#include <cmath>

float LaunchSolver::solve(float distance) {
    angle = step = 0.7853982f;
    for (int i = 0; i < kSteps; ++i) {
        const float s = std::sin(angle);
        const float rise = s * s * speed * speed / (2 * gravity);
        apex = rise + height;
        // Below the launch point's height difference the fall starts from the
        // rise alone.
        const float fall = apex < 0 ? rise : apex;
        flightTime = s * speed / gravity + std::sqrt(2 * fall / gravity);
        range = std::cos(angle) * speed * flightTime;
        error = range - distance;
        if (error > 0)
            angle -= step;
        else
            angle += step;
        // The first correction is pi/4, the twelfth pi/4 / 2048, about 0.0004 rad.
        step /= 2;
    }
    return angle;
}
