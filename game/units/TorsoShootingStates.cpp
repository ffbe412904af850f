/*
 * Runs the ranged attack of a unit's torso as a chain of states. Aiming builds up progress until
 * the aim time is reached, firing launches the shots in a single call, and one of two waiting
 * states then lets the hold time pass before the next shot or a fresh start. Progress, timers and
 * targets live in the pimpl and the unit, so the state objects can be shared between units. A
 * state hands over by replacing the state pointer, and the new state first runs on the next call.
 */
#include "game/units/TorsoShootingStates.h"

#include "commonlib/base/Random.h"
#include "commonlib/maths/Geometry.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardPropertyKey.h"
#include "game/units/AbstractBullet.h"
#include "game/units/ActionCommand_pimpl.h"
#include "game/units/BulletLaunch.h"
#include "game/units/CommandUnit.h"
#include "game/units/IBulletFactory.h"
#include "game/units/MeleeTorsoStates.h"
#include "game/units/ShotHitChance.h"
#include "game/units/TorsoCodes.h"
#include "game/units/TorsoStates.h"
#include "game/units/WeaponState.h"

#include <cp932.h>

#include <d3dx9math.h>

#include <iostream>
#include <mutex>
#include <set>
#include <string>

namespace torsoStates {
// Single shared instances: the state pointers refer to these, so per-unit data must not be kept in
// them.
TorsoAimingState aiming;
TorsoFiringState firing;
TorsoFireAfterHoldState fireAfterHold;
TorsoFireAfterReloading fireAfterReloading;
}  // namespace torsoStates

namespace {

using QZCommonLib::distanceBetween;

// Pointer and code are set together because readers of torsoCode see only the code; changing one
// alone would make them disagree.
void enter(ActionCommand_pimpl& pimpl, CommandUnit& unit, IActionTorsoState& state, int32_t code) {
    pimpl.setTorsoState(&state);
    unit.torsoCode = code;
}

// The legs walk again and the weapon is chosen anew by distance.
void releaseLegsAndWeapon(ActionCommand_pimpl& pimpl) {
    pimpl.holdLegsForFire = false;
    pimpl.weaponChoiceFree = true;
}

// Gives 0 without a usable weapon, so an unarmed unit never matches the melee group 1.
int32_t cardGroupOf(const WeaponState* weapon) { return weapon != nullptr && weapon->present ? weapon->spec.cardGroup : 0; }

// The card effects' sum of the key, with the unit's own cards.
float sumWithCards(CommandUnit& unit, int key) {
    CardEffectObjectList* effects = unit.getCardEffects();
    return effects != nullptr ? effects->sumParameter(key, 1) : 0;
}

bool inRangeBand(CommandUnit& unit, ICommandUnit& other) {
    return weaponRangeBand(unit, distanceBetween(unit.position, other.position));
}

void aimAt(ActionCommand_pimpl& pimpl, CommandUnit& unit, float remaining, float fraction, float dt) {
    // Without an engaged target the torso keeps its present aim.
    if (pimpl.engagedTarget != nullptr) unit.solveAim(pimpl.bearing, *pimpl.engagedTarget, remaining, fraction, dt);
}

// A ranged weapon without fire points fires nothing; it is reported once per
// weapon name, the first time it tries.
void reportNoFirePoint(const WeaponSpec& weapon) {
    // The set outlives the call and is shared by all units, so the lock covers both the lookup and
    // the insertion.
    static std::mutex lock;
    static std::set<std::string> reported;
    const std::string name = weapon.name != nullptr ? weapon.name : "";
    std::lock_guard<std::mutex> guard(lock);
    if (!reported.insert(name).second) return;
    std::cerr << "Weapon '" << platform::cp932ToUtf8(name) << "' has no fire point: it fires nothing\n";
}

// One bullet from the fire node after the last one used, its hit rolled
// against the engaged target, added to the battle's object list.
void fireFromNextNode(ActionCommand_pimpl& pimpl, CommandUnit& unit, WeaponState& weapon, IBulletFactory& factory,
                      int32_t nodes) {
    // The counter runs on across shots and the remainder picks the node: with 3 nodes, counts 0 to
    // 4 use nodes 0, 1, 2, 0, 1. nodes must be above 0, which fireShots checks first.
    const int32_t node = weapon.fireCounter % nodes;
    weapon.fireCounter += 1;
    D3DXVECTOR3 start, velocity;
    launchFromNode(unit, node, factory.getBulletSpeed(), &start, &velocity);

    ICommandUnit* target = pimpl.engagedTarget;
    // Without a target nothing is rolled and the bullet is fired as a miss.
    const bool hit = target != nullptr &&
                     rollShotHit(unit, *target, distanceBetween(unit.position, target->position),
                                 ActionCommand_pimpl::stateRandom());
    // 1 marks a bullet that may hit, 3 a miss.
    addToBattle(unit, factory.fire(&unit, target, weapon.spec, start, velocity, hit ? 1 : 3));
}

// Nothing without a bullet factory or without fire points; a salvo fires
// every node in one tick, otherwise the shot takes the next node.
void fireShots(ActionCommand_pimpl& pimpl, CommandUnit& unit, WeaponState& weapon) {
    IBulletFactory* factory = weapon.spec.muzzleEffect != nullptr ? weapon.spec.muzzleEffect->factory : nullptr;
    if (factory == nullptr) return;
    const int32_t nodes = unit.fireNodeCount();
    if (nodes <= 0) {
        reportNoFirePoint(weapon.spec);
        return;
    }
    // singleShot selects the salvo: with 4 nodes it launches 4 bullets in this call, each with its
    // own hit roll, although execute spends a round only once.
    const int32_t shots = weapon.spec.singleShot ? nodes : 1;
    for (int32_t i = 0; i < shots; ++i) fireFromNextNode(pimpl, unit, weapon, *factory, nodes);
}

}  // namespace

void TorsoAimingState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    // The target may vanish or attacks become forbidden between calls, so this is tested before
    // the target is used.
    if (pimpl.engagedTarget == nullptr || attacksForbidden(unit)) {
        releaseLegsAndWeapon(pimpl);
        enter(pimpl, unit, torsoStates::bootup, torsoCodes::bootup);
        unit.playIdleUpperMotion();
        return;
    }
    if (!pimpl.engagedTarget->isActive()) {
        pimpl.aimProgress = 0;
        enter(pimpl, unit, torsoStates::search, torsoCodes::search);
        releaseLegsAndWeapon(pimpl);
        // The inactive target is handed on as the card target for the search state that follows.
        pimpl.cardTarget = pimpl.engagedTarget;
        unit.playIdleUpperMotion();
        return;
    }
    float acc = pimpl.aimProgress + dt;
    const float t = unit.getAimTime();
    // Progress is capped at the aim time: with 0.5 s to aim, 0.45 done and a dt of 0.1, the
    // remaining time becomes 0 and the fraction 1. The aim is still solved below in this call, and
    // the shot follows in the next.
    if (acc >= t) {
        enter(pimpl, unit, torsoStates::firing, torsoCodes::firing);
        acc = t;
    }
    // A weapon without raise frames aims at once: its aim is complete.
    const float fraction = t > 0 ? acc / t : 1.0f;
    unit.solveAim(pimpl.bearing, *pimpl.engagedTarget, t - acc, fraction, dt);
    pimpl.aimProgress = acc;
}

void TorsoFiringState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    WeaponState* weapon = unit.currentWeaponRecord();
    const bool armed = weapon != nullptr && weapon->present;
    if (armed) weapon->spendRound();
    unit.playFireMotion();
    // Full aim with no time remaining, set before the shots are launched.
    aimAt(pimpl, unit, 0, 1, dt);
    if (armed) fireShots(pimpl, unit, *weapon);

    pimpl.fireTimer = 0;
    pimpl.aimProgress = 0;
    const float stiff = armed ? weapon->spec.stiffTime : 0;
    // The card sum is added to the weapon's stiff time, so a negative sum shortens the wait: 1.5 s
    // with -0.5 gives 1 s.
    pimpl.holdTime = stiff + sumWithCards(unit, keyForCardGroup(kCcSpd, cardGroupOf(weapon)));

    const bool movingFire = armed && weapon->spec.fireWhileMoving;
    // Read after the round is spent, so it reflects the weapon as this shot leaves it.
    const bool reloading = armed && weapon->reloadTimer > 0;
    // Only a weapon that fires while moving, is not reloading and whose last shot result is not 3
    // goes on to the hold state, which can fire again without a new aiming phase.
    if (!movingFire || unit.getLastShotResult() == 3 || reloading) {
        enter(pimpl, unit, torsoStates::fireAfterReloading, torsoCodes::fireAfterReloading);
    } else {
        enter(pimpl, unit, torsoStates::fireAfterHold, torsoCodes::fireAfterHold);
    }
}

void TorsoFireAfterHoldState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    // Has to come first: it advances fireTimer, which the test below reads, and on true the state
    // has already been replaced.
    if (checkMeleeSwitch(pimpl, unit, dt)) return;
    aimAt(pimpl, unit, 0, 1, dt);
    if (pimpl.fireTimer <= pimpl.holdTime) return;
    ICommandUnit* best = unit.getBestTarget();
    const bool bestInBand = best != nullptr && best->isActive() && inRangeBand(unit, *best);
    // With no engaged target the state stays here until an active best target comes within the
    // weapon's range band.
    if (pimpl.engagedTarget == nullptr) {
        if (bestInBand) enter(pimpl, unit, torsoStates::search, torsoCodes::search);
        return;
    }
    // The next shot needs a round: a weapon whose last magazine is spent
    // lets its target go, and the search holds it from then on.
    const WeaponState* weapon = unit.currentWeaponRecord();
    // A missing weapon counts as loaded, so only a present weapon with an empty magazine blocks
    // the repeat.
    const bool loaded = weapon == nullptr || !weapon->present || weapon->roundsInMagazine > 0;
    // Firing repeats only on the same target; a different best target goes through bootup and is
    // engaged afresh.
    if (bestInBand && best == pimpl.engagedTarget && loaded) {
        enter(pimpl, unit, torsoStates::firing, torsoCodes::firing);
        return;
    }
    releaseLegsAndWeapon(pimpl);
    unit.playLowerMotion();
    enter(pimpl, unit, torsoStates::bootup, torsoCodes::bootup);
}

void TorsoFireAfterReloading::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    if (checkMeleeSwitch(pimpl, unit, dt)) return;
    if (ICommandUnit* best = unit.getBestTarget()) turnTorsoToward(unit, *best, dt);
    const float f = pimpl.fireTimer;
    // The test for 0 makes this happen once after a shot; later calls leave the progress alone.
    if (f > unit.getFireTime() && pimpl.aimProgress == 0) pimpl.aimProgress = f;
    // Legs and weapon choice come free halfway through: with a hold time of 2 s, once the timer
    // passes 1 s. From then on checkMeleeSwitch can act in this state.
    if (2 * f > pimpl.holdTime) releaseLegsAndWeapon(pimpl);
    const WeaponState* weapon = unit.currentWeaponRecord();
    const bool reloading = weapon != nullptr && weapon->reloadTimer > 0;
    // Both waits must be over: a reload longer than the hold time keeps the unit here.
    if (f > pimpl.holdTime && !reloading) enter(pimpl, unit, torsoStates::bootup, torsoCodes::bootup);
}

// Serves as the clock of both waiting states, adding dt even when it returns false, so it must be
// called exactly once per execute. After true the caller has to return at once, or it would
// overwrite the state just entered.
bool checkMeleeSwitch(ActionCommand_pimpl& pimpl, CommandUnit& unit, float dt) {
    pimpl.fireTimer += dt;
    if (!pimpl.weaponChoiceFree || cardGroupOf(unit.currentWeaponRecord()) != 1) return false;
    releaseLegsAndWeapon(pimpl);
    // With a hold time of 2 s, a switch at 1.2 s enters attackReload, and one at 2.3 s enters
    // attackWait with the aim progress cleared.
    if (pimpl.fireTimer > pimpl.holdTime) {
        enter(pimpl, unit, torsoStates::attackWait, torsoCodes::attackWait);
        pimpl.aimProgress = 0;
    } else {
        enter(pimpl, unit, torsoStates::attackReload, torsoCodes::attackReload);
    }
    return true;
}
