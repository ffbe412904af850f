// The distance, bearing and direction from one unit to another, which every
// turning state uses, and the angle helpers that go with it.
#pragma once

#include <d3dx9math.h>

class ICommandUnit;

struct TargetBearing {
    // Horizontal distance from the unit to the other, at least 1.
    float distance = 0;
    // Radians, signed: half the angle between the unit's facing and the
    // direction (the half-turn of the arc quaternion), so a state that turns
    // by it turns half way.
    float angle = 0;
    // Horizontal unit vector toward the other.
    D3DXVECTOR3 direction{0, 0, 0};

    // Fills the record for from looking at to.
    void compute(ICommandUnit& from, ICommandUnit& to);
    // The slow-down of melee units near their target: 0.64 up to distance 13,
    // falling to 0 at 17, and 1.0 beyond 17.
    float rangeFactor() const;
};

// (0, 0, -1) turned about the vertical axis by heading radians.
D3DXVECTOR3 facingOf(float heading);
// The half turn of the shortest arc from unit vector u to v: acos of the arc
// quaternion's w (pi when that is not a number), negative when the arc's y
// component times sign is below 0 (a turn to the right for sign 1).
float arcHalfAngle(const D3DXVECTOR3& u, const D3DXVECTOR3& v, float sign = 1);

// The angle in [0, 2 pi), through whole thousandths of a degree.
float normaliseAngle(float radians);
// The angle in [-pi, pi]: normalised, then 2 pi taken off above pi.
float signedAngle(float radians);
