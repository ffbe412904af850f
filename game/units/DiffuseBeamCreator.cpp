/*
 * Builds a fan of rays from the beam's own velocity, then steps, snapshots and draws them in that
 * same order. The rays have no say in the ending: the inherited strike and range checks decide it.
 */
#include "game/units/DiffuseBeamCreator.h"

#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/EffectRandom.h"

namespace {

constexpr Bulge::Swell kGlow = {200, 100, 20, 20};
constexpr float kGlowAhead = 3;     // the glow stands this far ahead of the muzzle
constexpr float kAlong = 0.65f;     // of each ray's direction: along the beam
constexpr float kScatter = 0.35f;   // and at random

}  // namespace

DiffuseBeamCreator::DiffuseBeamCreator(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                       const D3DXVECTOR3& velocity, ICommandUnit* target)
    : AbstractBeamBullet(shooter, weapon, start, velocity, target) {
    D3DXVECTOR3 d = velocity;
    QZCommonLib::normalizeSafe(&d);
    d *= kAlong;
    const float speed = D3DXVec3Length(&velocity);
    rays.reserve(kRays);
    // The aimed part is 0.65 long before scaling, so ray speeds vary with the random part; a zero
    // velocity gives zero ray velocities.
    for (int k = 0; k < kRays; ++k) rays.emplace_back(shooter, muzzlePoint, (d + randomVector(1) * kScatter) * speed);
    extra();
}

void DiffuseBeamCreator::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    beginUpdate(list, dt, kGlowAhead, kGlow);
    strike(list);
    const bool spent = rangeEnd(dt);
    moveHead(dt);
    for (auto& ray : rays) ray.update(dt);
    moveTail(dt);
    // Tested last, so rays and tail still take the step in which the beam ends.
    if (struck || spent) finish();
}

void DiffuseBeamCreator::onSnapshot() {
    AbstractBullet::onSnapshot();
    for (auto& ray : rays) ray.onSnapshot();
}

void DiffuseBeamCreator::drawTranslucent() {
    for (auto& ray : rays) ray.drawTranslucent();
}
