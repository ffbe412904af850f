// The base of every projectile and melee blow of a battle: a self-updating
// object made by a bullet factory, owned by the battle's object list and
// updated on the battle logic thread. It holds the three hit tests (the
// segment against the units, a sphere about the bullet against one unit, the
// segment against the terrain) and the damage rule.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "commonlib/maths/Geometry.h"

#include <d3dx9math.h>

#include <cstdint>

class IBulletFactory;
class ICommandUnit;
class IGameInformation;
struct WeaponSpec;

using QZCommonLib::distanceBetween;

class AbstractBullet : public QZCommonLib::AutonomousObject {
public:
    // The weapon (not owned) gives the power; the side mode stays 0 until set.
    AbstractBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                   const D3DXVECTOR3& velocity);

    bool isFinished() const override { return finished; }

    // The unit the segment from previousPosition to position strikes first,
    // or null; on a hit position moves to the hit point. Only side modes 0
    // (every unit), 1 (the shooter's enemies) and 2 (its friends) test units.
    virtual ICommandUnit* findHitTarget();
    // Whether the unit counts as struck by a blast or blow of that radius
    // about position.
    virtual bool hitTest(ICommandUnit* unit, float radius);
    // Whether the segment meets the ground or stops in a map object, which
    // spends the bullet's power; on the ground position is lifted onto it.
    virtual bool hitTerrain();
    // The damage rule: the blow of this power (a blast when blast) on the
    // target, with its bookkeeping and its record in the target's battle log.
    virtual void applyDamage(ICommandUnit* target, float power, bool blast);
    // 0 every unit, 1 the shooter's enemies only, 2 its friends only, 3 a miss
    // (no unit test, no guidance), 4 no unit test and no guidance, 5 a melee
    // blow against a shield.
    virtual void setSideMode(int32_t mode) { sideMode = mode; }

    const D3DXVECTOR3& getPosition() const { return position; }
    float getPower() const { return power; }

protected:
    // The shooter's battle, or the current one for a bullet without a shooter.
    IGameInformation* battle() const;
    // The unit turns away bullets and blows coming from direction (travel
    // direction, not normalised) through its immunity to attacks from behind.
    static bool shieldedFromBehind(ICommandUnit* unit, const D3DXVECTOR3& direction);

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
