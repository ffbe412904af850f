// The torso states of the action command and the turning helpers they share.
// Each state passes the machine on by ActionCommand_pimpl::setTorsoState and
// writes the unit's torso code itself; one object of each, without data.
#pragma once

#include "game/units/IActionTorsoState.h"

class CommandUnit;
class ICommandUnit;

// 1: swings the torso back to the front until there is a target to search.
// The only torso state that is not busy.
class TorsoBootupState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
    bool isBusy() const override { return false; }
};

// 2: changes magazines, turns the torso toward the best target and engages it
// once it is within the current weapon's range band.
class TorsoSearchState final : public IActionTorsoState {
public:
    void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) override;
};

namespace torsoStates {
extern TorsoBootupState bootup;
extern TorsoSearchState search;
}  // namespace torsoStates

// Turns the unit's torso toward other by the torso turn rate x the half-angle
// bearing x dt; nothing when other stands (horizontally) on the unit.
void turnTorsoToward(CommandUnit& unit, ICommandUnit& other, float dt);
// distance lies inside the current weapon's range band, widened by the card
// effects' range bonuses of the weapon's group (false without a weapon).
bool weaponRangeBand(CommandUnit& unit, float distance);
// Attacks are forbidden by a running card effect ("攻撃不可").
bool attacksForbidden(CommandUnit& unit);
