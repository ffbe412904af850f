/*
 * Builds the particle effects behind the status visuals and adjusts them when the magnitude
 * changes. A constructor runs build, which picks starting points, fills a parameter object and
 * keeps a particle effect on it, and then handOver passes the kept effects to the list. resize
 * does not rebuild anything: it changes the share of particles shown and, for some kinds, the
 * speed or life range on the live effects. Those ranges use the same formulas as build, so the two
 * must be changed together.
 */
#include "game/3DEffect/UnitEffectParticles.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/ParticleEffect.h"
#include "game/3DEffect/ParticleParamKinds.h"
#include "game/3DEffect/PowderMagazine.h"

#include <cmath>

namespace {

PowderMagazine& store() { return *PowderMagazine::getInstance(); }

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.f;

// count points in a cube round the unit: each coordinate a sign (+1 for an
// even draw) then (rand() % 1000) x 0.001 x k.
std::vector<D3DXVECTOR3> cubeCloud(int count, float k) {
    std::vector<D3DXVECTOR3> points;
    for (int i = 0; i < count; ++i) {
        D3DXVECTOR3 p;
        for (float* axis : {&p.x, &p.y, &p.z}) {
            // Two draws per coordinate, the sign first, so a point uses six. The size runs from 0
            // to 0.999 k: with k = 4, an odd draw and then 250 give -1. As the cloud is a cube,
            // its corners lie up to about 1.73 k from the middle.
            const float sign = effectRand() % 2 == 0 ? 1.f : -1.f;
            *axis = sign * static_cast<float>(effectRand() % 1000) * 0.001f * k;
        }
        points.push_back(p);
    }
    return points;
}

// Twelve points on a level circle: start turned about the vertical axis by
// 30 i degrees, normalised and scaled to radius.
std::vector<D3DXVECTOR3> levelCircle(const D3DXVECTOR3& start, float radius) {
    std::vector<D3DXVECTOR3> points;
    for (int i = 0; i < 12; ++i) {
        D3DXMATRIX turn;
        // Twelve steps of 30 degrees close the circle without repeating a point. Start (0, 0, 1)
        // with radius 5 gives (0, 0, 5) at i = 0 and (5, 0, 0) at i = 3. The start must not be
        // vertical, or all twelve points would coincide.
        D3DXMatrixRotationY(&turn, 30.f * static_cast<float>(i) * kRadiansPerDegree);
        D3DXVECTOR3 p;
        D3DXVec3TransformNormal(&p, &start, &turn);
        QZCommonLib::normalizeSafe(&p);
        points.push_back(p * radius);
    }
    return points;
}

// The speeds of the two jets of speed up (j = 0 inner, 1 outer) at size a.
struct JetSpeeds {
    // max comes first, and the brace lists in jetSpeeds rely on that order.
    float max, min;
};
JetSpeeds jetSpeeds(int j, float a) {
    // At a = 50 the inner jet gets 5.6 to 9.8 and the outer 4.1 to 6.8. The maximum grows three
    // times as fast as the minimum, so a larger size also widens the range.
    return j == 0 ? JetSpeeds{8.6f + 0.024f * a, 5.2f + 0.008f * a} : JetSpeeds{5.6f + 0.024f * a, 3.7f + 0.008f * a};
}

}  // namespace

// ------------------------------------------------------------ shared

void AbstractParticleUnitEffect::keepParticles(BasicParticleParam* param, const std::vector<D3DXVECTOR3>& points,
                                               float percent) {
    keep(new ParticleEffect(param, points, percent));
}

void AbstractParticleUnitEffect::fadeOut() {
    eachParticleEffect([](ParticleEffect& effect) { effect.stop(); });
    finish();
}

void AbstractParticleUnitEffect::resize(float m) {
    magnitude = m;
    // Magnitudes 50 and -50 both show 60 % of the particles.
    eachParticleEffect([m](ParticleEffect& effect) { effect.setMagnitude(magnitudePercent(m, 0.2f)); });
}

// ------------------------------------------------------------ spark clouds

void AbstractSparkCloudEffect::buildCloud(float m, float spreadDivisor, const Pictures& pictures) {
    const float a = magnitudeSize(m);
    // 25 points at 10 particles make 250, of which 100 show at magnitude 0 and all at 100.
    const std::vector<D3DXVECTOR3> points = cubeCloud(25, unitRadius() / spreadDivisor);
    auto* p = new DiffuseParticleParam;
    p->unit = unit;
    p->perPoint = 10;
    p->jitter = {1, 1, 1};
    p->heightOffset = 9;
    p->additive = true;
    // A size of 50 gives speeds from 10.5 to 13; both ends shift by the same amount, so the range
    // stays 2.5 wide.
    p->minSpeed = 8.5f + 0.04f * a;
    p->maxSpeed = 11 + 0.04f * a;
    p->centre = {0, 0, 0};
    p->lifeDecay = 2;
    p->setLifeRange(0.8f, 0.6f);
    p->minSize = 3;
    p->maxSize = 4.5f;
    for (const auto& [picture, percent] : pictures) p->pickEntries.push_back({picture, percent});
    keepParticles(p, points, magnitudePercent(m, 0.4f));
}

// Replaces the inherited version because the cloud's share starts at 40 %, not 20 %, and its
// speeds follow the size. The starting points keep the spread they were built with.
void AbstractSparkCloudEffect::resize(float m) {
    const float a = magnitudeSize(m);
    magnitude = m;
    eachParticleEffect([&](ParticleEffect& effect) {
        effect.setMagnitude(magnitudePercent(m, 0.4f));
        effect.param().setSpeedRange(11 + 0.04f * a, 8.5f + 0.04f * a);
    });
}

UnitEffect_AttackUp::UnitEffect_AttackUp(ICommandUnit* owner, QZCommonLib::AutonomousObjectList& list, float m)
    : AbstractSparkCloudEffect(owner, m) {
    // A virtual call in a constructor reaches only the class being constructed, so the concrete
    // class has to call build itself; a base constructor could not. It comes before handOver,
    // which needs the effects to exist.
    build(m);
    handOver(list);
}

void UnitEffect_AttackUp::build(float m) {
    const EffectTextureSet& set = store().attackTextures;
    // The picture shares add up to 100. The divisor 3 gives a unit of radius 12 a cube reaching 4
    // from its middle, where the indomitable spirit's divisor 2 gives 6.
    buildCloud(m, 3, {{set.at(1), 50}, {set.at(2), 45}, {set.at(3), 5}});
}

UnitEffect_IndomitableSpilit::UnitEffect_IndomitableSpilit(ICommandUnit* owner,
                                                           QZCommonLib::AutonomousObjectList& list, float m)
    : AbstractSparkCloudEffect(owner, m) {
    build(m);
    handOver(list);
}

void UnitEffect_IndomitableSpilit::build(float m) {
    const EffectTextureSet& set = store().itemSet(4);
    buildCloud(m, 2, {{set.at(0), 30}, {set.at(1), 40}, {set.at(2), 30}});
}

// ------------------------------------------------------------ speed up

UnitEffect_SpeedUp::UnitEffect_SpeedUp(ICommandUnit* owner, QZCommonLib::AutonomousObjectList& list, float m)
    : AbstractParticleUnitEffect(owner, m) {
    build(m);
    handOver(list);
}

void UnitEffect_SpeedUp::build(float m) {
    const float a = magnitudeSize(m);
    // j = 0 is the inner jet: 10 points, small additive particles, a faster jet and a greater
    // height. j = 1 is the outer one: 15 points, larger particles drawn without adding light.
    for (int j = 0; j < 2; ++j) {
        const std::vector<D3DXVECTOR3> points = cubeCloud(j == 0 ? 10 : 15, unitRadius() / 3);
        auto* p = new UnitJetParticleParam;
        p->unit = unit;
        p->perPoint = 10;
        p->jitter = {1, 1, 1};
        p->heightOffset = 2;
        p->additive = j == 0;
        const JetSpeeds speeds = jetSpeeds(j, a);
        p->minSpeed = speeds.min;
        p->maxSpeed = speeds.max;
        p->lifeDecay = 1;
        p->setLifeRange(1.0f, 0.8f);
        p->centre = {0, -10, 0};
        p->pickEntries = {{store().moveTextures.at(static_cast<size_t>(j)), 100}};
        p->minSize = j == 0 ? 2.f : 4.f;
        p->maxSize = j == 0 ? 2.5f : 8.f;
        p->jetSpeed = j == 0 ? 16.f : 12.f;
        p->maxHeight = j == 0 ? 5.f : 3.5f;
        // The inner jet must be kept first, since resize finds the jets by this order.
        keepParticles(p, points, magnitudePercent(m, 0.2f));
    }
}

void UnitEffect_SpeedUp::resize(float m) {
    const float a = magnitudeSize(m);
    magnitude = m;
    // Goes by index and not through eachParticleEffect, because the speeds depend on which jet it
    // is. A jet that particles does not return is skipped.
    for (int j = 0; j < 2; ++j)
        if (ParticleEffect* effect = particles(static_cast<size_t>(j))) {
            effect->setMagnitude(magnitudePercent(m, 0.2f));
            const JetSpeeds speeds = jetSpeeds(j, a);
            effect->param().setSpeedRange(speeds.max, speeds.min);
        }
}

// ------------------------------------------------------------ speed down

UnitEffect_SpeedDown::UnitEffect_SpeedDown(ICommandUnit* owner, QZCommonLib::AutonomousObjectList& list, float m)
    : AbstractParticleUnitEffect(owner, m) {
    build(m);
    handOver(list);
}

void UnitEffect_SpeedDown::build(float m) {
    const float a = magnitudeSize(m);
    auto* p = new SpiralParticleParam;
    p->unit = unit;
    p->perPoint = 10;
    p->jitter = {4, 1, 4};
    p->heightOffset = 3;
    p->additive = false;
    p->lifeDecay = -0.001f;
    // The upper end comes first. A size of 50 gives 0.24 to 0.36 and a size of 100 gives 0.4 to
    // 0.6, so a stronger effect has longer-lived puffs.
    p->setLifeRange(0.12f + 0.0048f * a, 0.08f + 0.0032f * a);
    const EffectTextureSet& set = store().moveTextures;
    p->pickEntries = {{set.at(2), 30}, {set.at(3), 70}};
    p->colour[0] = p->colour[1] = p->colour[2] = 240.f / 255.f;
    p->colour[3] = 1;
    p->minSize = 6;
    p->maxSize = 12;
    p->spiralSpeed = 1;
    p->followOrigin = true;
    p->spreadTime = 0.1f;
    // Twelve points at 10 particles make 120. The start is normalised first, so the first point is
    // about (7.07, 0.007, 7.07).
    keepParticles(p, levelCircle({1, 0.001f, 1}, 10), magnitudePercent(m, 0.2f));
}

void UnitEffect_SpeedDown::resize(float m) {
    const float a = magnitudeSize(m);
    // The inherited step stores the magnitude and sets the share shown; only the life range is
    // left to add, as the spiral speed does not depend on magnitude.
    AbstractParticleUnitEffect::resize(m);
    eachParticleEffect(
        [a](ParticleEffect& effect) { effect.param().setLifeRange(0.12f + 0.0048f * a, 0.08f + 0.0032f * a); });
}

// ------------------------------------------------------------ accuracy up and down

UnitEffect_HitPerUp::UnitEffect_HitPerUp(ICommandUnit* owner, QZCommonLib::AutonomousObjectList& list, float m)
    : AbstractParticleUnitEffect(owner, m) {
    build(m);
    handOver(list);
}

void UnitEffect_HitPerUp::build(float m) {
    auto* p = new HitPerUpParticleParam;
    p->unit = unit;
    p->perPoint = 5;
    p->jitter = {0.01f, 0.01f, 0.01f};
    p->heightOffset = 0;
    p->additive = true;
    p->setLifeRange(1.0f, 0.8f);
    const EffectTextureSet& set = store().hitTextures;
    p->pickEntries = {{set.at(0), 80}, {set.at(1), 20}};
    p->minSize = 1;
    p->maxSize = 2.5f;
    p->followOrigin = true;
    p->riseSpeed = 10;
    p->turnRate = 180;
    p->topHeight = 20;
    // The climb divided by the rise speed: 20 is topHeight and 0.1 is 1 / riseSpeed, so changing
    // either field means changing this line. With offset 0 it gives 2, and the decay below becomes
    // 0.5.
    p->spreadTime = std::fabs(20 - p->heightOffset) * 0.1f;
    p->lifeDecay = 1 / p->spreadTime;
    // Neither speed nor life depends on the magnitude here, so the inherited resize is enough.
    keepParticles(p, levelCircle({1, 0.001f, 1}, 6.5f), magnitudePercent(m, 0.2f));
}

UnitEffect_HitPerDown::UnitEffect_HitPerDown(ICommandUnit* owner, QZCommonLib::AutonomousObjectList& list, float m)
    : AbstractParticleUnitEffect(owner, m) {
    build(m);
    handOver(list);
}

void UnitEffect_HitPerDown::build(float m) {
    auto* p = new HitPerDownParticleParam;
    p->unit = unit;
    p->perPoint = 10;
    // No jitter, so the particles start exactly on the ring's points.
    p->jitter = {0, 0, 0};
    p->heightOffset = 20;
    p->additive = true;
    p->setLifeRange(0.8f, 0.5f);
    const EffectTextureSet& set = store().hitTextures;
    p->pickEntries = {{set.at(0), 80}, {set.at(1), 20}};
    p->minSize = 2.5f;
    p->maxSize = 2.6f;
    p->followOrigin = true;
    p->fallSpeed = 5;
    p->turnRate = 45;
    p->bottomHeight = 0;
    p->spreadTime = 0;
    // The drop from heightOffset to 0 at fallSpeed 5, with 0.2 as 1 / 5: 20 x 0.2 = 4 gives a
    // decay of 0.25. heightOffset must be set before this line and must not be 0, or the division
    // has no finite result.
    p->lifeDecay = 1 / (std::fabs(p->heightOffset) * 0.2f);
    keepParticles(p, levelCircle({0, 0, 1}, 5), magnitudePercent(m, 0.2f));
}
