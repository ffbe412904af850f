// The leg states of the action command: each decides how the unit walks and
// turns this tick and passes the machine on by ActionCommand_pimpl::setLegState,
// writing the unit's leg code itself. One object of each, without data (the
// four circling objects carry their rate); the comments give the leg code.
#pragma once

#include "game/units/IActionState.h"

#include <cstdint>

class CommandUnit;

// 0: the hub. Stops the walk, drops a finished route and takes the
// state the action card's move AI type selects (or WaitForFireState).
class BootupState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 1: stands until the torso has fired (holdLegsForFire clear).
class WaitForFireState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// Never entered: turns to the target and passes to HoldState.
class StartHoldState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 3, never entered: keeps exactly the card distance.
class HoldState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// Never entered: circles on one side without flipping.
class SatelliteState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 5, 6, 7, 8: circles the target at the card distance, 10 degrees off to
// the strafe side, which flips by the strafe timer stepped at rate x dt.
class SwitchingState final : public IActionState {
public:
    explicit constexpr SwitchingState(float rate) : rate(rate) {}
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
    const float rate;
};

// 9: runs at the target at 1.5 times the walk until within 20 per cent
// of the card distance.
class ChargeState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// Never entered: the charge without its distance band.
class GrappleState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 11: stands; the torso keeps working.
class ScoutState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// Forced while the session is not running; back to BootupState after.
class StopState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 13: stands until the route request has an answer.
class WaitForPathCalcState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 14: walks the route's waypoints.
class PathMoveState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 15: dashes on after a missed blow.
class MissFirstState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 16: steps back after a missed blow.
class MissSecondState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 17: the clash winner presses on.
class ConpeteForwardState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 18: the clash loser steps back.
class ConpeteBackState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 19: stands through a melee exchange, bearing kept on the target.
class NoMoveState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// Never entered: back to BootupState.
class ApproachCardRangeState final : public IActionState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// The state objects.
namespace legStates {
extern BootupState bootup;
extern WaitForFireState waitForFire;
extern StartHoldState startHold;
extern HoldState hold;
extern SatelliteState satellite;
extern SwitchingState switchingX1;
extern SwitchingState switchingHalf;
extern SwitchingState switchingThird;
extern SwitchingState switchingQuarter;
extern ChargeState charge;
extern GrappleState grapple;
extern ScoutState scout;
extern StopState stop;
extern WaitForPathCalcState waitForPathCalc;
extern PathMoveState pathMove;
extern MissFirstState missFirst;
extern MissSecondState missSecond;
extern ConpeteForwardState conpeteForward;
extern ConpeteBackState conpeteBack;
extern NoMoveState noMove;
extern ApproachCardRangeState approachCardRange;
}  // namespace legStates

// The state and leg code the move AI type of an action card selects; false
// outside 0..5 (the machine stays in BootupState).
bool moveAiState(int32_t moveAiType, IActionState** state, int32_t* code);
