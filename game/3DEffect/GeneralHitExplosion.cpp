/*
 * Starts a smoke, a ring and a flash burst from three fixed rows, each filled into its own
 * parameter block through spawnHitBurstOnce. The work is over after one update.
 */
#include "game/3DEffect/GeneralHitExplosion.h"

#include "commonlib/maths/Geometry.h"

using QZCommonLib::normalizeSafe;
#include "game/3DEffect/HitBursts.h"

namespace {

// Smoke and flash use this instead of the impact direction, which steers only the ring.
const D3DXVECTOR3 kSlightlyDown(0, -0.1f, 0);

const HitBurstRow kSmoke = {24, 10, 6, 30, 15, 30, 15, 30, 30, 5, 6, 2, HitBurstRow::kSmoke, 1, 10, 5, 7.5f, 1500,
                            false, 1};
// Differs from kSmoke only in speed, 35 with a range of 21 against 10 with 6, and in tint, black
// instead of white.
const HitBurstRow kRing = {24, 35, 21, 30, 15, 30, 15, 30, 30, 5, 6, 2, HitBurstRow::kSmoke, 0, 10, 5, 7.5f, 1500,
                           false, 1};
const HitBurstRow kFlash = {3,  1, 0, 225, 25, 281.25f, 31.25f, 25, 12.5f, 1, 10, 1, HitBurstRow::kFireSheet, -1,
                            17.5f, 1, 7.5f, 500, false, 1};

}  // namespace

GeneralHitExplosion::GeneralHitExplosion(ICommandUnit*, const WeaponSpec*, const D3DXVECTOR3& position,
                                         const D3DXVECTOR3& direction)
    : position(position), direction(direction) {
    // The parameter hides the member of the same name, so this-> is needed to reach the copy.
    normalizeSafe(&this->direction);
    flashParams.setDefaults();
    smokeParams.setDefaults();
    ringParams.setDefaults();
}

void GeneralHitExplosion::draw() {
    if (timer >= duration) finished = true;
}

void GeneralHitExplosion::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    timer += dt;
    spawnHitBurstOnce(smokeSpawned, list, smokeParams, kSmoke, *magazine, position, kSlightlyDown,
                      Ignition::kAllAround);
    spawnHitBurstOnce(ringSpawned, list, ringParams, kRing, *magazine, position, direction, Ignition::kRing);
    spawnHitBurstOnce(flashSpawned, list, flashParams, kFlash, *magazine, position, kSlightlyDown,
                      Ignition::kAllAround);
    // The flags are set even when a picture was missing, so this holds after the first update.
    if (smokeSpawned && ringSpawned) finished = true;
}
