// One of each particle kind, ring and shell around a unit, with the unit
// effect pictures of the effect store: what the effect viewer or a test
// spawns to see them play (logic thread, the effect store loaded). Each adds
// its effects to list and returns the first; effects that do not end by
// themselves are returned so the caller can stop or fade them.
#pragma once

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/ParticleEffect.h"
#include "game/3DEffect/ParticleParamKinds.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/RingEffect.h"
#include "game/3DEffect/SphereEffect.h"
#include "game/units/ICommandUnit.h"

#include <cmath>
#include <vector>

namespace statusshapes {

using List = QZCommonLib::AutonomousObjectList;

// The particle kinds, each around (or, for the unit jet, behind) unit. They
// cycle until the caller stops them (ParticleEffect::stop), as their owners
// in the battle do.
ParticleEffect* spawnDiffuseParticles(List& list, ICommandUnit& unit);
ParticleEffect* spawnGatheringParticles(List& list, ICommandUnit& unit);
ParticleEffect* spawnUnitJetParticles(List& list, ICommandUnit& unit);
ParticleEffect* spawnSpiralParticles(List& list, ICommandUnit& unit);
ParticleEffect* spawnHitPerUpParticles(List& list, ICommandUnit& unit);
ParticleEffect* spawnHitPerDownParticles(List& list, ICommandUnit& unit);

// A ring with the default parameter: it never fades, so the caller ends the
// list (or fades it with setFadeRate).
RingEffect* spawnDefaultRing(List& list, ICommandUnit& unit);
// Six bands spinning at 90 degrees per second, fading over 4 seconds.
RingEffect* spawnSpinningFadingRing(List& list, ICommandUnit& unit);
// Rings passing down over 12 units at 6 per second, and through a ball of
// half height 6, both with a fade rate of 1/6 per second. The passing ring's
// opacity follows its passes until its parameter's markFinished; the fade
// then ends it. The ball-shaped one fades out within 6 seconds.
RingEffect* spawnUpDownRing(List& list, ICommandUnit& unit);
RingEffect* spawnSphereUpDownRing(List& list, ICommandUnit& unit);

// A light blue shell in pass 1 (secondPass false) or 2, pulsing once and
// fading out over 2 seconds.
SphereEffect* spawnPulsingFadingSphere(List& list, ICommandUnit& unit, bool secondPass);

namespace detail {

inline PowderMagazine& store() { return *PowderMagazine::getInstance(); }

// Eight points on a circle of radius r at height y around the origin.
inline std::vector<D3DXVECTOR3> circle(float r, float y) {
    std::vector<D3DXVECTOR3> points;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        points.emplace_back(r * std::cos(a), y, r * std::sin(a));
    }
    return points;
}

// The shared set-up: follows unit, two pictures of the move strip at 50 %
// each, lives 0.5..1, 5 particles per point.
inline ParticleEffect* spawn(List& list, ICommandUnit& unit, BasicParticleParam* param,
                             const std::vector<D3DXVECTOR3>& points) {
    const EffectTextureSet& pictures = store().moveTextures;
    param->unit = &unit;
    param->perPoint = 5;
    param->setLifeRange(1, 0.5f);
    if (param->lifeDecay == 0) param->lifeDecay = 0.8f;
    param->minSize = 2;
    param->maxSize = 4;
    param->pickEntries = {{pictures.at(0), 50}, {pictures.at(1), 50}};
    ParticleEffect* effect = new ParticleEffect(param, points);
    list.add(effect);
    return effect;
}

inline RingEffect* addRing(List& list, ICommandUnit& unit, BasicRingParameter* parameter) {
    parameter->unit = &unit;
    parameter->texture = store().attackTextures.at(0);
    RingEffect* ring = new RingEffect(parameter);
    list.add(ring);
    return ring;
}

}  // namespace detail

inline ParticleEffect* spawnDiffuseParticles(List& list, ICommandUnit& unit) {
    auto* param = new DiffuseParticleParam;
    param->maxSpeed = 6;
    param->minSpeed = 2;
    return detail::spawn(list, unit, param, detail::circle(3, 4));
}

inline ParticleEffect* spawnGatheringParticles(List& list, ICommandUnit& unit) {
    auto* param = new GatheringParticleParam;
    param->gatherPoint = {0, 6, 0};
    param->maxSpeed = 6;
    param->minSpeed = 3;
    param->randomPercent = 20;
    return detail::spawn(list, unit, param, detail::circle(10, 6));
}

inline ParticleEffect* spawnUnitJetParticles(List& list, ICommandUnit& unit) {
    auto* param = new UnitJetParticleParam;
    param->jetSpeed = 8;
    param->maxHeight = 12;
    param->followOrigin = false;
    return detail::spawn(list, unit, param, {{0, 6, 0}});
}

inline ParticleEffect* spawnSpiralParticles(List& list, ICommandUnit& unit) {
    auto* param = new SpiralParticleParam;
    param->spiralSpeed = 3;
    param->followOrigin = true;
    param->lifeDecay = -0.5f;
    param->setLifeRange(0.5f, 0);
    return detail::spawn(list, unit, param, detail::circle(8, 4));
}

inline ParticleEffect* spawnHitPerUpParticles(List& list, ICommandUnit& unit) {
    auto* param = new HitPerUpParticleParam;
    param->topHeight = 15;
    param->riseSpeed = 6;
    param->followOrigin = true;
    return detail::spawn(list, unit, param, detail::circle(4, 0));
}

inline ParticleEffect* spawnHitPerDownParticles(List& list, ICommandUnit& unit) {
    auto* param = new HitPerDownParticleParam;
    param->bottomHeight = 0;
    param->fallSpeed = 6;
    param->followOrigin = true;
    return detail::spawn(list, unit, param, detail::circle(4, 15));
}

inline RingEffect* spawnDefaultRing(List& list, ICommandUnit& unit) {
    return detail::addRing(list, unit, new BasicRingParameter);
}

inline RingEffect* spawnSpinningFadingRing(List& list, ICommandUnit& unit) {
    auto* parameter = new BasicRingParameter;
    parameter->spinSpeed = 90;
    parameter->fadeRate = 0.25f;
    parameter->heightOffset = 4;
    parameter->additive = true;
    return detail::addRing(list, unit, parameter);
}

inline RingEffect* spawnUpDownRing(List& list, ICommandUnit& unit) {
    auto* parameter = new UpDownRingParameter(12);
    parameter->travelSpeed = 6;
    parameter->heightOffset = 12;
    parameter->fadeRate = 1.f / 6;
    return detail::addRing(list, unit, parameter);
}

inline RingEffect* spawnSphereUpDownRing(List& list, ICommandUnit& unit) {
    auto* parameter = new SphereUpDownRingParameter;
    parameter->halfHeight = 6;
    parameter->travelSpeed = 6;
    parameter->fadeRate = 1.f / 6;
    return detail::addRing(list, unit, parameter);
}

inline SphereEffect* spawnPulsingFadingSphere(List& list, ICommandUnit& unit, bool secondPass) {
    SphereEffect* sphere = new SphereEffect(&unit, 0.6f, 0xFF60A0FF, secondPass, 2);
    sphere->pulse();
    sphere->startFadeOut(0.3f);
    list.add(sphere);
    return sphere;
}

}  // namespace statusshapes
