/*
 * Bends a bullet's step down once it has flown past its card-adjusted range, and tells when it is
 * spent.
 */
#include "game/units/RangeDrop.h"

#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardPropertyKey.h"
#include "game/units/AbstractBullet.h"
#include "game/units/ICommandUnit.h"
#include "game/units/UnitTable.h"

bool RangeDrop::update(float dt, D3DXVECTOR3& v, const D3DXVECTOR3& p, const D3DXVECTOR3& start,
                       const WeaponSpec& weapon, ICommandUnit* shooter) {
    CardEffectObjectList* effects = shooter != nullptr ? shooter->getCardEffects() : nullptr;
    const float change = effects != nullptr ? effects->sumParameter(kShotMaxRange, 1) : 0;
    // A change of -20 on a maxRange of 500 gives 400, so the bullet is spent at 1200.
    const float range = (100 + change) * weapon.maxRange * 0.01f;
    const float travelled = distanceBetween(p, start);
    if (travelled < range) return false;
    dropping = true;
    time += dt;
    v.y -= 4.9f * time * time;
    return travelled >= 3 * range;
}
