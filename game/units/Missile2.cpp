/*
 * Steps a missile whose age picks the phase and whose phase changes velocity, then moves it and
 * looks for a hit. velocity lasts from one update to the next; stepVelocity is the copy that moves
 * the missile and gives the explosions and the drawing their direction. update also grows the
 * flame's lengths and radii, which onSnapshot turns into ring vertices for drawTranslucent to
 * submit.
 */
#include "game/units/Missile2.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"
#include "commonlib/models/Material.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/MissileExplosions.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/battle/IGameInformation.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/units/BulletBursts.h"
#include "game/units/IBulletFactory.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>
#include <cmath>

using namespace QZCommonLib;

namespace {

// The flame's growth per second and its caps in the boost and in the cruise.
struct FlameGrowth {
    // One rate serves both length and radius. In the boost a 0.02 s step adds 2, which fills every
    // radius cap at once, while the lengths need several steps.
    float rate;
    std::array<float, Missile2::kCones> lengthCap, radiusCap;
};
constexpr FlameGrowth kBoostFlame = {100, {20, 22, 10}, {1, 1.3f, 1.5f}};
// The radius caps are below those of the boost, so the first cruise growth cuts a radius of 1 to
// 0.5 at once; the lengths go on from where the glide left them.
constexpr FlameGrowth kCruiseFlame = {10, {30, 32, 20}, {0.5f, 0.8f, 1}};

// Homing: the aim lift and the hold fractions by distance, the speed-up.
constexpr float kCloseRange = 150, kAimLift = 6, kEndOfHoming = 120, kPointBlank = 20;
constexpr float kFarHold = 0.7f, kNearHold = 0.8f, kAlignedCosine = 0.9f, kSpeedUp = 1.2f;

constexpr float kPuffInterval = 0.025f;
constexpr float kRimStep = 0.62831855f;  // a tenth of a turn

// The fan colours of each cone (centre, rim) and how a ring's radius
// follows its index j.
struct ConeLook {
    D3DCOLOR centre, rim;
};
constexpr ConeLook kConeLooks[Missile2::kCones] = {
    {D3DCOLOR_ARGB(255, 255, 255, 255), D3DCOLOR_ARGB(255, 255, 255, 255)},
    {D3DCOLOR_ARGB(127, 136, 204, 255), D3DCOLOR_ARGB(0, 68, 136, 255)},
    {D3DCOLOR_ARGB(22, 255, 255, 204), D3DCOLOR_ARGB(0, 255, 255, 204)},
};

// The radius formulas fit the ring counts of 10, 20 and 3. Cone 0 keeps r up to ring 3, widens to
// 1.2r at ring 4 and narrows to 0.2r at ring 9. Cone 1 swells from 2r to 3r at ring 10 and shrinks
// to 2.1r at ring 19. Cone 2 opens through 1.5r, 3r and 4.5r. More rings in cone 0 would bring its
// radius to zero and below.
float ringRadius(int32_t cone, int32_t j, float r) {
    const float fj = static_cast<float>(j);
    switch (cone) {
        case 0:
            return j <= 3 ? r : r * (2 - 0.2f * fj);
        case 1:
            return j < 10 ? r * (2 + 0.1f * fj) : r * (2 + 0.1f * (20 - fj));
        default:
            return r * 1.5f * (fj + 1);
    }
}

// The bursts: the launch fire and the cruise puffs (their speeds follow the
// launch), the splash's spray at the surface and its column below.
constexpr BulletBurst kBoostBurst = {.count = 50, .alphaMin = 127, .alphaRange = 10, .fadeMin = 127, .fadeRange = 10,
                                     .growMin = 50, .growRange = 20, .renderFlags = 10, .duration = 2};
constexpr BulletBurst kCruisePuff = {.count = 16, .alphaMin = 10, .alphaRange = 5, .fadeMin = 10, .fadeRange = 5,
                                     .startSize = 1, .growMin = 20, .growRange = 10, .renderFlags = 10, .duration = 2};
constexpr BulletBurst kSpray = {.count = 15, .speedMin = 1, .speedRange = 0, .alphaMin = 35, .alphaRange = 10,
                                .fadeMin = 35, .fadeRange = 7.5f, .startSize = 10.5f, .growMin = 15.5f,
                                .growRange = 5.25f, .renderFlags = 10, .duration = 6, .steadyGrowth = true,
                                .tinted = true, .tint = {0.9215687f, 0.9215687f, 0.9215687f, 1}, .smokeMaterial = true,
                                .spreadRadius = 500, .spinMin = 10, .spinRange = 5, .spinRateRange = 15};
constexpr BulletBurst kColumn = {.count = 500, .speedMin = 40, .speedRange = 24, .alphaMin = 125, .alphaRange = 31.25f,
                                 .fadeMin = 93.75f, .fadeRange = 23.4375f, .startSize = 0.3f, .growMin = 0.1f,
                                 .growRange = 0.1f, .renderFlags = 10, .duration = 6, .steadyGrowth = true,
                                 .tinted = true, .tint = {1, 1, 1, 1}, .smokeMaterial = true, .spinMin = 10,
                                 .spinRange = 5, .spinRateRange = 10, .gravity = true};

// Works on its own copy, so the caller's vector keeps its length, which for velocity is the speed.
D3DXVECTOR3 unit(D3DXVECTOR3 v) {
    normalizeSafe(&v);
    return v;
}

}  // namespace

Missile2::Missile2(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                   const D3DXVECTOR3& velocity, ICommandUnit* target, bool straight)
    : AbstractTrackableBullet(shooter, weapon, start, velocity, target),
      muzzlePoint(start),
      straight(straight),
      target(target) {
    columnSplash.setDefaults();
    spraySplash.setDefaults();
    exhaustPuff.setDefaults();
    rangeDrop.reset();
    // The parameter hides the member, hence this->. A velocity of (600, 0, 0) becomes (100, 50, 0)
    // with the lift, a speed of about 112.
    this->velocity = velocity * 0.16666667f;
    if (!straight) this->velocity.y += 50;
    // Taken after the lift, so the burst speeds and the homing's speed limit include it.
    launchVelocity = stepVelocity = this->velocity;
    // The rings are sized once, to 120, 240 and 36 vertices; buildCone writes in place and ring()
    // indexes without a check, so ringCounts must not change afterwards.
    for (int32_t c = 0; c < kCones; ++c)
        flameRings[c].assign(static_cast<size_t>(ringCounts[c]) * kRingVertices, BillboardVertex{});
    drawn.direction = unit(stepVelocity);
    setMapMarker(mapmarker::kMissile);
}

// ---------------------------------------------------------------- the logic

void Missile2::growFlame(float dt) {
    const FlameGrowth* growth = phase == 1 ? &kBoostFlame : phase == 3 ? &kCruiseFlame : nullptr;
    if (phase == 0) {
        flameLength.fill(0);
        flameRadius.fill(0);
    }
    if (growth == nullptr) return;
    for (int32_t c = 0; c < kCones; ++c) {
        flameLength[c] = std::min(flameLength[c] + growth->rate * dt, growth->lengthCap[c]);
        flameRadius[c] = std::min(flameRadius[c] + growth->rate * dt, growth->radiusCap[c]);
    }
}

void Missile2::burst(AutonomousObjectList& list, const D3DXVECTOR3& direction, bool cruise) {
    fillBulletBurst(exhaustPuff, cruise ? kCruisePuff : kBoostBurst, *magazine);
    // Out at the launch speed and up to three tenths faster.
    exhaustPuff.speedMin = D3DXVec3Length(&launchVelocity);
    // Set after the fill, so these are the speeds Ignition receives. The cast drops the fraction:
    // a launch speed of 112 gives a range of 33.
    exhaustPuff.speedRange = static_cast<int32_t>(0.3f * exhaustPuff.speedMin);
    list.add(new Ignition(exhaustPuff, position, direction, cruise ? Ignition::kNarrowConeBack : Ignition::kWideConeBack));
}

// Only x and z come from the missile; the heights are fixed against the surface at y = 0, however
// far the step went past it.
void Missile2::splash(AutonomousObjectList& list) {
    fillBulletBurst(spraySplash, kSpray, *magazine);
    list.add(new Ignition(spraySplash, D3DXVECTOR3(position.x, 0, position.z), D3DXVECTOR3(0, -0.1f, 0),
                          Ignition::kAllAround));
    fillBulletBurst(columnSplash, kColumn, *magazine);
    list.add(new Ignition(columnSplash, D3DXVECTOR3(position.x, -5, position.z), D3DXVECTOR3(0, -1, 0),
                          Ignition::kWideConeBack));
}

// Bends velocity toward the target and may raise its speed. Any early return leaves velocity as it
// is, so the missile flies on without steering.
void Missile2::home(float dt) {
    if (sideMode == 4 || target == nullptr || !target->isActive()) return;
    CardEffectObjectList* effects = target->getCardEffects();
    if (effects != nullptr && effects->isGuidanceJammed()) return;
    D3DXVECTOR3 a = target->position - previousPosition;
    const float dist = D3DXVec3Length(&a);
    // The distance was measured before the lift, so the lift does not shift the range tests below.
    if (dist < kCloseRange && !straight) a.y += kAimLift;
    a = unit(a);
    const D3DXVECTOR3 h = unit(velocity);
    // The absolute cosine is 1 for a target straight ahead and also for one straight behind; 0.9
    // is an angle of about 26 degrees.
    const float c = std::fabs(vec3Dot(h, a));
    if (c > kAlignedCosine && D3DXVec3Length(&velocity) < 2 * D3DXVec3Length(&launchVelocity))
        velocity += velocity * kSpeedUp * dt;
    // This update still steers; from the next one on, the test at the top ends the homing for
    // good.
    if (dist < kEndOfHoming && sideMode == 3) sideMode = 4;
    float k = c;
    // At distance 200 with c = 0.5, k rises to 0.7 here and to 0.8 on the next line, leaving about
    // a fifth of the turn. Within 20 units k stays at c.
    if (dist > kCloseRange && k < kFarHold) k = kFarHold;
    if (dist > kPointBlank && k < kNearHold) k = kNearHold;
    // From the full turn toward no turn by k: about (1 - k) of the off-angle
    // in one update. The arc of opposite vectors is a half turn, and k = 1
    // then blends it away entirely, so a target straight behind turns nothing.
    Quaternion arc, identity, turn;
    quaternionFromArc(&arc, h, a);
    // A zero angle means no rotation, whatever the axis.
    quaternionFromAxisAngle(&identity, 0, a);
    quaternionLerp(&turn, arc, identity, k);
    quaternionRotate(turn, &velocity, velocity);
}

// The caller decides the side of the surface: by the struck unit's height for a hit, by the
// missile's own for terrain.
void Missile2::explode(AutonomousObjectList& list, ICommandUnit* struck, bool aboveWater) {
    if (aboveWater)
        list.add(new HitMissileExplosion(shooter, struck, weapon, position, stepVelocity));
    else
        list.add(new GeneralHitExplosionInWater(shooter, struck, weapon, position, stepVelocity));
}

void Missile2::update(AutonomousObjectList& list, float dt) {
    age += dt;
    // At most one puff falls due per update and the excess time is not carried over: steps of 0.02
    // s give a puff every 0.04 s.
    if (age > lastPuffTime + kPuffInterval) {
        lastPuffTime = age;
        puffDue = true;
    }
    growFlame(dt);
    if (age < kGlideStart) {
        phase = 1;
        if (!boostDone && position.y >= 0) burst(list, velocity, false);
        // Set even when the missile is under water, so a missed launch burst is not made up later.
        // The cruise puffs below are dropped the same way.
        boostDone = true;
    } else if (age < kCruiseStart) {
        phase = 2;
        // The glide's starting heights and age are taken once; the fall below is measured from
        // them.
        if (!glideStarted) {
            glideStartY = position.y;
            glideStartPreviousY = previousPosition.y;
            glideStartAge = age;
            glideStarted = true;
        }
        // Loses a share of 2 * dt per update: 4 per cent at 0.02 s, so about 54 per cent of the
        // speed is left after 0.3 s.
        velocity -= 2 * velocity * dt;
    } else {
        phase = 3;
        if (puffDue && position.y >= 0) burst(list, stepVelocity, true);
        puffDue = false;
        home(dt);
    }
    // The height is worked out afresh from the glide's start, not accumulated, so the upward
    // velocity adds only the current step's rise. After 0.3 s the fall is 0.44. Both heights drop
    // by the same amount, which keeps their gap.
    if (phase == 2 && !straight) {
        const float t = age - glideStartAge;
        const float f = 4.9f * t * t;
        position.y = glideStartY - f;
        previousPosition.y = glideStartPreviousY - f;
    }
    stepVelocity = velocity;
    // finished does not cut the step short: the move and the hit tests below still run.
    if (rangeDrop.update(dt, stepVelocity, position, muzzlePoint, *weapon, shooter)) {
        finished = true;
        reportShot(kTimeout);
    }
    const float y0 = position.y;
    position += stepVelocity * dt;
    if (!crossedSurface && crossesWaterSurface(y0, position.y)) crossedSurface = true;
    // Units are tested before terrain, so a step that meets both counts as a hit on the unit.
    if (ICommandUnit* u = findHitTarget()) {
        if (factory != nullptr) factory->playHitSound(position);
        applyDamage(u, power, false);
        // The 12 units of margin give a unit at -10 the ordinary explosion and one at -13 the
        // underwater one.
        explode(list, u, u->position.y + 12 >= 0);
        reportHit(u);
        finished = true;
    } else if (hitTerrain()) {
        spawnGroundImpact(list, stepVelocity);
        explode(list, nullptr, position.y >= 0);
        reportShot(kTerrainHit);
        finished = true;
    }
    // Comes after the hit tests, so a missile that ends in the step that crosses the surface still
    // splashes. Clearing the flag readies it for the next crossing.
    if (crossedSurface) {
        splash(list);
        crossedSurface = false;
    }
    previousPosition = position;
}

// ---------------------------------------------------------------- the drawing

void Missile2::buildCone(int32_t cone, const D3DXVECTOR3& back, const D3DXVECTOR3& at) {
    Quaternion q;
    // Turns the +y axis onto back, so circles laid out in the xz plane stand across the flight
    // direction.
    quaternionFromArc(&q, D3DXVECTOR3(0, 1, 0), back);
    const int32_t n = ringCounts[cone];
    const float length = flameLength[cone];
    for (int32_t j = 0; j < n; ++j) {
        BillboardVertex* fan = &flameRings[cone][static_cast<size_t>(j) * kRingVertices];
        const float r = ringRadius(cone, j, flameRadius[cone]);
        // The flicker: the main thread's own sequence, drawn once per ring.
        const float t = static_cast<float>(effectRand() % 10) * 0.02f;
        fan[0] = {at.x, at.y, at.z, kConeLooks[cone].centre, 0.5f, 0};
        const D3DXVECTOR3 ringCentre = at + back * (static_cast<float>(j + 1) * length / static_cast<float>(n) * 0.95f);
        for (int32_t m = 1; m < kRingVertices; ++m) {
            // m runs from 1 to 11 in tenths of a turn, so the last point falls on the first and
            // closes the fan.
            const float angle = kRimStep * static_cast<float>(m);
            D3DXVECTOR3 rim;
            quaternionRotate(q, &rim, D3DXVECTOR3(std::sin(angle) * r, 0, std::cos(angle) * r));
            // The flicker shifts the whole rim along the diagonal, by at most 0.18 per axis, while
            // the centre stays on the missile.
            const D3DXVECTOR3 p = ringCentre + rim + D3DXVECTOR3(t, t, t);
            fan[m] = {p.x, p.y, p.z, kConeLooks[cone].rim, j % 2 == 0 ? 1.f : 0.f, 1};
        }
    }
}

void Missile2::onSnapshot() {
    AbstractBullet::onSnapshot();
    const D3DXVECTOR3 back = -unit(stepVelocity);
    for (int32_t c = 0; c < kCones; ++c) buildCone(c, back, position);
    drawn = {phase, unit(stepVelocity)};
}

void Missile2::extra() { setMapMarker(mapmarker::kMissile); }

void Missile2::drawTranslucent() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    Material* flame = magazine->beamTextures.at(0);
    if (drawn.phase == 3 && flame != nullptr) {
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        framework->pushMatrix();
        // The ring vertices are already in world space, so no model transform may be left on the
        // stack.
        framework->loadIdentity();
        framework->applyWorldMatrix();
        flame->apply(D3DTOP_MODULATE2X);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        // Additive blending with depth writes off lets the overlapping fans brighten each other in
        // any order.
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        device->SetFVF(kBillboardFvf);
        // A fan of 12 vertices makes 10 triangles, hence kRingVertices - 2.
        for (int32_t c = 0; c < kCones; ++c)
            for (int32_t j = 0; j < ringCounts[c]; ++j)
                device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, kRingVertices - 2, ring(c, j), sizeof(BillboardVertex));
        framework->popMatrix();
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
    }
    Object3D* body = magazine->missileModel.get();
    if (body == nullptr) return;
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    // The flame pass switched depth writes off; the solid body needs them on.
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    framework->pushMatrix();
    framework->loadIdentity();
    framework->translateBy(drawnPosition);
    // The model's +z axis onto the flight direction (a half turn when it
    // flies along -z).
    framework->multMatrix(facingRotation(D3DXVECTOR3(0, 0, 1), drawn.direction));
    body->drawAtFrame(0);
    framework->popMatrix();
}
