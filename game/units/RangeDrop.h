// The fall of a gun bullet past its weapon's range: from the range on it
// drops ever faster, and at three times the range it is spent.
#pragma once

#include <d3dx9math.h>

class ICommandUnit;
struct WeaponSpec;

struct RangeDrop {
    float time = 0;  // seconds since the drop began
    bool dropping = false;

    void reset() { *this = RangeDrop{}; }
    // Past the range (the weapon's maximum, changed by the shooter's range
    // cards) bends the step velocity v down; true once the bullet at p is
    // three ranges from start, when it finishes as a timeout.
    bool update(float dt, D3DXVECTOR3& v, const D3DXVECTOR3& p, const D3DXVECTOR3& start, const WeaponSpec& weapon,
                ICommandUnit* shooter);
};
