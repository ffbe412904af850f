/*
 * Runs one unit's decisions for each tick: it picks a target and weapon, then executes the current
 * leg state and the current torso state. The states keep their data in this object and call back
 * into it to change state, aim, strafe and move. A move that runs head-on into a wall queues a
 * route request and parks the legs in a waiting state, from which collectRoute later takes the
 * worker's answer. The machine's state pointers and the unit's copies are compared at each tick,
 * and a difference counts as a state imposed from outside.
 */
#include "game/units/ActionCommand_pimpl.h"

#include "commonlib/base/Random.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/maths/Geometry.h"
#include "game/battle/IGameInformation.h"
#include "game/cards/AbstractCard.h"
#include "game/cards/CardDeck.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardPropertyKey.h"
#include "game/cards/ICardEffectObject.h"
#include "game/cards/ICardPropertyParams.h"
#include "game/cards/PilotTable.h"
#include "game/units/CommandUnit.h"
#include "game/units/LegStates.h"
#include "game/units/MapPathFindProvider.h"
#include "game/units/RouteQueue.h"
#include "game/units/SightedEnemyMemory.h"
#include "game/units/TargetMemory.h"
#include "game/units/TorsoStates.h"

#include <algorithm>

namespace {

// Falls back to the default record when there is no deck line or the line has no pilot card, so
// the pilot data is always filled.
PilotSpec pilotOf(CardDeckEntry* entry) {
    const ICardPropertyParams* card = entry != nullptr ? entry->getPilotCard() : nullptr;
    return card != nullptr ? PilotSpecDB::getInstance()->find(card->getPilotId()) : PilotSpecDB::defaultRecord();
}

// Torso codes whose imposed state engages the best target.
bool engagesBest(int32_t torsoCode) { return torsoCode == 14 || torsoCode == 17 || torsoCode == 21; }

// A route ends this many consecutive points clear of the wall after the
// last point still against it.
constexpr int kClearPointsKept = 5;

}  // namespace

ActionCommand_pimpl::ActionCommand_pimpl(CommandUnit& unit, PlatoonInfo* platoon, CardDeckEntry* entry,
                                         RouteQueue& queue)
    : BasicCommand(&unit),
      pilot(pilotOf(entry)),
      platoon(platoon),
      targetReviewTimer(pilot.reaction),
      deckEntry(entry),
      unit_(unit),
      queue_(queue) {
    legState = &legStates::bootup;
    torsoState = &torsoStates::bootup;
    // The provider is shared by the whole process, so this replaces the height map set by an
    // earlier command.
    if (IGameInformation* session = unit.getGameInformation())
        MapPathFindProvider::processWide().setHeightMap(session->getHeightMap());
    unit.setLegState(legState);
    unit.setTorsoState(torsoState);
}

ActionCommand_pimpl::~ActionCommand_pimpl() {
    // Always, not only while a request is out: the worker may be inside the
    // completion of a request the logic thread has not collected yet.
    queue_.cancel(this);
}

// One generator serves the states of all units, so a draw for one unit shifts the sequence the
// others see.
QZCommonLib::BasicRandom& ActionCommand_pimpl::stateRandom() {
    static QZCommonLib::BasicRandom random;
    return random;
}

// ------------------------------------------------------------ the per-tick update

void ActionCommand_pimpl::update(float dt) {
    // Only the weapon in hand reloads; the timers of the others stand still until they are
    // selected.
    if (WeaponState* weapon = unit_.currentWeaponRecord(); weapon != nullptr && weapon->reloadTimer > 0)
        weapon->reloadTimer -= dt;
    // The review comes before the best target is read, so a target it adds can already count in
    // this tick.
    reviewTarget(dt);
    TargetMemory* memory = unit_.getTargetMemory();
    ICommandUnit* best = memory != nullptr ? memory->getBestTarget() : nullptr;
    if (best != nullptr && weaponChoiceFree && deckEntry != nullptr) {
        const D3DXVECTOR3 d = best->position - unit_.position;
        unit_.selectWeapon(deckEntry->chooseWeapon(D3DXVec3Length(&d), &unit_));
    }
    IGameInformation* session = unit_.getGameInformation();
    const int32_t sessionState = session != nullptr ? session->getState() : 0;
    runLegs(dt, sessionState);
    runTorso(dt, sessionState, best);
}

void ActionCommand_pimpl::reviewTarget(float dt) {
    TargetMemory* memory = unit_.getTargetMemory();
    if (memory == nullptr) return;
    targetReviewTimer -= dt;
    // Between reviews the last chosen target is added again at each tick while it is active, under
    // the kept-in-mind kind instead of the chosen one.
    if (targetReviewTimer >= 0) {
        if (cardTarget != nullptr && cardTarget->isActive()) memory->add(cardTarget, TargetMemory::kKeptInMind);
        return;
    }
    CardEffectObjectList* effects = unit_.getCardEffects();
    const float bonus = effects != nullptr ? effects->sumParameter(kReaction, 1) : 0;
    // The overshoot carries over: with reaction 0.5, no bonus and a timer at -0.02, the next
    // review is due in 0.48. A strongly negative bonus stops at 0, which means a review at the
    // next tick that has a positive dt.
    targetReviewTimer = std::max(bonus + pilot.reaction + targetReviewTimer, 0.0f);

    IGameInformation* session = unit_.getGameInformation();
    SightedEnemyMemory* seen = session != nullptr ? session->getOwnSightMemory(&unit_) : nullptr;
    // A running target-change effect chooses for the unit that used it, by
    // its own card while that unit is active; else the deck's target card
    // chooses for the unit itself.
    const ICardPropertyParams* card = deckEntry != nullptr ? deckEntry->getTargetCard() : nullptr;
    ICommandUnit* reference = &unit_;
    if (ICardEffectObject* change = effects != nullptr ? effects->findTargetChangeEffect() : nullptr) {
        if (ICommandUnit* named = change->getUser()) {
            reference = named;
            if (named->isActive() && change->getSourceCard() != nullptr) card = change->getSourceCard();
        }
    }
    const IScoutScore* rule = card != nullptr ? card->getScoutScore() : nullptr;
    if (seen == nullptr || rule == nullptr) return;
    // When the search finds nobody, cardTarget keeps the earlier choice, and the ticks between
    // reviews go on adding it.
    if (ICommandUnit* chosen = seen->findBestByCard(rule, &unit_, reference)) {
        cardTarget = chosen;
        memory->add(chosen, TargetMemory::kChosen);
    }
}

void ActionCommand_pimpl::runLegs(float dt, int32_t sessionState) {
    if (legState == nullptr) return;
    if (sessionState != 1) {
        // Going through setLegState overwrites the unit's copy too, so a state imposed earlier is
        // not adopted when the session state returns to 1.
        if (legState != &legStates::stop) setLegState(&legStates::stop);
    } else if (unit_.legState() != nullptr && unit_.legState() != legState) {
        legState = unit_.legState();
    }
    legState->execute(*this, unit_, platoon, dt);
}

void ActionCommand_pimpl::runTorso(float dt, int32_t sessionState, ICommandUnit* best) {
    if (torsoState == nullptr) return;
    if (sessionState != 1) {
        // Only the machine's own pointer changes here. The unit's copy keeps its state, and unless
        // search rewrites it, the branch below adopts that state once the session state is 1.
        torsoState = &torsoStates::search;
    } else if (unit_.torsoState() != nullptr && unit_.torsoState() != torsoState) {
        torsoState = unit_.torsoState();
        fireTimer = 0;
        stateTimer = 0;
        if (engagesBest(unit_.torsoCode)) {
            // May become null, in which case a later route request takes the map origin as its
            // goal.
            engagedTarget = best;
            // Without a best target the bearing keeps its last value.
            if (best != nullptr) faceTarget(*best);
        }
        unit_.setHeading(unit_.heading + bearing.angle);
    }
    torsoState->execute(*this, unit_, platoon, dt);
}

bool ActionCommand_pimpl::isBusy() {
    return torsoState != nullptr && torsoState->isBusy() && unit_.getUpperController()->frame() != 0;
}

// ------------------------------------------------------------ for the states

void ActionCommand_pimpl::setLegState(IActionState* state) {
    legState = state;
    unit_.setLegState(state);
}

void ActionCommand_pimpl::setTorsoState(IActionTorsoState* state) {
    torsoState = state;
    unit_.setTorsoState(state);
}

void ActionCommand_pimpl::faceTarget(ICommandUnit& other) { bearing.compute(unit_, other); }

void ActionCommand_pimpl::beginAim() {
    const WeaponState* weapon = unit_.currentWeaponRecord();
    // Having no current weapon record also holds the legs.
    holdLegsForFire = !(weapon != nullptr && weapon->spec.fireWhileMoving);
    weaponChoiceFree = false;
}

void ActionCommand_pimpl::stepStrafeTimer(float amount) {
    strafeTimer -= amount;
    if (strafeTimer >= 0) return;
    strafeSign = -strafeSign;
    const float r = static_cast<float>(stateRandom().nextReal());
    // With r 0.5 and evasion 50 this gives (15 + 300 - 150) / 60 = 2.75 seconds; a higher evasion
    // changes sides more often.
    strafeTimer = (30 * r + 300 - 3 * static_cast<float>(pilot.evasion)) / 60;
}

void ActionCommand_pimpl::moveTo(const D3DXVECTOR3& position) {
    IGameInformation* session = unit_.getGameInformation();
    QZCommonLib::HeightMap* map = session != nullptr ? session->getHeightMap() : nullptr;
    D3DXVECTOR3 p = position;
    const int side = map != nullptr ? map->collideUnit(&p) : 0;
    // A unit already following waypoints asks for no new route when it touches a wall.
    if (side != 0 && waypoints.empty()) {
        D3DXVECTOR3 direction = position - unit_.position;
        QZCommonLib::normalizeSafe(&direction);
        const D3DXVECTOR3 out = MapPathFindProvider::wallPushDirection(side);
        // Below -0.75 the unit walks within about 41 degrees of straight into the wall; at flatter
        // angles it gets no detour. The offset is one cell long, pointing along the push
        // direction.
        if (D3DXVec3Dot(&direction, &out) < -0.75f) requestRoute(out * map->cellSize());
    }
    // Stored after the request, so routeStart is the position before this step.
    unit_.position = p;
}

void ActionCommand_pimpl::requestRoute(const D3DXVECTOR3& offset) {
    // After the cancel no completion of an earlier request can run, so the
    // request's data may be rewritten.
    queue_.cancel(this);
    detourOffset = offset;
    routeReady = false;
    routePending = true;
    routeStart = unit_.position;
    routeGoal = engagedTarget != nullptr ? engagedTarget->position : D3DXVECTOR3(0, 0, 0);
    routeResult.clear();
    routeStatus.store(RouteStatus::pending, std::memory_order_relaxed);
    queue_.request(this);
    setLegState(&legStates::waitForPathCalc);
    unit_.legCode = kWaitForPathCode;
}

bool ActionCommand_pimpl::collectRoute() {
    // Acquire pairs with the release store in onPathResult: once the status is no longer pending,
    // the worker's writes to routeResult are visible here.
    const RouteStatus status = routeStatus.load(std::memory_order_acquire);
    if (status == RouteStatus::pending) return false;
    routePending = false;
    routeStatus.store(RouteStatus::none, std::memory_order_relaxed);
    // This also catches the status none, so a call with no request out sends the legs to boot-up.
    if (status != RouteStatus::found) {
        setLegState(&legStates::bootup);
        unit_.legCode = 0;
        return true;
    }
    IGameInformation* session = unit_.getGameInformation();
    QZCommonLib::HeightMap* map = session != nullptr ? session->getHeightMap() : nullptr;
    waypoints.clear();
    int clear = 0;
    for (D3DXVECTOR3 q : routeResult) {
        unit_.snapToTerrain(q);
        waypoints.push_back(q);
        // Shifts the point back by the detour offset to see whether the wall is still beside the
        // route. If the first three points touch it and the rest are clear, eight are kept: those
        // three and five clear ones.
        D3DXVECTOR3 t = q - detourOffset;
        if (map == nullptr || map->collideUnit(&t) == 0) {
            if (++clear >= kClearPointsKept) break;
        } else {
            clear = 0;
        }
    }
    if (!waypoints.empty()) {
        const D3DXVECTOR3 toFirst = waypoints.front() - unit_.position;
        // A first waypoint 10 units away allows 3 x 10 + 19 = 49 units of walking.
        waypointBudget = waypointBudgetFor(D3DXVec3Length(&toFirst));
    }
    // On success the leg state stays as it is; the flag tells the waiting state that the waypoints
    // can be walked.
    routeReady = true;
    return true;
}

// ------------------------------------------------------------ route request (worker)

void ActionCommand_pimpl::finished(bool cancelled, QZCommonLib::IHeavyTaskProvider* provider) {
    // A cancelled request, or a provider of another type, arrives as null and is published as
    // failed, so the waiting legs are not left pending.
    onPathResult(cancelled ? nullptr : dynamic_cast<MapPathFindProvider*>(provider));
}

void ActionCommand_pimpl::onPathResult(const MapPathFindProvider* paths) {
    // A route of one point counts as none.
    const bool found = paths != nullptr && paths->found() && paths->route().size() > 1;
    if (found)
        routeResult = paths->route();
    else
        routeResult.clear();
    // Must stay the last write: once it is published, the logic thread may read routeResult.
    routeStatus.store(found ? RouteStatus::found : RouteStatus::failed, std::memory_order_release);
}
