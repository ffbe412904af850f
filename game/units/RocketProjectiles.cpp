/*
 * Flies rockets on the logic thread and draws them from a pose taken on the main thread. update
 * steers, bends the step by the range drop, moves, smokes and tests for a hit; onSnapshot builds
 * the flame and the body matrix from position and velocity, and drawTranslucent draws those
 * results. The two subclasses supply a model and puff values, and BazookaBullet also the muzzle
 * fire.
 */
#include "game/units/RocketProjectiles.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/models/Object3D.h"
#include "game/3DEffect/AdditiveDraw.h"
#include "game/3DEffect/BazookaMuzzleFx.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/GeneralHitExplosion.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/WhiteMaterial.h"

#include <algorithm>

using QZCommonLib::AbstractDX9Wrapper;

namespace {

constexpr float kPuffInterval = 0.01f;
constexpr std::array<float, CapsuleMesh::kSegments> kFlameRadii = {0.5f, 1, 1.2f, 1.5f, 2, 2.5f, 3, 4, 5, 6};

// Replaces the top byte: 0xFFFF801A with alpha 31 becomes 0x1FFF801A. An alpha above 255 would
// lose its upper bits.
D3DCOLOR withAlphaByte(D3DCOLOR colour, uint32_t alpha) { return (colour & 0x00FFFFFF) | alpha << 24; }

}  // namespace

AbstractRocketBullet::AbstractRocketBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                           const D3DXVECTOR3& velocity, ICommandUnit* target, const Puff& puff)
    : AbstractTrackableBullet(shooter, weapon, start, velocity, target), muzzlePoint(start),
      launchVelocity(velocity), puff(puff) {
    material.setDiffuse(1, 1, 1, 1);
    trailPuff.setDefaults();
    rangeDrop.reset();
    D3DXMatrixIdentity(&bodyMatrix);
    setMapMarker(mapmarker::kMissile);
}

void AbstractRocketBullet::extra() { setMapMarker(mapmarker::kMissile); }

void AbstractRocketBullet::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    velocity = guidance.steer(dt, velocity, position);
    age += dt;
    // The drop bends this copy and not velocity itself; otherwise each tick's fall would feed into
    // the next steering and add up.
    stepVelocity = velocity;
    if (rangeDrop.update(dt, stepVelocity, position, muzzlePoint, *weapon, shooter)) {
        finished = true;
        reportShot(kTimeout);
    }
    position += stepVelocity * dt;
    lightMuzzle(list);
    if (age > lastPuffTime + kPuffInterval) {
        // The interval restarts at the current age, so a long step makes one puff: dt = 0.03 gives
        // one, not three.
        lastPuffTime = age;
        puffDue = true;
    }
    if (puffDue) {
        puffSmoke(list);
        puffDue = false;
    }
    // Units are tested first, so a step that reaches both a unit and the ground counts as a unit
    // hit.
    if (ICommandUnit* unit = findHitTarget()) {
        strikeUnit(unit);
        list.add(new GeneralHitExplosion(shooter, weapon, position, velocity));
        finished = true;
    } else if (hitTerrain()) {
        spawnGroundImpact(list, stepVelocity);
        list.add(new GeneralHitExplosion(shooter, weapon, position, velocity));
        reportShot(kTerrainHit);
        finished = true;
    }
    // Must come after puffSmoke, which takes position - previousPosition as this step's movement
    // and would get zero if this ran before it.
    previousPosition = position;
}

void AbstractRocketBullet::puffSmoke(QZCommonLib::AutonomousObjectList& list) {
    IgnitionParam& p = trailPuff;
    p.speedMin = 1;
    p.speedRange = 1;
    p.alphaMin = 20;
    p.alphaRange = 10;
    p.fadeMin = 10;
    p.fadeRange = 5;
    // Adds 0 to 2.499 at random, so a bazooka puff starts between 5 and 7.499.
    p.startSize = puff.startSize + static_cast<float>(effectRand() % 2500) * 0.001f;
    p.growMin = 5;
    p.growRange = 5;
    p.growthBrake = 0;
    p.renderFlags = 10;
    p.count = 1;
    p.coloured = true;
    p.colour[0] = puff.colour[0];
    p.colour[1] = puff.colour[1];
    p.colour[2] = puff.colour[2];
    p.colour[3] = 1;
    p.timed = true;
    p.duration = 5;
    p.damping = 1;
    p.useMaterial = true;
    p.material = magazine->smokeTextures.at(0);
    p.spread = true;
    p.spreadRadius = puff.spreadRadius;
    p.spin = true;
    p.spinMin = 10;
    p.spinRange = 5;
    p.spinRateRange = 7.5f;
    list.add(new Ignition(p, position, position - previousPosition, 3));
}

void AbstractRocketBullet::onSnapshot() {
    AbstractBullet::onSnapshot();
    D3DXVECTOR3 d = velocity;
    QZCommonLib::normalizeSafe(&d);
    // The flame grows with the distance from the muzzle, 12 long at 12 units, until it reaches 30.
    const float length = std::min(distanceBetween(position, muzzlePoint), kFlameMaxLength);
    flameMesh.build(position, d, length, kFlameUnit, kFlameRadii,
                    {kFlameColour, withAlphaByte(kFlameColour, 31), withAlphaByte(kFlameColour, 63),
                     withAlphaByte(kFlameColour, 127)});
    // The model's -z axis turned onto the flight direction.
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, position.x, position.y, position.z);
    // Rotation comes first, about the model's own origin; the other order would swing the body
    // around the world origin.
    bodyMatrix = facingRotation(D3DXVECTOR3(0, 0, -1), d) * move;
}

void AbstractRocketBullet::drawTranslucent() {
    QZCommonLib::Object3D* body = model();
    if (body == nullptr) return;
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    framework->pushMatrix();
    framework->setWorldMatrix(bodyMatrix);
    // The model comes from the magazine and not from this bullet, so the bullet's own material is
    // written into it before each draw.
    if (QZCommonLib::SimpleMaterial* own = body->material(0)) *own = material;
    body->drawAtFrame(0);
    framework->popMatrix();

    beginAdditiveDraw(false);
    framework->pushMatrix();
    applyWhiteMaterial();
    D3DXMATRIX identity;
    // The flame is already built around the world position, so it needs no world transform.
    D3DXMatrixIdentity(&identity);
    framework->setWorldMatrix(identity);
    flameMesh.draw(AbstractDX9Wrapper::getDevice());
    framework->popMatrix();
    endAdditiveDraw(false);
}

BazookaBullet::BazookaBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                             const D3DXVECTOR3& velocity, ICommandUnit* target)
    : AbstractRocketBullet(shooter, weapon, start, velocity, target,
                           {5, {0.94117653f, 0.87843144f, 0.7490196f}, 175}) {}

QZCommonLib::Object3D* BazookaBullet::model() const { return magazine->bazookaShellModel.get(); }

void BazookaBullet::lightMuzzle(QZCommonLib::AutonomousObjectList& list) {
    if (muzzleDone) return;
    // update has already moved position by now, so the fire uses the stored muzzle point and
    // launch velocity.
    list.add(new BazookaMuzzleFx(shooter, weapon, muzzlePoint, launchVelocity));
    muzzleDone = true;
}

GrenadeBullet::GrenadeBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                             const D3DXVECTOR3& velocity, ICommandUnit* target)
    : AbstractRocketBullet(shooter, weapon, start, velocity, target,
                           {2.5f, {0.94117653f, 0.94117653f, 0.75294125f}, 125}) {}

QZCommonLib::Object3D* GrenadeBullet::model() const { return magazine->grenadeModel.get(); }
