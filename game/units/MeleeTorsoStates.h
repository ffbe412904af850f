// The melee torso states of the action command. An exchange runs attack wait
// (wind-up and roll) -> hit attack first (swing) -> hit attack second
// (strike) -> attack reload (recovery) -> attack wait; a miss dashes past and
// steps back, a parry gives both fighters a second of dodge, a shield block
// holds the defender for two seconds and a clash locks both blades for two
// seconds before the compete roll sends one forward and the other back.
//
// The attacker drives both sides: it writes the defender's torso and leg
// states and codes into the defender, whose command adopts them at the start
// of its next step. Rolls are whole per cents from the command's state
// random. Each state passes the machine on by ActionCommand_pimpl's setters
// and writes the unit's codes itself; one object of each, without data.
#pragma once

#include "game/units/IActionTorsoState.h"

// 7: winds up for the aim time at the best target, then rolls the blow.
class TorsoAttackWaitState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 9, 11 and 14: swings for the aim time, then takes the outcome the roll
// gave: a hit (struck, or locked in a clash), a miss or a parried blow.
class TorsoHitAttackFirstState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 10, one tick: spends a round and fires the blade's strike bullet.
class TorsoHitAttackSecondState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 8: recovers for the recovery time, then winds up again.
class TorsoAttackReloadState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 12: half a second after a missed blow, then the step back (or the end of
// the exchange when both fighters are weak).
class TorsoMissAttackFirstState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 13: a second of stepping back, facing the target.
class TorsoMissAttackSecondState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 15 (the defender that parried, won) and 16 (the attacker parried, lost):
// a second facing the opponent, then the next wind-up or the recovery.
class TorsoDodgeSwordState final : public IActionTorsoState {
public:
    explicit TorsoDodgeSwordState(bool won) : won_(won) {}
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;

private:
    bool won_;
};

// 21: two seconds behind the shield, facing the attacker.
class TorsoShieldDefenseState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 17: both fighters with locked blades; after two seconds the first to get
// there rolls the compete for both.
class TorsoCloseContestState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 18: the clash winner presses on for a second, then strikes at once.
class TorsoCompeteWinState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 19: the clash loser steps back for a second and recovers.
class TorsoCompeteLoseState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

namespace torsoStates {
extern TorsoAttackWaitState attackWait;
extern TorsoHitAttackFirstState hitAttackFirst;
extern TorsoHitAttackSecondState hitAttackSecond;
extern TorsoAttackReloadState attackReload;
extern TorsoMissAttackFirstState missAttackFirst;
extern TorsoMissAttackSecondState missAttackSecond;
extern TorsoDodgeSwordState dodgeSwordWin;
extern TorsoDodgeSwordState dodgeSwordLose;
extern TorsoShieldDefenseState shieldDefense;
extern TorsoCloseContestState closeContest;
extern TorsoCompeteWinState competeWin;
extern TorsoCompeteLoseState competeLose;
}  // namespace torsoStates
