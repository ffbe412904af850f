#include "game/units/AbstractBullet.h"

#include "game/units/VantorSpec.h"

AbstractBullet::AbstractBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                               const D3DXVECTOR3& velocity)
    : shooter(shooter), position(start), previousPosition(start), velocity(velocity), weapon(&weapon),
      power(weapon.power) {}
