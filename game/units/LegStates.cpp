/*
 * Drives a unit's legs through a state machine whose state objects hold nothing about a unit: what
 * lasts between ticks sits in ActionCommand_pimpl (bearing, waypoints, timers, flags) and in the
 * unit. BootupState is the hub, which picks a movement state from the action card; the card-driven
 * and route states return to it when their condition is gone or their goal is reached. A walking
 * state settles the heading before it calls walkStep, because the step follows the heading. The
 * route, stop and melee states are not in the hub's table and have to be set by other means.
 */
#include "game/units/LegStates.h"

#include "commonlib/maths/Geometry.h"
#include "game/battle/IGameInformation.h"
#include "game/cards/CardDeck.h"
#include "game/cards/ICardPropertyParams.h"
#include "game/units/ActionCommand_pimpl.h"
#include "game/units/ArenaBoundary.h"
#include "game/units/CommandUnit.h"
#include "game/units/TargetBearing.h"

#include <algorithm>
#include <cmath>

namespace legStates {
BootupState bootup;
WaitForFireState waitForFire;
StartHoldState startHold;
HoldState hold;
SatelliteState satellite;
// The rate scales the time given to the strafe timer: in a tick of 0.04 s switchingX1 passes on
// 0.04 and switchingQuarter 0.01, so the latter stays on one side longer.
SwitchingState switchingX1{1.0f};
SwitchingState switchingHalf{0.5f};
SwitchingState switchingThird{0.33333334f};
SwitchingState switchingQuarter{0.25f};
ChargeState charge;
GrappleState grapple;
ScoutState scout;
StopState stop;
WaitForPathCalcState waitForPathCalc;
PathMoveState pathMove;
MissFirstState missFirst;
MissSecondState missSecond;
ConpeteForwardState conpeteForward;
ConpeteBackState conpeteBack;
NoMoveState noMove;
ApproachCardRangeState approachCardRange;
}  // namespace legStates

bool moveAiState(int32_t moveAiType, IActionState** state, int32_t* code) {
    // Indexed by move AI type and parallel to codes below: type 2 gives switchingHalf with leg
    // code 6. A new type needs an entry in both tables and a wider range check.
    static IActionState* const states[] = {&legStates::scout,          &legStates::switchingX1,
                                           &legStates::switchingHalf,  &legStates::switchingThird,
                                           &legStates::switchingQuarter, &legStates::charge};
    static const int32_t codes[] = {11, 5, 6, 7, 8, 9};
    // Both outputs stay unwritten on false, so a caller may read them only after true.
    if (moveAiType < 0 || moveAiType > 5) return false;
    *state = states[moveAiType];
    *code = codes[moveAiType];
    return true;
}

namespace {

constexpr float kRadiansToDegrees = 57.295776f;
constexpr float kDegree = 0.017453292f;
constexpr float kWalkSpeedFactor = 5;
// Waypoints closer than this are passed.
constexpr float kWaypointReach = 19;

// Keeps state and leg code in step. It does not execute the new state itself, and the caller's own
// code runs on, which is why most callers return right after it.
void enter(ActionCommand_pimpl& pimpl, CommandUnit& unit, IActionState& state, int32_t code) {
    pimpl.setLegState(&state);
    unit.legCode = code;
}

// Null without a deck entry. The two helpers below turn that into type -1, which moveAiState
// rejects, and range 0.
const ICardPropertyParams* actionCard(ActionCommand_pimpl& pimpl, CommandUnit& unit) {
    return pimpl.deckEntry != nullptr ? pimpl.deckEntry->getActionCard(&unit) : nullptr;
}

// Of the action card; none selects nothing and keeps no distance.
int32_t moveAiTypeOf(const ICardPropertyParams* action) { return action != nullptr ? action->getMoveAIType() : -1; }
float rangeOf(const ICardPropertyParams* action) { return action != nullptr ? action->getRange() : 0; }

// Includes the height difference, so a target straight above is not at distance 0.
float distanceBetween(const ICommandUnit& a, const ICommandUnit& b) {
    const D3DXVECTOR3 d = b.position - a.position;
    return D3DXVec3Length(&d);
}

bool meleeArmed(CommandUnit& unit) {
    const WeaponState* weapon = unit.currentWeaponRecord();
    return weapon != nullptr && weapon->isMelee();
}

// The walk speed times factor; melee units slow down near their target.
float speedOf(ActionCommand_pimpl& pimpl, CommandUnit& unit, float factor, bool meleeSlowDown) {
    // rangeFactor belongs to the last bearing taken, so a caller that asks for the slow-down must
    // call faceTarget first, as circle and rush do.
    float s = unit.getMoveSpeed() * factor;
    if (meleeSlowDown && meleeArmed(unit)) s *= pimpl.bearing.rangeFactor();
    return s;
}

// Turns by a half-angle in radians taken as degrees, clamped to the turn
// speed and scaled by dt below 1 s.
void turnBy(CommandUnit& unit, float radians, float dt) {
    // The limit must not be negative, or the clamp bounds would cross. Example: 0.5 rad is 28.6
    // degrees; with a turn speed of 20 that becomes 20, and a dt of 0.1 leaves 2 degrees. From 1 s
    // upward the turn no longer grows with dt.
    const float limit = unit.getSpec().turnSpeed;
    float t = std::clamp(radians * kRadiansToDegrees, -limit, limit);
    if (dt < 1) t *= dt;
    unit.setHeading(unit.heading + t * kDegree);
}

void walkStep(ActionCommand_pimpl& pimpl, CommandUnit& unit, float speed, float dt, bool backward = false) {
    // Backward only negates the velocity; the heading stays, so the unit backs off while still
    // facing its target.
    pimpl.velocity = facingOf(unit.heading) * (backward ? -speed : speed);
    pimpl.moveTo(unit.position + dt * pimpl.velocity);
}

void startForward(ActionCommand_pimpl& pimpl, CommandUnit& unit) {
    // A unit already in walk motion keeps it, even when it walks backward. HoldState and
    // PathMoveState therefore check the direction themselves.
    if (unit.isInWalkMotion()) return;
    unit.startWalkForward();
    pimpl.moving = true;
}

void standStill(ActionCommand_pimpl& pimpl, CommandUnit& unit) {
    if (unit.isInWalkMotion()) unit.stopWalking();
    pimpl.moving = false;
}

// Circling at the card distance, 10 degrees off to the strafe side; the
// strafe timer steps at rate x dt, not at all for a rate of 0.
void circle(ActionCommand_pimpl& pimpl, CommandUnit& unit, ICommandUnit& target, float keep, float rate, float dt) {
    startForward(pimpl, unit);
    // Refreshes the bearing that speedOf reads at the end of this function.
    pimpl.faceTarget(target);
    // When the boundary steers, it has the heading for this tick: neither the strafe timer nor the
    // aim at the circle is touched, but the walk below still happens.
    if (!ArenaBoundary::instance().steer(unit, 1, dt)) {
        if (rate > 0) pimpl.stepStrafeTimer(dt * rate);
        D3DXVECTOR3 d = target.position - unit.position;
        // The floor of 1 avoids a division by zero when both stand on the same spot.
        d /= std::max(D3DXVec3Length(&d), 1.0f);
        // Half a turn points from the target back to the unit, and the 10 degrees shift that along
        // the circle. Example: unit at the origin, target at z = 100, keep 100, strafeSign 1: the
        // turn is 190 degrees and the aim point about (-17, 1.5) in x and z, so the unit walks
        // almost sideways. From z = 200 the aim point is about (-17, 101.5), mostly an approach.
        const float turn = (pimpl.strafeSign * 10 + 180) * kDegree;
        const D3DXVECTOR3 side(d.x * std::cos(turn) + d.z * std::sin(turn), d.y,
                               -d.x * std::sin(turn) + d.z * std::cos(turn));
        D3DXVECTOR3 toAim = target.position + keep * side - unit.position;
        QZCommonLib::normalizeSafe(&toAim);
        const float c = arcHalfAngle(facingOf(unit.heading), toAim);
        const float limit = unit.getSpec().turnSpeed * kDegree;
        // The size is limited and the sign put back, so both turning sides share one limit. With c
        // = -0.6, a limit of 0.35 and dt = 0.1 the heading changes by -0.035 rad.
        unit.setHeading(unit.heading + dt * std::copysign(std::min(std::fabs(c), limit), c));
    }
    walkStep(pimpl, unit, speedOf(pimpl, unit, kWalkSpeedFactor, true), dt);
}

// Running at the target: turns by the bearing clamped to the turn speed.
void rush(ActionCommand_pimpl& pimpl, CommandUnit& unit, ICommandUnit& target, float factor, bool meleeSlowDown,
          float dt) {
    startForward(pimpl, unit);
    pimpl.faceTarget(target);
    if (!ArenaBoundary::instance().steer(unit, 1, dt)) {
        const float limit = unit.getSpec().turnSpeed * kDegree;
        // Uses the bearing taken just above; without that call the unit would turn by last tick's
        // angle.
        unit.setHeading(unit.heading + dt * std::clamp(pimpl.bearing.angle, -limit, limit));
    }
    walkStep(pimpl, unit, speedOf(pimpl, unit, factor, meleeSlowDown), dt);
}

void faceBest(ActionCommand_pimpl& pimpl, CommandUnit& unit) {
    // Without a target the bearing keeps its last value.
    if (ICommandUnit* target = unit.getBestTarget()) pimpl.faceTarget(*target);
}

// A dash (factor > 0) or step back (backward) of the melee exchanges.
void meleeStep(ActionCommand_pimpl& pimpl, CommandUnit& unit, float factor, bool backward, float dt) {
    if (!unit.isInWalkMotion()) {
        if (backward)
            unit.startWalkBackward();
        else
            unit.startWalkForward();
        pimpl.moving = true;
    }
    faceBest(pimpl, unit);
    // There is no turn and no boundary steering in this step, so it follows the heading as it
    // stands. Factor 1.5 gives 7.5 times the move speed, the same as ChargeState, and 0.5 gives
    // 2.5 times.
    walkStep(pimpl, unit, speedOf(pimpl, unit, kWalkSpeedFactor * factor, false), dt, backward);
}

}  // namespace

// ------------------------------------------------------------ the hub

void BootupState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float) {
    if (unit.isInWalkMotion()) unit.stopWalking();
    // A leftover route must go here, otherwise WaitForPathCalcState would take the old routeReady
    // for the answer to a new request.
    if (pimpl.routeReady || !pimpl.waypoints.empty()) {
        pimpl.waypoints.clear();
        pimpl.routeReady = false;
    }
    pimpl.moving = false;
    const int32_t type = moveAiTypeOf(actionCard(pimpl, unit));
    // Waiting for the shot goes before the card's movement, whatever its type.
    if (pimpl.holdLegsForFire) {
        enter(pimpl, unit, legStates::waitForFire, 1);
        return;
    }
    IActionState* next;
    int32_t code;
    // Without a valid type the hub stays the current state and tries again when it is next
    // executed.
    if (moveAiState(type, &next, &code)) enter(pimpl, unit, *next, code);
}

void WaitForFireState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float) {
    // Goes through the hub instead of back to the former state, so the card is read anew after the
    // shot.
    if (!pimpl.holdLegsForFire) enter(pimpl, unit, legStates::bootup, 0);
}

void StopState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float) {
    IGameInformation* session = unit.getGameInformation();
    // Without a session the unit keeps standing.
    if (session != nullptr && session->getState() == 1) {
        enter(pimpl, unit, legStates::bootup, 0);
        return;
    }
    standStill(pimpl, unit);
}

// Has no way out of its own: the hub has already stopped the walk, and the state lasts until the
// leg state is set from outside.
void ScoutState::execute(ActionCommand_pimpl&, CommandUnit&, PlatoonInfo*, float) {}

// ------------------------------------------------------------ card movement

void SwitchingState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    const ICardPropertyParams* action = actionCard(pimpl, unit);
    ICommandUnit* target = unit.getBestTarget();
    // The card's type is not compared here, since four objects share this code. Another card
    // changes the distance at once, but the rate only after the next pass through the hub.
    if (target == nullptr || pimpl.holdLegsForFire) {
        enter(pimpl, unit, legStates::bootup, 0);
        return;
    }
    circle(pimpl, unit, *target, rangeOf(action), rate, dt);
}

void SatelliteState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    const ICardPropertyParams* action = actionCard(pimpl, unit);
    ICommandUnit* target = unit.getBestTarget();
    if (moveAiTypeOf(action) != 2 || target == nullptr || pimpl.holdLegsForFire) {
        enter(pimpl, unit, legStates::bootup, 0);
        return;
    }
    // Rate 0 leaves the strafe timer alone, so this state does not change sides by itself.
    circle(pimpl, unit, *target, rangeOf(action), 0, dt);
}

void ChargeState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    const ICardPropertyParams* action = actionCard(pimpl, unit);
    ICommandUnit* target = unit.getBestTarget();
    // holdLegsForFire is not tested, so a waiting shot takes hold only when the run ends and the
    // hub sees the flag.
    if (moveAiTypeOf(action) != 5 || target == nullptr) {
        enter(pimpl, unit, legStates::bootup, 0);
        return;
    }
    const float d = distanceBetween(unit, *target);
    const float keep = rangeOf(action);
    // For a card distance of 100 the band is 80 to 120, both ends included. It is tested before
    // the run, so a unit already inside it takes no step.
    if (keep - 0.2f * keep <= d && d <= keep + 0.2f * keep) {
        pimpl.setLegState(&legStates::bootup);  // the leg code stays
        return;
    }
    rush(pimpl, unit, *target, 7.5f, true, dt);
}

void GrappleState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    ICommandUnit* target = unit.getBestTarget();
    // With no distance test, only a changed card type or a lost target ends the run.
    if (moveAiTypeOf(actionCard(pimpl, unit)) != 5 || target == nullptr) {
        enter(pimpl, unit, legStates::bootup, 0);
        return;
    }
    rush(pimpl, unit, *target, kWalkSpeedFactor, false, dt);
}

void StartHoldState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    const ICardPropertyParams* action = actionCard(pimpl, unit);
    ICommandUnit* target = unit.getBestTarget();
    if (moveAiTypeOf(action) != 3 || target == nullptr) {
        enter(pimpl, unit, legStates::bootup, 0);
        return;
    }
    const float keep = rangeOf(action);
    pimpl.faceTarget(*target);
    turnBy(unit, pimpl.bearing.angle, dt);
    // For a card distance of 100 the walk begins below 70 or above 130, while HoldState ends it
    // between 95 and 105.
    if (std::fabs(pimpl.bearing.distance - keep) > 30 && !pimpl.holdLegsForFire)
        enter(pimpl, unit, legStates::hold, 3);
}

void HoldState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    const ICardPropertyParams* action = actionCard(pimpl, unit);
    ICommandUnit* target = unit.getBestTarget();
    if (moveAiTypeOf(action) != 3 || pimpl.holdLegsForFire || target == nullptr) {
        enter(pimpl, unit, legStates::bootup, 0);
        return;
    }
    const float keep = rangeOf(action);
    pimpl.faceTarget(*target);
    const float d = pimpl.bearing.distance;
    const bool tooClose = d < keep;
    // The boundary is told the direction of travel, -1 when backing away. The unit turns toward
    // the target in both cases.
    if (!ArenaBoundary::instance().steer(unit, tooClose ? -1.0f : 1.0f, dt)) turnBy(unit, pimpl.bearing.angle, dt);
    if (std::fabs(d - keep) < 5) {
        pimpl.setLegState(&legStates::bootup);  // the leg code stays
        return;
    }
    // A motion running the wrong way also counts as a restart, as when the target comes closer
    // than the card distance while the unit still walks forward.
    const bool restart = !unit.isInWalkMotion() || (tooClose ? unit.isWalking() : unit.isWalkingBackward());
    if (restart) {
        if (tooClose)
            unit.startWalkBackward();
        else
            unit.startWalkForward();
        pimpl.moving = true;
    }
    walkStep(pimpl, unit, speedOf(pimpl, unit, kWalkSpeedFactor, false), dt, tooClose);
}

void ApproachCardRangeState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float) {
    enter(pimpl, unit, legStates::bootup, 0);
    pimpl.outOfRangeTimer = 0;
}

// ------------------------------------------------------------ routes

void WaitForPathCalcState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float) {
    // collectRoute may set routeReady, hence the second test of it. False means no answer yet and
    // the unit stands below; true with the flag set starts the route in this same tick.
    if (!pimpl.routeReady && pimpl.collectRoute() && !pimpl.routeReady) return;  // the search failed
    if (pimpl.routeReady) {
        enter(pimpl, unit, legStates::pathMove, 14);
        return;
    }
    standStill(pimpl, unit);
}

void PathMoveState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    if (pimpl.waypoints.empty()) {
        pimpl.setLegState(&legStates::bootup);  // the leg code stays
        return;
    }
    D3DXVECTOR3 next = pimpl.waypoints.front();
    D3DXVECTOR3 toNext = next - unit.position;
    // Reached, or given up after the walk it was allowed.
    if (D3DXVec3Length(&toNext) < kWaypointReach || pimpl.waypointBudget <= 0) {
        pimpl.waypoints.pop_front();
        if (pimpl.waypoints.empty()) {
            enter(pimpl, unit, legStates::bootup, 0);
            return;
        }
        next = pimpl.waypoints.front();
        toNext = next - unit.position;
        pimpl.waypointBudget = ActionCommand_pimpl::waypointBudgetFor(D3DXVec3Length(&toNext));
    }
    // Checks for backward walking too, which startForward would leave running.
    if (unit.isWalkingBackward() || !unit.isInWalkMotion()) {
        unit.startWalkForward();
        pimpl.moving = true;
    }
    // The turn looks at the ground plane only, although the reach test above counts height.
    D3DXVECTOR3 n(next.x - unit.position.x, 0, next.z - unit.position.z);
    QZCommonLib::normalizeSafe(&n);
    turnBy(unit, arcHalfAngle(facingOf(unit.heading), n), dt);
    const float speed = speedOf(pimpl, unit, kWalkSpeedFactor, false);
    // Charged by the walk ordered, not by ground gained: a speed of 50 at dt = 0.02 costs 1. A
    // unit that is held up or circles a point so uses up its budget and goes on to the next.
    pimpl.waypointBudget -= speed * dt;
    walkStep(pimpl, unit, speed, dt);
}

// ------------------------------------------------------------ melee exchanges

void MissFirstState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    // Like the other melee exchange states this one never passes the machine on; setting another
    // leg state from outside has to end it.
    meleeStep(pimpl, unit, 1.5f, false, dt);
}

void ConpeteForwardState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    meleeStep(pimpl, unit, 0.5f, false, dt);
}

void MissSecondState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    meleeStep(pimpl, unit, 1, true, dt);
}

void ConpeteBackState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float dt) {
    meleeStep(pimpl, unit, 1, true, dt);
}

void NoMoveState::execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo*, float) {
    // The bearing is refreshed although the legs stand, so it does not go stale during the
    // exchange.
    faceBest(pimpl, unit);
    standStill(pimpl, unit);
}
