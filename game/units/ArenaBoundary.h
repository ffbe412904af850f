// The arena that keeps circling and charging units inside the battlefield:
// the union of five circles (the centre one of radius 900 and four of radius
// 500 round (+-400, +-400)). A unit outside all of them is set back onto the
// rim of the nearest one. Built on first use, then only read (logic thread).
#pragma once

#include "commonlib/maths/Quaternion.h"

#include <vector>

class CommandUnit;

struct ArenaCircle {
    struct Other {
        float x, z, radiusSquared;
    };

    float x, z, radius, radiusSquared;
    std::vector<Other> others;

    // 0 inside this circle or any of the others, else the distance from the
    // point to this circle's rim.
    float distanceOutside(float px, float pz) const;
};

class ArenaBoundary {
public:
    static ArenaBoundary& instance();

    // Nothing for a unit inside the arena (false). Otherwise the unit is put
    // on the rim of the nearest circle and, unless it already heads back
    // inward, turned along the rim by the sign's side; true only when it was
    // turned. The turn is the bearing in degrees clamped to the turn speed
    // (x dt below 1 s) and is taken only at 60 degrees or more, so for the
    // units' turn speeds the rim clamp is what keeps them in.
    bool steer(CommandUnit& unit, float sign, float dt);

    const std::vector<ArenaCircle>& circles() const { return circles_; }
    // The circle the last steer measured against; null when the unit was inside.
    const ArenaCircle* nearest() const { return nearest_; }

private:
    ArenaBoundary();

    std::vector<ArenaCircle> circles_;
    QZCommonLib::Quaternion quarterTurn_;
    const ArenaCircle* nearest_ = nullptr;
};
