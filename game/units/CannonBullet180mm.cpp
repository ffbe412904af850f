/*
 * Flies a steered shell and the smoke puffs it leaves behind. Each shell update steers, lets the
 * range rule alter a copy of the velocity, moves by that copy, drops smoke by distance flown and
 * then tests for a unit or the ground. Both classes advance their animation in update and build
 * their blades in onSnapshot, which the draw then shows.
 */
#include "game/units/CannonBullet180mm.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/BazookaMuzzleFx.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/GeneralHitExplosion.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/units/IBulletFactory.h"

using namespace QZCommonLib;

namespace {

constexpr int32_t kSheetCells = 16;
constexpr float kSmokeDrift = 0.2f;

}  // namespace

CannonBullet180mm::CannonBullet180mm(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                     const D3DXVECTOR3& velocity, ICommandUnit* target)
    : AbstractTrackableBullet(shooter, weapon, start, velocity, target), muzzlePoint(start) {
    rangeDrop.reset();
    // A short cannon set leaves the sheet without its picture.
    shellAnimation.addSheet(magazine->cannonTextures.texture(0), kSheetCells, false);
    shellAnimation.setFrames(magazine->cannon00Frames);
    shellQuads.setAnimation(&shellAnimation);
    setMapMarker(mapmarker::kShell);
}

void CannonBullet180mm::update(AutonomousObjectList& list, float dt) {
    // The muzzle fire needs the object list, which the constructor does not have. It is added
    // before steering, so it gets the launch velocity.
    if (!muzzleDone) {
        list.add(new BazookaMuzzleFx(shooter, weapon, muzzlePoint, velocity));
        muzzleDone = true;
    }
    velocity = guidance.steer(dt, velocity, position);
    shellQuads.advance(dt);
    // The range rule works on this copy, so what it changes moves the shell but does not feed into
    // the next steering.
    stepVelocity = velocity;
    if (rangeDrop.update(dt, stepVelocity, position, muzzlePoint, *weapon, shooter)) {
        finished = true;
        reportShot(kTimeout);
    }
    position += stepVelocity * dt;
    // At 300 units per second and dt 0.02 each update adds 6, so the second reaches 12 and leaves
    // a puff. The count restarts from 0, dropping the extra 2, and one update leaves at most one
    // puff.
    travel += D3DXVec3Length(&velocity) * dt;
    if (travel >= kSmokeSpacing) {
        list.add(new CannonBullet180mmSmoke(position, stepVelocity));
        travel = 0;
    }
    if (ICommandUnit* u = findHitTarget()) {
        if (factory != nullptr) factory->playHitSound(position);
        applyDamage(u, power, false);
        list.add(new GeneralHitExplosion(shooter, weapon, position, velocity));
        reportHit(u);
        finished = true;
    } else if (hitTerrain()) {
        spawnGroundImpact(list, stepVelocity);
        list.add(new GeneralHitExplosion(shooter, weapon, position, velocity));
        reportShot(kTerrainHit);
        finished = true;
    }
    previousPosition = position;
}

void CannonBullet180mm::onSnapshot() {
    AbstractBullet::onSnapshot();
    // stepVelocity is zero until the first update, so the axis needs the normalising that copes
    // with a null vector.
    D3DXVECTOR3 axis = stepVelocity;
    normalizeSafe(&axis);
    shellQuads.build(axis, 30, 5, position, shellTranslation, 1, 1, 1, 1);
}

void CannonBullet180mm::drawTranslucent() { shellQuads.draw(true, 1); }

void CannonBullet180mm::extra() { setMapMarker(mapmarker::kShell); }

// ---------------------------------------------------------------- the smoke

CannonBullet180mmSmoke::CannonBullet180mmSmoke(const D3DXVECTOR3& position, const D3DXVECTOR3& direction)
    : direction(direction), position(position), width(15 + 5 * randomUnit()) {
    // this-> is needed: the parameter of the same name hides the member and is const.
    normalizeSafe(&this->direction);
    animation.addSheet(magazine->cannonTextures.texture(1), kSheetCells, false);
    animation.addSheet(magazine->cannonTextures.texture(2), kSheetCells, false);
    animation.setFrames(magazine->cannon01Frames);
    quads.setAnimation(&animation);
}

void CannonBullet180mmSmoke::update(AutonomousObjectList&, float dt) {
    age += dt;
    quads.advance(dt);
    // The direction is unit, so the puff slips back 0.2 units per second, or 0.1 in half a second.
    position -= kSmokeDrift * dt * direction;
    if (age >= animation.totalLength()) finished = true;
}

void CannonBullet180mmSmoke::onSnapshot() {
    quads.build(direction, length, width, position, translation, 1, 1, 1, 1);
}

void CannonBullet180mmSmoke::drawTranslucent() { quads.draw(false, 1); }
