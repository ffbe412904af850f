/*
 * Runs the timeline of an impact in one shared update() and leaves the choice of pieces to the two
 * hooks the derived managers override. The flags let each hook run once, however many updates
 * follow, and the pieces spawned all receive the same info.
 */
#include "game/3DEffect/BulletHitFxManager.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/BeamRifleHitBeam.h"
#include "game/3DEffect/BulletHitSparks.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/MachineGunHitExplosion.h"

namespace {

constexpr float kSlowSparksAt = 0.05f;

// 10 to 19 before the spark piece adds its third.
int beamSparkCount() { return 10 + static_cast<int>(10 * randomUnit()); }

}  // namespace

AbstractBulletHitFxManager::AbstractBulletHitFxManager(ICommandUnit* shooter, ICommandUnit* target,
                                                       const WeaponSpec* weapon, const D3DXVECTOR3& position,
                                                       const D3DXVECTOR3& direction)
    : shooter(shooter), target(target), weapon(weapon), position(position), direction(direction),
      info{shooter, target, weapon, position, direction} {}

void AbstractBulletHitFxManager::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    timer += dt;
    // The step can jump past the mark, hence >= with a flag. At dt 0.03 timer reads 0.03, then
    // 0.06, and the slow sparks come at the second update.
    if (timer >= kSlowSparksAt && !slowSparksSpawned) {
        spawnSlowSparks(list);
        slowSparksSpawned = true;
    }
    if (!burstSpawned) {
        spawnBurst(list);
        burstSpawned = true;
        fastSparksSpawned = true;
    }
    // The burst flags are set by now, so in effect this waits for the slow sparks.
    finished = burstSpawned && fastSparksSpawned && slowSparksSpawned;
}

void MachineGunHitFxManager::spawnSlowSparks(QZCommonLib::AutonomousObjectList& list) {
    // Base speed 15 to 30; the spark piece adds up to a fifth, which makes 36 the top.
    list.add(new MachineGunHitSpark(info, (randomUnit() + 1) * 15, 15));
}

void MachineGunHitFxManager::spawnBurst(QZCommonLib::AutonomousObjectList& list) {
    list.add(new MachineGunHitExplosion(info));
    list.add(new MachineGunHitSpark(info, randomUnit() * 30 + 60, 15));
}

void BeamRifleHitFxManager::spawnSlowSparks(QZCommonLib::AutonomousObjectList& list) {
    list.add(new BeamRifleHitSpark(info, 40, beamSparkCount()));
}

void BeamRifleHitFxManager::spawnBurst(QZCommonLib::AutonomousObjectList& list) {
    list.add(new BeamRifleHitSpark(info, 80, beamSparkCount()));
    list.add(new BeamRifleHitBeam(info));
}
