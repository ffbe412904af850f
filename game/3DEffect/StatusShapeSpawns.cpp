/*
 * Builds ready-made particle, ring and sphere effects for a unit, adds them to the caller's object
 * list and returns the raw pointer. Particle functions choose a parameter kind and starting
 * points, then go through spawn; ring functions go through addRing. Both helpers write the shared
 * fields last, on top of what the caller set, and only then construct the effect. The sphere takes
 * no parameter object and is set up by calls on the effect itself.
 */
#include "game/3DEffect/StatusShapeSpawns.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/ParticleEffect.h"
#include "game/3DEffect/ParticleParamKinds.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/RingEffect.h"
#include "game/3DEffect/SphereEffect.h"
#include "game/units/ICommandUnit.h"

#include <cmath>

namespace {

// getInstance must give a non-null pointer by the first particle or ring spawn, since it is
// dereferenced as it comes.
PowderMagazine& store() { return *PowderMagazine::getInstance(); }

// Eight points on a circle of radius r at height y around the origin.
std::vector<D3DXVECTOR3> circle(float r, float y) {
    std::vector<D3DXVECTOR3> points;
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees: with r = 3 and y = 4, i = 0 gives (3, 4, 0) and i = 2 gives about
        // (0, 4, 3).
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        points.emplace_back(r * std::cos(a), y, r * std::sin(a));
    }
    return points;
}

// The shared set-up: follows unit, two pictures of the move strip at 50 %
// each, lives 0.5..1, 5 particles per point.
ParticleEffect* spawn(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit, BasicParticleParam* param,
                      const std::vector<D3DXVECTOR3>& points) {
    const EffectTextureSet& pictures = store().moveTextures;
    param->unit = &unit;
    param->perPoint = 5;
    param->setLifeRange(1, 0.5f);
    // A decay of 0 counts as not chosen and becomes 0.8. The spiral's -0.5 is non-zero, so it
    // stays.
    if (param->lifeDecay == 0) param->lifeDecay = 0.8f;
    param->minSize = 2;
    param->maxSize = 4;
    param->pickEntries = {{pictures.at(0), 50}, {pictures.at(1), 50}};
    ParticleEffect* effect = new ParticleEffect(param, points);
    list.add(effect);
    return effect;
}

// The caller sets its own fields first, because the ring is constructed here from the finished
// parameter.
RingEffect* addRing(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit, BasicRingParameter* parameter) {
    parameter->unit = &unit;
    parameter->texture = store().attackTextures.at(0);
    RingEffect* ring = new RingEffect(parameter);
    list.add(ring);
    return ring;
}

}  // namespace

ParticleEffect* spawnDiffuseParticles(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit) {
    auto* param = new DiffuseParticleParam;
    param->maxSpeed = 6;
    param->minSpeed = 2;
    return spawn(list, unit, param, circle(3, 4));
}

ParticleEffect* spawnGatheringParticles(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit) {
    auto* param = new GatheringParticleParam;
    // The gather point has the height of the starting circle, 6, so the particles start level with
    // it and 10 away.
    param->gatherPoint = {0, 6, 0};
    param->maxSpeed = 6;
    param->minSpeed = 3;
    param->randomPercent = 20;
    return spawn(list, unit, param, circle(10, 6));
}

ParticleEffect* spawnUnitJetParticles(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit) {
    auto* param = new UnitJetParticleParam;
    param->jetSpeed = 8;
    param->maxHeight = 12;
    param->followOrigin = false;
    return spawn(list, unit, param, {{0, 6, 0}});
}

ParticleEffect* spawnSpiralParticles(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit) {
    auto* param = new SpiralParticleParam;
    param->spiralSpeed = 3;
    param->followOrigin = true;
    param->lifeDecay = -0.5f;
    param->setLifeRange(0.5f, 0);
    return spawn(list, unit, param, circle(8, 4));
}

ParticleEffect* spawnHitPerUpParticles(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit) {
    auto* param = new HitPerUpParticleParam;
    param->topHeight = 15;
    param->riseSpeed = 6;
    param->followOrigin = true;
    return spawn(list, unit, param, circle(4, 0));
}

// The reverse of the rising effect: it starts at 15 with its bottom at 0, the same span of 15.
ParticleEffect* spawnHitPerDownParticles(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit) {
    auto* param = new HitPerDownParticleParam;
    param->bottomHeight = 0;
    param->fallSpeed = 6;
    param->followOrigin = true;
    return spawn(list, unit, param, circle(4, 15));
}

RingEffect* spawnDefaultRing(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit) {
    return addRing(list, unit, new BasicRingParameter);
}

RingEffect* spawnSpinningFadingRing(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit) {
    auto* parameter = new BasicRingParameter;
    parameter->spinSpeed = 90;
    parameter->fadeRate = 0.25f;
    parameter->heightOffset = 4;
    parameter->additive = true;
    return addRing(list, unit, parameter);
}

RingEffect* spawnUpDownRing(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit) {
    auto* parameter = new UpDownRingParameter(12);
    parameter->travelSpeed = 6;
    parameter->heightOffset = 12;
    // The 1.f keeps this a float division; 1 / 6 in integers would be 0.
    parameter->fadeRate = 1.f / 6;
    return addRing(list, unit, parameter);
}

RingEffect* spawnSphereUpDownRing(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit) {
    auto* parameter = new SphereUpDownRingParameter;
    parameter->halfHeight = 6;
    parameter->travelSpeed = 6;
    parameter->fadeRate = 1.f / 6;
    return addRing(list, unit, parameter);
}

SphereEffect* spawnPulsingFadingSphere(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit, bool secondPass) {
    // The opacity is 0.6; the FF alpha byte of the colour is not drawn.
    SphereEffect* sphere = new SphereEffect(&unit, 0.6f, 0xFF60A0FF, secondPass, 2);
    sphere->pulse();
    // The pulse peaks at 0.6 + 0.2 = 0.8. The base opacity is not stepped while it runs, so losing
    // 0.6 at 0.3 per second takes 2 seconds counted from the pulse's end.
    sphere->startFadeOut(0.3f);
    // Added last, so the list's first update finds the pulse and the fade already set.
    list.add(sphere);
    return sphere;
}
