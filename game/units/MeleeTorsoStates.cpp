/*
 * Runs a melee exchange as a chain of torso states: attackWait aims and rolls the outcome,
 * hitAttackFirst plays the swing and branches on the torso code, and the miss, parry, shield and
 * clash states lead back to waiting, reloading or boot-up. The unit that rolls also writes the
 * result into its opponent, so one roll settles both sides. Progress is kept in the command's
 * three timers. Of these aimProgress has two meanings, elapsed aim time while waiting or swinging
 * and the base recovery time while reloading, so whoever changes the state must leave the right
 * value in it.
 */
#include "game/units/MeleeTorsoStates.h"

#include "commonlib/base/Random.h"
#include "commonlib/maths/Geometry.h"
#include "game/units/ActionCommand_pimpl.h"
#include "game/units/BulletLaunch.h"
#include "game/units/BulletFactories.h"
#include "game/units/CommandUnit.h"
#include "game/units/IBulletFactory.h"
#include "game/units/LegStates.h"
#include "game/units/MeleeRules.h"
#include "game/units/TargetMemory.h"
#include "game/units/TorsoCodes.h"
#include "game/units/TorsoStates.h"
#include "game/units/WeaponState.h"

#include <d3dx9math.h>

#include <algorithm>
#include <cmath>

namespace torsoStates {
// Each object here is shared by the units that are in that state, so a state must not store
// anything about a unit. The dodge state exists twice because its winner flag is fixed at
// construction.
TorsoAttackWaitState attackWait;
TorsoHitAttackFirstState hitAttackFirst;
TorsoHitAttackSecondState hitAttackSecond;
TorsoAttackReloadState attackReload;
TorsoMissAttackFirstState missAttackFirst;
TorsoMissAttackSecondState missAttackSecond;
TorsoDodgeSwordState dodgeSwordWin(true);
TorsoDodgeSwordState dodgeSwordLose(false);
TorsoShieldDefenseState shieldDefense;
TorsoCloseContestState closeContest;
TorsoCompeteWinState competeWin;
TorsoCompeteLoseState competeLose;
}  // namespace torsoStates

namespace {

using QZCommonLib::distanceBetween;

// The leg codes the melee states write beside the leg states.
constexpr int32_t kLegBootup = 0;
constexpr int32_t kLegMissFirst = 15;
constexpr int32_t kLegMissSecond = 16;
constexpr int32_t kLegConpeteForward = 17;
constexpr int32_t kLegConpeteBack = 18;
constexpr int32_t kLegNoMove = 19;

// Height differences: from this every blow misses; above that no parry,
// shield block or clash.
constexpr float kMissHeight = 15;
constexpr float kDefenceHeight = 10;

// State and code have to change together: defend, tryClash and strike judge another unit by its
// torsoCode alone, and hitAttackFirst serves three codes with one state object.
void enter(ActionCommand_pimpl& pimpl, CommandUnit& unit, IActionTorsoState& state, int32_t code) {
    pimpl.setTorsoState(&state);
    unit.torsoCode = code;
}

void enterLegs(ActionCommand_pimpl& pimpl, CommandUnit& unit, IActionState& state, int32_t code) {
    pimpl.setLegState(&state);
    unit.legCode = code;
}

// Written into the opponent; its command adopts both at its next step.
void impose(CommandUnit& other, IActionTorsoState& torso, int32_t torsoCode, IActionState& legs, int32_t legCode) {
    // Only states and codes are written. The opponent's timers and hold flags belong to its own
    // command and keep their values, so an imposed state has to cope with what it finds there.
    other.setTorsoState(&torso);
    other.torsoCode = torsoCode;
    other.setLegState(&legs);
    other.legCode = legCode;
}

// A whole per cent from the command's state random.
int32_t roll(int32_t n) { return ActionCommand_pimpl::stateRandom().rangedIndex(n); }

void releaseLegsAndWeapon(ActionCommand_pimpl& pimpl) {
    pimpl.holdLegsForFire = false;
    pimpl.weaponChoiceFree = true;
}

void holdLegsAndWeapon(ActionCommand_pimpl& pimpl) {
    pimpl.holdLegsForFire = true;
    pimpl.weaponChoiceFree = false;
}

// aimProgress is wiped too, so a caller that passes a recovery time to the next state must set it
// after this call.
void clearTimers(ActionCommand_pimpl& pimpl) {
    pimpl.aimProgress = 0;
    pimpl.stateTimer = 0;
    pimpl.fireTimer = 0;
}

// Timers 0, legs and weapon released, the torso to state with code, the
// legs to boot-up; the upper body idles.
void endExchange(ActionCommand_pimpl& pimpl, CommandUnit& unit, IActionTorsoState& state, int32_t code) {
    clearTimers(pimpl);
    releaseLegsAndWeapon(pimpl);
    enter(pimpl, unit, state, code);
    enterLegs(pimpl, unit, legStates::bootup, kLegBootup);
    unit.playIdleUpperMotion();
}

// The angle is added to the current heading, so a second call with an unchanged bearing would turn
// the unit twice as far.
void turnByBearing(ActionCommand_pimpl& pimpl, CommandUnit& unit) { unit.setHeading(unit.heading + pimpl.bearing.angle); }

void aimAtEngaged(ActionCommand_pimpl& pimpl, CommandUnit& unit, float dt) {
    // 0 and 1 are the values of a finished aim: attackWait passes the time left and the fraction
    // done in the same places.
    if (pimpl.engagedTarget != nullptr) unit.solveAim(pimpl.bearing, *pimpl.engagedTarget, 0, 1, dt);
}

void turnToEngaged(ActionCommand_pimpl& pimpl, CommandUnit& unit, float dt) {
    if (pimpl.engagedTarget != nullptr) turnTorsoToward(unit, *pimpl.engagedTarget, dt);
}

// The engaged target when it is still active, else null.
ICommandUnit* activeEngaged(ActionCommand_pimpl& pimpl) {
    ICommandUnit* target = pimpl.engagedTarget;
    return target != nullptr && target->isActive() ? target : nullptr;
}

// Keeps aim and torso on the active engaged target and answers it; without
// one ends the exchange into state with code and answers null.
ICommandUnit* followEngaged(ActionCommand_pimpl& pimpl, CommandUnit& unit, float dt, IActionTorsoState& state,
                            int32_t code) {
    ICommandUnit* target = activeEngaged(pimpl);
    if (target == nullptr) {
        endExchange(pimpl, unit, state, code);
        return nullptr;
    }
    unit.solveAim(pimpl.bearing, *target, 0, 1, dt);
    turnTorsoToward(unit, *target, dt);
    return target;
}

// Only battle units fight in melee: they carry the codes the states write.
CommandUnit* fighter(ICommandUnit* unit) { return dynamic_cast<CommandUnit*>(unit); }

// Only a unit that waits or recovers can defend. One that is already swinging, parrying or locked
// is left in its exchange.
bool inMelee(const CommandUnit& unit) {
    return unit.torsoCode == torsoCodes::attackWait || unit.torsoCode == torsoCodes::attackReload;
}

// A blow the defender did not take counts as aimed at it and evaded.
void countEvaded(ICommandUnit& defender) {
    defender.shotsAimedAt += 1;
    defender.evadedAttacks += 1;
}

void remember(ICommandUnit& owner, ICommandUnit& other) {
    if (TargetMemory* memory = owner.getTargetMemory()) memory->add(&other, TargetMemory::kChosen);
}

// The defender parries (true) or raises its shield; either only when it
// stands in melee itself and within the defence height.
bool defend(ActionCommand_pimpl& pimpl, CommandUnit& unit, CommandUnit& defender, float h) {
    // The parry and the shield have separate rolls, so a failed parry still leaves the chance of a
    // block; with equal bonuses the thresholds are 10 and 25. A parry returns true because both
    // units already have their next states. A block returns false on purpose: the attacker carries
    // on with a normal swing, and strike later finds the raised shield by the defender's torso
    // code.
    if (!inMelee(defender)) return false;
    if (roll(100) <= parryChance(unit, defender) && h <= kDefenceHeight) {
        countEvaded(defender);
        defender.playParryMotion();
        remember(defender, unit);
        impose(defender, torsoStates::dodgeSwordWin, torsoCodes::dodgeSwordWin, legStates::noMove, kLegNoMove);
        enter(pimpl, unit, torsoStates::hitAttackFirst, torsoCodes::parriedAttackFirst);
        unit.playParriedMotion();
        // hitAttackFirst counts on from this value, so the parried swing is cut short: with an aim
        // time of 1.5 and a stiffTime of 0.5 it lasts 1. A stiffTime at or above the aim time ends
        // it on the next step.
        pimpl.aimProgress = stiffTimeOf(unit);
        turnByBearing(pimpl, unit);
        return true;
    }
    if (defender.hasShield() && defender.getShieldHp() > 0 && roll(100) <= shieldChance(unit, defender) &&
        h <= kDefenceHeight) {
        countEvaded(defender);
        defender.playShieldMotion();
        remember(defender, unit);
        impose(defender, torsoStates::shieldDefense, torsoCodes::shieldDefense, legStates::noMove, kLegNoMove);
    }
    return false;
}

// The first remembered unit striking this one at the same moment decides:
// the blades lock when its clash roll and the height allow. True on a lock.
bool tryClash(ActionCommand_pimpl& pimpl, CommandUnit& unit) {
    TargetMemory* memory = unit.getTargetMemory();
    if (memory == nullptr) return false;
    for (int32_t i = 0; i < TargetMemory::kEntries; ++i) {
        CommandUnit* u = fighter(memory->entry(i).unit);
        // The other unit must have this one as its best target and be in a swing that was rolled
        // as a hit. Swings with the missed or parried code share the state object but do not match
        // here.
        if (u == nullptr || !u->isActive() || u->getBestTarget() != &unit ||
            u->torsoCode != torsoCodes::hitAttackFirst)
            continue;
        if (roll(100) > clashChance(unit, *u) || heightDifference(unit, *u) > kDefenceHeight) return false;
        // The striker found in the memory need not be the unit being attacked. The engagement
        // moves to it, because closeContest faces and rolls against engagedTarget.
        if (u != pimpl.engagedTarget) {
            remember(unit, *u);
            pimpl.engagedTarget = u;
            pimpl.faceTarget(*u);
        }
        u->evadedAttacks += 1;
        u->playClashMotion();
        impose(*u, torsoStates::closeContest, torsoCodes::closeContest, legStates::noMove, kLegNoMove);
        unit.playClashMotion();
        enter(pimpl, unit, torsoStates::closeContest, torsoCodes::closeContest);
        enterLegs(pimpl, unit, legStates::noMove, kLegNoMove);
        // The contest counts its 2 from here. The other side needs no reset: attackWait cleared
        // its timers before the swing, and hitAttackFirst advances only aimProgress.
        pimpl.stateTimer = 0;
        holdLegsAndWeapon(pimpl);
        turnByBearing(pimpl, unit);
        D3DXVECTOR3 toward = u->position - unit.position;
        QZCommonLib::normalizeSafe(&toward);
        const WeaponState* weapon = unit.currentWeaponRecord();
        // The hit effect is optional; without its factory or a weapon record the lock still
        // stands.
        if (IBulletFactory* clash = IBulletFactory::at(kTsubazeriHitEffectFactory); clash != nullptr && weapon != nullptr)
            addToBattle(unit, clash->fire(&unit, u, weapon->spec, unit.position, toward, 3));
        return true;
    }
    return false;
}

// The blade's strike bullet from fire node 0, on the shield when the target
// holds it up. Only a blade without fire nodes, with a bullet factory.
void strike(ActionCommand_pimpl& pimpl, CommandUnit& unit, WeaponState& weapon) {
    IBulletFactory* factory = weapon.spec.muzzleEffect != nullptr ? weapon.spec.muzzleEffect->factory : nullptr;
    if (factory == nullptr || unit.fireNodeCount() != 0 || weapon.spec.cardGroup != 1) return;
    CommandUnit* target = fighter(pimpl.engagedTarget);
    // The block is read at the moment of the strike, not when it was rolled. A defender that has
    // left shieldDefense by then is struck as if it had no shield up.
    const int32_t sideMode = target != nullptr && target->torsoCode == torsoCodes::shieldDefense ? 5 : 1;
    D3DXVECTOR3 start, velocity;
    launchFromNode(unit, 0, factory->getBulletSpeed(), &start, &velocity);
    addToBattle(unit, factory->fire(&unit, pimpl.engagedTarget, weapon.spec, start, velocity, sideMode));
}

// The opponent wins the compete: it presses forward, this unit steps back.
void loseCompete(CommandUnit& unit) {
    unit.playClashLostMotion();
    unit.queueStepBack();
}

}  // namespace

void TorsoAttackWaitState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    ICommandUnit* target = unit.getBestTarget();
    // A unit may lose its target or its permission to attack in the middle of aiming, so both are
    // checked again on each step, before any aim time is added.
    if (target == nullptr || attacksForbidden(unit)) {
        releaseLegsAndWeapon(pimpl);
        enter(pimpl, unit, torsoStates::bootup, torsoCodes::bootup);
        return;
    }
    const float d = distanceBetween(unit.position, target->position);
    // A new target or a distance outside the weapon's band discards the aim time gathered so far.
    // The new target is stored as the engaged one, so that this comparison can succeed when the
    // unit comes back from the search.
    if (target != pimpl.engagedTarget || !weaponRangeBand(unit, d)) {
        pimpl.aimProgress = 0;
        enter(pimpl, unit, torsoStates::search, torsoCodes::search);
        releaseLegsAndWeapon(pimpl);
        pimpl.cardTarget = pimpl.engagedTarget = target;
        return;
    }
    const float acc = pimpl.aimProgress + dt;
    const float t = unit.getAimTime();
    // With an aim time of 2 and 0.5 gathered, the aim gets 1.5 left and a fraction of 0.25. An aim
    // time of 0 skips this branch, and the division with it, and strikes at once.
    if (acc < t) {
        // acc < t with acc >= 0: t is above 0 here.
        unit.solveAim(pimpl.bearing, *target, t - acc, acc / t, dt);
        pimpl.aimProgress = acc;
        return;
    }

    // The timers must be cleared before the outcome is chosen: hitAttackFirst counts the aim time
    // again from 0 for the swing, and defend may put a head start into aimProgress that a later
    // clear would erase.
    clearTimers(pimpl);
    holdLegsAndWeapon(pimpl);
    const float c = meleeHitChance(unit, *target, d);
    const float h = heightDifference(unit, *target);
    // The outcome is fixed before the swing starts and travels in the torso code, so a miss still
    // shows the full swing. A roll equal to the chance already misses, and from the miss height on
    // the chance no longer matters.
    if (static_cast<float>(roll(100)) >= c || h >= kMissHeight) {
        countEvaded(*target);
        enter(pimpl, unit, torsoStates::hitAttackFirst, torsoCodes::missedAttackFirst);
        unit.playAimMotion();
        return;
    }
    // Targets that are not battle units cannot defend and go straight to the hit.
    if (CommandUnit* defender = fighter(target); defender != nullptr && defend(pimpl, unit, *defender, h)) return;
    enter(pimpl, unit, torsoStates::hitAttackFirst, torsoCodes::hitAttackFirst);
    unit.playAimMotion();
}

void TorsoHitAttackFirstState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    const float acc = pimpl.aimProgress + dt;
    const float t = unit.getAimTime();
    if (acc < t) {
        turnToEngaged(pimpl, unit, dt);
        pimpl.aimProgress = acc;
        return;
    }
    // The overshoot of the last step is dropped. On the parried path this value survives
    // dodgeSwordLose and becomes the base recovery time if that state goes on to attackReload.
    pimpl.aimProgress = t;

    switch (unit.torsoCode) {
    case torsoCodes::missedAttackFirst:
        if (ICommandUnit* target = pimpl.engagedTarget) {
            // The heading turns aside, past a point 10 to the target's side.
            D3DXVECTOR3 e = target->position - unit.position;
            QZCommonLib::normalizeSafe(&e);
            D3DXVECTOR3 side;
            QZCommonLib::vec3Cross(&side, e, D3DXVECTOR3(0, 1, 0));
            D3DXVECTOR3 s = target->position + 10 * side - unit.position;
            QZCommonLib::normalizeSafe(&s);
            // The angle between the line to the target and the line to the side point is added to
            // the heading. For a target 10 away at the same height it is 45 degrees, about 0.785,
            // and it shrinks with distance. The clamp is needed because rounding can push the dot
            // product just past 1, where acos has no result.
            unit.setHeading(unit.heading + std::acos(std::clamp(QZCommonLib::vec3Dot(e, s), -1.0f, 1.0f)));
        }
        enter(pimpl, unit, torsoStates::missAttackFirst, torsoCodes::missAttackFirst);
        enterLegs(pimpl, unit, legStates::missFirst, kLegMissFirst);
        // Elsewhere these two flags are opposites. Here the legs are freed to carry the unit past
        // its target while the weapon choice stays closed until the exchange ends.
        pimpl.holdLegsForFire = false;
        pimpl.weaponChoiceFree = false;
        return;
    case torsoCodes::parriedAttackFirst:
        enter(pimpl, unit, torsoStates::dodgeSwordLose, torsoCodes::dodgeSwordLose);
        enterLegs(pimpl, unit, legStates::noMove, kLegNoMove);
        return;
    default:
        // Only a swing rolled as a hit can lock blades. The check waits until the swing is over,
        // so that an opponent who started slightly later can still be caught in its own.
        if (tryClash(pimpl, unit)) return;
        enter(pimpl, unit, torsoStates::hitAttackSecond, torsoCodes::hitAttackSecond);
        enterLegs(pimpl, unit, legStates::noMove, kLegNoMove);
        return;
    }
}

void TorsoHitAttackSecondState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    WeaponState* weapon = unit.currentWeaponRecord();
    const bool armed = weapon != nullptr && weapon->present;
    // This state lasts a single step. The round is spent even if the engaged target is gone, and
    // the aim is refreshed before the strike so that the bullet leaves along the current
    // direction.
    if (armed) weapon->spendRound();
    aimAtEngaged(pimpl, unit, dt);
    if (armed) strike(pimpl, unit, *weapon);
    // From here on aimProgress is the base recovery time for attackReload. A stiffTime of 1.5
    // gives 2.5, which a speed sum of 25 shortens to 2.
    pimpl.aimProgress = stiffTimeOf(unit) + 1;
    pimpl.fireTimer = 0;
    pimpl.stateTimer = 0;
    enter(pimpl, unit, torsoStates::attackReload, torsoCodes::attackReload);
    releaseLegsAndWeapon(pimpl);
}

void TorsoAttackReloadState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    aimAtEngaged(pimpl, unit, dt);
    pimpl.fireTimer += dt;
    const WeaponState* weapon = unit.currentWeaponRecord();
    // The weapon choice is free during recovery, so the unit may hold another kind of weapon by
    // now; the melee chain then ends in boot-up.
    if (weapon == nullptr || !weapon->isMelee()) {
        clearTimers(pimpl);
        enter(pimpl, unit, torsoStates::bootup, torsoCodes::bootup);
        enterLegs(pimpl, unit, legStates::bootup, kLegBootup);
        return;
    }
    // The recovery time is worked out again on each step, so a change in the speed cards takes
    // effect in the middle of a recovery.
    if (pimpl.fireTimer <= recoveryTime(unit, pimpl.aimProgress)) return;
    clearTimers(pimpl);
    enter(pimpl, unit, torsoStates::attackWait, torsoCodes::attackWait);
    enterLegs(pimpl, unit, legStates::bootup, kLegBootup);
}

void TorsoMissAttackFirstState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    pimpl.stateTimer += dt;
    if (pimpl.stateTimer < 0.5f) return;
    // Both sides must be weak to break off; one weak fighter alone keeps the exchange going. A
    // missing target is let through here, since missAttackSecond ends the exchange itself when it
    // finds none.
    if (pimpl.engagedTarget != nullptr && isWeak(unit) && isWeak(*pimpl.engagedTarget)) {
        endExchange(pimpl, unit, torsoStates::bootup, torsoCodes::bootup);
        return;
    }
    pimpl.aimProgress = stiffTimeOf(unit);
    pimpl.stateTimer = 0;
    pimpl.fireTimer = 0;
    enter(pimpl, unit, torsoStates::missAttackSecond, torsoCodes::missAttackSecond);
    enterLegs(pimpl, unit, legStates::missSecond, kLegMissSecond);
    unit.startWalkBackward();
    turnByBearing(pimpl, unit);
}

void TorsoMissAttackSecondState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    ICommandUnit* target = followEngaged(pimpl, unit, dt, torsoStates::bootup, torsoCodes::bootup);
    if (target == nullptr) return;
    pimpl.stateTimer += dt;
    if (pimpl.stateTimer < 1) return;
    if (isWeak(unit) && isWeak(*target)) {
        endExchange(pimpl, unit, torsoStates::bootup, torsoCodes::bootup);
        return;
    }
    // endExchange sets aimProgress to 0, so the recovery time has to be written after it. A miss
    // recovers from the plain stiffTime, without the 1 that a delivered blow adds.
    endExchange(pimpl, unit, torsoStates::attackReload, torsoCodes::attackReload);
    pimpl.aimProgress = stiffTimeOf(unit);
}

void TorsoDodgeSwordState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    // The winner was put into this state by its attacker, which cannot reach the winner's command,
    // so it takes the hold itself. The loser has held legs and weapon since its own attackWait.
    if (won_) holdLegsAndWeapon(pimpl);
    pimpl.stateTimer += dt;
    pimpl.fireTimer += dt;
    if (pimpl.stateTimer < 1) {
        turnToEngaged(pimpl, unit, dt);
        return;
    }
    // The time spent in the parry counts as recovery. With a recovery time of 0.8 the unit can
    // attack again as soon as the 1 is over; with 3 it goes to attackReload, where fireTimer runs
    // on from its present value instead of starting again.
    if (pimpl.fireTimer >= weaponRecoveryTime(unit)) {
        enter(pimpl, unit, torsoStates::attackWait, torsoCodes::attackWait);
        pimpl.fireTimer = 0;
        pimpl.aimProgress = 0;
    } else {
        enter(pimpl, unit, torsoStates::attackReload, torsoCodes::attackReload);
    }
    pimpl.stateTimer = 0;
    releaseLegsAndWeapon(pimpl);
    enterLegs(pimpl, unit, legStates::bootup, kLegBootup);
    unit.playIdleUpperMotion();
}

void TorsoShieldDefenseState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    ICommandUnit* target = activeEngaged(pimpl);
    // The shield stays up for 2 while the attacker is active and comes down at once when it is
    // not. The same pointer then picks the way out: back to waiting with a target, boot-up without
    // one.
    if (target != nullptr) {
        turnTorsoToward(unit, *target, dt);
        pimpl.stateTimer += dt;
        if (pimpl.stateTimer < 2) return;
    }
    clearTimers(pimpl);
    releaseLegsAndWeapon(pimpl);
    if (target != nullptr) {
        enter(pimpl, unit, torsoStates::attackWait, torsoCodes::attackWait);
    } else {
        enter(pimpl, unit, torsoStates::bootup, torsoCodes::bootup);
    }
    enterLegs(pimpl, unit, legStates::bootup, kLegBootup);
    unit.queueShieldEndMotion();
}

void TorsoCloseContestState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    CommandUnit* opponent = fighter(activeEngaged(pimpl));
    // An opponent that is gone or is no battle unit ends the lock without a winner. attackWait is
    // a fitting exit because it looks for the best target again by itself.
    if (opponent == nullptr) {
        endExchange(pimpl, unit, torsoStates::attackWait, torsoCodes::attackWait);
        return;
    }
    turnTorsoToward(unit, *opponent, dt);
    float t = pimpl.stateTimer + dt;
    // Both fighters count their own 2, and the first to finish rolls for both. The state it
    // imposes takes the other out of closeContest, so there is no second roll.
    if (t >= 2) {
        turnByBearing(pimpl, unit);
        // The score is that of the unit rolling, and a roll equal to it still wins: a score of 70
        // wins on rolls up to 70.
        if (static_cast<float>(roll(200)) <= competeScore(unit, *opponent)) {
            enter(pimpl, unit, torsoStates::competeWin, torsoCodes::competeWin);
            enterLegs(pimpl, unit, legStates::conpeteForward, kLegConpeteForward);
            impose(*opponent, torsoStates::competeLose, torsoCodes::competeLose, legStates::conpeteBack,
                   kLegConpeteBack);
            loseCompete(*opponent);
        } else {
            enter(pimpl, unit, torsoStates::competeLose, torsoCodes::competeLose);
            enterLegs(pimpl, unit, legStates::conpeteBack, kLegConpeteBack);
            loseCompete(unit);
            impose(*opponent, torsoStates::competeWin, torsoCodes::competeWin, legStates::conpeteForward,
                   kLegConpeteForward);
        }
        pimpl.fireTimer = 0;
        // Whichever side won, this unit starts its next state from 0, since both compete states
        // measure their length with stateTimer.
        t = 0;
    }
    pimpl.stateTimer = t;
}

void TorsoCompeteWinState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    ICommandUnit* target = followEngaged(pimpl, unit, dt, torsoStates::attackWait, torsoCodes::attackWait);
    if (target == nullptr) return;
    pimpl.stateTimer += dt;
    if (pimpl.stateTimer < 1) return;
    // The hold flags are left as they are; attackWait sets them itself when it strikes or gives up
    // the target.
    enter(pimpl, unit, torsoStates::attackWait, torsoCodes::attackWait);
    enterLegs(pimpl, unit, legStates::bootup, kLegBootup);
    // The next blow is rolled at once.
    pimpl.aimProgress = unit.getAimTime();
    pimpl.stateTimer = 0;
    pimpl.fireTimer = 0;
    unit.playIdleUpperMotion();
}

void TorsoCompeteLoseState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    ICommandUnit* target = followEngaged(pimpl, unit, dt, torsoStates::bootup, torsoCodes::bootup);
    if (target == nullptr) return;
    // Two clocks run side by side: stateTimer ends the step back at 1, while fireTimer keeps the
    // loser out of action until 2 and is then measured against the weapon's recovery time. With a
    // recovery time of 1.5 the loser goes straight to attackWait, with 3 it goes to attackReload
    // for the rest.
    const float s = pimpl.stateTimer + dt;
    const float f = pimpl.fireTimer + dt;
    if (s >= 1) {
        // The step back ends; the leg code stays.
        pimpl.setLegState(&legStates::noMove);
        if (f >= 2) {
            if (f >= weaponRecoveryTime(unit)) {
                pimpl.aimProgress = 0;
                pimpl.fireTimer = 0;
                enter(pimpl, unit, torsoStates::attackWait, torsoCodes::attackWait);
            } else {
                enter(pimpl, unit, torsoStates::attackReload, torsoCodes::attackReload);
            }
            enterLegs(pimpl, unit, legStates::bootup, kLegBootup);
            unit.playCompeteLoseMotion();
            pimpl.stateTimer = 0;
            return;
        }
    }
    // Reached on each step that does not leave the state, including those after the step back has
    // ended, so both clocks keep running up to the exit.
    pimpl.fireTimer = f;
    pimpl.stateTimer = s;
}
