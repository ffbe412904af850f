// The insides of an action command: every per-unit datum its leg and torso
// states read and write (the states themselves hold none), the per-tick
// update that runs the two machines, the movement step shared by the moving
// leg states, and the route request that takes the unit round a wall.
//
// Threads. Everything here runs on the battle logic thread except the two
// IPathInfo answers and the completion call, which run on the background
// worker. The hand-over: a request copies its start and goal before it is
// queued, so the worker reads only those copies; the completion copies the
// found route into routeResult and publishes routeStatus with release order;
// the logic thread takes the result in WaitForPathCalcState (collectRoute)
// and makes the state change itself. Every new request and the destructor
// cancel first, and after a cancel returns no completion runs, so the worker
// never writes into a request the logic thread has moved on from, nor into a
// freed command.
#pragma once

#include "commonlib/base/HeavyTaskQueue.h"
#include "game/cards/PilotRecord.h"
#include "game/units/BasicCommand.h"
#include "game/units/IPathInfo.h"
#include "game/units/TargetBearing.h"

#include <d3dx9math.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <vector>

namespace QZCommonLib {
class BasicRandom;
}
class CardDeckEntry;
class CommandUnit;
class IActionState;
class IActionTorsoState;
class ICommandUnit;
class MapPathFindProvider;
class PlatoonInfo;
class RouteQueue;

class ActionCommand_pimpl : public BasicCommand, public QZCommonLib::IHeavyTaskClient, public IPathInfo {
public:
    // How a route request stands, as the worker publishes it.
    enum class RouteStatus : int32_t { none, pending, found, failed };

    // Leg code of the route wait, written by the movement step.
    static constexpr int32_t kWaitForPathCode = 13;

    // Throws as BasicCommand does. Copies the pilot record of the deck line's
    // pilot card, points the route provider at the unit's battle map and puts
    // both machines in their boot-up states (the unit is told both).
    ActionCommand_pimpl(CommandUnit& unit, PlatoonInfo* platoon, CardDeckEntry* entry, RouteQueue& queue);
    // Cancels the route request first, so no completion reaches a freed part.
    ~ActionCommand_pimpl() override;
    ActionCommand_pimpl(const ActionCommand_pimpl&) = delete;
    ActionCommand_pimpl& operator=(const ActionCommand_pimpl&) = delete;

    // ------------------------------------------------------------ the command

    // Reload timer, target review, weapon choice, then the leg machine and the
    // torso machine, each adopting a state an opponent imposed first.
    void update(float dt) override;
    bool isFinished() override { return false; }
    // The torso state is busy and the upper-body channel is past frame 0.
    bool isBusy() override;
    bool isMoving() override { return moving; }
    D3DXVECTOR3 getVelocity() override { return velocity; }

    // ------------------------------------------------------------ for the states

    // The machine's state and the unit's copy of the pointer; no code is
    // written (the states write the codes).
    void setLegState(IActionState* state);
    void setTorsoState(IActionTorsoState* state);
    // bearing from the unit toward other.
    void faceTarget(ICommandUnit& other);
    // The legs wait for the shot unless the weapon fires on the move, and the
    // weapon stays as chosen until the aim ends.
    void beginAim();
    // Counts the circling side's timer down by amount seconds; past 0 the side
    // flips and the timer restarts at (30 r + 300 - 3 evasion) / 60.
    void stepStrafeTimer(float amount);
    // The movement step: the unit goes to position, kept out of impassable
    // cells; walking into a wall with no route in hand requests a route and
    // puts the legs in WaitForPathCalcState (code 13).
    void moveTo(const D3DXVECTOR3& position);
    // In WaitForPathCalcState: takes a finished route into waypoints (true,
    // routeReady set), or on a failed search sends the legs to BootupState
    // with code 0 (true). False while the request is still out.
    bool collectRoute();
    // The random draws of the states (strafe periods, hit and melee rolls).
    static QZCommonLib::BasicRandom& stateRandom();

    CommandUnit& commandUnit() { return unit_; }

    // ------------------------------------------------------------ route request (worker)

    // The copies taken when the request was made.
    D3DXVECTOR3 getStart() override { return routeStart; }
    D3DXVECTOR3 getGoal() override { return routeGoal; }
    // The queue's completion: onPathResult with the route provider, or with
    // none when the request was cancelled by a stopping queue.
    void finished(bool cancelled, QZCommonLib::IHeavyTaskProvider* provider) override;
    // Copies a found route of more than one point into routeResult and
    // publishes found, else failed.
    void onPathResult(const MapPathFindProvider* paths);

    // ------------------------------------------------------------ the per-unit data, in order

    PilotSpec pilot;
    PlatoonInfo* platoon;
    float targetReviewTimer;
    D3DXVECTOR3 velocity{0, 0, 0};
    bool moving = false;
    IActionState* legState = nullptr;
    IActionTorsoState* torsoState = nullptr;
    CardDeckEntry* deckEntry;
    bool holdLegsForFire = false;
    bool weaponChoiceFree = true;
    ICommandUnit* engagedTarget = nullptr;
    ICommandUnit* cardTarget = nullptr;
    TargetBearing bearing;
    float aimProgress = 0;
    float holdTime = 0;
    float fireTimer = 0;
    float strafeSign = 1.0f;
    float strafeTimer = 3.0f;
    float stateTimer = 0;
    bool routeReady = false;    // logic thread: waypoints hold a finished route
    bool routePending = false;  // logic thread: a request is out
    D3DXVECTOR3 detourOffset{0, 0, 0};
    std::list<D3DXVECTOR3> waypoints;
    float outOfRangeTimer = 0;

    // The request's own data: written by the logic thread before the request
    // is queued, read by the worker; the result written by the worker before
    // routeStatus is published, read by the logic thread after it.
    D3DXVECTOR3 routeStart{0, 0, 0};
    D3DXVECTOR3 routeGoal{0, 0, 0};
    std::vector<D3DXVECTOR3> routeResult;
    std::atomic<RouteStatus> routeStatus{RouteStatus::none};
    // How far the unit may still walk toward the first waypoint before it
    // gives it up (PathMoveState).
    float waypointBudget = 0;

    // The walk allowed toward a waypoint at that distance: its turns are
    // half the bearing, so a waypoint close by at a sharp angle would be
    // circled for ever.
    static float waypointBudgetFor(float distance) { return 3 * distance + 19; }

private:
    void requestRoute(const D3DXVECTOR3& wallNormal);
    void reviewTarget(float dt);
    void runLegs(float dt, int32_t sessionState);
    void runTorso(float dt, int32_t sessionState, ICommandUnit* best);

    CommandUnit& unit_;
    RouteQueue& queue_;
};
