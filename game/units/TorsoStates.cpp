/*
 * Takes a unit's torso from rest to the moment it engages a target. Bootup waits for a target that
 * may be attacked; search then changes magazines, waits out the reload and turns until the range
 * fits, and hands over to aiming or to the melee wait. The states hold no data, so progress lives
 * in the pimpl, the unit and its weapon record.
 */
#include "game/units/TorsoStates.h"

#include "commonlib/maths/Geometry.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardPropertyKey.h"
#include "game/units/ActionCommand_pimpl.h"
#include "game/units/CommandUnit.h"
#include "game/units/MeleeTorsoStates.h"
#include "game/units/TargetBearing.h"
#include "game/units/TorsoCodes.h"
#include "game/units/TorsoShootingStates.h"

#include <cp932.h>

#include <cmath>
#include <numbers>
#include <string>

namespace torsoStates {
TorsoBootupState bootup;
TorsoSearchState search;
}  // namespace torsoStates

namespace {

// Changes state object and torso code together; setting one without the other would leave them
// disagreeing.
void enter(ActionCommand_pimpl& pimpl, CommandUnit& unit, IActionTorsoState& state, int32_t code) {
    pimpl.setTorsoState(&state);
    unit.torsoCode = code;
}

float distanceBetween(const ICommandUnit& a, const ICommandUnit& b) {
    const D3DXVECTOR3 d = b.position - a.position;
    return D3DXVec3Length(&d);
}

}  // namespace

bool attacksForbidden(CommandUnit& unit) {
    CardEffectObjectList* effects = unit.getCardEffects();
    return effects != nullptr && effects->isAttackBanned();
}

void turnTorsoToward(CommandUnit& unit, ICommandUnit& other, float dt) {
    D3DXVECTOR3 n(other.position.x - unit.position.x, 0, other.position.z - unit.position.z);
    if (D3DXVec3Length(&n) < 0.0001f) return;
    QZCommonLib::normalizeSafe(&n);
    const float a = arcHalfAngle(facingOf(unit.heading + unit.getTorsoYaw()), n);
    // The step shrinks with the remaining bearing, so the torso slows as it closes in: rate 2,
    // half-angle 0.3 and dt 0.1 add 0.06.
    unit.setTorsoYaw(unit.getTorsoYaw() + unit.getTorsoTurnRate() * a * dt);
}

bool weaponRangeBand(CommandUnit& unit, float distance) {
    const WeaponState* weapon = unit.currentWeaponRecord();
    if (weapon == nullptr || !weapon->present) return false;
    const int32_t group = weapon->spec.cardGroup;
    CardEffectObjectList* effects = unit.getCardEffects();
    const float longer = effects != nullptr ? effects->sumParameter(kCcMaxRange + group, 1) : 0;
    const float shorter = effects != nullptr ? effects->sumParameter(kCcMinRange + group, 1) : 0;
    // Both ends are exclusive. With a maximum of 50 and a bonus of 10, 59.9 is in range and 60 is
    // not.
    return distance < longer + weapon->spec.maxRange && distance > shorter + weapon->spec.minRange;
}

void TorsoBootupState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    if (unit.getBestTarget() != nullptr && !attacksForbidden(unit)) {
        enter(pimpl, unit, torsoStates::search, 2);
        return;
    }
    // The torso swings back to the front by the shorter way.
    const float a = normaliseAngle(unit.getTorsoYaw());
    // The step is a quarter of the angle per second: at dt 0.1, 2 rad becomes 1.95, while 4 rad,
    // past half a turn, becomes 4.1.
    unit.setTorsoYaw(a <= std::numbers::pi_v<float> ? a - 0.25f * a * dt : a + 0.25f * a * dt);
}

void TorsoSearchState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    ICommandUnit* target = unit.getBestTarget();
    if (target == nullptr || attacksForbidden(unit)) return;
    WeaponState* weapon = unit.currentWeaponRecord();
    if (weapon != nullptr && weapon->present) {
        // An empty magazine is dealt with before the timer is looked at, and this tick neither
        // turns nor engages.
        if (weapon->roundsInMagazine <= 0) {
            weapon->changeMagazine();
            return;
        }
        if (weapon->reloadTimer > 0) {
            turnTorsoToward(unit, *target, dt);
            return;
        }
        // This distance includes height, although the turning works in the horizontal plane alone.
        if (weaponRangeBand(unit, distanceBetween(unit, *target))) {
            // Engaged: the route requests lead to this target.
            pimpl.cardTarget = pimpl.engagedTarget = target;
            pimpl.aimProgress = 0;
            if (weapon->spec.cardGroup == 1) {
                enter(pimpl, unit, torsoStates::attackWait, torsoCodes::attackWait);
            } else {
                pimpl.beginAim();
                unit.playAimMotion();
                enter(pimpl, unit, torsoStates::aiming, torsoCodes::aiming);
            }
            return;
        }
    }
    turnTorsoToward(unit, *target, dt);
}
