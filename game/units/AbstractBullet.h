// The base of every projectile and melee blow of a battle: a self-updating
// object made by a bullet factory, owned by the battle's object list and
// updated on the battle logic thread.
#pragma once

#include "commonlib/framework/AutonomousObject.h"

#include <d3dx9math.h>

#include <cstdint>

class IBulletFactory;
class ICommandUnit;
struct WeaponSpec;

class AbstractBullet : public QZCommonLib::AutonomousObject {
public:
    // The weapon (not owned) gives the power; the side mode stays 0 until set.
    AbstractBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                   const D3DXVECTOR3& velocity);

    bool isFinished() const override { return finished; }

    // 0 every unit, 1 the shooter's enemies only, 2 its friends only, 3 a miss
    // (no unit test, no guidance), 4 no unit test and no guidance, 5 a melee
    // blow against a shield.
    virtual void setSideMode(int32_t mode) { sideMode = mode; }

protected:
    // The factory that fired it (set by IBulletFactory::fire; it plays the hit
    // sound); null for bullets made otherwise.
    IBulletFactory* factory = nullptr;
    ICommandUnit* shooter;  // not owned
    D3DXVECTOR3 position;
    D3DXVECTOR3 previousPosition;  // at the start of the current step
    D3DXVECTOR3 velocity;          // world units per second
    const WeaponSpec* weapon;      // not owned
    bool belowZero = false;        // the bullet has been below the water surface
    bool finished = false;
    float power;
    int32_t sideMode = 0;

private:
    friend class IBulletFactory;
};
