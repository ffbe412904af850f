// What a bullet-hit manager hands each piece of the impact it spawns.
#pragma once

#include <d3dx9math.h>

class ICommandUnit;
struct WeaponSpec;

struct HitEffectInfo {
    ICommandUnit* shooter = nullptr;  // not owned
    ICommandUnit* target = nullptr;   // the unit that was hit; not owned
    const WeaponSpec* weapon = nullptr;  // the bullet's copy of the weapon record; not owned
    D3DXVECTOR3 position{0, 0, 0};   // the hit point
    D3DXVECTOR3 direction{0, 0, 0};  // the bullet's velocity at the hit (not normalised)
};
