/*
 * Runs the two missile blasts on one base that holds the clock, the ribbons and the burst
 * settings. Each update first calls advance, then starts its bursts behind spawned flags and ends
 * the blast when the timer reaches duration. The snapshot bends trails_ to the timer and the
 * alpha, and the translucent draw uses the result. The constant rows give each burst its shape.
 */
#include "game/3DEffect/MissileExplosions.h"

#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/HitBursts.h"
#include "game/3DEffect/PowderMagazine.h"

using namespace QZCommonLib;

namespace {

const D3DXVECTOR3 kSlightlyDown(0, -0.1f, 0);
constexpr float kRibbonFade = 1.65f;
constexpr float kDeepest = -20;  // the lowest shallow height

// The rows are filled by position, so the values must keep the field order of HitBurstRow.
const HitBurstRow kMissileSmoke = {24, 13.125f, 7, 100, 25, 55, 18.75f, 22.5f, 22.5f, 11.25f, 6, 6,
                                   HitBurstRow::kSmoke, 1, 10, 5, 15, 1000, false, 1};
const HitBurstRow kMissileRing = {24, 26.25f, 15, 50, 25, 27.5f, 18.75f, 22.5f, 22.5f, 11.25f, 6, 4,
                                  HitBurstRow::kSmoke, 0, 10, 5, 7.5f, 1000, false, 1};
const HitBurstRow kMissileColumn = {36, 125, 75, 40, 25, 40, 25, 25, 50, 6, 6, 3, HitBurstRow::kSmoke, 128 / 255.f,
                                    30, 10, 40, 500, false, 1};
const HitBurstRow kMissileFlash = {2, 1, 0, 225, 25, 225, 25, 25, 12.5f, 1, 10, 1, HitBurstRow::kFireSheet, -1,
                                   17.5f, 1, 7.5f, 0, false, 1};

const HitBurstRow kWaterSpray = {20, 60, 36, 200, 50, 70, 37.5f, 0.3f, 0.1f, 0.1f, 10, 6, HitBurstRow::kSmoke, 1,
                                 10, 5, 10, 500, true, 1};
const HitBurstRow kWaterSmoke = {60, 13.125f, 7, 15, 25, 12.75f, 18.75f, 15.5f, 15.5f, 7.25f, 10, 6,
                                 HitBurstRow::kSmoke, 235 / 255.f, 10, 5, 15, 1000, false, 1};
const HitBurstRow kWaterRing = {24, 26.25f, 15, 50, 25, 27.5f, 18.75f, 22.5f, 22.5f, 11.25f, 6, 4,
                                HitBurstRow::kSmoke, 128 / 255.f, 10, 5, 7.5f, 1000, false, 0};
const HitBurstRow kWaterColumn = {36, 125, 75, 40, 25, 40, 25, 25, 50, 6, 6, 3, HitBurstRow::kSmoke, 128 / 255.f,
                                  30, 10, 40, 500, false, 0};
// Drawn in the main pass when the hit is deep (translucent 0 then).
const HitBurstRow kWaterFlash = {2, 1, 0, 225, 25, 225, 25, 15, 22.5f, 1, 10, 1, HitBurstRow::kFireSheet, -1,
                                 17.5f, 1, 7.5f, 0, false, 1};

}  // namespace

// ---------------------------------------------------------------- both

MissileBlast::MissileBlast(ICommandUnit* shooter, ICommandUnit* target, const D3DXVECTOR3& position,
                           const D3DXVECTOR3& direction, bool ribbonsShown)
    : position(position), direction(direction), ribbonsShown(ribbonsShown), target(target), shooter(shooter) {
    // The parameter hides the member, so this-> is needed to make the stored direction unit
    // length.
    normalizeSafe(&this->direction);
    for (IgnitionParam* block : {&flashParams, &smokeParams, &ringParams, &columnParams}) block->setDefaults();
}

void MissileBlast::advance(float dt) {
    timer += dt;
    // Each step keeps 1 - 1.65 x dt of the alpha: steps of 0.1 take it from 1 to 0.835 and then to
    // about 0.697. Setting finished is left to the subclasses, which test the timer after this
    // call.
    ribbonAlpha -= dt * ribbonAlpha * kRibbonFade;
}

void MissileBlast::onSnapshot() {
    if (ribbonsShown) bendRibbonTrails(trails_, timer, ribbonAlpha);
}

void MissileBlast::drawTranslucent() {
    if (ribbonsShown) drawRibbonTrails(trails_, magazine->smokeTextures.at(2));
}

// ---------------------------------------------------------------- above water

HitMissileExplosion::HitMissileExplosion(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec*,
                                         const D3DXVECTOR3& position, const D3DXVECTOR3& direction)
    : MissileBlast(shooter, target, position, direction, true), centre(position + D3DXVECTOR3(0, 5, 0)) {
    // The ribbons and the smoke share this raised centre, while the ring and the flash start at
    // the impact position.
    trails_ = makeDebrisTrails(centre);
}

void HitMissileExplosion::update(AutonomousObjectList& list, float dt) {
    advance(dt);
    // The flags outlive the call, so the bursts start in the first update and not again in later
    // ones.
    spawnHitBurstOnce(smokeSpawned, list, smokeParams, kMissileSmoke, *magazine, centre, kSlightlyDown,
                      Ignition::kAllAround);
    spawnHitBurstOnce(ringSpawned, list, ringParams, kMissileRing, *magazine, position, direction, Ignition::kRing);
    const ColumnStart column = missileColumnStart(target, position, direction);
    spawnHitBurstOnce(columnSpawned, list, columnParams, kMissileColumn, *magazine, column.origin, column.direction,
                      Ignition::kRing);
    spawnHitBurstOnce(flashSpawned, list, flashParams, kMissileFlash, *magazine, position, kSlightlyDown,
                      Ignition::kAllAround);
    if (timer >= duration) finished = true;
}

void HitMissileExplosion::onSnapshot() {
    MissileBlast::onSnapshot();
    // The alpha shrinks by a fraction of itself, so within the blast's life it gets to 0 or below
    // only through a step of about 0.61 s or more; with shorter steps the timer ends the blast.
    if (ribbonAlpha <= 0) finished = true;
}

// ---------------------------------------------------------------- in water

GeneralHitExplosionInWater::GeneralHitExplosionInWater(ICommandUnit* shooter, ICommandUnit* target,
                                                       const WeaponSpec*, const D3DXVECTOR3& position,
                                                       const D3DXVECTOR3& direction)
    : MissileBlast(shooter, target, position, direction, position.y >= kDeepest), shallow(position.y >= kDeepest) {
    // The base constructor sets up only its own four blocks, so the spray's defaults are set here.
    sprayParams.setDefaults();
    // Trails are made for a deep hit too, but ribbonsShown is false there, so they are neither
    // bent nor drawn.
    trails_ = makeWaterTrails(position);
}

void GeneralHitExplosionInWater::update(AutonomousObjectList& list, float dt) {
    advance(dt);
    // The flag is tested here because the loop starts many bursts from one block and spawnHitBurst
    // takes no flag.
    if (shallow && !spraySpawned) {
        // From one of points 2 to 5 of every second trail, where it stands
        // now: worked out from the trail's fixed arc, so the logic thread
        // reads nothing the snapshot writes.
        for (size_t i = 0; i < trails_.size(); i += 2) {
            // A draw of 7 leaves 3 and picks point 2; a draw of 8 leaves 0 and picks point 5.
            const int k = 5 - effectRandom().next() % 4;
            spawnHitBurst(list, sprayParams, kWaterSpray, *magazine, trails_[i].pointAt(k, timer),
                          D3DXVECTOR3(0, -1, 0), Ignition::kWideConeBack);
        }
        spraySpawned = true;
    }
    if (shallow) {
        // The smoke keeps the x and z of the impact but starts at height 0, whatever the height of
        // the hit.
        spawnHitBurstOnce(smokeSpawned, list, smokeParams, kWaterSmoke, *magazine,
                          D3DXVECTOR3(position.x, 0, position.z), kSlightlyDown, Ignition::kAllAround);
    } else {
        spawnHitBurstOnce(ringSpawned, list, ringParams, kWaterRing, *magazine, position, direction, Ignition::kRing);
        const ColumnStart column = missileColumnStart(target, position, direction);
        spawnHitBurstOnce(columnSpawned, list, columnParams, kWaterColumn, *magazine, column.origin,
                          column.direction, Ignition::kRing);
    }
    // A copy, because the shared row is const and a deep hit has to change translucent.
    HitBurstRow flash = kWaterFlash;
    if (!shallow) flash.translucent = 0;
    spawnHitBurstOnce(flashSpawned, list, flashParams, flash, *magazine, position, kSlightlyDown, Ignition::kAllAround);
    if (timer >= duration) finished = true;
}
