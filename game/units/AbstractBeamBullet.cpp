/*
 * Supplies the steps from which a beam's update is built. beginUpdate steers and ages the beam,
 * strike tests the segment from tail to head, rangeEnd fixes this step's velocity, and moveHead
 * and moveTail then advance the two ends by it. The struck flag ties them together: once set, no
 * further hit is looked for and both ends stand still.
 */
#include "game/units/AbstractBeamBullet.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/BeamHitEffect.h"
#include "game/3DEffect/BulletHitFxManager.h"
#include "game/units/ICommandUnit.h"

namespace {

constexpr float kTailDelay = 0.1f;  // seconds the tail stays at the muzzle

}  // namespace

// colour is computed from shooterSide, which works because shooterSide is declared before it in
// the class. A beam without a shooter counts as side 0 and is yellow.
AbstractBeamBullet::AbstractBeamBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                       const D3DXVECTOR3& velocity, ICommandUnit* target)
    : AbstractTrackableBullet(shooter, weapon, start, velocity, target), muzzlePoint(start),
      shooterSide(shooter != nullptr ? shooter->getSide() : 0), colour(shooterSide == 1 ? kPink : kYellow),
      weaponCopy(weapon), target(target) {
    rangeDrop.reset();
}

void AbstractBeamBullet::extra() { setMapMarker(colour == kPink ? mapmarker::kPinkBeam : mapmarker::kYellowBeam); }

void AbstractBeamBullet::beginUpdate(QZCommonLib::AutonomousObjectList& list, float dt, float glowAhead,
                                     const Bulge::Swell& swell) {
    velocity = guidance.steer(dt, velocity, position);
    age += dt;
    if (!glowDone) {
        // A copy is normalized, so velocity keeps its speed.
        D3DXVECTOR3 ahead = velocity;
        QZCommonLib::normalizeSafe(&ahead);
        list.add(new Bulge(shooter, muzzlePoint + glowAhead * ahead, shooterSide, swell));
        glowDone = true;
    }
}

void AbstractBeamBullet::strike(QZCommonLib::AutonomousObjectList& list) {
    if (struck) return;
    // Units go before the ground. findHitTarget has already pulled position back to the hit point,
    // so the damage and the sparks use that point.
    if (ICommandUnit* unit = findHitTarget()) {
        strikeUnit(unit);
        list.add(new BeamRifleHitFxManager(shooter, unit, &weaponCopy, position, velocity));
        struck = true;
    } else if (hitTerrain()) {
        spawnGroundImpact(list, velocity);
        list.add(new BeamHitEffect(shooter, 0, &weaponCopy, position, velocity));
        reportShot(kTerrainHit);
        struck = true;
    }
}

bool AbstractBeamBullet::rangeEnd(float dt) {
    // Must run before moveHead and moveTail, which move by stepVelocity; it is zero until the
    // first call.
    stepVelocity = velocity;
    if (!rangeDrop.update(dt, stepVelocity, position, muzzlePoint, *weapon, shooter)) return false;
    reportShot(kTimeout);
    return true;
}

void AbstractBeamBullet::moveHead(float dt) {
    if (!struck) position += stepVelocity * dt;
}

void AbstractBeamBullet::moveTail(float dt) {
    // With steps of 0.04 s the age reads 0.04, 0.08, 0.12, so the tail first moves in the third
    // step and stays two steps behind the head. Until then the tested segment reaches back to the
    // muzzle.
    if (!struck && age > kTailDelay) previousPosition += stepVelocity * dt;
}

void AbstractBeamBullet::finish() {
    finished = true;
    if (shooter != nullptr) shooter->releaseLiveBullet(this);
}
