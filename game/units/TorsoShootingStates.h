// The aiming and shooting torso states of the action command, and the
// fire-after states' hand-over to melee. The regular cycle is aiming ->
// firing -> fire-after-hold -> firing ... while the target stays in the range
// band; a weapon that cannot fire on the move, a friend hit or a reload goes
// through fire-after-reloading back to boot-up. Each state passes the machine
// on by ActionCommand_pimpl::setTorsoState and writes the unit's torso code
// itself (torsoCodes); one object of each, without data.
#pragma once

#include "game/units/IActionTorsoState.h"

// 3: aims at the engaged target for the weapon's aim time, then fires.
class TorsoAimingState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 4, one tick: spends a round, fires through the weapon's bullet factory
// (one node per shot, or a salvo from every node) with each bullet's hit
// rolled, and starts the hold.
class TorsoFiringState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 5: keeps the aim through the hold, then fires again at the same target
// while it stays in the range band, or lowers the weapon.
class TorsoFireAfterHoldState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

// 6: turns with the best target through the hold and the reload, releasing
// the legs and the weapon choice halfway, then boots up.
class TorsoFireAfterReloading final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

namespace torsoStates {
extern TorsoAimingState aiming;
extern TorsoFiringState firing;
extern TorsoFireAfterHoldState fireAfterHold;
extern TorsoFireAfterReloading fireAfterReloading;
}  // namespace torsoStates

// The fire-after states' first step: fireTimer counts on by dt; when the
// weapon choice is free and the current weapon is a melee weapon the legs
// and the choice are released and the machine passes to the melee states
// (attack wait, code 7, aim restarted, once the hold is over; attack
// reload, code 8, before). True when it passed.
bool checkMeleeSwitch(ActionCommand_pimpl& pimpl, CommandUnit& unit, float dt);
