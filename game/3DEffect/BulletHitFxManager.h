// The impact of a machine-gun bullet or a beam-rifle shot on a unit. The
// bullet adds one manager to the battle's object list; over its first
// updates (logic thread) the manager adds the pieces of the impact to the
// same list, draws nothing itself, and is finished once they are all out:
// at its first update the flash and a burst of fast sparks, once 0.05 s
// have passed a burst of slow sparks.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/HitEffectInfo.h"

class AbstractBulletHitFxManager : public QZCommonLib::AutonomousObject {
public:
    AbstractBulletHitFxManager(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec* weapon,
                               const D3DXVECTOR3& position, const D3DXVECTOR3& direction);

    bool isFinished() const override { return finished; }
    void draw() override {}
    // The timeline of both kinds: timer += dt; the slow sparks once timer
    // reaches 0.05, then, at the first update, the burst; finished once both
    // are out. When the first update already reaches 0.05 the slow sparks
    // come before the burst.
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

    const HitEffectInfo& hitInfo() const { return info; }

protected:
    virtual void spawnSlowSparks(QZCommonLib::AutonomousObjectList& list) = 0;
    virtual void spawnBurst(QZCommonLib::AutonomousObjectList& list) = 0;

    bool finished = false;
    ICommandUnit* shooter;
    ICommandUnit* target;
    const WeaponSpec* weapon;
    D3DXVECTOR3 position;
    D3DXVECTOR3 direction;
    float timer = 0;
    HitEffectInfo info;
    bool burstSpawned = false;  // the flash and the fast sparks
    bool fastSparksSpawned = false;
    bool slowSparksSpawned = false;
};

// At 0 s the flash (1 to 4 rising puffs) and 15 to 20 sparks of speed 60 to
// 108; at 0.05 s 15 to 20 sparks of speed 15 to 36.
class MachineGunHitFxManager : public AbstractBulletHitFxManager {
public:
    using AbstractBulletHitFxManager::AbstractBulletHitFxManager;

private:
    void spawnSlowSparks(QZCommonLib::AutonomousObjectList& list) override;
    void spawnBurst(QZCommonLib::AutonomousObjectList& list) override;
};

// At 0 s 10 to 26 sparks of speed 80 to 96 and the eleven-billboard flash; at
// 0.05 s 10 to 26 sparks of speed 40 to 48; both coloured by the shooter's side.
class BeamRifleHitFxManager : public AbstractBulletHitFxManager {
public:
    using AbstractBulletHitFxManager::AbstractBulletHitFxManager;

private:
    void spawnSlowSparks(QZCommonLib::AutonomousObjectList& list) override;
    void spawnBurst(QZCommonLib::AutonomousObjectList& list) override;
};
